# SPDX-License-Identifier: GPL-3.0-or-later
# Runs meterdesk-cli join end to end on two fixture recordings:
#   cmake -DCLI=... -DFIXTURES=... -DWORK=... -P cli_join_check.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(later ${FIXTURES}/fft_two_tones.mLog)
set(earlier ${FIXTURES}/recordings_single_byte.mLog)

include(${CMAKE_CURRENT_LIST_DIR}/../cli_check_helpers.cmake)

# Given in the wrong order, joined in the order of their first points.
run(0 join ${later} ${earlier} --out ${WORK}/run.csv)
string(JSON points GET "${out}" points)
string(JSON first GET "${out}" recordings 0)
string(JSON second GET "${out}" recordings 1)
if(NOT first STREQUAL "recordings_single_byte.mLog" OR NOT second STREQUAL "fft_two_tones.mLog")
  message(FATAL_ERROR "unexpected order: ${out}")
endif()
file(READ ${WORK}/run.csv csv)
string(REGEX MATCHALL "\\.mLog,[0-9]+" data_rows "${csv}")
list(LENGTH data_rows rows)
if(NOT rows EQUAL points)
  message(FATAL_ERROR "${rows} CSV lines for ${points} points")
endif()
expect_in("${csv}" "DateTime,Value,Unit,Type,Recording,Point")
expect_in("${csv}" "5/6/25 7:8:10,OL,µA,uADC,recordings_single_byte.mLog,2")

run(0 join ${earlier} ${later} --out ${WORK}/run.xlsx)
string(JSON sheets GET "${out}" sheets)
file(READ ${WORK}/run.xlsx xlsx HEX LIMIT 4)
if(NOT sheets EQUAL 1 OR NOT xlsx STREQUAL "504b0304")
  message(FATAL_ERROR "unexpected workbook: ${out} ${xlsx}")
endif()

# The same recording twice: one line never goes back in time, so the copy is
# left out and named.
file(COPY_FILE ${earlier} ${WORK}/copy.mLog)
run(0 join ${earlier} ${WORK}/copy.mLog --out ${WORK}/once.csv)
string(JSON left_out GET "${out}" left_out 0 recording)
string(JSON overlapped GET "${out}" left_out 0 overlaps)
string(JSON kept LENGTH "${out}" recordings)
if(NOT left_out STREQUAL "copy.mLog" OR NOT overlapped STREQUAL "recordings_single_byte.mLog"
   OR NOT kept EQUAL 1)
  message(FATAL_ERROR "the overlapping copy was joined: ${out}")
endif()

# The same file twice (under two names) is joined once, and said so.
run(0 join ${earlier} ${FIXTURES}/../fixtures/recordings_single_byte.mLog --out ${WORK}/twice.csv)
string(JSON repeated GET "${out}" repeated 0)
string(JSON kept LENGTH "${out}" recordings)
string(JSON left LENGTH "${out}" left_out)
if(NOT repeated STREQUAL "${FIXTURES}/../fixtures/recordings_single_byte.mLog" OR NOT kept EQUAL 1
   OR NOT left EQUAL 0)
  message(FATAL_ERROR "a file given twice: ${out}")
endif()

# Unreadable input and unknown outputs: status 2, the file named.
run(2 join ${earlier} ${WORK}/missing.mLog --out ${WORK}/bad.csv)
expect_in("${err}" "missing.mLog")
run(2 join ${earlier} --out ${WORK}/run.xls)
expect_in("${err}" "run.xls")
if(EXISTS ${WORK}/bad.csv)
  message(FATAL_ERROR "a refused join wrote its output")
endif()
