/// Mail and web pages through the host.
#pragma once

#include <string>

/// Static calls into the host; main thread only. Without a host they do nothing.
class MobileDevice {
public:
    /// Opens the feedback mail: recipient, subject, body.
    static void sendEmailForFeedback(const std::string& to, const std::string& subject,
                                     const std::string& body);
    /// Opens a web or store page.
    static void openUrl(const std::string& url);
    /// The path unchanged (packaged files are found by the file search paths).
    static std::string getBundlePath(const std::string& path) { return path; }
};
