/*
 * Formats log lines and assertion records and passes them to an installed receiver or a default.
 * Log lines go to the sink or stderr, with a mutex guarding the sink and the stderr writes. An
 * assertion goes to its handler, or becomes a log line when there is none.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace engine {

namespace {
std::mutex& logMutex() {
    // Created on first use, so logging also works from static initialisers in other files.
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& logSink() {
    static std::function<void(const std::string&)> s;
    return s;
}
std::function<void(const AssertionRecord&)>& assertionHandler() {
    static std::function<void(const AssertionRecord&)> h;
    return h;
}

// Keeps the path from the project's own folders on, so records read "Classes/CardsLayer.cpp".
std::string shortSourcePath(const char* file) {
    if (!file) return {};
    std::string f(file);
    for (const char* root : {"Classes/", "engine/", "host/", "tools/", "tests/"}) {
        // Searches from the end, so "/src/engine/build/engine/core/Log.cpp" becomes
        // "engine/core/Log.cpp". The roots are tried in order and the first one found wins.
        auto pos = f.rfind(root);
        if (pos != std::string::npos) return f.substr(pos);
    }
    return f;
}
}  // namespace

void log(const char* format, ...) {
    if (!format) return;
    char buf[2048];
    va_list ap;
    va_start(ap, format);
    // Longer text is cut to 2047 characters plus the terminator.
    std::vsnprintf(buf, sizeof(buf), format, ap);
    va_end(ap);
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        // Copied under the lock but called outside it, since a sink that itself logs would
        // otherwise block on this mutex.
        sink = logSink();
    }
    if (sink) {
        sink(buf);
    } else {
        std::lock_guard<std::mutex> lock(logMutex());
        std::fprintf(stderr, "%s\n", buf);
    }
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = std::move(sink);
}

void assertionFailed(const char* file, const char* operation, int line, const std::string& message) {
    AssertionRecord rec{shortSourcePath(file), operation ? operation : "", line, message};
    if (assertionHandler()) {
        assertionHandler()(rec);
        return;
    }
    log("Assert failed: %s %s:%d %s", rec.operation.c_str(), rec.file.c_str(), rec.line, rec.message.c_str());
}

void setAssertionHandler(std::function<void(const AssertionRecord&)> handler) {
    assertionHandler() = std::move(handler);
}

// Saves the current handler before replacing it. Nested captures must end in reverse order,
// because each restores the handler it found.
AssertionCapture::AssertionCapture() : previous_(assertionHandler()) {
    assertionHandler() = [this](const AssertionRecord& r) { records_.push_back(r); };
}

AssertionCapture::~AssertionCapture() { assertionHandler() = previous_; }

bool AssertionCapture::has(const std::string& operation) const {
    for (const auto& r : records_)
        if (r.operation == operation) return true;
    return false;
}

}  // namespace engine
