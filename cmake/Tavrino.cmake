# Shared build rules of the project.

# A compiler cache, when installed, makes rebuilds of unchanged sources cheap.
find_program(TAV_CCACHE ccache)
if(TAV_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${TAV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TAV_CCACHE})
endif()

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

# tav_platform_area([LABEL label] [LINKS libs...])
# Adds every *.cpp of the calling platform folder to the Platform library, and
# makes one test program of each tests/*Test.cpp, named platform_<folder>_<file>.
function(tav_platform_area)
  cmake_parse_arguments(A "" "LABEL" "LINKS" ${ARGN})
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  target_sources(Platform PRIVATE ${srcs})
  if(NOT A_LABEL)
    set(A_LABEL platform)
  endif()
  tav_glob_tests(platform_${area} LABEL ${A_LABEL} LINKS Platform ${A_LINKS})
endfunction()

# tav_glob_tests(prefix LABEL label LINKS libs...)
# One test program per tests/*Test.cpp of the calling folder; files in
# tests/support/*.cpp are shared by all of them.
function(tav_glob_tests prefix)
  cmake_parse_arguments(A "" "LABEL" "LINKS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*Test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  foreach(t ${tests})
    get_filename_component(n ${t} NAME_WE)
    tav_test(${prefix}_${n} LABEL ${A_LABEL} SOURCES ${t} ${support} LINKS ${A_LINKS})
  endforeach()
endfunction()
