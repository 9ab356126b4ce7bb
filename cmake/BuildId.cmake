# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUT, a C++ source defining md::shell::kBuildId: the source tree's
# commit as `git describe --always --dirty` gives it ("c272379",
# "c272379-dirty"), or "unknown" outside a git checkout. The file is
# rewritten only when the text changes, so a commit rebuilds just that file.
#   cmake -DSOURCE=<source tree> -DOUT=<source file> -P BuildId.cmake
execute_process(
  COMMAND git -C ${SOURCE} describe --always --dirty --abbrev=7
  OUTPUT_VARIABLE id
  OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET
  RESULT_VARIABLE failed)
if(failed OR id STREQUAL "")
  set(id "unknown")
endif()
set(text "// Written by cmake/BuildId.cmake at build time.\n#include \"app/shell/build_info.h\"\n\nnamespace md::shell {\n\nconst char kBuildId[] = \"${id}\";\n\n}  // namespace md::shell\n")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
