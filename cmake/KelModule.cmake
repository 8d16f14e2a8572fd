# Build helpers shared by the platform and the module libraries.

# Unity builds: the sources of a module, of the platform and of each test
# program are compiled in batches of KEL_UNITY_BATCH files, so that the
# headers they share are read once a batch instead of once a file (most of
# a file's compile time here). Files written to be compiled alone may clash
# in a batch; cmake/unity-compile, the batches' compiler launcher, splits a
# batch where that happens, so any new module builds as it is.
option(KEL_UNITY "Compile sources in batches (unity builds)" ON)
set(KEL_UNITY_BATCH 8 CACHE STRING "Source files in one unity batch")
# Options for the test programs' own sources, after the build type's (empty
# keeps the build type's optimisation for them too).
set(KEL_TEST_CODE_OPTIONS "-O0" CACHE STRING "Compile options of the test programs' own sources")

# kel_unity(<target>)
# Compiles <target>'s C++ sources in unity batches through the launcher,
# ahead of the launcher the build was configured with (ccache).
function(kel_unity target)
  if(NOT KEL_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KEL_UNITY_BATCH})
  # A class of one source file that uses that file's local types is local
  # enough; in a batch the compiler would take it for a header's and warn.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  set(launcher ${CMAKE_SOURCE_DIR}/cmake/unity-compile)
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND launcher ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER ${launcher})
endfunction()

# kel_string_table(<target> <module> <file> [PUBLIC|PRIVATE])
# Embeds a module's string table (lines "<id> <text>", '#' comments) into the
# target and defines KEL_MODULE_STRINGS so that CText(id, true) in that
# module's code reads this table.
function(kel_string_table target module file)
  set(scope PUBLIC)
  if(ARGC GREATER 3)
    set(scope ${ARGV3})
  endif()
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${module}_Strings.cpp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
  file(READ ${src} content)
  file(WRITE ${out}.tmp
    "#include \"QORDB32/StringTable.h\"\n"
    "#include \"QORDB32/StringTableRegistry.h\"\n"
    "static const char s_${module}_StringSource[] = R\"KELSTR(${content})KELSTR\";\n"
    "const CStringTable& ${module}_Strings()\n{\n"
    "    static const CStringTable table(\"${module}\", s_${module}_StringSource);\n"
    "    return table;\n}\n"
    "// Made when the module loads, so that its texts are listed before any is asked.\n"
    "static const CStringTableRegistration s_${module}_StringsAtLoad(${module}_Strings(), s_${module}_StringSource);\n")
  file(COPY_FILE ${out}.tmp ${out} ONLY_IF_DIFFERENT)
  target_sources(${target} PRIVATE ${out})
  target_compile_definitions(${target} ${scope} KEL_MODULE_STRINGS=${module}_Strings)
endfunction()

# The report tests that read printed pages run a second time with the
# Liberation faces hidden, as on a machine that has only a printing system's
# fonts (URW's, Droid's) and DejaVu: a fontconfig file of the build's that
# takes the system's configuration and rejects Liberation's files, set for
# those runs (cmake/KelTestSuites.cmake, kel_font_suites). Not in a build
# with the sanitizers: the faces change what a page looks like, which the
# normal build's run checks, at a fraction of the instrumented cost.
option(KEL_TEST_WITHOUT_LIBERATION "Run the printed-page report tests again with Liberation hidden" ON)
set(kel_fonts_run ${KEL_TEST_WITHOUT_LIBERATION})
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(kel_fonts_run OFF)
endif()
set(KEL_FONTS_WITHOUT_LIBERATION "")
if(kel_fonts_run)
  set(KEL_FONTS_WITHOUT_LIBERATION ${CMAKE_BINARY_DIR}/fonts/without-liberation.conf)
  file(WRITE ${KEL_FONTS_WITHOUT_LIBERATION}.tmp
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
    "<!-- The system's fonts but Liberation's (cmake/KelModule.cmake). -->\n"
    "<fontconfig>\n"
    "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
    "  <selectfont><rejectfont><glob>*/Liberation*</glob></rejectfont></selectfont>\n"
    "</fontconfig>\n")
  file(COPY_FILE ${KEL_FONTS_WITHOUT_LIBERATION}.tmp ${KEL_FONTS_WITHOUT_LIBERATION} ONLY_IF_DIFFERENT)
endif()

# kel_add_tests(<name> <dir> <libs...>)
# One test executable per module or platform library from <dir>/*.cpp, run
# headless; tests are listed before each run, never at build time, because a
# test binary needs the Qt application that the shared test main creates.
function(kel_add_tests name dir)
  if(NOT KEL_BUILD_TESTS)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  kel_unity(${name})
  # A test's own code is compiled without optimisation (KEL_TEST_CODE_OPTIONS):
  # a test spends its time in the code under test, the framework and SQLite,
  # which keep theirs, while optimising the test files' assertion macros and
  # fixtures cost about half of their compile time under the sanitizers and
  # up to a third in the normal build. The sanitizers instrument it all the
  # same.
  target_compile_options(${name} PRIVATE ${KEL_TEST_CODE_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARGN} keltesting GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # A test program is not position independent: its code and data are
  # placed when it is linked, so that it starts without the loader
  # relocating its data (an instrumented test program has some 1.8 million
  # relocations; it starts about 14% cheaper without them), and it links
  # in half the time.
  target_link_options(${name} PRIVATE -no-pie)
  # One ctest test per test suite (cmake/KelTestSuites.cmake), listed when
  # ctest runs, again whenever the program was built anew.
  set(exe ${CMAKE_BINARY_DIR}/tests/${name})
  set(list ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  set(lister ${CMAKE_SOURCE_DIR}/cmake/KelTestSuites.cmake)
  file(WRITE ${include}
    "if(EXISTS [==[${exe}]==])\n"
    "  if(NOT EXISTS [==[${list}]==] OR\n"
    "     NOT [==[${list}]==] IS_NEWER_THAN [==[${exe}]==] OR\n"
    "     NOT [==[${list}]==] IS_NEWER_THAN [==[${lister}]==])\n"
    "    set(KEL_TEST_EXECUTABLE [==[${exe}]==])\n"
    "    set(KEL_TEST_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "    set(KEL_TEST_LABEL [==[${name}]==])\n"
    "    set(KEL_TEST_LIST [==[${list}]==])\n"
    "    set(KEL_TEST_FONTS_WITHOUT_LIBERATION [==[${KEL_FONTS_WITHOUT_LIBERATION}]==])\n"
    "    include([==[${lister}]==])\n"
    "  endif()\n"
    "  include([==[${list}]==])\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# A library's menu manifest beside it, so that the host offers its menu
# without loading it until it is used (platform/host/ModuleLoader.h); a
# library without components gets one saying so. Written by the host's own
# loader: again when the library or the host changes.
function(kel_write_manifest name)
  if(TARGET kel)
    set(manifest ${KEL_BIN_DIR}/lib${name}.so.menu)
    add_custom_command(OUTPUT ${manifest}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
              $<TARGET_FILE:kel> --write-menu $<TARGET_FILE:${name}> ${manifest}
      DEPENDS ${name} kel
      VERBATIM)
    add_custom_target(${name}_menu ALL DEPENDS ${manifest})
  endif()
endfunction()

# kel_add_module(<name> [STRINGS <file>])
# A module library built twice from the same objects: <name>_static, which
# tests link, and the loadable lib<name>.so that the host loads, which
# exports GetMenuComponent only (cmake/ModuleExports.map).
function(kel_add_module name)
  cmake_parse_arguments(M "" "STRINGS" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  add_library(${name}_objs OBJECT ${sources})
  kel_unity(${name}_objs)
  target_link_libraries(${name}_objs PUBLIC kelplatform KelCommon)
  target_include_directories(${name}_objs PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if(M_STRINGS)
    kel_string_table(${name}_objs ${name} ${M_STRINGS})
  endif()
  add_library(${name}_static STATIC $<TARGET_OBJECTS:${name}_objs>)
  target_link_libraries(${name}_static PUBLIC ${name}_objs)
  add_library(${name} SHARED $<TARGET_OBJECTS:${name}_objs>)
  target_link_libraries(${name} PRIVATE kelplatform KelCommon)
  set_target_properties(${name} PROPERTIES PREFIX "lib")
  # The host finds a module by GetMenuComponent alone; the rest of its names
  # stay inside it, which halves the time the loader spends binding it.
  set(exports ${CMAKE_SOURCE_DIR}/cmake/ModuleExports.map)
  target_link_options(${name} PRIVATE "LINKER:--version-script=${exports}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports})
  kel_write_manifest(${name})
  set_property(GLOBAL APPEND PROPERTY KEL_MODULE_LIBRARIES ${name})
  kel_add_tests(${name}_tests ${CMAKE_CURRENT_SOURCE_DIR}/tests ${name}_static)
endfunction()

# kel_test_loads(<module> <targets...>)
# The tests of <module> load these targets as the host loads them (module
# libraries lib<name>.so, the host kel): building <module>_tests builds them
# first. The dependency holds whatever order the top CMakeLists.txt adds the
# directories in, since a dependency may name a target defined later; a
# name that never becomes a target fails the configure.
function(kel_test_loads module)
  if(TARGET ${module}_tests)
    add_dependencies(${module}_tests ${ARGN})
    # A module comes with its menu manifest, as in the program's folder;
    # asked once every directory is read, when every module is a target.
    foreach(target ${ARGN})
      # (A deferred call reads its variables when it runs: these go in now.)
      cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL kel_test_loads_manifest [[${module}_tests]] [[${target}]])")
    endforeach()
  endif()
endfunction()

function(kel_test_loads_manifest tests target)
  if(TARGET ${target}_menu)
    add_dependencies(${tests} ${target}_menu)
  endif()
endfunction()
