# Each layer's headers are reached through an include root of its own, so that a target sees
# the headers of its own folder and of the layers it links, and nothing else: platform/vcl
# including "picker/TForm1.h" does not compile. A root is a folder of the build tree that holds
# one symbolic link, named after the layer's folder, to that folder; the sources keep their
# include paths ("platform/vcl/TForm.h"). Tests, fuzzers and benchmarks see the whole tree.

# vespra_layer(<target> <folder>): <target> is (part of) the layer of <folder>; its own sources and
# every target that links it find <folder>'s headers.
function(vespra_layer target folder)
  string(REPLACE "/" "_" name "${folder}")
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  if(NOT IS_SYMLINK ${root}/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# The public C header, for the exports, the command and the host examples.
add_library(vespra_header INTERFACE)
vespra_layer(vespra_header include)
