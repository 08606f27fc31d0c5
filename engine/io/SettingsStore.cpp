#include "engine/io/SettingsStore.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/io/DamagedFile.h"
#include "engine/io/FileUtils.h"
#include "engine/util/JsonReader.h"

namespace engine {

namespace {
std::unique_ptr<SettingsStore>& instanceSlot() {
    static std::unique_ptr<SettingsStore> s;
    return s;
}

// The store holds flags, dates and counters: far below this.
constexpr size_t kMaxFileBytes = 1u << 20;

// A number outside the range of the type asked for reads as the nearest end of that range.
int64_t toInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(d);
}
}  // namespace

SettingsStore* SettingsStore::getInstance() {
    auto& slot = instanceSlot();
    std::string path = FileUtils::getInstance()->getWritablePath() + "settings_store.json";
    // The writable directory can change (tests, --data-dir): follow it.
    if (!slot || slot->path_ != path) slot.reset(new SettingsStore(path));
    return slot.get();
}

void SettingsStore::reload() { instanceSlot().reset(); }

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

void SettingsStore::load() {
    if (loaded_) return;
    loaded_ = true;
    auto* files = FileUtils::getInstance();
    if (files->isDirectoryExist(path_)) {
        log("SettingsStore: %s is not a file; starting empty, and changes cannot be saved", path_.c_str());
        return;
    }
    if (!files->isFileExist(path_) || files->getFileSize(path_) == 0) return;
    rapidjson::Document doc;
    std::string refusal;
    if (!readJsonFile(path_, doc, {kMaxFileBytes}, &refusal) || !doc.IsObject()) {
        // Kept for whoever wants to look at it; the next change would otherwise overwrite it.
        const std::string aside = moveDamagedFileAside(path_);
        log("SettingsStore: %s is damaged (%s); kept it as %s and starting empty", path_.c_str(),
            refusal.empty() ? "not an object" : refusal.c_str(),
            aside.empty() ? "(cannot move it)" : aside.c_str());
        return;
    }
    for (auto& m : doc.GetObject()) {
        Entry e{Entry::Kind::STRING, 0, 0, {}};
        const auto& v = m.value;
        if (v.IsBool()) {
            e.kind = Entry::Kind::BOOL;
            e.i = v.GetBool();
        } else if (v.IsInt64()) {
            e.kind = Entry::Kind::INT;
            e.i = v.GetInt64();
        } else if (v.IsNumber()) {
            e.kind = Entry::Kind::DOUBLE;
            e.d = v.GetDouble();
        } else if (v.IsString()) {
            e.s.assign(v.GetString(), v.GetStringLength());
        } else {
            continue;
        }
        values_[std::string(m.name.GetString(), m.name.GetStringLength())] = std::move(e);
    }
}

const SettingsStore::Entry* SettingsStore::find(const std::string& key) {
    load();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool def) {
    const Entry* e = find(key);
    if (!e) return def;
    if (e->kind == Entry::Kind::STRING) return e->s == "true" || e->s == "1";
    return e->kind == Entry::Kind::DOUBLE ? e->d != 0 : e->i != 0;
}
int SettingsStore::getIntegerForKey(const std::string& key, int def) {
    const int64_t v = getInt64ForKey(key, def);
    return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}
int64_t SettingsStore::getInt64ForKey(const std::string& key, int64_t def) {
    const Entry* e = find(key);
    if (!e) return def;
    switch (e->kind) {
        case Entry::Kind::DOUBLE:
            return toInt64(e->d);
        case Entry::Kind::STRING:
            return std::strtoll(e->s.c_str(), nullptr, 10);
        default:
            return e->i;
    }
}
float SettingsStore::getFloatForKey(const std::string& key, float def) {
    const double d = getDoubleForKey(key, def);
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return d > 0 ? FLT_MAX : -FLT_MAX;
    return static_cast<float>(d);
}
double SettingsStore::getDoubleForKey(const std::string& key, double def) {
    const Entry* e = find(key);
    if (!e) return def;
    switch (e->kind) {
        case Entry::Kind::DOUBLE:
            return e->d;
        case Entry::Kind::STRING:
            return std::strtod(e->s.c_str(), nullptr);
        default:
            return static_cast<double>(e->i);
    }
}
std::string SettingsStore::getStringForKey(const std::string& key, const std::string& def) {
    const Entry* e = find(key);
    if (!e) return def;
    switch (e->kind) {
        case Entry::Kind::STRING:
            return e->s;
        case Entry::Kind::DOUBLE:
            return std::to_string(e->d);
        default:
            return std::to_string(e->i);
    }
}

void SettingsStore::setBoolForKey(const std::string& key, bool v) {
    load();
    values_[key] = Entry{Entry::Kind::BOOL, v ? 1 : 0, 0, {}};
    changed();
}
void SettingsStore::setIntegerForKey(const std::string& key, int v) { setInt64ForKey(key, v); }
void SettingsStore::setInt64ForKey(const std::string& key, int64_t v) {
    load();
    values_[key] = Entry{Entry::Kind::INT, v, 0, {}};
    changed();
}
void SettingsStore::setFloatForKey(const std::string& key, float v) { setDoubleForKey(key, v); }
void SettingsStore::setDoubleForKey(const std::string& key, double v) {
    load();
    values_[key] = Entry{Entry::Kind::DOUBLE, 0, v, {}};
    changed();
}
void SettingsStore::setStringForKey(const std::string& key, const std::string& v) {
    load();
    values_[key] = Entry{Entry::Kind::STRING, 0, 0, v};
    changed();
}
bool SettingsStore::hasKey(const std::string& key) { return find(key) != nullptr; }
void SettingsStore::deleteValueForKey(const std::string& key) {
    load();
    if (values_.erase(key)) changed();
}

void SettingsStore::changed() {
    dirty_ = true;
    flush();
}

bool SettingsStore::flush() {
    if (!dirty_) return true;
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    for (auto& [k, e] : values_) {
        w.Key(k.c_str(), static_cast<rapidjson::SizeType>(k.size()));
        switch (e.kind) {
            case Entry::Kind::BOOL:
                w.Bool(e.i != 0);
                break;
            case Entry::Kind::INT:
                w.Int64(e.i);
                break;
            case Entry::Kind::DOUBLE:
                w.Double(e.d);
                break;
            case Entry::Kind::STRING:
                w.String(e.s.c_str(), static_cast<rapidjson::SizeType>(e.s.size()));
                break;
        }
    }
    w.EndObject();
    if (!FileUtils::getInstance()->writeStringToFile(std::string(buf.GetString(), buf.GetSize()), path_)) {
        log("SettingsStore: cannot write %s", path_.c_str());
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
