#include "FaultTable.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>

namespace devserver {

namespace {

bool parseHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

bool parseRule(const rapidjson::Value& v, FaultRule& rule, std::string& error) {
    if (!v.IsObject()) {
        error = "a rule must be an object";
        return false;
    }
    auto str = [&](const char* key, std::string& out) {
        if (v.HasMember(key) && v[key].IsString()) out = v[key].GetString();
    };
    auto num = [&](const char* key, auto& out) {
        if (v.HasMember(key) && v[key].IsInt64())
            out = static_cast<std::decay_t<decltype(out)>>(v[key].GetInt64());
    };
    str("service", rule.service);
    str("name", rule.name);
    str("path", rule.path);
    num("delay_ms", rule.delayMs);
    num("status", rule.status);
    num("truncate", rule.truncate);
    num("times", rule.times);
    if (v.HasMember("drop") && v["drop"].IsBool()) rule.drop = v["drop"].GetBool();
    if (v.HasMember("body") && v["body"].IsString()) rule.body = std::string(v["body"].GetString());
    if (v.HasMember("body_hex") && v["body_hex"].IsString()) {
        std::string bytes;
        if (!parseHex(v["body_hex"].GetString(), bytes)) {
            error = "body_hex is not hexadecimal";
            return false;
        }
        rule.body = bytes;
    }
    static const char* services[] = {"any", "game", "signon", "pay", "content"};
    bool known = false;
    for (const char* s : services) known = known || rule.service == s;
    if (!known) {
        error = "unknown service " + rule.service;
        return false;
    }
    if (rule.delayMs < 0 || rule.delayMs > 600000) {
        error = "delay_ms must be 0 to 600000";
        return false;
    }
    return true;
}

}  // namespace

bool FaultTable::addFromJson(const std::string& json, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "expected a JSON object";
        return false;
    }
    std::vector<FaultRule> parsed;
    if (doc.HasMember("rules")) {
        if (!doc["rules"].IsArray()) {
            error = "rules must be an array";
            return false;
        }
        for (const auto& r : doc["rules"].GetArray()) {
            FaultRule rule;
            if (!parseRule(r, rule, error)) return false;
            parsed.push_back(rule);
        }
    } else {
        FaultRule rule;
        if (!parseRule(doc, rule, error)) return false;
        parsed.push_back(rule);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    rules_.insert(rules_.end(), parsed.begin(), parsed.end());
    return true;
}

void FaultTable::add(const FaultRule& rule) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_.push_back(rule);
}

void FaultTable::clear() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        rules_.clear();
        ++generation_;
    }
    cleared_.notify_all();
}

std::optional<FaultRule> FaultTable::take(const std::string& service, const std::string& name,
                                          const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = rules_.begin(); it != rules_.end(); ++it) {
        if (it->service != "any" && it->service != service) continue;
        if (!it->name.empty() && it->name != name) continue;
        if (!it->path.empty() && path.compare(0, it->path.size(), it->path) != 0) continue;
        FaultRule rule = *it;
        if (it->times > 0 && --it->times == 0) rules_.erase(it);
        return rule;
    }
    return std::nullopt;
}

void FaultTable::sleep(int delayMs) {
    if (delayMs <= 0) return;
    std::unique_lock<std::mutex> lock(mutex_);
    uint64_t start = generation_;
    cleared_.wait_for(lock, std::chrono::milliseconds(delayMs), [&] { return generation_ != start; });
}

std::string FaultTable::toJson() {
    std::lock_guard<std::mutex> lock(mutex_);
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("rules");
    w.StartArray();
    for (const auto& r : rules_) {
        w.StartObject();
        w.Key("service");
        w.String(r.service.c_str());
        w.Key("name");
        w.String(r.name.c_str());
        w.Key("path");
        w.String(r.path.c_str());
        w.Key("delay_ms");
        w.Int(r.delayMs);
        w.Key("status");
        w.Int(r.status);
        w.Key("drop");
        w.Bool(r.drop);
        w.Key("truncate");
        w.Int64(r.truncate);
        w.Key("times");
        w.Int(r.times);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return buf.GetString();
}

}  // namespace devserver
