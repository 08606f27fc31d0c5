/// The table of localised texts: looked up by text key, loaded from the downloaded or the packaged
/// text file, replaced when a new copy arrives, and formatted with arguments.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace engine {
struct TTFConfig;
}

/// One argument of a localised format, with the kind of conversion it may fill.
class LocaleArg {
public:
    /// INT fills %d %i %u %o %x %X %c; INT64 the same with l, ll, j, z or t; DOUBLE %f %e %g %a; STRING %s.
    enum class Kind { INT, INT64, DOUBLE, STRING };

    /// Integers of up to 32 bits are INT, wider ones INT64.
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    LocaleArg(T v) : kind_(sizeof(T) > 4 ? Kind::INT64 : Kind::INT), int_(static_cast<int64_t>(v)) {}
    /// Floating-point numbers.
    LocaleArg(double v) : kind_(Kind::DOUBLE), double_(v) {}
    /// Texts (copied; null reads as empty).
    LocaleArg(const char* text) : kind_(Kind::STRING), text_(text ? text : "") {}
    LocaleArg(std::string text) : kind_(Kind::STRING), text_(std::move(text)) {}
    LocaleArg(std::string_view text) : kind_(Kind::STRING), text_(text) {}

    /// What the argument can fill, and its value.
    Kind getKind() const { return kind_; }
    int64_t getInt() const { return int_; }
    double getDouble() const { return double_; }
    const std::string& getText() const { return text_; }

private:
    Kind kind_;
    int64_t int_ = 0;
    double double_ = 0;
    std::string text_;  // a copy, so an argument never outlives its text
};

/// Process-wide text table; main thread only.
class LocaleManager : public engine::Ref {
public:
    /// Longest formatted text, in bytes.
    static constexpr size_t kMaxFormattedLength = 1023;

    /// The instance, created with an empty table.
    static LocaleManager* getInstance();

    /// Loads the downloaded text file, else the packaged one; false when neither parses.
    bool initialize();
    /// Replaces the table with the "game_text" object of a parsed text file; false (table kept) without one.
    bool parse(const engine::ValueMap* dictionary);
    /// A new text file from the content server.
    void onCDNDownloadSuccess(const std::string& name, const unsigned char* data, uint32_t length);

    /// The text of key, or the key itself when it is absent or empty.
    std::string getText(const std::string& key) const;
    /// The text of key formatted with the arguments. Texts can be downloaded, so a text is used as a
    /// format only when its conversions match the arguments in number and kind; otherwise the packaged
    /// text of the key is tried the same way, and failing that the key itself comes back.
    template <class... Args>
    std::string getTextWithArgs(const std::string& key, const Args&... args) const {
        const std::array<LocaleArg, sizeof...(Args)> list{LocaleArg(args)...};
        return formatForKey(key, list.data(), list.size());
    }

    /// Formats with checked conversions; false (out empty) when they do not match the arguments,
    /// or use what cannot be checked (%n, %p, '*', positions, wide or long-double forms).
    static bool formatChecked(std::string_view format, const LocaleArg* args, size_t count, std::string& out);

    /// The font file of every localised text.
    std::string getLocaleFontName() const { return "res/font/tovik_QEL.ttf"; }
    /// The locale's font at a size, as labels take it.
    engine::TTFConfig getLocaleFont(float size) const;
    /// The text file's name on the content server and in the writable directory.
    std::string getCdnFileName() const { return "data/game_text_en.json"; }

private:
    LocaleManager() = default;
    std::string formatForKey(const std::string& key, const LocaleArg* args, size_t count) const;
    const std::unordered_map<std::string, std::string>& getPackagedTexts() const;

    std::unordered_map<std::string, std::string> texts_;
    mutable std::unordered_map<std::string, std::string> packaged_;
    mutable bool packagedLoaded_ = false;
};
