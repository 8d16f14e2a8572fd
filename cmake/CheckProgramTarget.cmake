# Run by ctest (cmake -P): the target kel_program, which scripts/run builds,
# builds every program a user runs. Asks the build tool which files the
# target depends on and fails naming each program it leaves out.
#   -DNINJA=<the build tool> -DBUILD_DIR=<the build folder>
#   -DPROGRAMS=<the programs' file names, separated by '|'>
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t query kel_program
                OUTPUT_VARIABLE query RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the build tool cannot say what kel_program builds")
endif()
string(REPLACE "|" ";" programs "${PROGRAMS}")
set(missing)
foreach(program ${programs})
  string(REGEX MATCH "[ /]${program}\n" found "${query}")
  if(NOT found)
    list(APPEND missing ${program})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "kel_program leaves out: ${missing}")
endif()
