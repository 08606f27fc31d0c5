/// The engine's log and its assertion log (misuse reports that never stop the program).
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// printf-style line to the log (stderr unless a sink is installed).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Replaces where log lines go; an empty function restores stderr.
void setLogSink(std::function<void(const std::string&)> sink);

/// One assertion record: the source file (from "Classes/" or "engine/" on), the operation and the line.
struct AssertionRecord {
    std::string file;
    std::string operation;
    int line = 0;
    std::string message;
};

/// Writes an assertion record; the default handler logs it, tests may install their own.
void assertionFailed(const char* file, const char* operation, int line, const std::string& message = {});

/// Installs the handler that receives every assertion record; empty restores the default.
void setAssertionHandler(std::function<void(const AssertionRecord&)> handler);

/// Records every assertion while alive (tests use it to check that misuse was reported).
class AssertionCapture {
public:
    AssertionCapture();
    ~AssertionCapture();
    const std::vector<AssertionRecord>& records() const { return records_; }
    /// True when some record names this operation.
    bool has(const std::string& operation) const;
    void clear() { records_.clear(); }

private:
    std::vector<AssertionRecord> records_;
    std::function<void(const AssertionRecord&)> previous_;
};

}  // namespace engine

/// Reports a failed precondition to the assertion log; use as `if (!ENGINE_CHECK(p, "op")) return;`.
#define ENGINE_CHECK(cond, operation) \
    ((cond) ? true : (::engine::assertionFailed(__FILE__, operation, __LINE__, #cond), false))
/// Writes an assertion record unconditionally.
#define ENGINE_ASSERT_LOG(operation, message) \
    ::engine::assertionFailed(__FILE__, operation, __LINE__, message)
