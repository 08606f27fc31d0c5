# The resource manifest test reads property lists and TMX maps with pugixml.
if(TARGET unit_assets)
  target_link_libraries(unit_assets PRIVATE PkgConfig::PUGIXML)
endif()
