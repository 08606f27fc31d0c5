/// The scripted driver: a small command language that waits, taps, drags, presses the back key,
/// dumps the scene tree and takes screenshots, so runs of the game can be scripted and checked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace desktop {

/// One parsed command.
struct ScriptCommand {
    enum class Kind { WAIT, TAP, DRAG, KEY, DUMP, SHOT, RESIZE, QUIT };
    Kind kind = Kind::WAIT;
    /// Seconds for wait and drag.
    float seconds = 0;
    /// Design coordinates: tap uses `from`, drag goes from `from` to `to`.
    engine::Vec2 from, to;
    /// Key code for key.
    int keyCode = 0;
    /// Window size in pixels for resize.
    int width = 0, height = 0;
    /// Output file for dump and shot.
    std::string path;
    /// Line of the script, for messages.
    int line = 0;
};

/// Parses a whole script; false with "line N: ..." on the first bad line. Blank lines and lines
/// starting with '#' are skipped.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

/// What the driver needs from the host that runs it.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    /// Runs frames of the simulated clock until `seconds` have passed (at least one frame).
    virtual void runFrames(float seconds) = 0;
    /// Writes the last drawn frame as PNG; false with a message when it cannot.
    virtual bool takeScreenshot(const std::string& path, std::string& error) = 0;
    /// Gives the window (or, headless, the frame) a new size in pixels; false with a message when it
    /// cannot. The game lays itself out for the new shape.
    virtual bool resize(int width, int height, std::string& error) = 0;
};

/// Keeps the game's wall clock in step with the simulated frames of a scripted run, so rules that
/// read the wall clock (the re-touch interval, lives that regrow, report delays) see the time the
/// script waits, not the few real milliseconds the frames take. Real time again once destroyed.
class ScriptClock {
public:
    /// Pins the wall clock at `startMilliseconds`.
    explicit ScriptClock(int64_t startMilliseconds);
    ~ScriptClock();
    ScriptClock(const ScriptClock&) = delete;
    ScriptClock& operator=(const ScriptClock&) = delete;
    /// One frame of `seconds` has passed.
    void onFrame(double seconds);

private:
    int64_t start_;
    double elapsed_ = 0;  // seconds, summed in double so long runs do not drift
};

/// Runs the commands in order on the Director through the host. Stops at `quit`, at the end, or when
/// the Director has been told to end. Failed commands are reported to `report` and counted.
class ScriptDriver {
public:
    explicit ScriptDriver(ScriptHost& host, std::function<void(const std::string&)> report = {});
    /// Runs every command; returns the number that failed.
    int run(const std::vector<ScriptCommand>& commands);
    /// True when a `quit` command was run.
    bool isQuitRequested() const { return quit_; }

private:
    bool runOne(const ScriptCommand& c, std::string& error);
    ScriptHost& host_;
    std::function<void(const std::string&)> report_;
    bool quit_ = false;
};

}  // namespace desktop
