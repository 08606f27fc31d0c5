# The world map reads its TMX maps with pugixml.
target_link_libraries(game PRIVATE PkgConfig::PUGIXML)
