# Run after a test program is linked (cmake -DPARAMETERS=<file> -P AddTestSuites.cmake): lists the program's
# GoogleTest suites and writes one CTest test per suite, whose tests then run in one process. The parameters file
# sets TEST_LIST_COMMAND (the program's command without arguments), TEST_COMMAND_TEXT (the same, written for a
# CTest file), TEST_PROPERTIES_TEXT, TEST_WORKING_DIRECTORY and CTEST_FILE.
include("${PARAMETERS}")

execute_process(
  COMMAND ${TEST_LIST_COMMAND} --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIRECTORY}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "Listing the tests of ${TEST_LIST_COMMAND} failed (${result}):\n${listing}${errors}")
endif()

# A suite's line starts at the line's start ("Suite." or "Prefix/Suite."); its tests' lines are indented.
string(REGEX MATCHALL "\n[A-Za-z_][A-Za-z0-9_/]*\\." suite_lines "\n${listing}")
set(content "")
foreach(line IN LISTS suite_lines)
  string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${line}")
  string(APPEND content
    "add_test([==[${suite}]==] ${TEST_COMMAND_TEXT} [==[--gtest_filter=${suite}.*]==] --gtest_also_run_disabled_tests)\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES ${TEST_PROPERTIES_TEXT})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
