/*
 * Passes share requests to the host and brings the answer back to the requester. shareLink keeps
 * the callback and marks a share as in flight, and sharedCallback, connected by initialize, ends
 * it.
 */
#include "FacebookSDK.h"

#include "HostInterface.h"
#include "PlatformInterface.h"
#include "engine/core/Log.h"

void FacebookSDK::initialize() {
    HostInterface::setShareHandler([](int code) { FacebookSDK::getInstance()->sharedCallback(code); });
}

bool FacebookSDK::getCanShare() const {
    // Without a host there is nobody to share through.
    return !sharing_ && HostInterface::get() && PlatformInterface::getNetworkStatus() != "0";
}

bool FacebookSDK::shareLink(ShareCallback callback, const std::string& title, const std::string& description,
                            const std::string& picture, const std::string& link, bool flag) {
    if (sharing_) return false;
    HostInterface* host = HostInterface::get();
    if (!host) {
        engine::log("FacebookSDK: no host to share \"%s\" with", title.c_str());
        return false;
    }
    callback_ = std::move(callback);
    // Set before the host is called, so that an answer arriving during that call is still
    // accepted.
    sharing_ = true;
    host->shareContent(link, title, description, picture, flag);
    return true;
}

void FacebookSDK::sharedCallback(int code) {
    if (!sharing_) {
        engine::log("FacebookSDK: a share result (%d) arrived with no share in flight; ignored", code);
        return;
    }
    // The share is closed before the callback runs, so the callback can start another one without
    // being refused.
    ShareCallback callback = std::move(callback_);
    callback_ = nullptr;
    sharing_ = false;
    if (callback) callback(code);
}

void FacebookSDK::reset() {
    callback_ = nullptr;
    sharing_ = false;
}
