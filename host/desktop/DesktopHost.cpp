/*
 * Answers the game's platform calls on a desktop, from options that loadDesktopHostOptions fills
 * in before the host is built. Purchases and shares each build one deliver callback, which either
 * a configured answer fires through runLater or the simulated dialog fires on the player's choice,
 * so both routes report to HostInterface in the same way. Mail and web pages are printed first and
 * then meet in openExternally, while both analytics calls meet in appendAnalyticsLine. The data
 * directory prefix in the options is shared by the device id file and the analytics file.
 */
#include "DesktopHost.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "DeploymentSettings.h"
#include "SimulatedStoreDialog.h"
#include "StoreReceipt.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

extern char** environ;

namespace desktop {

namespace {

constexpr size_t kDeviceIdLength = 32;

// Accepts exactly the form makeDeviceId produces. Upper-case hex digits or a wrong length fail,
// which makes getDeviceId replace the stored text.
bool isDeviceId(const std::string& text) {
    if (text.size() != kDeviceIdLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string makeDeviceId() {
    std::random_device random;
    static const char kHex[] = "0123456789abcdef";
    std::string id;
    // The low four bits of each draw pick one of the 16 digits, so 32 digits carry 128 bits.
    for (size_t i = 0; i < kDeviceIdLength; ++i) id += kHex[random() & 15u];
    return id;
}

/// Printable ASCII only: these texts end up in HTTP header lines.
std::string printable(const std::string& text) {
    // Dropping CR and LF keeps a value from breaking out of its header line. Where char is signed,
    // bytes from 0x80 up are negative and fail the first test; where it is unsigned, they fail the
    // second.
    std::string out;
    for (char c : text)
        if (c >= 0x20 && c < 0x7f) out += c;
    return out;
}

/// "en_US.UTF-8" → "en_US"; the locale of the environment, "en_US" when it names none.
std::string environmentLocale() {
    // The order is the usual POSIX precedence. A variable set to "C" or "POSIX" is passed over
    // rather than ending the search: LC_ALL=C with LANG=de_DE.UTF-8 gives "de_DE".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale = value;
        locale = locale.substr(0, locale.find_first_of(".@"));
        if (locale.empty() || locale == "C" || locale == "POSIX") continue;
        return printable(locale);
    }
    return "en_US";
}

bool findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    size_t start = 0;
    // With start equal to the size, one last empty entry is looked at, as after a trailing colon.
    // Setting start to end + 1 then passes the size and ends the loop. Empty entries are skipped
    // by the end > start test, so the current directory is not searched on their account.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// These words serve both the log and parseOutcome, which compares against them, so changing one
// also changes what the environment variables accept.
const char* outcomeName(HostInterface::Outcome outcome) {
    switch (outcome) {
        case HostInterface::Outcome::SUCCEEDED:
            return "succeed";
        case HostInterface::Outcome::CANCELLED:
            return "cancel";
        case HostInterface::Outcome::FAILED:
            break;
    }
    return "fail";
}

}  // namespace

// The match is exact and case-sensitive. On false, out keeps whatever it held before.
bool parseOutcome(const std::string& text, HostInterface::Outcome& out) {
    for (auto outcome : {HostInterface::Outcome::SUCCEEDED, HostInterface::Outcome::FAILED,
                         HostInterface::Outcome::CANCELLED}) {
        if (text == outcomeName(outcome)) {
            out = outcome;
            return true;
        }
    }
    return false;
}

DesktopHostOptions loadDesktopHostOptions(const std::string& dataDir, bool headless,
                                          const std::function<const char*(const char*)>& env) {
    DesktopHostOptions options;
    options.dataDir = dataDir;
    // File names are appended directly to this prefix, so "/tmp/z" must become "/tmp/z/" or the id
    // would land in "/tmp/zdevice_id". An empty directory stays empty instead of turning into the
    // root.
    if (!options.dataDir.empty() && options.dataDir.back() != '/') options.dataDir += '/';
    options.openExternally = !headless;
    struct Answer {
        const char* variable;
        std::optional<HostInterface::Outcome>* target;
    };
    for (const Answer& answer : {Answer{"ZOVAVEZAD_STORE_ANSWER", &options.storeAnswer},
                                 Answer{"ZOVAVEZAD_SHARE_ANSWER", &options.shareAnswer}}) {
        // A variable set to an empty string is not null, so it is logged as malformed; only an
        // unset one is passed over silently.
        const char* value = env(answer.variable);
        if (!value) continue;
        HostInterface::Outcome outcome;
        if (parseOutcome(value, outcome))
            *answer.target = outcome;
        else
            engine::log("host: %s must be succeed, fail or cancel; ignored", answer.variable);
    }
    if (const char* status = env("ZOVAVEZAD_NETWORK_STATUS")) {
        std::string text = status;
        // The emptiness test is needed because the digit search finds nothing wrong in an empty
        // string. "-1" and "1.5" are refused, and accepted text is kept as written.
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
            options.networkStatus = text;
        else
            engine::log("host: ZOVAVEZAD_NETWORK_STATUS must be a decimal number; ignored");
    }
    return options;
}

DesktopHost::DesktopHost(DesktopHostOptions options) : options_(std::move(options)) {}

DesktopHost::~DesktopHost() {
    // The pointer is cleared only while this host is the installed one, so destroying a replaced
    // host leaves its successor in place.
    if (HostInterface::get() == this) HostInterface::install(nullptr);
    // Answers still waiting in runLater are registered under this object as target. They are
    // dropped here, undelivered, so the scheduler keeps no timers for a dead target.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

// The file is consulted only until deviceId_ is filled; later calls return the cached member. The
// reference stays valid as long as the host lives.
const std::string& DesktopHost::getDeviceId() {
    if (!deviceId_.empty()) return deviceId_;
    const std::string path = options_.dataDir + "device_id";
    auto* files = engine::FileUtils::getInstance();
    std::string stored = files->isFileExist(path) ? files->getStringFromFile(path) : std::string();
    while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) stored.pop_back();
    if (isDeviceId(stored)) {
        deviceId_ = stored;
    } else {
        // The member is set before the write, so a failed write still leaves one stable id for the
        // rest of this run.
        deviceId_ = makeDeviceId();
        if (!files->writeStringToFile(deviceId_ + "\n", path))
            engine::log("host: cannot keep the device id in %s; it will change at the next start",
                        path.c_str());
    }
    return deviceId_;
}

std::string DesktopHost::getDeviceText(DeviceText which) {
    utsname u{};
    const bool named = uname(&u) == 0;
    switch (which) {
        case DeviceText::VENDOR_ID:
            return getDeviceId();
        case DeviceText::LOCAL:
            return environmentLocale();
        case DeviceText::LANGUAGE: {
            // Without an underscore, find returns npos and the whole locale is the language:
            // "en_US" gives "en", "eo" stays "eo".
            std::string locale = environmentLocale();
            return locale.substr(0, locale.find('_'));
        }
        case DeviceText::DEVICE_MODEL:
            return named ? printable(std::string("Desktop ") + u.machine) : "Desktop";
        case DeviceText::OS_VERSION:
            return named ? printable(std::string(u.sysname) + " " + u.release) : std::string();
        case DeviceText::IMEI:
        case DeviceText::MCC:
        case DeviceText::MNC:
        case DeviceText::ICCID:
        case DeviceText::TEL:
            break;  // a desktop has no telephone
    }
    return {};
}

std::string DesktopHost::getCpuTime() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return "0";
    // Milliseconds of processor time used by the whole process, not wall time. Fractions are cut
    // off: 2 s and 345678901 ns give "2345".
    return std::to_string(static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

std::string DesktopHost::buildMailtoUrl(const std::string& to, const std::string& subject,
                                        const std::string& body) {
    auto encode = [](const std::string& text) {
        static const char kHex[] = "0123456789ABCDEF";
        std::string out;
        // The unsigned type matters: a negative char shifted right would index before kHex.
        // Multi-byte UTF-8 is encoded byte by byte, so "é" becomes "%C3%A9", and "a b&c" becomes
        // "a%20b%26c", which keeps the & from starting a new field.
        for (unsigned char c : text) {
            bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '-' || c == '_' || c == '.' || c == '~';
            if (plain) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
        return out;
    };
    return "mailto:" + encode(to) + "?subject=" + encode(subject) + "&body=" + encode(body);
}

void DesktopHost::sendEmail(const std::string& to, const std::string& subject, const std::string& body) {
    std::printf("zovavezad: mail to %s, subject \"%s\"\n%s\n", to.c_str(), subject.c_str(), body.c_str());
    std::fflush(stdout);
    openExternally(buildMailtoUrl(to, subject, body));
}

void DesktopHost::openUrl(const std::string& url) {
    std::printf("zovavezad: open %s\n", url.c_str());
    std::fflush(stdout);
    // Only web pages go to the opener: a game text must not start local programs or open local files.
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) openExternally(url);
}

void DesktopHost::openExternally(const std::string& target) {
    if (!options_.openExternally || !findOnPath("xdg-open")) return;
    // argv only points into these strings, so args must stay unchanged until the spawn returns.
    // The list must also end with a null pointer.
    std::vector<std::string> args = {"xdg-open", target};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // No shell: the target is one argument whatever it holds.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return;
    // The child has to be waited for or it would linger as a zombie, and waiting here would stall
    // the game until the opener exits. The thread copies pid because this function returns first.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

void DesktopHost::runLater(const std::function<void()>& fn) {
    // A fresh number per call keeps several pending answers apart under the one target. The
    // callback is copied into the timer, since the caller's object is gone when it fires.
    const std::string key = "desktopHostAnswer" + std::to_string(nextTimer_++);
    engine::Director::getInstance()->getScheduler()->schedule([fn](float) { fn(); }, this, 0, 0,
                                                              options_.answerDelay, false, key);
}

void DesktopHost::purchaseProduct(int payMethod, const std::string& productId, const std::string& orderId) {
    // Both ids are captured by value because the answer arrives after this call has returned. Only
    // a successful outcome carries a receipt, made at delivery time with the deployment settings
    // current then.
    auto deliver = [productId, orderId](Outcome outcome) {
        PurchaseAnswer answer;
        answer.outcome = outcome;
        answer.productId = productId;
        answer.orderId = orderId;
        if (outcome == Outcome::SUCCEEDED)
            answer.receipt = store_receipt::makeReceipt(DeploymentSettings::getCurrent().storeReceiptKey,
                                                        orderId, productId);
        HostInterface::deliverPurchase(answer);
    };
    if (options_.storeAnswer) {
        engine::log("host: store purchase of %s (order %s, method %d) will %s", productId.c_str(),
                    orderId.c_str(), payMethod, outcomeName(*options_.storeAnswer));
        const Outcome outcome = *options_.storeAnswer;
        runLater([deliver, outcome] { deliver(outcome); });
        return;
    }
    engine::log("host: store purchase of %s (order %s, method %d) asks the player", productId.c_str(),
                orderId.c_str(), payMethod);
    // When no dialog comes up, the purchase is reported as cancelled, so the game is not left
    // waiting. That answer also goes through runLater and so never arrives inside this call.
    if (!SimulatedStoreDialog::show("Desktop store (simulated)",
                                    "Buy " + productId + " for order " + orderId + "?", "Buy", deliver))
        runLater([deliver] { deliver(Outcome::CANCELLED); });
}

void DesktopHost::shareContent(const std::string& link, const std::string& title, const std::string&,
                               const std::string&, bool) {
    // The share service's codes: 100 shared, 0 cancelled, anything else an error.
    auto deliver = [](Outcome outcome) {
        HostInterface::deliverShare(outcome == Outcome::SUCCEEDED   ? 100
                                    : outcome == Outcome::CANCELLED ? 0
                                                                    : -1);
    };
    if (options_.shareAnswer) {
        engine::log("host: share \"%s\" (%s) will %s", title.c_str(), link.c_str(),
                    outcomeName(*options_.shareAnswer));
        const Outcome outcome = *options_.shareAnswer;
        runLater([deliver, outcome] { deliver(outcome); });
        return;
    }
    engine::log("host: share \"%s\" (%s) asks the player", title.c_str(), link.c_str());
    if (!SimulatedStoreDialog::show("Desktop sharing (simulated)", "Share \"" + title + "\"?", "Share",
                                    deliver))
        runLater([deliver] { deliver(Outcome::CANCELLED); });
}

// Opening and closing the file per line hands each event to the system at once, so earlier lines
// survive a crash. Append mode creates a missing file but not a missing directory; on failure the
// line is dropped and play goes on.
void DesktopHost::appendAnalyticsLine(const std::string& line) {
    const std::string path = getAnalyticsPath();
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        engine::log("host: cannot append to %s", path.c_str());
        return;
    }
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
}

void DesktopHost::sendInAppEvent(const std::string& name, const std::string& json) {
    // Quotes and backslashes are removed, not escaped, so the name fits between quotes as it is.
    // The json argument is inserted unchanged and must be a complete value on one line.
    std::string escaped;
    for (char c : printable(name))
        if (c != '"' && c != '\\') escaped += c;
    // The event's members arrive as compact JSON already; the line wraps them with the name.
    appendAnalyticsLine("{\"event\":\"" + escaped + "\",\"params\":" + json + "}");
}

void DesktopHost::sendInAppPurchaseEvent(float price, const std::string& json) {
    char number[32];
    // JSON has no form for NaN or infinity, so such prices are written as 0.00.
    std::snprintf(number, sizeof number, "%.2f", std::isfinite(price) ? static_cast<double>(price) : 0.0);
    appendAnalyticsLine(std::string("{\"event\":\"purchase\",\"price\":") + number + ",\"params\":" + json +
                        "}");
}

}  // namespace desktop
