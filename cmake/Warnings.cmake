# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings for the project's own targets: call md_warnings(target). The code
# builds without a warning, and warnings are errors so that it stays so;
# -DMD_WERROR=OFF relaxes that for a compiler newer than the one the project
# is built with.
option(MD_WERROR "Treat compiler warnings as errors" ON)

function(md_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(MD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
