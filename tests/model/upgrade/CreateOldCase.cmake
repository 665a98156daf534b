# Creates a case file of an older schema version with isql-fb from scripts in the format of the schema
# script (each statement followed by a line holding "#"), committing each statement as the program does.
# Arguments: ISQL (the isql-fb program), OUTPUT (the case file to write), SCRIPTS (script paths joined
# with "|"), VERSION and PRODUCT (the version row to store).
cmake_minimum_required(VERSION 3.25)

if(OUTPUT MATCHES "'")
  message(FATAL_ERROR "The build folder must not contain an apostrophe: ${OUTPUT}")
endif()

set(work "${OUTPUT}.work")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
set(database "${work}/case.kr")
set(input "${work}/create.sql")

file(WRITE "${input}"
  "SET SQL DIALECT 3;\n"
  "CREATE DATABASE '${database}' USER 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;\n"
  "SET TERM ^ ;\n")
string(REPLACE "|" ";" scripts "${SCRIPTS}")
foreach(script IN LISTS scripts)
  file(READ "${script}" text)
  string(REGEX REPLACE "\n#[^\n]*" "\n^\nCOMMIT^" text "${text}")
  file(APPEND "${input}" "${text}\n")
endforeach()
file(APPEND "${input}" "EXECUTE PROCEDURE SET_VERSION('${VERSION}', ${PRODUCT})^\nCOMMIT^\n")

set(ENV{FIREBIRD_LOCK} "${work}/lock")
execute_process(
  COMMAND "${ISQL}" -q -bail -i "${input}"
  WORKING_DIRECTORY "${work}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "isql-fb could not create the case ${OUTPUT}:\n${output}${errors}")
endif()

file(RENAME "${database}" "${OUTPUT}")
file(REMOVE_RECURSE "${work}")
