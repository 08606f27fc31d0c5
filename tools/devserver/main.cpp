// zovavezad-devserver: the local game, sign-on, payment and content server on loopback.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DevServer.h"

namespace {

void usage() {
    std::printf(
        "usage: zovavezad-devserver [options]\n"
        "  --data-dir DIR      state (devserver.db); default ./devserver-data\n"
        "  --content-dir DIR   files of the content server (keys are paths relative to DIR)\n"
        "  --game-port N       game service, POST /tovik/ (default 7784)\n"
        "  --signon-port N     sign-on service, POST /sso/ (default 63776)\n"
        "  --pay-port N        payment service, POST /pay/ (default 63729)\n"
        "  --content-port N    content server and /install (default 7790)\n"
        "A port of 0 picks a free one. Everything binds 127.0.0.1 only. One line\n"
        "\"listening <kind> <url>\" is printed per service, then \"ready\".\n");
}

// The whole text must be a number from 0 to 65535: "7784x" stops at the x and is refused, and so
// is 65536. A number too long for strtol comes back as the largest or smallest long and fails the
// range check. `out` is written only on success, so a refused port leaves the default in place.
bool parsePort(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < 0 || v > 65535) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    devserver::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Advances `i`, so the loop does not read the value again as an option. As the last
        // argument there is nothing to take, and the null makes the branch's condition fail.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--data-dir" && (v = value())) {
            options.dataDir = v;
        } else if (arg == "--content-dir" && (v = value())) {
            options.contentDir = v;
        } else if (arg == "--game-port" && (v = value()) && parsePort(v, options.gamePort)) {
        } else if (arg == "--signon-port" && (v = value()) && parsePort(v, options.signOnPort)) {
        } else if (arg == "--pay-port" && (v = value()) && parsePort(v, options.payPort)) {
        } else if (arg == "--content-port" && (v = value()) && parsePort(v, options.contentPort)) {
        } else {
            // Reached by an unknown option, a missing value or a port that parsePort refuses.
            // `arg` still holds the option's name, so the message shows that and not the bad
            // value.
            std::fprintf(stderr, "zovavezad-devserver: bad argument %s\n", arg.c_str());
            usage();
            return 2;
        }
    }

    // Signals are taken by sigwait below; every server thread inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // This has to come before the server starts: a thread created earlier would keep SIGTERM's
    // default action, which ends the process without server.stop().
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    devserver::DevServer server(options);
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "zovavezad-devserver: %s\n", error.c_str());
        return 1;
    }
    for (const auto& l : server.getListeners())
        std::printf("listening %s %s\n", l.kind.c_str(), l.baseUrl.c_str());
    std::printf("ready\n");
    // A piped stdout is buffered in blocks, and sigwait follows, so without the flush a script
    // waiting for "ready" would see nothing.
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
