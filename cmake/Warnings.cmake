# Warnings for the project's own targets: call md_warnings(target).
function(md_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
endfunction()
