# SPDX-License-Identifier: GPL-3.0-or-later
# What the cmake -P scripts that run meterdesk-cli share; they set CLI first.

# Runs meterdesk-cli with ARGN and fails unless it ends with `expected_status`;
# its standard output and error are left in `out` and `err`.
function(run expected_status)
  execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "meterdesk-cli ${ARGN}: status ${status}, expected ${expected_status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Fails unless `needle` stands in `text`.
function(expect_in text needle)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${needle}\" not found in:\n${text}")
  endif()
endfunction()
