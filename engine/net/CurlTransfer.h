/// One HTTP transfer over libcurl (private to the HTTP client; keeps curl out of every other header).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine::detail {

/// Everything a worker needs for one transfer, copied off the request on the main thread.
struct TransferSpec {
    bool post = false;
    std::string url;
    std::vector<std::string> headers;
    std::vector<char> body;
    int connectTimeout = 10;
    int transferTimeout = 60;
    /// Largest body accepted; a longer one fails the transfer.
    size_t maxBodyBytes = 16u << 20;
};

/// What a transfer produced; plain values, so it can cross threads.
struct TransferResult {
    bool succeed = false;
    long code = 0;
    std::vector<char> header, data;
    std::string error;
};

/// A curl easy handle that keeps its connections between transfers. Move-only; one thread at a time.
class CurlSession {
public:
    CurlSession();
    ~CurlSession();
    CurlSession(CurlSession&& other) noexcept;
    CurlSession& operator=(CurlSession&& other) noexcept;
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    /// Runs the transfer to its end (answer, failure or time-out).
    TransferResult perform(const TransferSpec& spec);

    /// Calls curl's one-time global set-up; must run on the main thread before any worker starts.
    static void initGlobal();
    /// The header line as it may be sent: trailing line breaks dropped; empty when a break, a NUL or
    /// nothing but spaces remains, or when it has no colon or semicolon.
    static std::string sanitizeHeaderLine(const std::string& line);

private:
    void* handle_ = nullptr;
};

}  // namespace engine::detail
