/*
 * Passes mail and page requests to the host, which is looked up at each call, so one installed
 * later is picked up; without a host the request is logged and dropped.
 */
#include "MobileDevice.h"

#include "HostInterface.h"
#include "engine/core/Log.h"

void MobileDevice::sendEmailForFeedback(const std::string& to, const std::string& subject,
                                        const std::string& body) {
    if (HostInterface* host = HostInterface::get())
        host->sendEmail(to, subject, body);
    else
        engine::log("MobileDevice: no host to send the mail with");
}

void MobileDevice::openUrl(const std::string& url) {
    if (HostInterface* host = HostInterface::get())
        host->openUrl(url);
    else
        engine::log("MobileDevice: no host to open %s with", url.c_str());
}
