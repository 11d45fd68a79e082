# vespra_embed(<target> <symbol> <name>=<file> ...)
# Compiles the given files into <target> as a table of named, read-only byte blocks, reachable
# through `std::span<const vespra::TResource> <symbol>()` (declared in platform/win/Resource.h).
# The files are read at build time, so editing one rebuilds only its table.
function(vespra_embed target symbol)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.embed.cpp)
  set(pairs "")
  set(deps "")
  foreach(entry IN LISTS ARGN)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} name)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${entry}" ${start} -1 file)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND pairs "${name}=${file}")
    list(APPEND deps "${file}")
  endforeach()
  string(REPLACE ";" "|" joined "${pairs}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DSYMBOL=${symbol} "-DPAIRS=${joined}"
            -P ${VESPRA_EMBED_SCRIPT}
    DEPENDS ${deps} ${VESPRA_EMBED_SCRIPT}
    COMMENT "Embedding ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
set(VESPRA_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedScript.cmake CACHE INTERNAL "")
