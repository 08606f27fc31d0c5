#include "GameThread.h"

#include <mutex>
#include <vector>

#include "engine/app/Director.h"
#include "engine/core/Log.h"

namespace android_host {

namespace {
std::mutex s_mutex;
GameThread::State s_state = GameThread::State::NOT_STARTED;
std::vector<std::function<void()>> s_waiting;
}  // namespace

void GameThread::post(const char* what, std::function<void()> work) {
    std::lock_guard<std::mutex> lock(s_mutex);
    switch (s_state) {
        case State::RUNNING:
            engine::Director::getInstance()->runOnMainThread(std::move(work));
            return;
        case State::ENDED:
            engine::log("android host: %s arrived after the game ended: dropped", what);
            return;
        case State::NOT_STARTED:
            if (s_waiting.size() >= MAX_WAITING) {
                engine::log("android host: %s arrived before the game started, with %zu waiting: dropped",
                            what, s_waiting.size());
                return;
            }
            engine::log("android host: %s arrived before the game started: it waits for the first frame",
                        what);
            s_waiting.push_back(std::move(work));
            return;
    }
}

void GameThread::start() {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_state != State::NOT_STARTED) return;
    s_state = State::RUNNING;
    auto* director = engine::Director::getInstance();
    for (auto& work : s_waiting) director->runOnMainThread(std::move(work));
    s_waiting.clear();
}

void GameThread::end() {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_state = State::ENDED;
    s_waiting.clear();
}

GameThread::State GameThread::getState() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_state;
}

}  // namespace android_host
