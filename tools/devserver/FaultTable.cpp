/*
 * Turns admin JSON into fault rules and hands them out one match at a time. parseDocument limits
 * the text, parseRule fills and checks a FaultRule from each object, and addFromJson appends the
 * batch only when all of it is valid. take searches in insertion order and uses up one match, and
 * sleep waits out a delay. The rule list and the generation counter share one mutex, and clear
 * advances the counter to end waits in progress.
 */
#include "FaultTable.h"

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <limits>

namespace devserver {

namespace {

// Two digits of either case make one byte: "4a4B" gives 4*16+10 = 74 and 4*16+11 = 75, so "JK". An
// empty string is valid and yields no bytes; after a failure out may be partly filled.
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

/// Admin documents are a rule or a short list of rules; anything nested deeper is refused before a
/// document is built from it.
constexpr int kMaxJsonDepth = 8;

/// Counts nesting while the iterative reader walks a document; stops it past the limit.
struct DepthCheck : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DepthCheck> {
    int depth = 0;
    bool tooDeep = false;
    bool open() {
        // The ninth nested bracket makes depth 9 and returns false, which stops the reader. A
        // {"rules":[{...}]} document reaches only depth 3.
        tooDeep = ++depth > kMaxJsonDepth;
        return !tooDeep;
    }
    bool StartObject() { return open(); }
    bool EndObject(rapidjson::SizeType) { return --depth >= 0; }
    bool StartArray() { return open(); }
    bool EndArray(rapidjson::SizeType) { return --depth >= 0; }
};

/// Parses without recursion and within the depth limit; false with a message otherwise.
bool parseDocument(const std::string& json, rapidjson::Document& doc, std::string& error) {
    DepthCheck check;
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(json.data(), json.size());
    // This pass builds no values and serves only the depth check; syntax errors it meets are left
    // for the second parse to report.
    reader.Parse<rapidjson::kParseIterativeFlag>(stream, check);
    if (check.tooDeep) {
        error = "the document is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "expected a JSON object";
        return false;
    }
    return true;
}

/// Reads an optional integer member that must lie in [low, high]; the value is range-checked as
/// the 64-bit number it is, so no out-of-range value can wrap into a valid one.
template <typename T>
bool readInteger(const rapidjson::Value& v, const char* key, int64_t low, int64_t high, T& out,
                 std::string& error) {
    // An absent member leaves out alone, so the default from FaultRule stands.
    if (!v.HasMember(key)) return true;
    const rapidjson::Value& value = v[key];
    // The range check has to come before the cast: 4294967297 would turn into 1 in a 32-bit int,
    // but is refused here.
    if (!value.IsInt64() || value.GetInt64() < low || value.GetInt64() > high) {
        error = std::string(key) + " must be an integer from " + std::to_string(low) + " to " +
                std::to_string(high);
        return false;
    }
    out = static_cast<T>(value.GetInt64());
    return true;
}

bool readString(const rapidjson::Value& v, const char* key, std::string& out, std::string& error) {
    if (!v.HasMember(key)) return true;
    if (!v[key].IsString()) {
        error = std::string(key) + " must be a string";
        return false;
    }
    out.assign(v[key].GetString(), v[key].GetStringLength());
    return true;
}

bool parseRule(const rapidjson::Value& v, FaultRule& rule, std::string& error) {
    if (!v.IsObject()) {
        error = "a rule must be an object";
        return false;
    }
    if (!readString(v, "service", rule.service, error) || !readString(v, "name", rule.name, error) ||
        !readString(v, "path", rule.path, error))
        return false;
    // A status of 0 answers normally; anything else must be a status a client can take as a final answer.
    if (!readInteger(v, "delay_ms", 0, kMaxDelayMs, rule.delayMs, error) ||
        !readInteger(v, "status", 0, 599, rule.status, error) ||
        !readInteger(v, "truncate", -1, std::numeric_limits<int32_t>::max(), rule.truncate, error) ||
        !readInteger(v, "times", -1, std::numeric_limits<int32_t>::max(), rule.times, error))
        return false;
    if (rule.status != 0 && rule.status < 200) {
        error = "status must be 0 (answer normally) or from 200 to 599";
        return false;
    }
    // take counts down and erases only values above 0, so a rule with 0 would never be used up.
    if (rule.times == 0) {
        error = "times must be -1 (forever) or at least 1";
        return false;
    }
    if (v.HasMember("drop")) {
        if (!v["drop"].IsBool()) {
            error = "drop must be true or false";
            return false;
        }
        rule.drop = v["drop"].GetBool();
    }
    std::string text;
    // readString also succeeds for an absent member, so without this test every rule would get an
    // empty replacement body. A "body" that is present but empty does replace the answer's body.
    if (v.HasMember("body")) {
        if (!readString(v, "body", text, error)) return false;
        rule.body = text;
    }
    // Read after body, so body_hex wins when a rule has both.
    if (v.HasMember("body_hex")) {
        if (!readString(v, "body_hex", text, error)) return false;
        std::string bytes;
        if (!parseHex(text, bytes)) {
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
    return true;
}

}  // namespace

bool FaultTable::addFromJson(const std::string& json, std::string& error) {
    rapidjson::Document doc;
    if (!parseDocument(json, doc, error)) return false;
    // Rules are gathered here without the lock, so an error in the third of three leaves the table
    // as it was. An empty rules array succeeds and adds nothing.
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
        // Changed under the mutex that sleep holds while testing it, so a waiter cannot miss the
        // change between its test and its wait.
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
        // The path is matched as a prefix, unlike the name: "/a" in a rule takes "/ab", while a
        // request path shorter than the rule's compares unequal.
        if (!it->path.empty() && path.compare(0, it->path.size(), it->path) != 0) continue;
        // Copied before the erase destroys the element. A times of -1 skips the countdown below,
        // so that rule stays.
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
    // Waiting releases the mutex, so other threads can go on using the table. Comparing
    // generations, not looking for an empty list, ends the wait even when new rules follow the
    // clear at once.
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
        // The matches still left, not the count the rule was added with.
        w.Int(r.times);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return buf.GetString();
}

}  // namespace devserver
