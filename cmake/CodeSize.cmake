# How our code is compiled and the deliverables are linked, for a small file that loads quickly.
# Each step was measured on its own (stripped size, relocations, page faults and instructions to
# the first frame, start-up beside bench/bare_window); steps that did not pay are not here.

# Every function and object in a section of its own, so that the link of a deliverable keeps only
# what its exports, constructors and tables reach, of our code as of the C++ run time's.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

# vespra_lean_link(<target>): the link of a deliverable (an edition or the command).
function(vespra_lean_link target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(${target} PRIVATE LINKER:--gc-sections)
  endif()
endfunction()
