# Address and undefined-behaviour sanitizers for the whole tree (option ZV_SANITIZE).
# Every finding stops the program: UBSan does not recover, so a finding is a test failure and not a
# line in the log. Frame pointers keep the reports' stacks cheap to unwind.
if(ZV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  # Every program keeps the libraries it loads until it ends (see the source): the library comes before
  # the C library, so its dlclose is the one every loaded library calls.
  add_library(zv_keep_libraries_loaded SHARED ${CMAKE_SOURCE_DIR}/tests/sanitizers/KeepLibrariesLoaded.c)
  link_libraries(zv_keep_libraries_loaded)
endif()

# zv_sanitizer_test_environment(): every test defined so far in the calling directory runs with the options
# and the suppressions of tests/sanitizers (programs the tests start, the devserver and the game, inherit them).
# Leak reports stay on; only reports from system libraries are suppressed, each with its reason.
function(zv_sanitizer_test_environment)
  if(NOT ZV_SANITIZE)
    return()
  endif()
  set(supp ${CMAKE_SOURCE_DIR}/tests/sanitizers)
  set(env
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0"
    "LSAN_OPTIONS=suppressions=${supp}/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${supp}/ubsan.supp")
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT ${env})
  endif()
endfunction()

# zv_sanitizer_test_flags(): the test programs of the calling directory are built without optimisation.
# Their time goes into the game's code, which keeps -O1; unoptimised, they build in half the time.
macro(zv_sanitizer_test_flags)
  if(ZV_SANITIZE)
    string(REGEX REPLACE "-O[0-9s]" "-O0" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
  endif()
endmacro()
