// Checks that a screenshot has no black band along any edge (a layout that does not fill the window
// leaves one). Usage: visual_bands SHOT.png...
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

/// Share of near-black pixels in a strip of the picture.
double blackShare(const unsigned char* rgba, int w, int x0, int y0, int x1, int y1) {
    size_t black = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
            if (p[0] < 16 && p[1] < 16 && p[2] < 16) ++black;
            ++all;
        }
    return all ? static_cast<double>(black) / all : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SHOT.png...\n", argv[0]);
        return 2;
    }
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        int w = 0, h = 0, n = 0;
        unsigned char* rgba = stbi_load(argv[i], &w, &h, &n, 4);
        if (!rgba) {
            std::fprintf(stderr, "%s: cannot read it\n", argv[i]);
            ok = false;
            continue;
        }
        // A strip 2 % of the picture deep along each edge.
        const int dy = std::max(2, h / 50), dx = std::max(2, w / 50);
        struct Edge {
            const char* name;
            int x0, y0, x1, y1;
        } edges[] = {{"top", 0, 0, w, dy},
                     {"bottom", 0, h - dy, w, h},
                     {"left", 0, 0, dx, h},
                     {"right", w - dx, 0, w, h}};
        for (const Edge& e : edges) {
            const double share = blackShare(rgba, w, e.x0, e.y0, e.x1, e.y1);
            if (share > 0.5) {
                std::fprintf(stderr, "%s (%dx%d): a black band along the %s edge (%.0f%% black)\n", argv[i],
                             w, h, e.name, share * 100);
                ok = false;
            }
        }
        stbi_image_free(rgba);
        if (ok) std::printf("%s (%dx%d): no black band\n", argv[i], w, h);
    }
    return ok ? 0 : 1;
}
