# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a help2man include file with a COMMANDS section: the --help of every
# subcommand PROGRAM lists, so that the manual page follows the options.
# cmake -DPROGRAM=... -DOUTPUT=... -P ManSubcommands.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
string(REGEX MATCH "Subcommands:\n.*" listing "${help}")
string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" names "${listing}")

# Text for roff: backslashes doubled, hyphens as the minus signs options
# start with, a leading dot or quote made literal.
function(roff_text text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(page "[COMMANDS]\n")
foreach(entry IN LISTS names)
  string(STRIP "${entry}" name)
  execute_process(COMMAND ${PROGRAM} ${name} --help OUTPUT_VARIABLE sub_help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${name} --help failed")
  endif()
  # The usage line names the program by the path it was run from.
  string(REGEX REPLACE "Usage: [^ \n]*/" "Usage: " sub_help "${sub_help}")
  roff_text("${sub_help}" sub_help)
  string(APPEND page ".SS ${name}\n.nf\n${sub_help}.fi\n")
endforeach()
file(WRITE ${OUTPUT} "${page}")
