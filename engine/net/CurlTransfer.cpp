#include "engine/net/CurlTransfer.h"

#include <curl/curl.h>

#include <mutex>

namespace engine::detail {

namespace {

size_t appendBytes(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<std::vector<char>*>(user);
    out->insert(out->end(), data, data + size * count);
    return size * count;
}

/// The body so far and the most it may hold.
struct CappedBody {
    std::vector<char>* data;
    size_t maxBytes;
    bool overflowed = false;
};

size_t appendCapped(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<CappedBody*>(user);
    const size_t n = size * count;
    if (body->data->size() + n > body->maxBytes) {
        // Returning less than was handed over makes curl end the transfer with a write error.
        body->overflowed = true;
        return 0;
    }
    body->data->insert(body->data->end(), data, data + n);
    return n;
}

/// Owns a curl header list.
struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    bool add(const std::string& line) {
        curl_slist* next = curl_slist_append(list, line.c_str());
        if (!next) return false;
        list = next;
        return true;
    }
};

}  // namespace

void CurlSession::initGlobal() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string CurlSession::sanitizeHeaderLine(const std::string& line) {
    std::string out = line;
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n')) out.pop_back();
    if (out.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return {};
    if (out.find_first_not_of(" \t") == std::string::npos) return {};
    if (out.find_first_of(":;") == std::string::npos) return {};
    return out;
}

CurlSession::CurlSession() : handle_(curl_easy_init()) {}

CurlSession::~CurlSession() {
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
}

CurlSession::CurlSession(CurlSession&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }

CurlSession& CurlSession::operator=(CurlSession&& other) noexcept {
    if (this != &other) {
        if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

TransferResult CurlSession::perform(const TransferSpec& spec) {
    TransferResult result;
    auto* curl = static_cast<CURL*>(handle_);
    if (!curl) {
        result.error = "HTTP client could not create a transfer handle";
        return result;
    }
    // Reset clears the options of the last transfer but keeps its open connections.
    curl_easy_reset(curl);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HeaderList headers;
    for (const std::string& line : spec.headers) {
        std::string clean = sanitizeHeaderLine(line);
        if (!clean.empty()) headers.add(clean);
    }
    // Without this curl waits for a "100 Continue" before sending larger bodies.
    if (spec.post) headers.add("Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, spec.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(spec.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(spec.transferTimeout));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    CappedBody body{&result.data, spec.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendCapped);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // A declared length past the cap ends the transfer before any of the body arrives.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(spec.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendBytes);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.header);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (spec.post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, spec.body.empty() ? "" : spec.body.data());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.code = status;
    if (code == CURLE_OK) {
        result.succeed = true;
    } else if (body.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        // A cut body is of no use to anybody; nothing of it is handed on.
        result.data.clear();
        result.data.shrink_to_fit();
        result.error = "response body larger than " + std::to_string(spec.maxBodyBytes) + " bytes";
    } else {
        result.error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    }
    // The buffers above live on this stack frame; no later call may see them.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    return result;
}

}  // namespace engine::detail
