/// The small JNI toolkit the bridge is made of: the process's Java VM and each thread's environment,
/// local references released on every path, text both ways and pending Java exceptions cleared.
#pragma once

#include <jni.h>

#include <string>

namespace android_host {

/// Remembers the Java VM (JNI_OnLoad) or forgets it (null, JNI_OnUnload).
void setJavaVM(JavaVM* vm);
/// The Java VM the library was loaded into, or null.
JavaVM* getJavaVM();
/// The calling thread's environment; a native thread is attached once and detached when it ends.
/// Null when there is no VM.
JNIEnv* currentEnv();

/// Owns one local reference and deletes it when it goes.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return ref_; }
    jstring str() const { return static_cast<jstring>(ref_); }

private:
    JNIEnv* env_;
    jobject ref_;
};

/// A Java string as UTF-8; null gives an empty text (and sets *wasNull when asked).
std::string toUtf8(JNIEnv* env, jstring text, bool* wasNull = nullptr);
/// A new local Java string with the UTF-8 text (malformed bytes become U+FFFD); null when out of memory.
jstring toJava(JNIEnv* env, const std::string& text);
/// Clears a pending Java exception and logs it with `where`; true when there was one.
bool clearPendingException(JNIEnv* env, const char* where);

}  // namespace android_host
