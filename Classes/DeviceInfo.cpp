#include "DeviceInfo.h"

#include "GameAuxiliary.h"
#include "HostInterface.h"

namespace {
std::string text(HostInterface::DeviceText which) {
    HostInterface* host = HostInterface::get();
    return host ? host->getDeviceText(which) : std::string();
}
}  // namespace

using Text = HostInterface::DeviceText;

std::string DeviceInfo::getVendorID() { return text(Text::VENDOR_ID); }
std::string DeviceInfo::getIMEI() { return text(Text::IMEI); }
std::string DeviceInfo::getMCC() { return text(Text::MCC); }
std::string DeviceInfo::getMNC() { return text(Text::MNC); }
std::string DeviceInfo::getICCID() { return text(Text::ICCID); }
std::string DeviceInfo::getTel() { return text(Text::TEL); }
std::string DeviceInfo::getLocal() { return text(Text::LOCAL); }
std::string DeviceInfo::getCurrentLanguage() { return text(Text::LANGUAGE); }
std::string DeviceInfo::getDeviceModel() { return text(Text::DEVICE_MODEL); }
std::string DeviceInfo::getOSVersion() { return text(Text::OS_VERSION); }

std::string DeviceInfo::getAdvertisingIdentifier() {
    HostInterface* host = HostInterface::get();
    return host ? host->getAdvertisingInfo() : std::string();
}

RidazoredIvu::DeviceIdInfo DeviceInfo::createDeviceIdInfo() {
    RidazoredIvu::DeviceIdInfo info;
    info.AppId = RidazoredIvu::CLIENT_APP_ID;
    info.DeviceConfiguration = getLocal() + "," + getCurrentLanguage();
    info.OpenId = getOpenUDID();
    info.VendorId = getVendorID();
    info.IDFA = getAdvertisingIdentifier();
    info.IMEI = getIMEI();
    info.IMSI = getMCC() + getMNC();
    info.Time = GameAuxiliary::getTimeInMilliseconds();
    return info;
}

bool DeviceInfo::hasDeviceKey(const RidazoredIvu::DeviceIdInfo& info) {
    return !info.OpenId.empty() || !info.VendorId.empty() || !info.IMEI.empty() || !info.IDFA.empty();
}
