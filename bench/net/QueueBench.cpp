// postMessage with 0, 1,000 and 10,000 saved messages, and the index read and write it contains.
// The server address refuses connections at once, so the figures are the queue's own work.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DBUtils.h"
#include "NetworkManager.h"
#include "SecureMapStorageUtils.h"
#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"

namespace {

// Binds a socket to loopback with port 0, so the kernel picks a free port, reads that port back
// with getsockname and closes the socket. It never calls listen, and nothing holds the port
// afterwards, so a connection to it is refused instead of waiting for a timeout.
std::string refusedUrl() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/tovik/";
}

/// A fresh store holding `saved` messages of a typical size (ids 1000..), the manager ready.
void prepare(int saved) {
    // Static, so it outlives the call: each later call deletes the directory its predecessor made.
    // The queue is drained, the manager reset and the store destroyed before that, while their
    // files still exist.
    static std::string dir;
    engine::Director::getInstance()->drainMainThreadQueue();
    NetworkManager::getInstance()->reset();
    SecureMapStorageUtils::destroyInstance();
    if (!dir.empty()) std::filesystem::remove_all(dir);
    char tmpl[] = "/tmp/zv-bench-XXXXXX";
    dir = std::string(mkdtemp(tmpl)) + "/";
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::SettingsStore::reload();
    auto* store = SecureMapStorageUtils::getInstance();
    // One body is serialized once and stored under every key, so all entries have the same size.
    RidazoredIvu::ByteVector body;
    RidazoredIvu::writeMessage<RidazoredIvu::BIAppSleep>(1000, RidazoredIvu::TimeStamp{1450000000000}, body);
    std::string bytes(body.begin(), body.end());
    // Created as an object so that with nothing saved the index is written as {} and still parses
    // to an object, which MemberCount in BM_IndexRead requires.
    rapidjson::Document index(rapidjson::kObjectType);
    DBUtils::getInstance()->beginDB();
    for (int i = 0; i < saved; ++i) {
        std::string id = std::to_string(1000 + i), key = "key_msg_saved_" + id;
        // Passing the allocator makes rapidjson copy the strings; id and key end with each pass,
        // while the index is written out after the loop.
        index.AddMember(rapidjson::Value(id.c_str(), index.GetAllocator()),
                        rapidjson::Value(key.c_str(), index.GetAllocator()), index.GetAllocator());
        store->setItem(key, bytes);
    }
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    index.Accept(w);
    store->setItem("key_msg_saved_info", buf.GetString());
    store->setItem("key_msg_saved_size", std::to_string(static_cast<int64_t>(saved) * body.size()));
    // One above the highest saved id: 1000 messages take ids 1000 to 1999, and this stores 2000.
    store->setItem("key_msg_id", std::to_string(1000 + saved));
    DBUtils::getInstance()->commitDB();
    auto* nm = NetworkManager::getInstance();
    nm->setServiceBaseUrl(RidazoredIvu::SERVICE::GAME, refusedUrl());
    // Comes last, once the store is filled and the address set.
    nm->initialize();
}

// prepare runs before the timed loop, so filling the store is not measured.
void BM_PostMessage(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    auto* nm = NetworkManager::getInstance();
    for (auto _ : state) {
        nm->postMessage<RidazoredIvu::BIAppSleep>({1450000000000}, NetworkManager::PRIORITY_NORMAL);
        state.PauseTiming();
        // Keep the backlog at its size: forget the message just saved and its answer.
        nm->removeMsg(std::atoi(SecureMapStorageUtils::getInstance()->getItem("key_msg_id").c_str()));
        // Runs what is waiting on the main-thread queue while the clock is stopped, so it neither
        // counts nor piles up over the iterations.
        engine::Director::getInstance()->drainMainThreadQueue();
        state.ResumeTiming();
    }
    state.counters["saved"] = static_cast<double>(state.range(0));
}

// Times fetching the index and parsing it, since both are in the loop.
void BM_IndexRead(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    auto* store = SecureMapStorageUtils::getInstance();
    for (auto _ : state) {
        std::string text = store->getItem("key_msg_saved_info");
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(doc.MemberCount());
    }
}

// Writes back the text read before the loop, so only setItem is timed, without the cost of
// building the JSON.
void BM_IndexWrite(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    auto* store = SecureMapStorageUtils::getInstance();
    std::string text = store->getItem("key_msg_saved_info");
    for (auto _ : state) store->setItem("key_msg_saved_info", text);
}

}  // namespace

// The argument is the number of saved messages handed to prepare.
BENCHMARK(BM_PostMessage)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexRead)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexWrite)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
