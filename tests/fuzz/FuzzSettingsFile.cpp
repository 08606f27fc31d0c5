// Fuzz target: the data folder's settings.json read from arbitrary bytes. Whatever the file holds, each
// setting in force afterwards is one the game can use: addresses are plain http(s) addresses, the tracking
// key is a plain token and the store key is 32 hexadecimal digits.
#include <cctype>
#include <string>

#include "DeploymentSettings.h"
#include "FuzzFiles.h"

namespace {

bool plainAddress(const std::string& v) {
    if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) return false;
    for (unsigned char c : v)
        if (c <= ' ' || c >= 0x7f || c == '?' || c == '#' || c == '@') return false;
    return true;
}

bool plainToken(const std::string& v) {
    if (v.empty() || v.size() > 64) return false;
    for (unsigned char c : v)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    filefuzz::writeInput("settings.json", data, size);
    const DeploymentSettings s = DeploymentSettings::load(filefuzz::scratchDir(), nullptr);
    for (const std::string* url : {&s.gameServerUrl, &s.signOnServerUrl, &s.payServerUrl, &s.contentHost,
                                   &s.installUrl, &s.sharePageHost, &s.sharePictureHost, &s.storePageHost})
        if (!plainAddress(*url)) filefuzz::fail();
    if (!plainToken(s.trackingKey)) filefuzz::fail();
    if (s.storeKey.size() != 32) filefuzz::fail();
    for (unsigned char c : s.storeKey)
        if (!std::isxdigit(c)) filefuzz::fail();
    // The start-up log shows where the store key came from, never the key.
    for (const std::string& line : s.describe())
        if (line.rfind("store_key:", 0) == 0 && line.find(s.storeKey) != std::string::npos) filefuzz::fail();
    return 0;
}
