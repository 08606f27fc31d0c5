// Faults that tests ask the devserver to inject: delays, chosen status codes, dropped connections,
// truncated or replaced bodies. Each rule matches a service and optionally a message name or a path.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

/// One rule; the first rule that matches a request applies, and it is used up after `times` matches.
struct FaultRule {
    std::string service = "any";      ///< "game", "signon", "pay", "content" or "any"
    std::string name;                 ///< message name, empty for any
    std::string path;                 ///< request path prefix, empty for any
    int delayMs = 0;                  ///< wait before answering
    int status = 0;                   ///< answer this status with an empty body (0: answer normally)
    bool drop = false;                ///< close the connection without an answer
    long truncate = -1;               ///< send only this many body bytes, then close (-1: whole body)
    std::optional<std::string> body;  ///< replace the answer's body with these bytes
    int times = 1;                    ///< matches before the rule is used up (-1: forever)
};

/// The longest delay a rule may ask for, in milliseconds.
inline constexpr int kMaxDelayMs = 600000;

/// Thread-safe list of rules.
class FaultTable {
public:
    /// Parses one rule object or {"rules":[...]} and appends them all, or none: false with a message for
    /// bad or deeply nested JSON, a member of the wrong type, or a number out of its range.
    bool addFromJson(const std::string& json, std::string& error);
    void add(const FaultRule& rule);
    /// Removes every rule and wakes every request that is being delayed.
    void clear();
    /// The rule that applies to this request (used up by one), if any.
    std::optional<FaultRule> take(const std::string& service, const std::string& name,
                                  const std::string& path);
    /// Waits for a rule's delay; ends early when the rules are cleared.
    void sleep(int delayMs);
    /// The rules as JSON (for GET /__faults).
    std::string toJson();

private:
    std::mutex mutex_;
    std::condition_variable cleared_;
    uint64_t generation_ = 0;
    std::vector<FaultRule> rules_;
};

}  // namespace devserver
