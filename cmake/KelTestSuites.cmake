# Run by ctest before it runs the tests of one test program (cmake/KelModule.cmake,
# kel_add_tests): lists the program's tests and declares one ctest test per
# shard: a few whole test suites (fixtures) run one after the other in one
# process.
#
# A process start cost most of a small suite's time: an instrumented test
# program spends over a second of processor time starting and ending
# (loading and relocating the platform library, registering its globals
# with the sanitizers, the leak check at exit), more than most suites' tests
# take. A shard holds consecutive suites up to kel_shard_tests tests (a
# larger suite is a shard of its own), so the start is paid once for that
# many tests, while the shards stay small enough to keep every core busy.
# Each test keeps its own set-up and tear-down, as in any run of the whole
# program.
#
# A shard is named <program>/<number> and labelled with the program and each
# of its suites: ctest -R Kel192 runs a program's shards, ctest -L CExpression
# the shard that holds that suite. Its output (shown with --output-on-failure)
# names the failed or hung test: its "[  FAILED  ]" line, or the
# "[ RUN      ]" line it never finished.
#
# A shard's time limit: each of its tests keeps the 120 seconds it had alone
# (a few tests take half a minute each under the sanitizers on a loaded
# machine), up to 15 minutes for a shard, so that a test that hangs fails
# the run within that bound.
set(kel_shard_tests 16)          # tests in a shard, unless one suite has more
set(kel_suite_timeout_each 120) # seconds for each test of a shard
set(kel_suite_timeout_most 900) # seconds for any shard
#
# The suites that print reports and read the pages back run a second time
# with the Liberation faces hidden (KEL_TEST_FONTS_WITHOUT_LIBERATION, the
# fontconfig file cmake/KelModule.cmake writes; empty: no second run), so
# that a layout that prints only with Liberation's metrics fails here: the
# suites that read printed pages (CPrintedPdf), by their names: the
# end-to-end suites, the report, print and fixture suites of the report
# modules, and those named below (some 40 seconds of processor time in
# all). A new suite of that kind named otherwise goes in the list. Their
# shards are named
# <program>/without-liberation/<number> and labelled WithoutLiberation
# besides the program and their suites (ctest -L WithoutLiberation runs
# them all).
set(kel_font_suites "EndToEnd|Report(Demo)?Test$|Print|^C[A-Za-z0-9]+Fixture$|^CDisposal(List|Stat)Test$|^CIncomingTest$|^CLabelRptDlgTest$|^CIssuesMenuTest$|^CDailyReconciliationTest$|^CSDINoticeTest$")
#
# Expects KEL_TEST_EXECUTABLE, KEL_TEST_WORKING_DIR, KEL_TEST_LABEL,
# KEL_TEST_FONTS_WITHOUT_LIBERATION and KEL_TEST_LIST (the file written).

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
# is one of its tests. ctest reads every program's script in one scope, and
# two programs may have suites of one name: a suite's count is named after
# its program too, or the second program's suite would look counted already
# and never run.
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
    string(MAKE_C_IDENTIFIER "${KEL_TEST_LABEL}.${suite}" suite_id)
    if(NOT DEFINED count_${suite_id})
      set(count_${suite_id} 0)
      list(APPEND suites "${suite}")
    endif()
  endif()
endforeach()

set(script "")
set(shard_suites "")
set(shard_tests 0)
set(shard_number 0)
set(font_suites "")
set(font_tests 0)
set(font_number 0)
# Declares a shard of suites to run in one process: its name, suites, test
# count, environment and extra labels.
macro(kel_declare_shard name suites tests environment extra_labels)
  math(EXPR timeout "${kel_suite_timeout_each} * ${tests}")
  if(timeout GREATER kel_suite_timeout_most)
    set(timeout ${kel_suite_timeout_most})
  endif()
  list(JOIN ${suites} ".*:" filter)
  list(JOIN ${suites} ";" labels)
  string(APPEND script
    "add_test([==[${name}]==] [==[${KEL_TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${KEL_TEST_WORKING_DIR}]==]"
    " ENVIRONMENT [==[${environment}]==] TIMEOUT ${timeout}"
    " LABELS [==[${KEL_TEST_LABEL};${extra_labels}${labels}]==])\n")
endmacro()
# Declares the shard gathered so far, if any.
macro(kel_close_shard)
  if(shard_suites)
    math(EXPR shard_number "${shard_number} + 1")
    kel_declare_shard("${KEL_TEST_LABEL}/${shard_number}" shard_suites ${shard_tests} "QT_QPA_PLATFORM=offscreen" "")
    set(shard_suites "")
    set(shard_tests 0)
  endif()
endmacro()
# Declares the shard of suites gathered for the run without Liberation, if any.
macro(kel_close_font_shard)
  if(font_suites)
    math(EXPR font_number "${font_number} + 1")
    kel_declare_shard("${KEL_TEST_LABEL}/without-liberation/${font_number}" font_suites ${font_tests}
      "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${KEL_TEST_FONTS_WITHOUT_LIBERATION}" "WithoutLiberation;")
    set(font_suites "")
    set(font_tests 0)
  endif()
endmacro()
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${KEL_TEST_LABEL}.${suite}" suite_id)
  if(count_${suite_id} EQUAL 0)
    continue()
  endif()
  # A suite that would take the shard past its size starts the next one.
  math(EXPR with_suite "${shard_tests} + ${count_${suite_id}}")
  if(shard_tests GREATER 0 AND with_suite GREATER kel_shard_tests)
    kel_close_shard()
  endif()
  list(APPEND shard_suites "${suite}")
  math(EXPR shard_tests "${shard_tests} + ${count_${suite_id}}")
  if(shard_tests GREATER_EQUAL kel_shard_tests)
    kel_close_shard()
  endif()
  if(KEL_TEST_FONTS_WITHOUT_LIBERATION AND suite MATCHES "${kel_font_suites}")
    math(EXPR with_suite "${font_tests} + ${count_${suite_id}}")
    if(font_tests GREATER 0 AND with_suite GREATER kel_shard_tests)
      kel_close_font_shard()
    endif()
    list(APPEND font_suites "${suite}")
    math(EXPR font_tests "${font_tests} + ${count_${suite_id}}")
  endif()
endforeach()
kel_close_shard()
kel_close_font_shard()
file(WRITE "${KEL_TEST_LIST}" "${script}")
