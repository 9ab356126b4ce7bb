# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the recording commands of meterdesk-cli end to end on a fixture file:
#   cmake -DCLI=... -DFIXTURES=... -DWORK=... -P cli_check.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(recording ${FIXTURES}/recordings_single_byte.mLog)

include(${CMAKE_CURRENT_LIST_DIR}/../cli_check_helpers.cmake)

run(0 info ${recording})
expect_in("${out}" "DataNumber: 2\n")
expect_in("${out}" "Point list 1: 1 points")

run(0 convert ${recording} ${WORK}/out.csv)
file(READ ${WORK}/out.csv csv)
expect_in("${csv}" "2,µA,OL,uADC,5/6/25 7:8:10")

run(0 convert ${recording} ${WORK}/out.XLS)
file(READ ${WORK}/out.XLS xls HEX LIMIT 4)
if(NOT xls STREQUAL "fffe5300")  # byte-order mark, then "S" of StartTime
  message(FATAL_ERROR "unexpected .xls start: ${xls}")
endif()

run(0 convert ${recording} ${WORK}/out.xlsx)
file(READ ${WORK}/out.xlsx xlsx HEX LIMIT 4)
if(NOT xlsx STREQUAL "504b0304")  # a zip package
  message(FATAL_ERROR "unexpected .xlsx start: ${xlsx}")
endif()
run(1 convert ${recording} ${WORK}/no-such-folder/out.xlsx)
if(EXISTS ${WORK}/no-such-folder)
  message(FATAL_ERROR "a failed export left something behind")
endif()

run(0 convert ${recording} ${WORK}/out.json)
file(READ ${WORK}/out.json json)
string(JSON max_time GET "${json}" maximum_time)
string(JSON sub GET "${json}" point_lists 1 0 function)
if(NOT max_time STREQUAL "5/6/25 7:8:9" OR NOT sub STREQUAL "Max")
  message(FATAL_ERROR "unexpected JSON: ${json}")
endif()

# Damaged and unusable input: a message on standard error, status 2.
file(READ ${recording} head HEX LIMIT 20)
file(WRITE ${WORK}/cut.mLog "")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${head}")
execute_process(COMMAND printf "${escaped}" OUTPUT_FILE ${WORK}/cut.mLog)
run(2 info ${WORK}/cut.mLog)
expect_in("${err}" "damaged recording file")
run(2 convert ${WORK}/cut.mLog ${WORK}/cut.csv)
run(2 convert ${recording} ${WORK}/out.txt)
run(2 info ${WORK}/missing.mLog)

# A journal left behind by a crash becomes a recording, and goes away.
file(WRITE ${WORK}/crash-1.journal
  "meterdesk-journal\t1\nT\tNew File1\tlive\n"
  "P\t0\t0\t1.5\t0\t600\tV\t1/1/25 0:0:0\tVDC\n"
  "S\t1.5\t1.5\t1.6\t1.4\t1\t1\t1/1/25 0:0:0\t1/1/25 0:0:0\t1/1/25 0:0:0\t1/1/25 0:0:0\tVDC\tV\n"
  "P\t0\t1\t")
run(0 recover --list ${WORK})
expect_in("${out}" "\"points\":1")
run(0 recover ${WORK}/crash-1.journal)
expect_in("${out}" "\"torn\":true")
run(0 info ${WORK}/crash-1.mLog)
expect_in("${out}" "Maximum: 1.6000")
if(EXISTS ${WORK}/crash-1.journal)
  message(FATAL_ERROR "the recovered journal was not removed")
endif()
run(2 recover ${WORK}/crash-1.mLog)
