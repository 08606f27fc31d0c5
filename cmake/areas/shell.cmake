# The shell's scene tests drive the desktop host's script driver.
if(TARGET scene_shell AND TARGET desktop_host)
  target_link_libraries(scene_shell PRIVATE desktop_host)
endif()
