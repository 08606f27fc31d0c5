# The shell's scene tests drive the desktop host's script driver.
if(TARGET scene_shell AND TARGET desktop_host)
  target_link_libraries(scene_shell PRIVATE desktop_host)
endif()

# Visual test: the desktop game in a real window under Xvfb, its screenshot checked for content.
if(ZV_TESTS AND TARGET zovavezad)
  add_executable(visual_check ${CMAKE_SOURCE_DIR}/tests/visual/CheckScreenshot.cpp
                              ${CMAKE_SOURCE_DIR}/tests/visual/StbImage.cpp)
  target_include_directories(visual_check PRIVATE ${STB_INCLUDE_DIR})
  add_test(NAME visual_play_scene
           COMMAND ${CMAKE_SOURCE_DIR}/tests/visual/run_visual.sh $<TARGET_FILE:zovavezad>
                   $<TARGET_FILE:visual_check> ${CMAKE_BINARY_DIR}/visual/play_scene)
  # xvfb-run -a can pick the same display for two servers started at once.
  set_tests_properties(visual_play_scene PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RESOURCE_LOCK xvfb)
endif()

# The window's input and lifecycle mapping, against a real X server.
if(ZV_TESTS AND TARGET desktop_host)
  add_executable(visual_window_input ${CMAKE_SOURCE_DIR}/tests/visual/WindowInputTest.cpp)
  target_link_libraries(visual_window_input PRIVATE desktop_host test_support PkgConfig::SDL2 GTest::gtest_main)
  add_test(NAME visual_window_input
           COMMAND ${CMAKE_SOURCE_DIR}/tests/visual/run_under_xvfb.sh $<TARGET_FILE:visual_window_input>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(visual_window_input PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 RESOURCE_LOCK xvfb)
endif()

# A long headless run keeps its memory: the null device forgets each frame's draw records.
if(ZV_TESTS AND TARGET zovavezad)
  add_executable(headless_memory_check ${CMAKE_SOURCE_DIR}/tests/headless/HeadlessMemoryCheck.cpp)
  add_test(NAME headless_memory
           COMMAND headless_memory_check $<TARGET_FILE:zovavezad>
                   ${CMAKE_BINARY_DIR}/headless_memory)
  set_tests_properties(headless_memory PROPERTIES TIMEOUT 300)
endif()
