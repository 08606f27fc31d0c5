/// Command line of the desktop game: window or headless, a driver script, a level, the data directory.
#pragma once

#include <string>
#include <vector>

namespace desktop {

/// What the command line asked for.
struct DesktopOptions {
    /// No window: null renderer, simulated clock.
    bool headless = false;
    /// Driver script ("-" reads standard input); empty runs interactively.
    std::string scriptPath;
    /// Level to start directly (0: none).
    unsigned level = 0;
    /// Writable directory; empty keeps the default ($ZOVAVEZAD_DATA_DIR, $XDG_DATA_HOME/zovavezad).
    std::string dataDir;
    /// Draws every frame even when nothing changed (debugging; also ZOVAVEZAD_CONTINUOUS_DRAW=1).
    bool continuousDraw = false;
    /// Marks every once-only tutorial as shown before the start (scripted runs that skip the teaching).
    bool tutorialsShown = false;
    bool showHelp = false;
};

/// Parses the arguments after the program name; false with a message on an unknown or malformed one.
bool parseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error);
/// The usage text.
std::string getDesktopUsage(const std::string& program);

}  // namespace desktop
