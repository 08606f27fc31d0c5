// A writer killed at random moments leaves, for every key, the old or a new value that decodes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DBUtils.h"
#include "StoreFixture.h"

namespace {

constexpr int kKeys = 8;
constexpr int kRuns = 20;

std::string keyName(int k) { return "key_msg_saved_" + std::to_string(k); }

// Values vary in length, some spanning several database pages, so a torn write would show.
std::string valueFor(long generation, int k) {
    std::string v = "g=" + std::to_string(generation) + ";k=" + std::to_string(k) + ";";
    const size_t filler = (generation % 7 == 0) ? 5000 + k : static_cast<size_t>((generation * 13 + k) % 60);
    v.append(filler, static_cast<char>('a' + (generation + k) % 26));
    return v;
}

// The generation a stored value was written in, or -1 when it is not one of ours.
long generationOf(const std::string& value, int k) {
    if (value.rfind("g=", 0) != 0) return -1;
    const long g = std::strtol(value.c_str() + 2, nullptr, 10);
    return value == valueFor(g, k) ? g : -1;
}

[[noreturn]] void writeForever(long firstGeneration, bool bracketed, int readyFd) {
    auto* store = SecureMapStorageUtils::getInstance();
    if (!store || !store->isReady()) _exit(3);
    char ready = 1;
    if (write(readyFd, &ready, 1) != 1) _exit(4);
    for (long g = firstGeneration;; ++g) {
        if (bracketed) DBUtils::getInstance()->beginDB();
        for (int k = 0; k < kKeys; ++k) {
            store->setItem(keyName(k), valueFor(g, k));
            if (store->getItem(keyName(k)).empty()) _exit(5);
        }
        if (bracketed) DBUtils::getInstance()->commitDB();
    }
}

// True when the state is the old one after some prefix of the writer's writes: rounds from `next`
// on, each writing the keys in order (as one transaction when bracketed).
bool isReachable(const std::vector<long>& old, const std::vector<long>& now, long next, bool bracketed) {
    if (now == old) return true;
    const long last = *std::max_element(now.begin(), now.end());
    if (last < next) return false;
    int lastKey = 0;
    while (lastKey + 1 < kKeys && now[lastKey + 1] == last) ++lastKey;
    if (bracketed && lastKey != kKeys - 1) return false;
    for (int k = 0; k < kKeys; ++k) {
        const long expected = k <= lastKey ? last : (last > next ? last - 1 : old[k]);
        if (now[k] != expected) return false;
    }
    return true;
}

std::string describe(const std::vector<long>& state) {
    std::string out;
    for (long g : state) out += std::to_string(g) + " ";
    return out;
}

class CrashConsistencyTest : public storetest::StoreTest {};

TEST_F(CrashConsistencyTest, KilledWritersLeaveOldOrNewValues) {
    std::vector<long> generations(kKeys, 0);
    for (int k = 0; k < kKeys; ++k) store()->setItem(keyName(k), valueFor(0, k));

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(0, 40);

    for (int run = 0; run < kRuns; ++run) {
        const bool bracketed = run % 2 == 0;
        long next = 0;
        for (long g : generations) next = std::max(next, g);
        ++next;
        SecureMapStorageUtils::destroyInstance();  // the child opens its own connection

        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeForever(next, bracketed, pipeFds[1]);
        }
        close(pipeFds[1]);
        char ready = 0;
        ASSERT_EQ(read(pipeFds[0], &ready, 1), 1) << "writer did not start";
        close(pipeFds[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;

        auto* s = store();
        ASSERT_TRUE(s->isReady());
        std::vector<long> now(kKeys);
        for (int k = 0; k < kKeys; ++k) {
            now[k] = generationOf(s->getItem(keyName(k)), k);
            ASSERT_GE(now[k], 0) << "run " << run << ": key " << k << " does not decode";
            // The old value, or one the writer wrote.
            EXPECT_TRUE(now[k] == generations[k] || now[k] >= next) << "run " << run << " key " << k;
        }
        EXPECT_TRUE(isReachable(generations, now, next, bracketed)) << "run " << run << ": " << describe(now);
        generations = now;
        storetest::RawDb raw(dbPath());
        EXPECT_EQ(raw.column("PRAGMA integrity_check;"), std::vector<std::string>{"ok"});
    }
}

}  // namespace
