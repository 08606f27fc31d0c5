// The local devserver: the game, sign-on and payment services, the content server and the install
// endpoint, each on its own loopback port, plus the admin endpoints tests use ("/__faults",
// "/__messages", "/__accounts", "/__installs", "/__reset") on every port.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ContentFiles.h"
#include "DevStore.h"
#include "FaultTable.h"
#include "GameProtocol.h"

namespace httplib {
class Server;
}

namespace devserver {

/// Where the devserver listens and keeps its state; a port of 0 picks a free one.
struct Options {
    std::string dataDir = "devserver-data";
    std::string contentDir;
    int gamePort = 7784;
    int signOnPort = 63776;
    int payPort = 63729;
    int contentPort = 7790;
};

/// One listener as started.
struct Listener {
    std::string kind;  ///< "game", "signon", "pay" or "content"
    int port = 0;
    std::string baseUrl;
};

/// Owns the servers and their threads.
class DevServer {
public:
    explicit DevServer(Options options);
    ~DevServer();

    /// Opens the store and binds every port on 127.0.0.1; false with a message when one fails.
    bool start(std::string& error);
    /// The listeners in start order.
    const std::vector<Listener>& getListeners() const { return listeners_; }
    /// Stops every server and joins its thread.
    void stop();

private:
    void addAdminRoutes(httplib::Server& server);
    void addServiceRoutes(httplib::Server& server, RidazoredIvu::SERVICE service, const std::string& kind);
    void addContentRoutes(httplib::Server& server);

    Options options_;
    DevStore store_;
    FaultTable faults_;
    std::unique_ptr<GameProtocol> protocol_;
    std::unique_ptr<ContentFiles> content_;
    std::vector<std::unique_ptr<httplib::Server>> servers_;
    std::vector<std::thread> threads_;
    std::vector<Listener> listeners_;
};

}  // namespace devserver
