/*
 * Keeps a table of texts by key and turns them into finished strings. The table is filled by
 * initialize from the writable directory or the package and replaced when a download arrives, so a
 * lookup reads whichever table is current. Formatting goes through formatChecked, which hands
 * snprintf one conversion at a time, after matching it with its argument. The packaged texts also
 * form a second table, read when a current text first fails to format, as the fallback for that
 * key.
 */
#include "LocaleManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "ParseDataManager.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"

namespace {

LocaleManager* s_instance = nullptr;

// Serves twice: as the start-up source when no downloaded copy can be read, and as the second try
// for a text that does not fit its arguments.
constexpr char kPackagedFile[] = "res/data/game_text_en.json";
// Widths and precisions beyond three digits serve no text and only cost time.
constexpr size_t kMaxSpecDigits = 3;

// Both checks come before the clear, so a file without a "game_text" map leaves the table as it
// was.
bool readTable(const engine::ValueMap* dictionary, std::unordered_map<std::string, std::string>& table) {
    if (!dictionary) return false;
    auto it = dictionary->find("game_text");
    if (it == dictionary->end() || it->second.getType() != engine::Value::Type::MAP) return false;
    // The new texts replace the old ones rather than merging, so a key missing from the new file
    // is gone.
    table.clear();
    for (const auto& [key, text] : it->second.asValueMap()) table[key] = text.asString();
    return true;
}

// A plain range check: bytes of multi-byte UTF-8 characters, negative where char is signed, simply
// are not digits.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Cuts to at most max bytes without splitting a UTF-8 sequence.
void cutUtf8(std::string& text, size_t max) {
    if (text.size() <= max) return;
    // text[end] is the first byte to be dropped; while it is a continuation byte the cut would
    // fall inside a character. With max 1023 and a three-byte character at 1022 to 1024, end steps
    // back to 1022 and the whole character goes.
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

// The length modifier of a conversion. For integers NONE and SHORT take an INT argument and the
// other usable ones an INT64; BAD marks the forms that are refused.
enum class Length { NONE, SHORT, LONG, LONG_LONG, OTHER64, BAD };

}  // namespace

LocaleManager* LocaleManager::getInstance() {
    if (!s_instance) {
        // A failed allocation gives null, and the next call tries again.
        s_instance = new (std::nothrow) LocaleManager();
        // This reference is held for the rest of the run, so a balanced retain and release
        // elsewhere cannot free the instance.
        if (s_instance) s_instance->retain();
    }
    return s_instance;
}

bool LocaleManager::initialize() {
    auto* files = engine::FileUtils::getInstance();
    auto dictionary = ParseDataManager::file2DictByFile(files->getWritablePath() + getCdnFileName());
    // The package is read only when the writable copy yields no dictionary.
    if (!dictionary) dictionary = ParseDataManager::file2DictByFile(kPackagedFile);
    return parse(dictionary ? &*dictionary : nullptr);
}

bool LocaleManager::parse(const engine::ValueMap* dictionary) { return readTable(dictionary, texts_); }

// The result of parse is not needed: unusable data leaves the current texts in place. Strings
// handed out earlier are copies and do not change.
void LocaleManager::onCDNDownloadSuccess(const std::string&, const unsigned char* data, uint32_t length) {
    auto dictionary = ParseDataManager::file2DictByContent(data, length);
    parse(dictionary ? &*dictionary : nullptr);
}

std::string LocaleManager::getText(const std::string& key) const {
    auto it = texts_.find(key);
    return it == texts_.end() || it->second.empty() ? key : it->second;
}

std::string LocaleManager::formatForKey(const std::string& key, const LocaleArg* args, size_t count) const {
    auto it = texts_.find(key);
    // An absent or empty text returns the key at once; the packaged table is tried only for a text
    // that exists but does not fit.
    if (it == texts_.end() || it->second.empty()) return key;
    std::string out;
    if (formatChecked(it->second, args, count, out)) return out;
    const auto& packaged = getPackagedTexts();
    auto p = packaged.find(key);
    if (p != packaged.end() && !p->second.empty() && formatChecked(p->second, args, count, out)) return out;
    return key;
}

const std::unordered_map<std::string, std::string>& LocaleManager::getPackagedTexts() const {
    if (!packagedLoaded_) {
        // Set before reading, so a file that cannot be read is tried once and the table then stays
        // empty.
        packagedLoaded_ = true;
        auto dictionary = ParseDataManager::file2DictByFile(kPackagedFile);
        readTable(dictionary ? &*dictionary : nullptr, packaged_);
    }
    return packaged_;
}

// Walks the format once, copying plain stretches and checking each conversion against the next
// argument. A mismatch anywhere discards what was already written, so callers get a complete text
// or none.
bool LocaleManager::formatChecked(std::string_view format, const LocaleArg* args, size_t count,
                                  std::string& out) {
    out.clear();
    size_t used = 0;
    const size_t n = format.size();
    size_t i = 0;
    auto fail = [&out]() {
        out.clear();
        return false;
    };
    while (i < n) {
        if (format[i] != '%') {
            const size_t next = format.find('%', i);
            const size_t end = next == std::string_view::npos ? n : next;
            out.append(format.substr(i, end - i));
            i = end;
            continue;
        }
        const size_t start = i++;
        // "%%" gives one percent sign and uses no argument.
        if (i < n && format[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // flags, width, precision: digits only, so nothing reads an extra argument
        while (i < n && std::strchr("-+ #0", format[i]) && format[i] != '\0') ++i;
        size_t digits = 0;
        while (i < n && isDigit(format[i])) ++i, ++digits;
        // "%1000d" has four width digits and fails; so does "%1$s", whose position would break the
        // left-to-right matching of arguments.
        if (digits > kMaxSpecDigits || (i < n && format[i] == '$')) return fail();
        if (i < n && format[i] == '.') {
            ++i;
            digits = 0;
            while (i < n && isDigit(format[i])) ++i, ++digits;
            if (digits > kMaxSpecDigits) return fail();
        }
        // Marks where the modifier starts, so that the specification can later be rebuilt with
        // another one.
        const size_t lengthAt = i;
        Length length = Length::NONE;
        if (i < n && format[i] == 'h') {
            length = Length::SHORT;
            if (++i < n && format[i] == 'h') ++i;
        } else if (i < n && format[i] == 'l') {
            length = Length::LONG;
            if (++i < n && format[i] == 'l') ++i, length = Length::LONG_LONG;
        } else if (i < n && (format[i] == 'j' || format[i] == 'z' || format[i] == 't')) {
            length = Length::OTHER64;
            ++i;
        } else if (i < n && (format[i] == 'L' || format[i] == 'q')) {
            length = Length::BAD;
        }
        // A text that ends inside a conversion fails here, such as "50%"; a literal percent sign
        // at the end has to be written "%%".
        if (length == Length::BAD || i >= n) return fail();
        const char conversion = format[i++];

        LocaleArg::Kind need;
        switch (conversion) {
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X':
                // The kinds must match exactly, without widening: a 64-bit integer does not fill
                // "%d", nor an int "%ld".
                need = (length == Length::NONE || length == Length::SHORT) ? LocaleArg::Kind::INT
                                                                           : LocaleArg::Kind::INT64;
                break;
            case 'c':
                if (length != Length::NONE) return fail();
                need = LocaleArg::Kind::INT;
                break;
            case 's':
                if (length != Length::NONE) return fail();
                need = LocaleArg::Kind::STRING;
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                if (length != Length::NONE && length != Length::LONG) return fail();
                need = LocaleArg::Kind::DOUBLE;
                break;
            default:
                return fail();
        }
        // "%d of %d" with one argument fails at the second conversion, where used and count are
        // both 1.
        if (used >= count || args[used].getKind() != need) return fail();
        const LocaleArg& arg = args[used++];

        // The conversion alone, with a 64-bit length spelt "ll" so the argument's type matches exactly.
        std::string spec(format.substr(start, lengthAt - start));
        // "%5ld" becomes "%5" + "ll" + "d", and "%5zu" becomes "%5llu". Other kinds keep the
        // modifier as written, so "%hd" stays "%hd".
        if (need == LocaleArg::Kind::INT64)
            spec += "ll";
        else
            spec.append(format.substr(lengthAt, i - 1 - lengthAt));
        spec.push_back(conversion);

        // Numbers fit: even the largest double with "%.999f" needs 309 digits, a point, 999
        // decimals and a sign, 1310 characters. Only a long string can be cut.
        char buf[2048];
        int written = 0;
        // "%c" counts as signed because it takes an int; the unsigned conversions get an unsigned
        // value of the same width.
        const bool isSigned = conversion == 'd' || conversion == 'i' || conversion == 'c';
        switch (need) {
            case LocaleArg::Kind::INT:
                written =
                    isSigned
                        ? std::snprintf(buf, sizeof(buf), spec.c_str(), static_cast<int>(arg.getInt()))
                        : std::snprintf(buf, sizeof(buf), spec.c_str(), static_cast<unsigned>(arg.getInt()));
                break;
            case LocaleArg::Kind::INT64:
                written = isSigned ? std::snprintf(buf, sizeof(buf), spec.c_str(),
                                                   static_cast<long long>(arg.getInt()))
                                   : std::snprintf(buf, sizeof(buf), spec.c_str(),
                                                   static_cast<unsigned long long>(arg.getInt()));
                break;
            case LocaleArg::Kind::DOUBLE:
                written = std::snprintf(buf, sizeof(buf), spec.c_str(), arg.getDouble());
                break;
            case LocaleArg::Kind::STRING:
                written = std::snprintf(buf, sizeof(buf), spec.c_str(), arg.getText().c_str());
                break;
        }
        if (written < 0) return fail();
        // snprintf returns the full length even when it cut the text, so the copy is limited to
        // the 2047 bytes in the buffer. A character split there lies beyond kMaxFormattedLength
        // and is dropped by cutUtf8.
        out.append(buf, std::min(static_cast<size_t>(written), sizeof(buf) - 1));
    }
    // Every argument must have found its conversion.
    if (used != count) return fail();
    // Applied to the finished text, so the limit covers plain stretches and arguments together; a
    // text that is too long is shortened, not refused.
    cutUtf8(out, kMaxFormattedLength);
    return true;
}

engine::TTFConfig LocaleManager::getLocaleFont(float size) const {
    engine::TTFConfig font;
    font.fontFilePath = getLocaleFontName();
    font.fontSize = size;
    return font;
}
