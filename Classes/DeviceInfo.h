/// The device's facts as the host reports them, and the device identity the sign-on sends. Texts the
/// host cannot give (or every text, with no host installed) are empty.
#pragma once

#include <string>

#include "RidazoredIvuRecords.h"

/// Static questions to the host; main thread only.
class DeviceInfo {
public:
    static std::string getVendorID();
    static std::string getIMEI();
    static std::string getMCC();
    static std::string getMNC();
    static std::string getICCID();
    static std::string getTel();
    /// The locale ("en_US").
    static std::string getLocal();
    /// The current language ("en").
    static std::string getCurrentLanguage();
    static std::string getDeviceModel();
    static std::string getOSVersion();
    static std::string getAdvertisingIdentifier();
    /// Always empty on this platform.
    static std::string getOpenUDID() { return {}; }
    /// Always false on this platform.
    static bool isJailbroken() { return false; }
    /// Always 0 on this platform.
    static int getOSBigVersion() { return 0; }
    /// "Android".
    static std::string getOsName() { return "Android"; }

    /// The identity of a sign-on: locale "," language, the device's ids, MCC followed by MNC, now.
    static RidazoredIvu::DeviceIdInfo createDeviceIdInfo();
    /// True when the identity names the device at all (an open id, vendor id, IMEI or advertising id);
    /// without one the account service cannot tell this device from any other.
    static bool hasDeviceKey(const RidazoredIvu::DeviceIdInfo& info);
};
