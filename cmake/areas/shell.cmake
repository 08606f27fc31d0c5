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
  set_tests_properties(visual_play_scene PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
