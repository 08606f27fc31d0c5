/// The host's network status and CPU time.
#pragma once

#include <string>

/// Static questions to the host; main thread only.
class PlatformInterface {
public:
    /// Decimal text, "0" when offline; empty with no host.
    static std::string getNetworkStatus();
    /// The process's CPU time as decimal text; empty with no host.
    static std::string getCpuTime();
};
