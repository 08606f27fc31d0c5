#include "JavaMethods.h"

#include <cstring>
#include <mutex>

#include "JniSupport.h"
#include "engine/core/Log.h"

namespace android_host {

namespace {

constexpr const char* DEVICE = "com/qel/solitaire/DeviceInfo";
constexpr const char* TEXT = "()Ljava/lang/String;";

constexpr std::array<JavaMethodName, static_cast<size_t>(JavaCall::COUNT)> NAMES{{
    {DEVICE, "getVendorID", TEXT},
    {DEVICE, "getIMEI", TEXT},
    {DEVICE, "getMCC", TEXT},
    {DEVICE, "getMNC", TEXT},
    {DEVICE, "getICCID", TEXT},
    {DEVICE, "getTel", TEXT},
    {DEVICE, "getLocal", TEXT},
    {DEVICE, "getLanguage", TEXT},
    {DEVICE, "getDeviceModel", TEXT},
    {DEVICE, "getOSVersion", TEXT},
    {DEVICE, "getNetworkStatus", TEXT},
    {DEVICE, "getCpuTime", TEXT},
    {DEVICE, "sendEmail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {DEVICE, "openUrl", "(Ljava/lang/String;)V"},
    {"com/qel/solitaire/GoogleAdvertisingInfo", "getStrAdvertisingInfo", TEXT},
    {"com/qel/solitaire/BusinessManager", "purchaseProduct", "(ILjava/lang/String;Ljava/lang/String;)V"},
    {"com/qel/solitaire/BusinessManager", "sendInAppEvent", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"com/qel/solitaire/BusinessManager", "sendInAppPurchaseEvent", "(FLjava/lang/String;)V"},
    {"com/qel/solitaire/FacebookManager", "shareContent",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V"},
}};

std::mutex s_mutex;
std::array<JavaMethod, NAMES.size()> s_methods;
bool s_resolved = false;

}  // namespace

const JavaMethodName& getJavaMethodName(JavaCall call) { return NAMES[static_cast<size_t>(call)]; }

void JavaMethods::resolve(JNIEnv* env) {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_resolved) return;
    s_resolved = true;
    for (size_t i = 0; i < NAMES.size(); ++i) {
        const JavaMethodName& name = NAMES[i];
        // Methods of one class share its global reference.
        jclass clazz = nullptr;
        bool classMissing = false;
        for (size_t j = 0; j < i; ++j) {
            if (std::strcmp(NAMES[j].className, name.className) != 0) continue;
            clazz = s_methods[j].clazz;
            classMissing = !clazz;
            break;
        }
        if (classMissing) continue;
        if (!clazz) {
            LocalRef local(env, env->FindClass(name.className));
            if (!local.get()) {
                env->ExceptionClear();
                engine::log("android host: no class %s: its calls do nothing", name.className);
                continue;
            }
            clazz = static_cast<jclass>(env->NewGlobalRef(local.get()));
        }
        s_methods[i].clazz = clazz;
        s_methods[i].id = env->GetStaticMethodID(clazz, name.methodName, name.signature);
        if (!s_methods[i].id) {
            env->ExceptionClear();
            engine::log("android host: no static %s.%s%s: its calls do nothing", name.className,
                        name.methodName, name.signature);
        }
    }
}

void JavaMethods::release(JNIEnv* env) {
    std::lock_guard<std::mutex> lock(s_mutex);
    jclass last = nullptr;
    for (auto& m : s_methods) {
        if (m.clazz && m.clazz != last) env->DeleteGlobalRef(m.clazz);
        last = m.clazz;
        m = {};
    }
    s_resolved = false;
}

JavaMethod JavaMethods::get(JavaCall call) {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_methods[static_cast<size_t>(call)];
}

}  // namespace android_host
