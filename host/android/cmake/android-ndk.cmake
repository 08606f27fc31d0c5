# Toolchain of the Android build (used by build-apk.sh): the NDK's own toolchain with the game's
# defaults, and the prefix that holds the game's third-party libraries built for the same ABI.
#   cmake -DCMAKE_TOOLCHAIN_FILE=host/android/cmake/android-ndk.cmake -DZV_ANDROID_PREFIX=DIR ...
# The prefix provides, with pkg-config files under lib/pkgconfig: sdl2, SDL2_mixer, pugixml, minizip,
# glesv2 and egl (the last two may just point into the NDK's sysroot), and the CMake-found SQLite3,
# OpenSSL, CURL, Freetype (ZLIB comes with the NDK). rapidjson and stb are header-only.
set(zv_ndk "$ENV{ANDROID_NDK_ROOT}")
if(NOT zv_ndk)
  set(zv_ndk "$ENV{ANDROID_NDK_HOME}")
endif()
if(NOT EXISTS "${zv_ndk}/build/cmake/android.toolchain.cmake")
  message(FATAL_ERROR "Set ANDROID_NDK_ROOT to an Android NDK (r25 or later)")
endif()
set(ANDROID_ABI "arm64-v8a" CACHE STRING "Android ABI")
set(ANDROID_PLATFORM "android-24" CACHE STRING "Lowest Android API level (24: Android 7.0, GL ES 3 everywhere)")
# One library in the APK: the C++ runtime goes inside it.
set(ANDROID_STL "c++_static" CACHE STRING "C++ runtime")
include("${zv_ndk}/build/cmake/android.toolchain.cmake")

set(ZV_ANDROID_PREFIX "" CACHE PATH "Prefix with the game's libraries built for ${ANDROID_ABI}")
if(ZV_ANDROID_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${ZV_ANDROID_PREFIX}")
  set(ENV{PKG_CONFIG_LIBDIR} "${ZV_ANDROID_PREFIX}/lib/pkgconfig:${ZV_ANDROID_PREFIX}/share/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
