# The solver's tests and the level-pack replay test use the solver library of tools/levelgen.
foreach(t unit_solver unit_levels_replay)
  if(TARGET ${t} AND TARGET klondike_solver)
    target_link_libraries(${t} PRIVATE klondike_solver)
  endif()
endforeach()
# The exhaustive reference search in the solver tests is only quick when optimised.
if(TARGET unit_solver)
  target_compile_options(unit_solver PRIVATE -O2)
endif()
