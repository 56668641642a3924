# Creates the catalogue database OUT from the schema script SCRIPT with the sqlite3 tool, only
# when OUT does not exist yet: a catalogue that is there holds the user's areas and is never
# overwritten.
if(EXISTS "${OUT}")
  return()
endif()
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
set(tmp "${OUT}.new")
file(REMOVE "${tmp}")
execute_process(COMMAND "${SQLITE3}" "${tmp}" INPUT_FILE "${SCRIPT}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${err}" STREQUAL "")
  file(REMOVE "${tmp}")
  message(FATAL_ERROR "Cannot create the catalogue ${OUT}: ${err}")
endif()
file(RENAME "${tmp}" "${OUT}")
