#include "JavaHost.h"

#include <string>

#include "JniSupport.h"

namespace android_host {

namespace {

/// The method's name for the log ("DeviceInfo.openUrl").
std::string describe(JavaCall call) {
    const JavaMethodName& name = getJavaMethodName(call);
    std::string cls = name.className;
    return cls.substr(cls.rfind('/') + 1) + "." + name.methodName;
}

/// Clears and logs what the call threw; true when it threw.
bool clearAfter(JNIEnv* env, JavaCall call) {
    return env->ExceptionCheck() && clearPendingException(env, describe(call).c_str());
}

/// A resolved method and the calling thread's environment; false when the call is a no-op.
struct Target {
    JavaMethod method;
    JNIEnv* env = nullptr;
    explicit Target(JavaCall call) : method(JavaMethods::get(call)) {
        if (method) env = currentEnv();
    }
    explicit operator bool() const { return env != nullptr; }
};

}  // namespace

std::string JavaHost::callText(JavaCall call) {
    Target t(call);
    if (!t) return {};
    LocalRef result(t.env, t.env->CallStaticObjectMethod(t.method.clazz, t.method.id));
    if (clearAfter(t.env, call)) return {};
    return toUtf8(t.env, result.str());
}

std::string JavaHost::getDeviceText(DeviceText which) {
    switch (which) {
        case DeviceText::VENDOR_ID:
            return callText(JavaCall::VENDOR_ID);
        case DeviceText::IMEI:
            return callText(JavaCall::IMEI);
        case DeviceText::MCC:
            return callText(JavaCall::MCC);
        case DeviceText::MNC:
            return callText(JavaCall::MNC);
        case DeviceText::ICCID:
            return callText(JavaCall::ICCID);
        case DeviceText::TEL:
            return callText(JavaCall::TEL);
        case DeviceText::LOCAL:
            return callText(JavaCall::LOCAL);
        case DeviceText::LANGUAGE:
            return callText(JavaCall::LANGUAGE);
        case DeviceText::DEVICE_MODEL:
            return callText(JavaCall::DEVICE_MODEL);
        case DeviceText::OS_VERSION:
            return callText(JavaCall::OS_VERSION);
    }
    return {};
}

// Every argument string is a local reference released on return: a native thread that never returns
// to Java would otherwise keep them all.

void JavaHost::sendEmail(const std::string& to, const std::string& subject, const std::string& body) {
    Target t(JavaCall::SEND_EMAIL);
    if (!t) return;
    LocalRef jTo(t.env, toJava(t.env, to)), jSubject(t.env, toJava(t.env, subject));
    LocalRef jBody(t.env, toJava(t.env, body));
    if (!jTo.get() || !jSubject.get() || !jBody.get()) return;
    t.env->CallStaticVoidMethod(t.method.clazz, t.method.id, jTo.get(), jSubject.get(), jBody.get());
    clearAfter(t.env, JavaCall::SEND_EMAIL);
}

void JavaHost::openUrl(const std::string& url) {
    Target t(JavaCall::OPEN_URL);
    if (!t) return;
    LocalRef jUrl(t.env, toJava(t.env, url));
    if (!jUrl.get()) return;
    t.env->CallStaticVoidMethod(t.method.clazz, t.method.id, jUrl.get());
    clearAfter(t.env, JavaCall::OPEN_URL);
}

void JavaHost::purchaseProduct(int payMethod, const std::string& productId, const std::string& orderId) {
    Target t(JavaCall::PURCHASE_PRODUCT);
    if (!t) return;
    LocalRef jProduct(t.env, toJava(t.env, productId)), jOrder(t.env, toJava(t.env, orderId));
    if (!jProduct.get() || !jOrder.get()) return;
    t.env->CallStaticVoidMethod(t.method.clazz, t.method.id, static_cast<jint>(payMethod), jProduct.get(),
                                jOrder.get());
    clearAfter(t.env, JavaCall::PURCHASE_PRODUCT);
}

void JavaHost::shareContent(const std::string& link, const std::string& title, const std::string& description,
                            const std::string& picture, bool flag) {
    Target t(JavaCall::SHARE_CONTENT);
    if (!t) return;
    JNIEnv* env = t.env;
    LocalRef jLink(env, toJava(env, link)), jTitle(env, toJava(env, title));
    LocalRef jDescription(env, toJava(env, description)), jPicture(env, toJava(env, picture));
    if (!jLink.get() || !jTitle.get() || !jDescription.get() || !jPicture.get()) return;
    env->CallStaticVoidMethod(t.method.clazz, t.method.id, jLink.get(), jTitle.get(), jDescription.get(),
                              jPicture.get(), static_cast<jboolean>(flag ? JNI_TRUE : JNI_FALSE));
    clearAfter(env, JavaCall::SHARE_CONTENT);
}

void JavaHost::sendInAppEvent(const std::string& name, const std::string& json) {
    Target t(JavaCall::SEND_IN_APP_EVENT);
    if (!t) return;
    LocalRef jName(t.env, toJava(t.env, name)), jJson(t.env, toJava(t.env, json));
    if (!jName.get() || !jJson.get()) return;
    t.env->CallStaticVoidMethod(t.method.clazz, t.method.id, jName.get(), jJson.get());
    clearAfter(t.env, JavaCall::SEND_IN_APP_EVENT);
}

void JavaHost::sendInAppPurchaseEvent(float price, const std::string& json) {
    Target t(JavaCall::SEND_IN_APP_PURCHASE_EVENT);
    if (!t) return;
    LocalRef jJson(t.env, toJava(t.env, json));
    if (!jJson.get()) return;
    // A float passes through C varargs as a double; the VM narrows it back for the "F" parameter.
    t.env->CallStaticVoidMethod(t.method.clazz, t.method.id, static_cast<jdouble>(price), jJson.get());
    clearAfter(t.env, JavaCall::SEND_IN_APP_PURCHASE_EVENT);
}

}  // namespace android_host
