#!/usr/bin/env bash
# Builds and signs the game's APK where an Android SDK and NDK exist: the game library with the NDK,
# the Java host against the SDK's android.jar, then aapt2, d8, zipalign and apksigner. Without them
# it prints one line and does nothing.
# Usage: host/android/build-apk.sh [OUT_DIR]   (default build/android; the APK is OUT_DIR/zovavezad.apk)
# Settings (environment):
#   ANDROID_SDK_ROOT   SDK with platforms/android-34 (ZV_ANDROID_PLATFORM) and a build-tools folder
#   ANDROID_NDK_ROOT   NDK r25 or later
#   ZV_ANDROID_PREFIX  the game's third-party libraries built for the ABI (see cmake/android-ndk.cmake)
#   ZV_ANDROID_ABI     default arm64-v8a
#   ZV_KEYSTORE, ZV_KEYSTORE_PASS, ZV_KEY_ALIAS   the signing key; without ZV_KEYSTORE a debug key is
#                      made once in OUT_DIR/debug.keystore with ZV_DEBUG_KEYSTORE_PASS (default "android")
set -euo pipefail
cd "$(dirname "$0")/../.."
sdk=${ANDROID_SDK_ROOT:-${ANDROID_HOME:-}}
ndk=${ANDROID_NDK_ROOT:-${ANDROID_NDK_HOME:-}}
if [ -z "$sdk" ] || [ ! -d "$sdk/platforms" ] || [ -z "$ndk" ] || [ ! -f "$ndk/build/cmake/android.toolchain.cmake" ]; then
    echo "build-apk: skipped: no Android SDK and NDK on this machine (set ANDROID_SDK_ROOT and ANDROID_NDK_ROOT)"
    exit 0
fi
out=$(mkdir -p "${1:-build/android}" && cd "${1:-build/android}" && pwd)
platform=${ZV_ANDROID_PLATFORM:-android-34}
abi=${ZV_ANDROID_ABI:-arm64-v8a}
jar="$sdk/platforms/$platform/android.jar"
tools=$(ls -d "$sdk"/build-tools/*/ 2>/dev/null | sort -V | tail -1)
[ -f "$jar" ] || { echo "build-apk: no $jar (sdkmanager \"platforms;$platform\")" >&2; exit 1; }
[ -n "$tools" ] || { echo "build-apk: no build-tools in $sdk (sdkmanager \"build-tools;34.0.0\")" >&2; exit 1; }
version_code=${ZV_VERSION_CODE:-$(git rev-list --count HEAD 2>/dev/null || echo 1)}
version_name=${ZV_VERSION_NAME:-$(git describe --always --dirty 2>/dev/null || echo dev)}

echo "build-apk: native library ($abi)"
cmake -S . -B "$out/native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_TESTS=OFF -DZV_BENCH=OFF \
      -DCMAKE_TOOLCHAIN_FILE="$PWD/host/android/cmake/android-ndk.cmake" -DANDROID_ABI="$abi" \
      -DZV_ANDROID_PREFIX="${ZV_ANDROID_PREFIX:-}" >/dev/null
cmake --build "$out/native" --target zovavezad_jni

echo "build-apk: Java host"
rm -rf "$out/classes" "$out/dex" "$out/stage" && mkdir -p "$out/classes" "$out/dex" "$out/stage/assets" "$out/stage/lib/$abi"
find host/android/java -name '*.java' > "$out/java-sources.txt"
javac --release 11 -Xlint:all -cp "$jar" -d "$out/classes" @"$out/java-sources.txt"
find "$out/classes" -name '*.class' > "$out/classes.txt"
"$tools/d8" --release --min-api 24 --lib "$jar" --output "$out/dex" @"$out/classes.txt"

echo "build-apk: package"
# The resources travel as APK assets with an index; the game unpacks them once per version.
cp -r res "$out/stage/assets/"
(cd "$out/stage/assets" && find res -type f | LC_ALL=C sort > res.list)
cp "$out/native/host/android/libzovavezad.so" "$out/stage/lib/$abi/"
"$tools/aapt2" link -o "$out/unsigned.apk" -I "$jar" --manifest host/android/AndroidManifest.xml \
    -A "$out/stage/assets" --min-sdk-version 24 --target-sdk-version "${platform#android-}" \
    --version-code "$version_code" --version-name "$version_name"
(cd "$out/dex" && zip -q "$out/unsigned.apk" classes.dex)
(cd "$out/stage" && zip -q -r "$out/unsigned.apk" lib)
"$tools/zipalign" -p -f 4 "$out/unsigned.apk" "$out/aligned.apk"

keystore=${ZV_KEYSTORE:-$out/debug.keystore}
alias=${ZV_KEY_ALIAS:-zovavezad}
if [ -n "${ZV_KEYSTORE:-}" ]; then
    pass_var=ZV_KEYSTORE_PASS
    [ -n "${ZV_KEYSTORE_PASS:-}" ] || { echo "build-apk: ZV_KEYSTORE needs ZV_KEYSTORE_PASS" >&2; exit 1; }
else
    export ZV_DEBUG_KEYSTORE_PASS=${ZV_DEBUG_KEYSTORE_PASS:-android}
    pass_var=ZV_DEBUG_KEYSTORE_PASS
    if [ ! -f "$keystore" ]; then
        keytool -genkeypair -keystore "$keystore" -storepass:env "$pass_var" -keypass:env "$pass_var" \
                -alias "$alias" -keyalg RSA -keysize 2048 -validity 10000 -dname "CN=Zovavezad debug" >/dev/null
    fi
fi
"$tools/apksigner" sign --ks "$keystore" --ks-pass "env:$pass_var" --ks-key-alias "$alias" \
    --out "$out/zovavezad.apk" "$out/aligned.apk"
"$tools/apksigner" verify "$out/zovavezad.apk"
echo "build-apk: $out/zovavezad.apk"
