/// The host's share call and its answer: one share at a time, its result handed to the callback that
/// started it, and nothing else.
#pragma once

#include <functional>
#include <string>

#include "SingletonTemplate.h"

/// Process-wide share gateway; main thread only.
class FacebookSDK : public SingletonTemplate<FacebookSDK> {
    friend class SingletonTemplate<FacebookSDK>;

public:
    /// The host's code of a share that went through.
    static constexpr int SHARE_SUCCEEDED = 100;
    /// Receives a share's result code.
    using ShareCallback = std::function<void(int code)>;

    /// Routes the host's share answers here (start-up).
    void initialize();
    /// No share in flight, a host to share through and the network is there.
    bool getCanShare() const;
    /// Starts a share unless one is in flight; false when it was not started.
    bool shareLink(ShareCallback callback, const std::string& title, const std::string& description,
                   const std::string& picture, const std::string& link, bool flag);
    /// The host's answer: the kept callback gets the code once; an answer with no share in flight is
    /// logged and dropped.
    void sharedCallback(int code);
    bool isSharing() const { return sharing_; }
    /// Forgets a share in flight (tests restart the process with it).
    void reset();

private:
    FacebookSDK() = default;

    ShareCallback callback_;
    bool sharing_ = false;
};
