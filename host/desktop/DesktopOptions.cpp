/*
 * Turns the command line into a DesktopOptions in one pass from left to right and supplies the
 * matching help text. A new option needs a branch in the parser and a line in the usage text.
 */
#include "DesktopOptions.h"

#include <charconv>

namespace desktop {

// Expects the arguments without the program name, which would be refused as unknown. On false,
// error holds the message and out keeps what was read before the bad argument. A repeated option
// takes its last value.
bool parseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
    out = DesktopOptions();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advancing i consumes the value, so the loop does not read it as an option. Leading
        // dashes are not checked, which lets "-" through as a script path.
        auto value = [&](std::string& dst) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            dst = args[++i];
            return true;
        };
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--script") {
            if (!value(out.scriptPath)) return false;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--level") {
            std::string text;
            if (!value(text)) return false;
            unsigned n = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // The end check refuses trailing text such as "12a", and ec reports a number too large
            // for unsigned. A minus sign does not parse either.
            if (ec != std::errc() || end != text.data() + text.size() || n == 0) {
                error = "--level needs a level number from 1, not \"" + text + "\"";
                return false;
            }
            out.level = n;
        } else if (a == "--continuous-draw") {
            out.continuousDraw = true;
        } else if (a == "--tutorials-shown") {
            out.tutorialsShown = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing continues after this flag, so a later unknown argument still makes the call
            // fail.
            out.showHelp = true;
        } else {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
    }
    return true;
}

std::string getDesktopUsage(const std::string& program) {
    return "Usage: " + program +
           " [--headless] [--script FILE] [--level N] [--data-dir DIR] [--continuous-draw]\n"
           "       [--tutorials-shown]\n"
           "  --headless       no window: null renderer and a simulated clock\n"
           "  --script FILE    run driver commands from FILE (\"-\" for standard input), then quit:\n"
           "                   wait S | tap X Y | drag X1 Y1 X2 Y2 S | key back | dump FILE | shot FILE.png "
           "| quit\n"
           "  --level N        start level N directly\n"
           "  --data-dir DIR   writable directory (default $ZOVAVEZAD_DATA_DIR or "
           "$XDG_DATA_HOME/zovavezad)\n"
           "  --continuous-draw  draw every frame in full, also when nothing on screen changed\n"
           "                   (debugging; or ZOVAVEZAD_CONTINUOUS_DRAW=1)\n"
           "  --tutorials-shown  mark every first-run tutorial as already shown\n";
}

}  // namespace desktop
