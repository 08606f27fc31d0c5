#include "DeploymentSettings.h"

#include <rapidjson/document.h>

#include <cctype>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/util/JsonReader.h"

namespace {

// Selects the check in accept. URL values also lose their trailing slash, and a STORE_KEY value is
// kept out of describe.
enum class Kind { URL, TOKEN, STORE_KEY };

// The pointer to member lets one loop read or write any setting without a branch for each.
struct Field {
    const char* key;  // settings.json member
    const char* env;  // environment variable
    Kind kind;
    std::string DeploymentSettings::*member;
};

const Field kFields[] = {
    {"game_server_url", "ZOVAVEZAD_GAME_URL", Kind::URL, &DeploymentSettings::gameServerUrl},
    {"signon_server_url", "ZOVAVEZAD_SIGNON_URL", Kind::URL, &DeploymentSettings::signOnServerUrl},
    {"pay_server_url", "ZOVAVEZAD_PAY_URL", Kind::URL, &DeploymentSettings::payServerUrl},
    {"content_host", "ZOVAVEZAD_CONTENT_HOST", Kind::URL, &DeploymentSettings::contentHost},
    {"install_url", "ZOVAVEZAD_INSTALL_URL", Kind::URL, &DeploymentSettings::installUrl},
    {"tracking_key", "ZOVAVEZAD_TRACKING_KEY", Kind::TOKEN, &DeploymentSettings::trackingKey},
    {"share_page_host", "ZOVAVEZAD_SHARE_PAGE_HOST", Kind::URL, &DeploymentSettings::sharePageHost},
    {"share_picture_host", "ZOVAVEZAD_SHARE_PICTURE_HOST", Kind::URL, &DeploymentSettings::sharePictureHost},
    {"store_page_host", "ZOVAVEZAD_STORE_PAGE_HOST", Kind::URL, &DeploymentSettings::storePageHost},
    {"store_key", "ZOVAVEZAD_STORE_KEY", Kind::STORE_KEY, &DeploymentSettings::storeKey},
    {"store_receipt_key", "ZOVAVEZAD_STORE_RECEIPT_KEY", Kind::STORE_KEY,
     &DeploymentSettings::storeReceiptKey},
};

// Base URLs are joined with fixed paths, so a trailing slash would double up.
std::string trimTrailingSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/' && s[s.size() - 2] != '/') s.pop_back();
    // The loop stops at a double slash, so "a/b/" becomes "a/b" while "a//" stays as it is.
    return s;
}

bool isUrl(const std::string& v) {
    std::string rest;
    if (v.rfind("https://", 0) == 0)
        rest = v.substr(8);
    else if (v.rfind("http://", 0) == 0)
        rest = v.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/') return false;
    for (unsigned char c : v)
        if (c <= ' ' || c >= 0x7f) return false;
    // Query and fragment parts would change what the fixed paths appended later mean; credentials in
    // the address would end up in logs.
    return v.find_first_of("?#@") == std::string::npos;
}

// The tracking key goes into a query text as it is, so only plain characters are accepted.
bool isToken(const std::string& v) {
    if (v.empty() || v.size() > 64) return false;
    // Read as unsigned char because isalnum is undefined for negative values other than EOF, which
    // a plain char can hold for non-ASCII bytes.
    for (unsigned char c : v)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

// Exactly 32 digits are required, in upper or lower case; a prefix or surrounding space fails the
// length or the digit test.
bool isStoreKey(const std::string& v) {
    if (v.size() != 32) return false;
    for (unsigned char c : v)
        if (!std::isxdigit(c)) return false;
    return true;
}

// The messages name the key and the source but leave out the rejected value, so a mistyped store
// key does not reach the log.
bool accept(const Field& f, const std::string& value, const std::string& source) {
    bool ok = f.kind == Kind::URL ? isUrl(value) : f.kind == Kind::TOKEN ? isToken(value) : isStoreKey(value);
    if (!ok) {
        if (f.kind == Kind::STORE_KEY)
            engine::log("DeploymentSettings: ignoring %s from %s: it must be 32 hexadecimal digits", f.key,
                        source.c_str());
        else
            engine::log("DeploymentSettings: ignoring %s from %s: it must be %s", f.key, source.c_str(),
                        f.kind == Kind::URL ? "an http(s) address without query, fragment or credentials"
                                            : "letters, digits, '-' or '_'");
    }
    return ok;
}

// Keeps at most one origins entry for a key. If content_host is accepted from the file and then
// from the environment, the existing entry is changed to the variable's name. A rejected value
// touches neither the member nor its origin.
void setValue(DeploymentSettings& s, const Field& f, const std::string& value, const std::string& source) {
    if (!accept(f, value, source)) return;
    s.*f.member = f.kind == Kind::URL ? trimTrailingSlashes(value) : value;
    for (auto& o : s.origins)
        if (o.key == f.key) {
            o.source = source;
            return;
        }
    s.origins.push_back({f.key, source});
}

void applyFile(DeploymentSettings& s, const std::string& path) {
    auto* fu = engine::FileUtils::getInstance();
    if (fu->isDirectoryExist(path)) {
        engine::log("DeploymentSettings: %s is not a file; using the other settings", path.c_str());
        return;
    }
    if (!fu->isFileExist(path)) return;
    rapidjson::Document doc;
    std::string refusal;
    // A handful of short texts; anything much larger is not a settings file.
    if (!engine::readJsonFile(path, doc, {64u << 10, 8}, &refusal) || !doc.IsObject()) {
        engine::log("DeploymentSettings: %s is refused (%s); using the other settings", path.c_str(),
                    refusal.empty() ? "not a JSON object" : refusal.c_str());
        return;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string name(it->name.GetString(), it->name.GetStringLength());
        const Field* field = nullptr;
        for (const auto& f : kFields)
            if (name == f.key) field = &f;
        if (!field) {
            engine::log("DeploymentSettings: %s: unknown key \"%s\"", path.c_str(), name.c_str());
            continue;
        }
        if (!it->value.IsString()) {
            engine::log("DeploymentSettings: %s: \"%s\" must be a text", path.c_str(), name.c_str());
            continue;
        }
        setValue(s, *field, std::string(it->value.GetString(), it->value.GetStringLength()), "settings.json");
    }
}

// Created on first use, so code that asks before setCurrent has run sees the build defaults.
DeploymentSettings& current() {
    static DeploymentSettings s = DeploymentSettings::createDefaults();
    return s;
}

}  // namespace

DeploymentSettings DeploymentSettings::createDefaults() {
    DeploymentSettings s;
    s.gameServerUrl = build_settings::kGameServerUrl;
    s.signOnServerUrl = build_settings::kSignOnServerUrl;
    s.payServerUrl = build_settings::kPayServerUrl;
    s.contentHost = build_settings::kContentHost;
    s.storeKey = build_settings::kStoreKey;
    s.storeReceiptKey = build_settings::kStoreReceiptKey;
    s.installUrl = build_settings::kInstallUrl;
    s.trackingKey = build_settings::kTrackingKey;
    s.sharePageHost = build_settings::kSharePageHost;
    s.sharePictureHost = build_settings::kSharePictureHost;
    s.storePageHost = build_settings::kStorePageHost;
    return s;
}

// The environment comes last so that it wins over the file. If pay_server_url is in both but the
// variable fails its check, the file's value remains. A variable set to an empty text counts as
// unset, so it cannot blank a setting, and an empty dataDir or a null env skips that layer.
DeploymentSettings DeploymentSettings::load(const std::string& dataDir, const EnvLookup& env) {
    DeploymentSettings s = createDefaults();
    if (!dataDir.empty()) {
        std::string dir = dataDir.back() == '/' ? dataDir : dataDir + "/";
        applyFile(s, dir + "settings.json");
    }
    if (env)
        for (const auto& f : kFields)
            if (const char* v = env(f.env); v && *v) setValue(s, f, v, f.env);
    return s;
}

const DeploymentSettings& DeploymentSettings::getCurrent() { return current(); }

// Assigns into the existing object, so references obtained earlier from getCurrent show the new
// values.
void DeploymentSettings::setCurrent(const DeploymentSettings& settings) { current() = settings; }

// A key without an entry gives "build", and that includes a key that no setting has.
std::string DeploymentSettings::getOrigin(const std::string& key) const {
    for (const auto& o : origins)
        if (o.key == key) return o.source;
    return "build";
}

// Gives one line per row of kFields, in table order. The store key's value is replaced by a note
// that still tells its origin, so the lines can be shown without revealing it.
std::vector<std::string> DeploymentSettings::describe() const {
    std::vector<std::string> lines;
    for (const auto& f : kFields) {
        std::string origin = getOrigin(f.key);
        if (f.kind == Kind::STORE_KEY)
            lines.push_back(std::string(f.key) + ": (hidden, from " + origin + ")");
        else
            lines.push_back(std::string(f.key) + ": " + this->*f.member + " (from " + origin + ")");
    }
    return lines;
}
