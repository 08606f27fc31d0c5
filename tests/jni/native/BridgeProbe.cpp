// Test-only native functions of the probe build of the game library: they call the game's own
// wrappers of the host (as its managers do) and watch what the host's callbacks deliver, so the JVM
// tests can check both directions of the bridge against the real Java classes.
#include <jni.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DeviceInfo.h"
#include "HostInterface.h"
#include "InAppEventManager.h"
#include "JniSupport.h"
#include "MobileDevice.h"
#include "PlatformInterface.h"
#include "PlatformInterfacePurchase.h"

using namespace android_host;

namespace {

std::mutex s_mutex;
std::vector<std::string> s_seen;
std::thread::id s_gameThread;

void record(std::string line) {
    line += std::this_thread::get_id() == s_gameThread ? " @game" : " @other";
    std::lock_guard<std::mutex> lock(s_mutex);
    s_seen.push_back(std::move(line));
}

const char* outcomeName(HostInterface::Outcome o) {
    switch (o) {
        case HostInterface::Outcome::SUCCEEDED:
            return "SUCCEEDED";
        case HostInterface::Outcome::FAILED:
            return "FAILED";
        case HostInterface::Outcome::CANCELLED:
            return "CANCELLED";
    }
    return "?";
}

jobjectArray toJavaArray(JNIEnv* env, const std::vector<std::string>& texts) {
    LocalRef stringClass(env, env->FindClass("java/lang/String"));
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()),
                                             static_cast<jclass>(stringClass.get()), nullptr);
    for (size_t i = 0; i < texts.size(); ++i) {
        LocalRef s(env, toJava(env, texts[i]));
        env->SetObjectArrayElement(array, static_cast<jsize>(i), s.get());
    }
    return array;
}

std::string element(JNIEnv* env, jobjectArray array, jsize i) {
    LocalRef s(env, env->GetObjectArrayElement(array, i));
    return toUtf8(env, s.str());
}

}  // namespace

extern "C" {

// Every text the game asks its device for, in the order of DeviceInfo's getters, then the network
// status, the CPU time and the advertising identifier.
JNIEXPORT jobjectArray JNICALL Java_com_qel_solitaire_NativeProbe_deviceTexts(JNIEnv* env, jclass) {
    return toJavaArray(
        env, {DeviceInfo::getVendorID(), DeviceInfo::getIMEI(), DeviceInfo::getMCC(), DeviceInfo::getMNC(),
              DeviceInfo::getICCID(), DeviceInfo::getTel(), DeviceInfo::getLocal(),
              DeviceInfo::getCurrentLanguage(), DeviceInfo::getDeviceModel(), DeviceInfo::getOSVersion(),
              PlatformInterface::getNetworkStatus(), PlatformInterface::getCpuTime(),
              DeviceInfo::getAdvertisingIdentifier()});
}

// args: to, subject, body, url, product, order, link, title, description, picture, event name, value.
JNIEXPORT void JNICALL Java_com_qel_solitaire_NativeProbe_callServices(JNIEnv* env, jclass, jobjectArray args,
                                                                       jfloat price) {
    std::vector<std::string> a;
    for (jsize i = 0; i < env->GetArrayLength(args); ++i) a.push_back(element(env, args, i));
    a.resize(12);
    MobileDevice::sendEmailForFeedback(a[0], a[1], a[2]);
    MobileDevice::openUrl(a[3]);
    PlatformInterfacePurchase::callPaySdkForPurchase(1, a[4], a[5]);
    if (HostInterface* host = HostInterface::get()) host->shareContent(a[6], a[7], a[8], a[9], true);
    // A cactus (outside the Basic Multilingual Plane) in the event's own values.
    InAppEventManager::sendInAppEvent(a[10], {{"Value", a[11]}, {"Plant", "\xF0\x9F\x8C\xB5"}});
    InAppEventManager::sendInAppPurchaseEvnet(price, {{"Value", a[11]}});
}

// From now on the host's answers are written down with the thread they ran on.
JNIEXPORT void JNICALL Java_com_qel_solitaire_NativeProbe_watchCallbacks(JNIEnv*, jclass) {
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_seen.clear();
        s_gameThread = std::this_thread::get_id();
    }
    HostInterface::setPurchaseHandler([](const HostInterface::PurchaseAnswer& a) {
        std::string receipt = a.receipt.size() > 64 ? std::to_string(a.receipt.size()) + " bytes" : a.receipt;
        record(std::string("purchase ") + outcomeName(a.outcome) + " " + a.productId + "|" + a.orderId + "|" +
               receipt);
    });
    HostInterface::setShareHandler([](int code) { record("share " + std::to_string(code)); });
    HostInterface::setPurchaseStepHandler(
        [](int step, const std::string& order, int status, const std::string& m) {
            record("step " + std::to_string(step) + "|" + order + "|" + std::to_string(status) + "|" + m);
        });
}

JNIEXPORT jobjectArray JNICALL Java_com_qel_solitaire_NativeProbe_takeCallbacks(JNIEnv* env, jclass) {
    std::vector<std::string> seen;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        seen.swap(s_seen);
    }
    return toJavaArray(env, seen);
}

// `n` device-text and page calls in one native frame, then the live count LeakProbe reports while
// the frame is still open: a leaked local reference keeps its string alive until the frame ends.
JNIEXPORT jint JNICALL Java_com_qel_solitaire_NativeProbe_callManyAndCountLive(JNIEnv* env, jclass, jint n) {
    for (jint i = 0; i < n; ++i) {
        DeviceInfo::getVendorID();
        MobileDevice::openUrl("https://example.org/" + std::to_string(i));
    }
    LocalRef probe(env, env->FindClass("com/qel/solitaire/LeakProbe"));
    if (!probe.get()) return -1;
    jmethodID live = env->GetStaticMethodID(static_cast<jclass>(probe.get()), "liveCount", "()I");
    return live ? env->CallStaticIntMethod(static_cast<jclass>(probe.get()), live) : -1;
}

// Nanoseconds of each of `n` calls: kind 0 a device text, 1 opening a page.
JNIEXPORT jlongArray JNICALL Java_com_qel_solitaire_NativeProbe_timeCalls(JNIEnv* env, jclass, jint kind,
                                                                          jint n) {
    std::vector<jlong> times(static_cast<size_t>(std::max(n, 0)));
    const std::string url = "https://example.org/page";
    for (auto& t : times) {
        auto start = std::chrono::steady_clock::now();
        if (kind == 0)
            DeviceInfo::getVendorID();
        else
            MobileDevice::openUrl(url);
        t = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                .count();
    }
    jlongArray out = env->NewLongArray(static_cast<jsize>(times.size()));
    env->SetLongArrayRegion(out, 0, static_cast<jsize>(times.size()), times.data());
    return out;
}

}  // extern "C"
