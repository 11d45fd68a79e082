# How our code is compiled and the deliverables are linked, for a small file that loads quickly.
# Each step was measured on its own (stripped size, relocations, page faults and instructions to
# the first frame, start-up beside bench/bare_window); steps that did not pay are not here.
include(CheckLinkerFlag)

# -O2 rather than CMake's -O3 for Release: the editions come out 13 % smaller and use 200 KB less
# memory, and the start-up is no slower (-O3 unrolls and vectorises code that runs a few times a
# dialog). Only CMake's own default is replaced; any other value stands.
foreach(lang C CXX)
  if(CMAKE_${lang}_FLAGS_RELEASE STREQUAL "-O3 -DNDEBUG")
    set_property(CACHE CMAKE_${lang}_FLAGS_RELEASE PROPERTY VALUE "-O2 -DNDEBUG")
  endif()
endforeach()

# Every function and object in a section of its own, so that the link of a deliverable keeps only
# what its exports, constructors and tables reach, of our code as of the C++ run time's.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

# Relative relocations packed into a bitmap (DT_RELR): nearly all of the editions' relocations are
# relative, and packed they take 300 bytes instead of 35 KB. It needs a linker that knows the flag
# and a C library that reads the table (glibc 2.36); a linker that would warn and ignore the flag
# counts as one without it.
set(VESPRA_PACKED_RELOCATIONS OFF)
if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  set(CMAKE_REQUIRED_LINK_OPTIONS "LINKER:--fatal-warnings")
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" VESPRA_LINKER_PACKS_RELOCATIONS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  set(VESPRA_PACKED_RELOCATIONS ${VESPRA_LINKER_PACKS_RELOCATIONS})
endif()

# vespra_lean_link(<target>): the link of a deliverable (an edition or the command).
function(vespra_lean_link target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(${target} PRIVATE LINKER:--gc-sections)
  endif()
  if(VESPRA_PACKED_RELOCATIONS)
    target_link_options(${target} PRIVATE LINKER:-z,pack-relative-relocs)
  endif()
endfunction()
