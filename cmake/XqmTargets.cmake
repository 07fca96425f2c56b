include(GoogleTest)

# Precompiled headers (with clang, see the top CMakeLists.txt): the standard headers most sources include, parsed
# once per tree instead of once per source. Every target reuses one of two: xqm_pch for the libraries and programs,
# xqm_test_pch (with GoogleTest) for the test programs. Only standard and GoogleTest headers go in, never the
# suite's own or Qt's: a source must still include what it uses of the suite and of Qt.
if(XQM_PCH)
  set(_headers <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
      <functional> <map> <memory> <optional> <sstream> <string> <string_view> <utility> <vector>)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/xqm_pch.cpp CONTENT "// The source the precompiled headers are made for.\n")
  add_library(xqm_pch OBJECT ${CMAKE_BINARY_DIR}/xqm_pch.cpp)
  target_precompile_headers(xqm_pch PRIVATE ${_headers})
  add_library(xqm_test_pch OBJECT ${CMAKE_BINARY_DIR}/xqm_pch.cpp)
  target_link_libraries(xqm_test_pch PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(xqm_test_pch PRIVATE ${_headers} <gtest/gtest.h> <gmock/gmock.h>)
  # Without the header's time stamp in it, a precompiled header from ccache is good in another tree too.
  foreach(_donor xqm_pch xqm_test_pch)
    target_compile_options(${_donor} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endforeach()
endif()

# xqm_use_pch(TARGET DONOR): TARGET's sources use DONOR's precompiled headers, where the tree has them.
function(xqm_use_pch target donor)
  if(XQM_PCH)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()

# A test program's sources: line tables only (-g1), which compile a fifth faster so; its failures and crashes
# still name function, file and line. The libraries it links keep their whole debug information. The plain
# signature of target_link_libraries, as a folder's CMakeLists.txt adds to it.
function(xqm_test_sources target)
  target_link_libraries(${target} ${ARGN} GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE -g1)
  target_compile_definitions(${target} PRIVATE XQM_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  xqm_use_pch(${target} xqm_test_pch)
endfunction()

# A test program: its tests listed to ctest one a test, each run in a process of its own.
function(xqm_test_target target)
  xqm_test_sources(${target} ${ARGN} xqm_test_support)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  set_property(GLOBAL APPEND PROPERTY XQM_TEST_PROGRAMS ${target})
endfunction()

# A unity build of TARGET: its sources compiled in batches of XQM_UNITY_BATCH at most, each batch parsing the
# headers they share once. What a source keeps to itself meets the sources after it in its batch, so two sources
# that declare one name (or one declares a name of a header only the other includes) are put in different batches,
# and a source that leaks a `using namespace` or a macro is compiled alone (scripts/unity-names.py). They are read
# again whenever one of them or a header they include changes (the tree is configured again), so an edit that
# makes two of them meet parts them before they are compiled together.
function(xqm_unity target)
  if(NOT XQM_UNITY_BATCH GREATER 1)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/unity-names.py ${XQM_UNITY_BATCH}
                          ${_sources}
                  OUTPUT_VARIABLE _lines RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "scripts/unity-names.py could not read the sources of ${target}")
  endif()
  string(REPLACE "\n" ";" _lines "${_lines}")
  foreach(_line ${_lines})
    if(_line MATCHES "^(batch[0-9]+) (.*)$")
      set_source_files_properties(${CMAKE_MATCH_2} PROPERTIES UNITY_GROUP ${target}_${CMAKE_MATCH_1})
    elseif(_line MATCHES "^read (.*)$")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/unity-names.py)
  # A source in no batch is compiled alone.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# One library per folder: every .cpp of the folder (not of its sub-folders) belongs to it, built as a unity.
# A program's entry (main.cpp) stays out of the library; see xqm_program.
function(xqm_library name)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_link_libraries(${name} ${ARGN})
    xqm_use_pch(${name} xqm_pch)
    xqm_unity(${name})
  else()
    add_library(${name} INTERFACE)
  endif()
endfunction()

# A program: its folder's main.cpp linked against the folder's library. Every program is listed in the global
# property XQM_PROGRAMS, for the test that starts and closes each one (tests/programs).
function(xqm_program name library)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(${name} PRIVATE ${library})
  xqm_use_pch(${name} xqm_pch)
  set_property(GLOBAL APPEND PROPERTY XQM_PROGRAMS ${name})
endfunction()

# A program's help document: the PDF of a Markdown text of the source tree, made at build time at `output`
# beside the program (a path relative to its folder), and built whenever the program is.
function(xqm_help_document program source output)
  set(_pdf ${CMAKE_CURRENT_BINARY_DIR}/${output})
  get_filename_component(_folder ${_pdf} DIRECTORY)
  add_custom_command(OUTPUT ${_pdf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_folder}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:xqm_help_pdf> ${source} ${_pdf}
    DEPENDS xqm_help_pdf ${source}
    COMMENT "Help document ${output} of ${program}")
  add_custom_target(${program}Help ALL DEPENDS ${_pdf})
  add_dependencies(${program} ${program}Help)
endfunction()

# One test program per test folder: linking the whole suite is the dearest step of a test program's build, so a
# folder's test files share one link, and they compile as a unity build (xqm_unity) like a library. The program
# is named after the folder: tests/geodesy/ -> geodesy_tests; a folder's CMakeLists.txt gives it more libraries,
# definitions and dependencies there. A test file keeps its own names in an anonymous namespace (or one of its
# folder's test namespaces, never brought in with `using namespace`, which would leave that file alone in its
# batch). One file's tests run with the program's --gtest_filter (scripts/test-filter.sh) or ctest -R. A file
# whose tests need a process without the others' (state of the process before any set-up) is named after ALONE:
# it is a program of its own, named after the folder and the file (tests/geodesy/test_lcc_initial_set_up.cpp ->
# geodesy_test_lcc_initial_set_up). Every test program is listed in the global property XQM_TEST_PROGRAMS (the
# target unit_tests builds them all).
#   xqm_tests(PREFIX LIBRARY... [ALONE test_NAME...])
function(xqm_tests prefix)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "" "ALONE")
  set(_libraries ${_arg_UNPARSED_ARGUMENTS})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  set(_together)
  foreach(_src ${_tests})
    get_filename_component(_stem ${_src} NAME_WE)
    if(_stem IN_LIST _arg_ALONE)
      add_executable(${prefix}_${_stem} ${_src})
      xqm_test_target(${prefix}_${_stem} ${_libraries})
    else()
      list(APPEND _together ${_src})
    endif()
  endforeach()
  add_executable(${prefix}_tests ${_together})
  xqm_test_target(${prefix}_tests ${_libraries})
  xqm_unity(${prefix}_tests)
endfunction()

# One benchmark program per bench source file.
function(xqm_benchmarks)
  file(GLOB _benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
  foreach(_src ${_benches})
    get_filename_component(_stem ${_src} NAME_WE)
    add_executable(${_stem} ${_src})
    target_link_libraries(${_stem} ${ARGN})
    xqm_use_pch(${_stem} xqm_pch)
  endforeach()
endfunction()
