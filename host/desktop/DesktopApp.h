/// The desktop host: sets up files and settings, opens the window (or runs headless), drives the
/// frame loop in real time or from a driver script, and calls the application's hooks.
#pragma once

#include <string>

#include "DesktopOptions.h"

namespace desktop {

/// Runs the game as the options say; returns the process exit status (0 when all went well,
/// 1 when start-up failed, 3 when script commands failed).
int runDesktopApp(const DesktopOptions& options, const std::string& programPath);

/// The folder that holds "res/": $ZOVAVEZAD_RESOURCE_ROOT, else the program's folder or one of its
/// parents when they hold "res/", else the source tree the program was built from.
std::string findResourceRoot(const std::string& programPath);

}  // namespace desktop
