#include "JniSupport.h"

#include <pthread.h>

#include <atomic>

#include "Utf16.h"
#include "engine/core/Log.h"

namespace android_host {

namespace {

std::atomic<JavaVM*> s_vm{nullptr};
pthread_key_t s_detachKey;
pthread_once_t s_detachKeyOnce = PTHREAD_ONCE_INIT;

// Runs when a thread this library attached ends: a thread must leave the VM before it dies.
void detachThread(void*) {
    if (JavaVM* vm = s_vm.load()) vm->DetachCurrentThread();
}

void makeDetachKey() { pthread_key_create(&s_detachKey, detachThread); }

}  // namespace

void setJavaVM(JavaVM* vm) { s_vm.store(vm); }

JavaVM* getJavaVM() { return s_vm.load(); }

JNIEnv* currentEnv() {
    JavaVM* vm = s_vm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    if (vm->AttachCurrentThread(&attached, nullptr) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
#endif
    pthread_once(&s_detachKeyOnce, makeDetachKey);
    pthread_setspecific(s_detachKey, attached);
    return attached;
}

std::string toUtf8(JNIEnv* env, jstring text, bool* wasNull) {
    if (wasNull) *wasNull = text == nullptr;
    if (!text) return {};
    jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearPendingException(env, "reading a Java string");
        return {};
    }
    std::string out = utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length)));
    env->ReleaseStringChars(text, chars);
    return out;
}

jstring toJava(JNIEnv* env, const std::string& text) {
    std::u16string wide = utf8ToUtf16(text);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    if (!s) clearPendingException(env, "making a Java string");
    return s;
}

bool clearPendingException(JNIEnv* env, const char* where) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string what = "an exception";
    if (thrown) {
        LocalRef owner(env, thrown);
        LocalRef objectClass(env, env->FindClass("java/lang/Object"));
        jmethodID toString = objectClass.get() ? env->GetMethodID(static_cast<jclass>(objectClass.get()),
                                                                  "toString", "()Ljava/lang/String;")
                                               : nullptr;
        if (toString) {
            LocalRef text(env, env->CallObjectMethod(thrown, toString));
            if (env->ExceptionCheck())
                env->ExceptionClear();
            else
                what = toUtf8(env, text.str());
        } else {
            env->ExceptionClear();
        }
    }
    engine::log("android host: %s threw %s", where, what.c_str());
    return true;
}

}  // namespace android_host
