// Checks that a screenshot of the game shows real content: not blank, and the table background's own
// colours covering a good part of it. Usage: visual_check SHOT.png BACKGROUND.png [MIN_SHARE]
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    bool load(const char* path) {
        int n = 0;
        unsigned char* p = stbi_load(path, &w, &h, &n, 4);
        if (!p) return false;
        rgba.assign(p, p + static_cast<size_t>(w) * h * 4);
        stbi_image_free(p);
        return true;
    }
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Colour key at 16 levels a channel, so a colour and its near neighbours count as one.
int key(const unsigned char* p) { return (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SHOT.png BACKGROUND.png [MIN_SHARE]\n", argv[0]);
        return 2;
    }
    double minShare = argc > 3 ? std::atof(argv[3]) : 0.3;
    Picture shot, bg;
    if (!shot.load(argv[1])) {
        std::fprintf(stderr, "cannot read the screenshot %s\n", argv[1]);
        return 1;
    }
    if (!bg.load(argv[2])) {
        std::fprintf(stderr, "cannot read the background %s\n", argv[2]);
        return 1;
    }

    // Not blank: many distinct colours and a real spread of brightness.
    std::set<int> colours;
    double sum = 0, sum2 = 0;
    size_t n = static_cast<size_t>(shot.w) * shot.h;
    for (int y = 0; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x) {
            const unsigned char* p = shot.at(x, y);
            colours.insert(key(p));
            double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += l;
            sum2 += l * l;
        }
    double mean = sum / n, spread = std::sqrt(std::max(0.0, sum2 / n - mean * mean));
    std::printf("screenshot %dx%d: %zu colour groups, brightness %.1f +- %.1f\n", shot.w, shot.h,
                colours.size(), mean, spread);
    bool ok = true;
    if (colours.size() < 8 || spread < 3) {
        std::fprintf(stderr, "the screenshot is blank or nearly uniform\n");
        ok = false;
    }

    // The background's colours: the groups that make up most of its picture.
    std::map<int, size_t> bgCount;
    for (int y = 0; y < bg.h; y += 2)
        for (int x = 0; x < bg.w; x += 2) {
            const unsigned char* p = bg.at(x, y);
            if (p[3] > 200) ++bgCount[key(p)];
        }
    size_t bgTotal = 0;
    for (auto& [k, c] : bgCount) bgTotal += c;
    std::set<int> bgColours;
    for (auto& [k, c] : bgCount)
        if (c * 200 >= bgTotal) bgColours.insert(k);
    size_t matching = 0;
    for (int y = 0; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x)
            if (bgColours.count(key(shot.at(x, y)))) ++matching;
    double share = static_cast<double>(matching) / n;
    std::printf("background colours: %zu groups; they cover %.1f%% of the screenshot (need %.0f%%)\n",
                bgColours.size(), share * 100, minShare * 100);
    if (share < minShare) {
        std::fprintf(stderr, "the table background's colours are missing from the screenshot\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
