#!/usr/bin/env bash
# Compiles the Java host classes and their tests with the JDK and runs them with JUnit 5 in three JVMs:
# the shipped library, the probe library, and the probe library with a host that lacks some methods.
# Usage: run_jni_tests.sh LIBZOVAVEZAD.so LIBZOVAVEZAD_PROBE.so WORK_DIR [--bench]
# Exits 77 (skipped) when there is no JDK, no JUnit or no library.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
lib=$1 probe=$2 work=$3 mode=${4:-test}
junit=/usr/share/java/junit-platform-console-standalone.jar
skip() { echo "jni_bridge: skipped: $1"; exit 77; }
command -v javac >/dev/null && command -v java >/dev/null || skip "no JDK (javac and java) on PATH"
[ -f "$junit" ] || skip "no JUnit 5 ($junit; scripts/install-deps.sh jvm)"
[ -f "$lib" ] && [ -f "$probe" ] || skip "the game library was not built (no JNI headers at configure time)"

rm -rf "$work" && mkdir -p "$work/main" "$work/tests" "$work/missing" "$work/stubs"
# Everything that does not need the Android framework: the host classes without android/.
find "$root/host/android/java/com/qel/solitaire" -maxdepth 1 -name '*.java' > "$work/main.txt"
javac -Xlint:all -Werror -d "$work/main" @"$work/main.txt"
javac -Xlint:all,-processing -Werror -cp "$work/main:$junit" -d "$work/tests" "$here"/java/com/qel/solitaire/*.java
javac -d "$work/stubs" "$here"/stubs/com/qel/solitaire/*.java
# The lacking host: the stub FacebookManager over the real one, and no GoogleAdvertisingInfo.
cp -r "$work/main/." "$work/missing/"
cp "$work/stubs/com/qel/solitaire/FacebookManager.class" "$work/missing/com/qel/solitaire/"
rm "$work/missing/com/qel/solitaire/GoogleAdvertisingInfo.class"

# The game talks to no server in these runs: loopback port 9 refuses at once.
for v in GAME_URL SIGNON_URL PAY_URL CONTENT_HOST INSTALL_URL; do export "ZOVAVEZAD_$v=http://127.0.0.1:9"; done
run() {  # NAME CLASSPATH LIBRARY TEST-CLASS...
    local name=$1 cp=$2 library=$3; shift 3
    local selects=()
    for c in "$@"; do selects+=(--select-class "com.qel.solitaire.$c"); done
    echo "== $name"
    java -Xcheck:jni -Djava.library.path="$(dirname "$library")" \
         -Dcom.qel.solitaire.library="$(basename "$library" .so | sed 's/^lib//')" -Dzv.resources="$root" \
         -jar "$junit" --class-path "$cp:$work/tests" --disable-banner --details=tree \
         --fail-if-no-tests "${selects[@]}" > "$work/$name.log" 2>&1 || { cat "$work/$name.log"; return 1; }
    # The JVM's own JNI checks speak up for misuse the tests would not notice (local references too).
    if grep -E "^WARNING.*JNI|FATAL ERROR in native method" "$work/$name.log"; then
        cat "$work/$name.log"; return 1
    fi
    grep -E "tests (successful|failed)" "$work/$name.log"
}
if [ "$mode" = --bench ]; then
    java -Djava.library.path="$(dirname "$probe")" -Dcom.qel.solitaire.library=zovavezad_probe \
         -Dzv.resources="$root" -cp "$work/main:$work/tests:$junit" com.qel.solitaire.BridgeBench
    exit
fi
run shipped "$work/main" "$lib" GameInJvmTest HostLogicTest
run probe "$work/main" "$probe" BridgeCallsTest
run missing "$work/missing" "$probe" MissingHostMethodsTest
