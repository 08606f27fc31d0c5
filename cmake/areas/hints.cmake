# The hint scene tests share the hand-built-position fixture of the hint unit tests.
if(TARGET scene_hints)
  target_sources(scene_hints PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit/hints/HintTableFixture.cpp)
  target_include_directories(scene_hints PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit/hints)
endif()
