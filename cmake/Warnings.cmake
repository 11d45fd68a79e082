# Warnings are on for every target of ours, and the tree builds without any.
function(vespra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
