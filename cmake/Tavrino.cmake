# Shared build rules of the project.

set(TAV_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
    -Werror=return-type -Werror=conditionally-supported -Werror=format-security)

if(TAV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

# tav_library(NAME SOURCES... [LINKS libs...])
# A shared library of the system, named as its deliverable (libNAME.so).
function(tav_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS;PUBLIC_INCLUDE" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${TAV_WARNINGS})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${A_PUBLIC_INCLUDE})
  target_link_libraries(${name} PUBLIC Platform ${A_LINKS})
endfunction()

# tav_test(NAME LABEL label SOURCES... [LINKS libs...])
# A GoogleTest program run by CTest. Every test gets a fresh root folder for
# all on-disk state (registry, data folder, program folder).
function(tav_test name)
  cmake_parse_arguments(A "" "LABEL" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${TAV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LINKS} TavTestSupport GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${A_LABEL}" TIMEOUT 300
    ENVIRONMENT "TAV_BUILD_OUT=${TAV_OUT};ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# tav_bench(NAME SOURCES... [LINKS libs...]): a Google Benchmark program.
function(tav_bench name)
  if(NOT TAV_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${TAV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LINKS} TavTestSupport benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
