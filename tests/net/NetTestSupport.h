// Shared by the network tests: the devserver as a child process on free loopback ports, a blocking
// HTTP helper for its admin endpoints, and a loop that delivers HTTP completions without moving time.
#pragma once

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RidazoredIvu.h"
#include "engine/app/Director.h"
#include "engine/net/HttpClient.h"

extern char** environ;

namespace nettest {

/// One blocking HTTP exchange (test side only).
struct HttpResult {
    long status = 0;
    std::string headers;
    std::string body;
    std::string error;
};

inline size_t appendTo(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

/// GET, POST or DELETE with a body and header lines.
inline HttpResult httpRequest(const std::string& method, const std::string& url, const std::string& body = {},
                              const std::vector<std::string>& headers = {}) {
    HttpResult result;
    CURL* curl = curl_easy_init();
    if (!curl) return result;
    curl_slist* list = nullptr;
    for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendTo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendTo);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
    if (method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    } else if (method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) result.error = curl_easy_strerror(rc);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return result;
}

/// Delivers the HTTP client's completions (without advancing the game's clock) until pred holds.
inline bool pumpUntil(const std::function<bool()>& pred, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        engine::Director::getInstance()->drainMainThreadQueue();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

/// Waits until the HTTP client has nothing in flight and every completion has run.
inline bool pumpUntilIdle(double seconds = 10) {
    auto* http = engine::HttpClient::getInstance();
    return pumpUntil([http] { return http->getInFlightCount() == 0 && http->getPendingCount() == 0; },
                     seconds);
}

/// The devserver as a child process with its own data and content folders and free ports.
class DevServer {
public:
    /// Starts it; contentDir empty makes an empty content folder in the data folder.
    bool start(const std::string& contentDir = {}) {
        char tmpl[] = "/tmp/zv-devserver-XXXXXX";
        if (!mkdtemp(tmpl)) return false;
        dataDir_ = tmpl;
        contentDir_ = contentDir.empty() ? dataDir_ + "/content" : contentDir;
        std::filesystem::create_directories(contentDir_);
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {ZV_DEVSERVER_PATH,
                                         "--data-dir",
                                         dataDir_ + "/data",
                                         "--content-dir",
                                         contentDir_,
                                         "--game-port",
                                         "0",
                                         "--signon-port",
                                         "0",
                                         "--pay-port",
                                         "0",
                                         "--content-port",
                                         "0"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&pid_, ZV_DEVSERVER_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            pid_ = -1;
            return false;
        }
        bool ready = readListeners(out[0]);
        close(out[0]);
        return ready;
    }

    ~DevServer() { stop(); }

    void stop() {
        if (pid_ > 0) {
            // A clean stop waits for idle keep-alive connections to time out; tests need not wait.
            kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(10000);
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
            pid_ = -1;
        }
        if (!dataDir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir_, ec);
            dataDir_.clear();
        }
    }

    const std::string& gameUrl() const { return game_; }
    const std::string& signOnUrl() const { return signOn_; }
    const std::string& payUrl() const { return pay_; }
    /// The content server's root ("http://127.0.0.1:port"), also the install endpoint.
    const std::string& contentUrl() const { return content_; }
    const std::string& contentDir() const { return contentDir_; }
    /// Where the admin endpoints are reached (every listener has them).
    std::string adminUrl() const { return content_; }

    /// Adds fault rules (one rule object or {"rules":[...]}).
    bool addFault(const std::string& json) {
        return httpRequest("POST", adminUrl() + "/__faults", json).status == 200;
    }
    void clearFaults() { httpRequest("DELETE", adminUrl() + "/__faults"); }
    /// Forgets faults, accounts, messages and installs.
    void reset() { httpRequest("POST", adminUrl() + "/__reset"); }

    /// The recorded messages (array of objects), optionally of one name.
    rapidjson::Document messages(const std::string& name = {}) const {
        rapidjson::Document doc;
        std::string url = adminUrl() + "/__messages" + (name.empty() ? "" : "?name=" + name);
        std::string body = httpRequest("GET", url).body;
        doc.Parse(body.c_str());
        if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("messages")) doc.SetObject();
        return doc;
    }
    /// Number of recorded messages of a name (all names when empty) with that status (any when -2).
    size_t count(const std::string& name = {}, int status = -2) const {
        rapidjson::Document doc = messages(name);
        if (!doc.HasMember("messages")) return 0;
        size_t n = 0;
        for (const auto& m : doc["messages"].GetArray())
            if (status == -2 || m["status"].GetInt() == status) ++n;
        return n;
    }
    rapidjson::Document getJson(const std::string& path) const {
        rapidjson::Document doc;
        std::string body = httpRequest("GET", adminUrl() + path).body;
        doc.Parse(body.c_str());
        return doc;
    }

private:
    bool readListeners(int fd) {
        std::string buffer;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char chunk[512];
            ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<size_t>(n));
            size_t nl;
            while ((nl = buffer.find('\n')) != std::string::npos) {
                std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                if (line == "ready") return !game_.empty() && !content_.empty();
                auto take = [&](const char* kind, std::string& out) {
                    std::string prefix = std::string("listening ") + kind + " ";
                    if (line.rfind(prefix, 0) == 0) out = line.substr(prefix.size());
                };
                take("game", game_);
                take("signon", signOn_);
                take("pay", pay_);
                take("content", content_);
            }
        }
        return false;
    }

    pid_t pid_ = -1;
    std::string dataDir_, contentDir_;
    std::string game_, signOn_, pay_, content_;
};

/// Signs a device key on with a blocking request of the test's own (the game's message ids stay as they
/// are); the account's token, empty when the sign-on failed.
inline std::string signOnDirectly(const DevServer& server, const std::string& deviceKey) {
    RidazoredIvu::DeviceIdInfo info;
    info.VendorId = deviceKey;
    RidazoredIvu::ByteVector bytes;
    if (!RidazoredIvu::writeMessage<RidazoredIvu::SODevLogin>(900000, info, bytes)) return {};
    HttpResult result = httpRequest("POST", server.signOnUrl(), std::string(bytes.begin(), bytes.end()));
    RidazoredIvu::LoginResult login;
    if (result.status != 200 ||
        !RidazoredIvu::readRecord(RidazoredIvu::ByteVector(result.body.begin(), result.body.end()), login))
        return {};
    return login.Token;
}

/// One devserver for the whole test program, started on first use.
inline DevServer& sharedServer() {
    static DevServer* server = [] {
        auto* s = new DevServer();
        if (!s->start()) {
            std::fprintf(stderr, "the devserver did not start\n");
            std::abort();
        }
        // Stop it when the test program ends.
        std::atexit([] { sharedServer().stop(); });
        return s;
    }();
    return *server;
}

}  // namespace nettest
