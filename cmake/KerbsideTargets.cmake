# kerbside_library(NAME DIR <dir> [DEPS ...]): one static library per source folder, built
# from the .cpp files in that folder (not its subfolders), with our warning flags.
# KERBSIDE_WARNINGS is the one list of warning flags; every target of the tree compiles with it.
# Warnings stop the build only where KERBSIDE_WARNINGS_AS_ERRORS is on (the developers' presets
# and CI): a player's build must never fail because a newer compiler learnt a new warning.
set(KERBSIDE_WARNINGS -Wall -Wextra)
if(KERBSIDE_WARNINGS_AS_ERRORS)
  list(APPEND KERBSIDE_WARNINGS -Werror)
endif()

# The .cpp files of one folder (the current one unless DIR is given), in `out`; empty when
# there are none yet, which the callers take as "skip this target".
macro(kerbside_folder_sources out name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB ${out} CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT ${out})
    message(STATUS "${name}: no sources yet, skipped")
  endif()
endmacro()

function(kerbside_library name)
  kerbside_folder_sources(sources ${name} ${ARGN})
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${KERBSIDE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# kerbside_test(NAME DIR <dir> DEPS ...): one GoogleTest program per test folder.
function(kerbside_test name)
  kerbside_folder_sources(sources ${name} ${ARGN})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${KERBSIDE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kerbside_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KERBSIDE_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()

# kerbside_bench(NAME SOURCES ... DEPS ... [NO_SMOKE]): one Google Benchmark program. NO_SMOKE
# keeps it out of the test run (for benchmarks that need a display).
function(kerbside_bench name)
  cmake_parse_arguments(ARG "NO_SMOKE" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_compile_options(${name} PRIVATE ${KERBSIDE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  # CI runs every benchmark once, briefly, so none of them rots; the figures come from bench/run.
  if(KERBSIDE_TESTS AND NOT ARG_NO_SMOKE)
    add_test(NAME bench_smoke.${name} COMMAND ${name} --benchmark_min_time=0.001 --benchmark_repetitions=1)
  endif()
endfunction()

# kerbside_fuzz(NAME SOURCE file DEPS ...): a libFuzzer target (LLVMFuzzerTestOneInput).
# With the fuzz preset (clang) it is a real libFuzzer program. Otherwise it is linked with a
# small replay driver and CTest runs it over its seed corpus plus random mutations of it, so
# every build checks the parser against hostile bytes.
function(kerbside_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(KERBSIDE_FUZZ)
    add_executable(${name} ${ARG_SOURCE})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    add_executable(${name} ${ARG_SOURCE} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    if(KERBSIDE_TESTS)
      add_test(NAME fuzz_replay.${name} COMMAND ${name} --mutations 2000 ${corpus})
    endif()
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${KERBSIDE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# kerbside_embed_text(TARGET file VARIABLE name): compiles a data file's text into `target`,
# so the game needs no data path at run time. The generated `<name>.inc` holds a raw string
# literal; include it inside an initializer. Rewritten only when the text changes.
function(kerbside_embed_text target file name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} KS_EMBED_TEXT)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/${name}.inc
       CONTENT "R\"KSEMBED(@KS_EMBED_TEXT@)KSEMBED\"\n" @ONLY)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
endfunction()
