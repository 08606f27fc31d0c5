/// The host's static Java methods the game calls, looked up once when the library loads: a class or
/// method the host lacks is logged then and its calls stay no-ops.
#pragma once

#include <jni.h>

#include <array>

namespace android_host {

/// Every native → host call, one per Java method.
enum class JavaCall {
    VENDOR_ID,
    IMEI,
    MCC,
    MNC,
    ICCID,
    TEL,
    LOCAL,
    LANGUAGE,
    DEVICE_MODEL,
    OS_VERSION,
    NETWORK_STATUS,
    CPU_TIME,
    SEND_EMAIL,
    OPEN_URL,
    ADVERTISING_INFO,
    PURCHASE_PRODUCT,
    SEND_IN_APP_EVENT,
    SEND_IN_APP_PURCHASE_EVENT,
    SHARE_CONTENT,
    COUNT,
};

/// Where one call goes: a Java class, a static method and its signature.
struct JavaMethodName {
    const char* className;
    const char* methodName;
    const char* signature;
};

/// The names of a call ("com/qel/solitaire/DeviceInfo", "getVendorID", "()Ljava/lang/String;").
const JavaMethodName& getJavaMethodName(JavaCall call);

/// A resolved method: a global class reference and the method id, or both null.
struct JavaMethod {
    jclass clazz = nullptr;
    jmethodID id = nullptr;
    explicit operator bool() const { return id != nullptr; }
};

/// The process's table of resolved methods.
class JavaMethods {
public:
    /// Looks every class and method up (in JNI_OnLoad, where the host's class loader is the one in
    /// effect); missing ones are logged once each.
    static void resolve(JNIEnv* env);
    /// Drops the class references (JNI_OnUnload).
    static void release(JNIEnv* env);
    /// The method of a call; empty when it was not found or nothing was resolved.
    static JavaMethod get(JavaCall call);
};

}  // namespace android_host
