/*
 * Turns script text into commands and plays them as touches, keys and host requests. parseScript()
 * checks the whole text before anything runs, and ScriptDriver::run() then takes the commands in
 * order. Within a command time passes only through the host's runFrames(), so a touch and its
 * release fall on known frames. ScriptClock sets the engine's wall clock from the frame times
 * given to onFrame().
 */
#include "ScriptDriver.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneDump.h"
#include "engine/util/WallClock.h"

namespace desktop {

ScriptClock::ScriptClock(int64_t startMilliseconds) : start_(startMilliseconds) {
    engine::WallClock::setMilliseconds(start_);
}

ScriptClock::~ScriptClock() { engine::WallClock::useRealTime(); }

void ScriptClock::onFrame(double seconds) {
    elapsed_ += seconds;
    // Rounds the total, not each frame: three frames of 1/60 s give 50 ms, where rounding each to
    // 17 would give 51.
    engine::WallClock::setMilliseconds(start_ + std::llround(elapsed_ * 1000));
}

namespace {

// Also keeps a drag's frame count within an int: a day at 60 frames a second is 5,184,000.
constexpr float kMaxSeconds = 24 * 3600;
constexpr int kMaxWindowSide = 8192;
constexpr int kBackKey = 6;

// Takes one word and needs all of it to be a number, so "1.5x" fails. "inf", "nan" and an
// overflowing "1e99" get through strtof but are refused as not finite.
bool readFloat(std::istringstream& in, float& v) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    v = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

// The rest of the line after the command word, trimmed; paths may hold spaces.
std::string restOfLine(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    auto b = rest.find_first_not_of(" \t");
    // A script with CRLF line ends leaves a '\r' after the name: " my scene.json\r" becomes "my
    // scene.json".
    auto e = rest.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : rest.substr(b, e - b + 1);
}

// Expects a line without leading blanks. On failure the command may be half filled, and
// parseScript() discards it.
bool parseLine(const std::string& line, ScriptCommand& c, std::string& error) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::string extra;
    // Run last by commands with a fixed number of arguments, so "quit now" is an error and not a
    // quit.
    auto noMore = [&] {
        if (in >> extra) {
            error = "unexpected \"" + extra + "\" after " + word;
            return false;
        }
        return true;
    };
    if (word == "wait") {
        c.kind = ScriptCommand::Kind::WAIT;
        if (!readFloat(in, c.seconds) || c.seconds < 0 || c.seconds > kMaxSeconds) {
            error = "wait needs seconds (0 to 86400)";
            return false;
        }
        return noMore();
    }
    if (word == "tap") {
        c.kind = ScriptCommand::Kind::TAP;
        if (!readFloat(in, c.from.x) || !readFloat(in, c.from.y)) {
            error = "tap needs X Y";
            return false;
        }
        return noMore();
    }
    if (word == "drag") {
        c.kind = ScriptCommand::Kind::DRAG;
        if (!readFloat(in, c.from.x) || !readFloat(in, c.from.y) || !readFloat(in, c.to.x) ||
            !readFloat(in, c.to.y) || !readFloat(in, c.seconds) || c.seconds < 0 || c.seconds > kMaxSeconds) {
            error = "drag needs X1 Y1 X2 Y2 S";
            return false;
        }
        return noMore();
    }
    if (word == "key") {
        c.kind = ScriptCommand::Kind::KEY;
        std::string name;
        in >> name;
        if (name == "back") {
            c.keyCode = kBackKey;
        } else {
            char* end = nullptr;
            long code = std::strtol(name.c_str(), &end, 10);
            // The empty name needs its own test, since strtol turns it into 0 with nothing left
            // over. A number too big for long comes back as the largest long and fails the upper
            // limit.
            if (name.empty() || !end || *end != '\0' || code < 0 || code > 1000) {
                error = "key needs \"back\" or a key code";
                return false;
            }
            c.keyCode = static_cast<int>(code);
        }
        return noMore();
    }
    if (word == "dump" || word == "shot") {
        c.kind = word == "dump" ? ScriptCommand::Kind::DUMP : ScriptCommand::Kind::SHOT;
        // The path takes the rest of the line, so noMore() has no part here.
        c.path = restOfLine(in);
        if (c.path.empty()) {
            error = word + " needs a file name";
            return false;
        }
        return true;
    }
    if (word == "resize") {
        c.kind = ScriptCommand::Kind::RESIZE;
        float w = 0, h = 0;
        // The range is checked before the cast to int, and comparing with floor refuses sizes such
        // as 640.5.
        if (!readFloat(in, w) || !readFloat(in, h) || w != std::floor(w) || h != std::floor(h) || w < 1 ||
            h < 1 || w > kMaxWindowSide || h > kMaxWindowSide) {
            error = "resize needs W H in whole pixels (1 to 8192)";
            return false;
        }
        c.width = static_cast<int>(w);
        c.height = static_cast<int>(h);
        return noMore();
    }
    if (word == "quit") {
        c.kind = ScriptCommand::Kind::QUIT;
        return noMore();
    }
    error = "unknown command \"" + word + "\"";
    return false;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the number in a message matches the script's own
        // lines.
        ++number;
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptCommand c;
        c.line = number;
        std::string why;
        if (!parseLine(line.substr(first), c, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            // All or nothing: the caller never gets the commands that stood before the bad line.
            out.clear();
            return false;
        }
        out.push_back(std::move(c));
    }
    return true;
}

ScriptDriver::ScriptDriver(ScriptHost& host, std::function<void(const std::string&)> report)
    : host_(host), report_(std::move(report)) {}

int ScriptDriver::run(const std::vector<ScriptCommand>& commands) {
    int failures = 0;
    for (const auto& c : commands) {
        // quit_ is never reset, so a further run() after a quit command does nothing.
        if (quit_ || engine::Director::getInstance()->isEnded()) break;
        std::string error;
        if (!runOne(c, error)) {
            // A failed command does not stop the script; the later ones still run.
            ++failures;
            if (report_) report_("script line " + std::to_string(c.line) + ": " + error);
        }
    }
    return failures;
}

bool ScriptDriver::runOne(const ScriptCommand& c, std::string& error) {
    auto* d = engine::Director::getInstance();
    const float frame = d->getAnimationInterval();
    switch (c.kind) {
        case ScriptCommand::Kind::WAIT:
            host_.runFrames(c.seconds);
            return true;
        case ScriptCommand::Kind::TAP:
            d->handleTouchBegan(0, c.from);
            // One frame with the touch held, then one after the release, so the game can react
            // before the next command.
            host_.runFrames(frame);
            d->handleTouchEnded(0, c.from);
            host_.runFrames(frame);
            return true;
        case ScriptCommand::Kind::DRAG: {
            d->handleTouchBegan(0, c.from);
            // At 60 frames a second, 0.5 s gives 30 moves; from (0, 0) to (300, 0) the 15th lands
            // on (150, 0) and the last on the end point. A drag of 0 s still makes one move.
            int frames = std::max(1, static_cast<int>(std::lround(c.seconds / frame)));
            for (int i = 1; i <= frames; ++i) {
                host_.runFrames(frame);
                d->handleTouchMoved(0, c.from + (c.to - c.from) * (static_cast<float>(i) / frames));
            }
            d->handleTouchEnded(0, c.to);
            host_.runFrames(frame);
            return true;
        }
        case ScriptCommand::Kind::KEY:
            d->handleKey(c.keyCode, true);
            d->handleKey(c.keyCode, false);
            // Press and release arrive together, before this single frame.
            host_.runFrames(frame);
            return true;
        case ScriptCommand::Kind::DUMP: {
            std::string json = engine::dumpSceneTree(d->getRunningScene());
            if (!engine::FileUtils::getInstance()->writeStringToFile(json, c.path)) {
                error = "cannot write " + c.path;
                return false;
            }
            return true;
        }
        case ScriptCommand::Kind::SHOT:
            return host_.takeScreenshot(c.path, error);
        case ScriptCommand::Kind::RESIZE:
            if (!host_.resize(c.width, c.height, error)) return false;
            // A screenshot shows the last drawn frame, so one has to be drawn at the new size
            // first.
            host_.runFrames(frame);
            return true;
        case ScriptCommand::Kind::QUIT:
            quit_ = true;
            return true;
    }
    return false;
}

}  // namespace desktop
