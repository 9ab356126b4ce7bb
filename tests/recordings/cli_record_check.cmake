# SPDX-License-Identifier: GPL-3.0-or-later
# meterdesk-cli record against the in-process simulator: a few seconds of live
# readings are saved as .mLog files that open again, and no journal is left.
#   cmake -DCLI=... -DWORK=... -P cli_record_check.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CLI} record --demo --seconds 9 --settings ${WORK}/settings.ini --out ${WORK}/live.mLog
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "record: status ${status}\n${out}${err}")
endif()
string(FIND "${out}" "\"file\":\"${WORK}/live.mLog\"" saved)
if(saved EQUAL -1 OR NOT EXISTS ${WORK}/live.mLog)
  message(FATAL_ERROR "record saved no live.mLog:\n${out}${err}")
endif()
execute_process(COMMAND ${CLI} info ${WORK}/live.mLog RESULT_VARIABLE status OUTPUT_VARIABLE info)
string(REGEX MATCH "Point list 0: ([0-9]+) points" counted "${info}")
if(NOT status EQUAL 0 OR CMAKE_MATCH_1 LESS 1)
  message(FATAL_ERROR "the recorded file does not open with points:\n${info}")
endif()
file(GLOB journals ${WORK}/*.journal)
if(journals)
  message(FATAL_ERROR "journals left after a normal exit: ${journals}")
endif()
