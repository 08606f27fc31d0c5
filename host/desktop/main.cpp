// The desktop game: a window on Linux, or headless with a driver script.
#include <cstdio>
#include <string>
#include <vector>

#include "DesktopApp.h"
#include "DesktopOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::DesktopOptions options;
    std::string error;
    std::string program = argc > 0 ? argv[0] : "zovavezad";
    if (!desktop::parseDesktopOptions(args, options, error)) {
        std::fprintf(stderr, "zovavezad: %s\n%s", error.c_str(), desktop::getDesktopUsage(program).c_str());
        // Status 2 marks a bad command line, distinct from the 1 and 3 that runDesktopApp returns.
        return 2;
    }
    // Help is shown only after all arguments have parsed, so "--help --bogus" is still an error.
    if (options.showHelp) {
        std::printf("%s", desktop::getDesktopUsage(program).c_str());
        return 0;
    }
    return desktop::runDesktopApp(options, program);
}
