# Fuzz targets for the wire reader and the response records. The main build uses g++, so these are
# built by invoking clang++ with libFuzzer directly, only when it is present and able to link a fuzzer.
# Each target gets a short ctest run over its committed seed corpus; new inputs go to the build tree.
if(NOT ZV_TESTS)
  return()
endif()

find_program(ZV_CLANGXX NAMES clang++)
if(NOT ZV_CLANGXX)
  message(STATUS "wire: clang++ not found, fuzz targets skipped")
  return()
endif()

set(ZV_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
if(NOT DEFINED ZV_CLANG_LIBFUZZER_WORKS)
  file(WRITE ${ZV_FUZZ_DIR}/probe/probe.cpp
    "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(
    COMMAND ${ZV_CLANGXX} -fsanitize=fuzzer,address,undefined probe.cpp -o probe
    WORKING_DIRECTORY ${ZV_FUZZ_DIR}/probe RESULT_VARIABLE probe_rc OUTPUT_QUIET ERROR_QUIET)
  if(probe_rc EQUAL 0)
    set(ZV_CLANG_LIBFUZZER_WORKS ON CACHE INTERNAL "clang++ links libFuzzer with ASan and UBSan")
  else()
    set(ZV_CLANG_LIBFUZZER_WORKS OFF CACHE INTERNAL "clang++ links libFuzzer with ASan and UBSan")
  endif()
endif()
if(NOT ZV_CLANG_LIBFUZZER_WORKS)
  message(STATUS "wire: clang++ cannot link libFuzzer (package libclang-rt-dev), fuzz targets skipped")
  return()
endif()

set(ZV_FUZZ_SECONDS 8 CACHE STRING "Seconds each wire fuzz test runs under ctest")
file(GLOB ZV_WIRE_FUZZ_LIB_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/Classes/QelSerDes_STL*.cpp ${CMAKE_SOURCE_DIR}/Classes/RidazoredIvu*.cpp)
file(GLOB ZV_WIRE_FUZZ_HEADERS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/Classes/QelSerDes_STL*.h ${CMAKE_SOURCE_DIR}/Classes/RidazoredIvu*.h
  ${CMAKE_SOURCE_DIR}/tests/fuzz/*.h)
set(ZV_FUZZ_FLAGS -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
  -fno-sanitize-recover=all -Wall -Wextra -I${CMAKE_SOURCE_DIR}/Classes)
if(ZV_WERROR)
  list(APPEND ZV_FUZZ_FLAGS -Werror)
endif()

# target name : source in tests/fuzz (the seed corpus is tests/fuzz/corpus/<target name>)
set(ZV_WIRE_FUZZ_TARGETS
  wire_reader:FuzzReader
  login_result:FuzzLoginResult
  user_info:FuzzUserInfo
  order_info:FuzzOrderInfo)

foreach(entry ${ZV_WIRE_FUZZ_TARGETS})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 source)
  set(binary ${ZV_FUZZ_DIR}/fuzz_${name})
  set(fuzz_source ${CMAKE_SOURCE_DIR}/tests/fuzz/${source}.cpp)
  add_custom_command(
    OUTPUT ${binary}
    COMMAND ${ZV_CLANGXX} ${ZV_FUZZ_FLAGS} ${ZV_WIRE_FUZZ_LIB_SOURCES} ${fuzz_source} -o ${binary}
    DEPENDS ${ZV_WIRE_FUZZ_LIB_SOURCES} ${ZV_WIRE_FUZZ_HEADERS} ${fuzz_source}
    COMMENT "Building fuzz target fuzz_${name} with clang++ and libFuzzer"
    VERBATIM)
  add_custom_target(fuzz_${name} ALL DEPENDS ${binary})

  file(MAKE_DIRECTORY ${ZV_FUZZ_DIR}/work_${name} ${ZV_FUZZ_DIR}/artifacts_${name})
  add_test(NAME fuzz_${name}
    COMMAND ${binary} -max_total_time=${ZV_FUZZ_SECONDS} -timeout=5 -rss_limit_mb=1024 -print_final_stats=1
            -artifact_prefix=${ZV_FUZZ_DIR}/artifacts_${name}/
            ${ZV_FUZZ_DIR}/work_${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name}
    WORKING_DIRECTORY ${ZV_FUZZ_DIR})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 60 LABELS fuzz)
endforeach()
