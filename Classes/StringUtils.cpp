/*
 * Converts numbers to and from text through a fresh stream per call, and splits text into its
 * non-empty pieces.
 */
#include "StringUtils.h"

#include <sstream>

std::string num2str(uint32_t value) {
    std::ostringstream os;
    os << value;
    return os.str();
}

std::string num2str(int32_t value) {
    std::ostringstream os;
    os << value;
    return os.str();
}

std::string num2str(int64_t value) {
    std::ostringstream os;
    os << value;
    return os.str();
}

std::string float2str(float value) {
    std::ostringstream os;
    os << value;
    return os.str();
}

int32_t str2num(const std::string& text) {
    std::istringstream is(text);
    int32_t v = 0;
    // Trailing text is ignored, so "12ab" gives 12; a value too big for 32 bits fails the read and
    // gives 0.
    if (!(is >> v)) return 0;
    return v;
}

int64_t str2llnum(const std::string& text) {
    std::istringstream is(text);
    int64_t v = 0;
    if (!(is >> v)) return 0;
    return v;
}

void strSplit(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
    // An empty separator would be found at every start without moving it forward, so the loop
    // below would not end.
    if (separator.empty()) {
        if (!text.empty()) out.push_back(text);
        return;
    }
    size_t start = 0;
    while (start <= text.size()) {
        size_t pos = text.find(separator, start);
        if (pos == std::string::npos) pos = text.size();
        if (pos > start) out.push_back(text.substr(start, pos - start));
        start = pos + separator.size();
    }
}
