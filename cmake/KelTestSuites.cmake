# Run by ctest before it runs the tests of one test program (cmake/KelModule.cmake,
# kel_add_tests): lists the program's tests and declares one ctest test per
# test suite (fixture), which runs that suite's tests in one process.
#
# One process per test cost most of the suite's time: an instrumented test
# program spends most of a small test's time starting (loading, relocating
# and registering its globals with the sanitizers, the leak check at exit).
# A suite's tests share a fixture and run one after the other in its process,
# each with its own set-up and tear-down as in any run of the program.
#
# A suite's time limit: each of its tests keeps the 120 seconds it had alone
# (a few tests take half a minute each under the sanitizers on a loaded
# machine), up to 15 minutes for a suite, so that a test that hangs fails
# the run within that bound. The suite's output (shown with
# --output-on-failure) names the failed or hung test: its "[  FAILED  ]"
# line, or the "[ RUN      ]" line it never finished.
set(kel_suite_timeout_each 120) # seconds for each test of a suite
set(kel_suite_timeout_most 900) # seconds for any suite
#
# Expects KEL_TEST_EXECUTABLE, KEL_TEST_WORKING_DIR, KEL_TEST_LABEL and
# KEL_TEST_LIST (the file written).

# (The test programs' shared main makes a Qt application, headless here.)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(
  COMMAND "${KEL_TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${KEL_TEST_WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${KEL_TEST_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
endif()

# "<Suite>.  # TypeParam = ..." opens a suite; "  <Test>  # GetParam() = ..."
# is one of its tests.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^  ([^ ]+)$")
    if(suite)
      math(EXPR count_${suite_id} "${count_${suite_id}} + 1")
    endif()
  elseif(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" suite_id)
    if(NOT DEFINED count_${suite_id})
      set(count_${suite_id} 0)
      list(APPEND suites "${suite}")
    endif()
  endif()
endforeach()

set(script "")
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" suite_id)
  if(count_${suite_id} EQUAL 0)
    continue()
  endif()
  math(EXPR timeout "${kel_suite_timeout_each} * ${count_${suite_id}}")
  if(timeout GREATER kel_suite_timeout_most)
    set(timeout ${kel_suite_timeout_most})
  endif()
  string(APPEND script
    "add_test([==[${suite}]==] [==[${KEL_TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${KEL_TEST_WORKING_DIR}]==]"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${timeout} LABELS [==[${KEL_TEST_LABEL}]==])\n")
endforeach()
file(WRITE "${KEL_TEST_LIST}" "${script}")
