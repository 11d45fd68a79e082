# Warnings are on for every target of ours, and the tree builds without any. The developers' and
# CI's builds (./dev.sh, scripts/sanitize.sh, scripts/fuzz.sh) make them errors; a build by an
# outside user, perhaps with another compiler, only shows them.
option(VESPRA_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(vespra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VESPRA_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VESPRA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's instrumentation for the sanitizers makes -Wmaybe-uninitialized report values that
    # are set on every path (inside libstdc++'s <regex>, for one); the sanitizers themselves
    # check the real thing at run time.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()
