# Creates the empty template database of a case with isql-fb: dialect 3, page size 16,384, UTF8,
# no user objects, forced writes on (the engine's default, checked below).
# Arguments: ISQL (the isql-fb program), OUTPUT (the template file to write).
cmake_minimum_required(VERSION 3.25)

if(OUTPUT MATCHES "'")
  message(FATAL_ERROR "The build folder must not contain an apostrophe: ${OUTPUT}")
endif()

set(work "${OUTPUT}.work")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
set(database "${work}/New.FDB")

file(WRITE "${work}/create.sql"
  "SET SQL DIALECT 3;\n"
  "CREATE DATABASE '${database}' USER 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;\n"
  "SET LIST ON;\n"
  "SELECT MON$PAGE_SIZE AS PAGE_SIZE, MON$SQL_DIALECT AS DIALECT, MON$FORCED_WRITES AS FORCED_WRITES FROM MON$DATABASE;\n")

# The embedded engine's lock files go to the work folder: the shared default folder may belong to
# another user.
set(ENV{FIREBIRD_LOCK} "${work}/lock")
execute_process(
  COMMAND "${ISQL}" -q -bail -i "${work}/create.sql"
  WORKING_DIRECTORY "${work}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "isql-fb could not create the template database:\n${output}${errors}")
endif()
foreach(expected "PAGE_SIZE +16384" "DIALECT +3" "FORCED_WRITES +1")
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "The template database does not have ${expected}:\n${output}")
  endif()
endforeach()

file(RENAME "${database}" "${OUTPUT}")
file(REMOVE_RECURSE "${work}")
