/*
 * Forwards each question to the current host and answers with an empty string when there is no
 * host.
 */
#include "PlatformInterface.h"

#include "HostInterface.h"

std::string PlatformInterface::getNetworkStatus() {
    HostInterface* host = HostInterface::get();
    return host ? host->getNetworkStatus() : std::string();
}

std::string PlatformInterface::getCpuTime() {
    HostInterface* host = HostInterface::get();
    return host ? host->getCpuTime() : std::string();
}
