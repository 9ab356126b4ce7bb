# SPDX-License-Identifier: GPL-3.0-or-later
# Renders one manual page: cmake -DCMARK=... -DINPUT=page.md -DTEMPLATE=page.html.in
# -DOUTPUT=page.html -P ManualPage.cmake. cmark writes the page's body; the
# template gives it the head, the style sheet and the title (the page's first
# heading, without its markup).
execute_process(COMMAND ${CMARK} --to html ${INPUT}
                OUTPUT_VARIABLE body RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmark could not render ${INPUT}")
endif()
string(REGEX MATCH "<h1>([^\n]*)</h1>" heading "${body}")
if(NOT heading)
  message(FATAL_ERROR "${INPUT} has no title: its first line must be a level-one heading")
endif()
string(REGEX REPLACE "<[^>]*>" "" title "${CMAKE_MATCH_1}")
file(READ ${TEMPLATE} page)
string(REPLACE "@TITLE@" "${title}" page "${page}")
string(REPLACE "@BODY@" "${body}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
