// The functions the Java side calls: JNI_OnLoad, the host's callbacks into the game (copied at once and
// run on the game's main thread) and the entry points GameLib runs the game through.
#include <jni.h>

#include <string>

#include "GameSession.h"
#include "GameThread.h"
#include "HostInterface.h"
#include "JavaMethods.h"
#include "JniSupport.h"
#include "engine/core/Log.h"

using namespace android_host;

namespace {

// A success the game cannot credit (no product or no order) still ends the purchase the game waits for.
void postPurchase(HostInterface::PurchaseAnswer answer) {
    // The answer moves into the task, which owns its strings until the game's thread runs it; the
    // Java call that brought them has returned by then.
    GameThread::post("a store answer",
                     [answer = std::move(answer)] { HostInterface::deliverPurchase(answer); });
}

// The service's code for a success.
constexpr int SHARE_SUCCEEDED = 100;

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // The VM is stored before currentEnv is asked for an environment, and the Java methods are
    // resolved before any other export can run. On Android a class lookup made during JNI_OnLoad
    // uses the loader of the class that loaded the library, while a thread attached from native
    // code would find only system classes. JNI_ERR makes the load fail.
    setJavaVM(vm);
    JNIEnv* env = currentEnv();
    if (!env) return JNI_ERR;
    JavaMethods::resolve(env);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    // The order mirrors loading: the Java references are released while the VM is still set.
    if (JNIEnv* env = currentEnv()) JavaMethods::release(env);
    setJavaVM(nullptr);
}

// ---- host → game ----

JNIEXPORT void JNICALL Java_com_qel_solitaire_BusinessManager_purchaseSuccess(JNIEnv* env, jclass,
                                                                              jstring productId,
                                                                              jstring orderId,
                                                                              jstring receipt) {
    // The jstrings are local references, valid only during this call on this thread, so everything
    // is turned into std::string here and only the copies are posted. A null reference and an
    // empty string count alike as missing.
    bool noProduct = false, noOrder = false;
    HostInterface::PurchaseAnswer answer;
    answer.outcome = HostInterface::Outcome::SUCCEEDED;
    answer.productId = toUtf8(env, productId, &noProduct);
    answer.orderId = toUtf8(env, orderId, &noOrder);
    if (noProduct || noOrder || answer.productId.empty() || answer.orderId.empty()) {
        // When both ids are missing the log names the product id only.
        engine::log("android host: a purchase success without %s: reported as a failure",
                    answer.productId.empty() ? "a product id" : "an order id");
        // Ids that did arrive stay in the answer, so the game can still match the failure to its
        // product; the receipt is left empty.
        answer.outcome = HostInterface::Outcome::FAILED;
    } else {
        answer.receipt = toUtf8(env, receipt);
    }
    postPurchase(std::move(answer));
}

JNIEXPORT void JNICALL Java_com_qel_solitaire_BusinessManager_purchaseFail(JNIEnv* env, jclass,
                                                                           jstring productId) {
    HostInterface::PurchaseAnswer answer;
    answer.outcome = HostInterface::Outcome::FAILED;
    bool noProduct = false;
    answer.productId = toUtf8(env, productId, &noProduct);
    // Only logged: the failure is posted even without an id, because the game is waiting for some
    // answer.
    if (noProduct) engine::log("android host: a purchase failure without a product id");
    postPurchase(std::move(answer));
}

JNIEXPORT void JNICALL Java_com_qel_solitaire_BusinessManager_sendPurchaseStepBI(JNIEnv* env, jclass,
                                                                                 jint step, jstring orderId,
                                                                                 jint status,
                                                                                 jstring message) {
    // Copied before posting for the same reason as in purchaseSuccess; the numbers are captured by
    // value.
    std::string order = toUtf8(env, orderId), text = toUtf8(env, message);
    GameThread::post("a store step", [step, status, order = std::move(order), text = std::move(text)] {
        HostInterface::deliverPurchaseStep(step, order, status, text);
    });
}

JNIEXPORT void JNICALL Java_com_qel_solitaire_FacebookManager_facebookSharedSuccess(JNIEnv*, jclass) {
    // Success and failure reach the game through the same deliverShare call, so the code alone
    // tells them apart.
    GameThread::post("a share success", [] { HostInterface::deliverShare(SHARE_SUCCEEDED); });
}

JNIEXPORT void JNICALL Java_com_qel_solitaire_FacebookManager_facebookSharedFail(JNIEnv*, jclass, jint code) {
    // A failure must not read as the success code.
    if (code == SHARE_SUCCEEDED) {
        engine::log("android host: a share failure with the success code %d: reported as -1", code);
        // The parameter is changed before the lambda captures it, so the game receives -1.
        code = -1;
    }
    GameThread::post("a share failure", [code] { HostInterface::deliverShare(code); });
}

// ---- the Java host runs the game ----

JNIEXPORT void JNICALL Java_com_qel_solitaire_GameLib_nativeSetPaths(JNIEnv* env, jclass,
                                                                     jstring writablePath,
                                                                     jstring resourceRoot) {
    // Must come before the surface call that launches the game; GameSession ignores paths after
    // that.
    GameSession::get().setPaths(toUtf8(env, writablePath), toUtf8(env, resourceRoot));
}

// First of the calls that start the game: it makes the renderer, while the launch waits for
// nativeSurfaceChanged to bring a size. JNI_FALSE means there is no usable renderer, the game has
// ended, or the call came on the wrong thread.
JNIEXPORT jboolean JNICALL Java_com_qel_solitaire_GameLib_nativeSurfaceCreated(JNIEnv*, jclass,
                                                                               jboolean nullRenderer) {
    return GameSession::get().surfaceCreated(nullRenderer == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}

// The first call with a valid size launches the game on the calling thread, and that thread is
// then the game's thread. Frames, touches, the back key, pause, resume and shutdown must come from
// it too, or they are logged and ignored.
JNIEXPORT jboolean JNICALL Java_com_qel_solitaire_GameLib_nativeSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                               jint height) {
    return GameSession::get().surfaceChanged(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_qel_solitaire_GameLib_nativeFrame(JNIEnv*, jclass, jfloat seconds) {
    // JNI_TRUE before the launch as well, so a host may ask for frames early; JNI_FALSE once the
    // game has ended.
    return GameSession::get().frame(seconds) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_qel_solitaire_GameLib_nativeTouch(JNIEnv*, jclass, jint phase, jint pointerId,
                                                                  jfloat x, jfloat y) {
    // Checked before the cast, since GameSession::touch switches over the phases without a
    // default. CANCELLED serves as the upper bound, so it has to stay the highest value of
    // TouchPhase, and the numbers must agree with those the Java side sends.
    if (phase < 0 || phase > static_cast<jint>(TouchPhase::CANCELLED)) {
        engine::log("android host: unknown touch phase %d: ignored", phase);
        return;
    }
    GameSession::get().touch(static_cast<TouchPhase>(phase), pointerId, x, y);
}

JNIEXPORT void JNICALL Java_com_qel_solitaire_GameLib_nativeBackKey(JNIEnv*, jclass) {
    // One call stands for a whole key press: GameSession sends both the press and the release.
    GameSession::get().backKey();
}

JNIEXPORT void JNICALL Java_com_qel_solitaire_GameLib_nativePause(JNIEnv*, jclass) {
    // Repeated calls are fine: GameSession remembers that it is paused and passes on only real
    // changes, here and in nativeResume.
    GameSession::get().pause();
}

JNIEXPORT void JNICALL Java_com_qel_solitaire_GameLib_nativeResume(JNIEnv*, jclass) {
    GameSession::get().resume();
}

JNIEXPORT void JNICALL Java_com_qel_solitaire_GameLib_nativeShutdown(JNIEnv*, jclass) {
    // Final for the process: a later nativeSurfaceCreated is refused, so the host needs a new
    // process to play again.
    GameSession::get().shutdown();
}

}  // extern "C"
