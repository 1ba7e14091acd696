# Shared build rules of the project.

# A compiler cache makes a developer's rebuilds cheap, but keeps a second copy of
# every object: only on request (-DTAV_USE_CCACHE=ON), never in a one-off build.
option(TAV_USE_CCACHE "Compile through ccache when it is installed" OFF)
if(TAV_USE_CCACHE)
  find_program(TAV_CCACHE ccache)
  if(TAV_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${TAV_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${TAV_CCACHE})
  endif()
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
# Line tables only: backtraces and sanitizer reports keep file and line, and the
# two builds stay a fraction of the size full debug information gives them.
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "" FORCE)

# tav_require_listed(DIRS folders... LISTED files... [PATTERN glob] [PREFIX p])
# The build lists every source by name, so that a missing file is an error. The
# other way round, a file of the folders matching the pattern (*.cpp unless
# given) that no list names fails the configure too, rather than quietly
# staying out of the build. PREFIX goes before each listed name.
function(tav_require_listed)
  cmake_parse_arguments(A "" "PATTERN;PREFIX" "DIRS;LISTED" ${ARGN})
  if(NOT A_PATTERN)
    set(A_PATTERN *.cpp)
  endif()
  set(listed)
  foreach(f ${A_LISTED})
    get_filename_component(f ${A_PREFIX}${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND listed ${f})
  endforeach()
  foreach(d ${A_DIRS})
    get_filename_component(d ${d} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB present CONFIGURE_DEPENDS ${d}/${A_PATTERN})
    foreach(f ${present})
      if(NOT f IN_LIST listed)
        file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${f})
        message(FATAL_ERROR "${shown} is not listed in ${CMAKE_CURRENT_LIST_FILE}")
      endif()
    endforeach()
  endforeach()
endfunction()

# The folders of a list of sources, once each.
function(tav_source_dirs out)
  set(dirs)
  foreach(f ${ARGN})
    get_filename_component(d ${f} DIRECTORY)
    get_filename_component(d "${d}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# tav_library(NAME SOURCES... [LINKS libs...])
# A shared library of the system, named as its deliverable (libNAME.so). Every
# .cpp of the calling folder and of the folders of its sources must be listed.
function(tav_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS;PUBLIC_INCLUDE" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${TAV_WARNINGS})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${A_PUBLIC_INCLUDE})
  target_link_libraries(${name} PUBLIC Platform ${A_LINKS})
  tav_source_dirs(dirs ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  tav_require_listed(DIRS ${CMAKE_CURRENT_SOURCE_DIR} ${dirs} LISTED ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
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

# tav_platform_area(SOURCES files... [TESTS files...] [SUPPORT files...]
#                   [LABEL label] [LINKS libs...])
# Adds the sources of the calling platform folder to the Platform library and
# makes one test program of each test, named platform_<folder>_<file>.
function(tav_platform_area)
  cmake_parse_arguments(A "" "LABEL" "SOURCES;TESTS;SUPPORT;LINKS" ${ARGN})
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  target_sources(Platform PRIVATE ${A_SOURCES})
  tav_require_listed(DIRS ${CMAKE_CURRENT_SOURCE_DIR} LISTED ${A_SOURCES})
  if(NOT A_LABEL)
    set(A_LABEL platform)
  endif()
  tav_tests(platform_${area} LABEL ${A_LABEL} LINKS Platform ${A_LINKS} TESTS ${A_TESTS} SUPPORT ${A_SUPPORT})
endfunction()

# tav_tests(prefix LABEL label [LINKS libs...] TESTS files... [SUPPORT files...])
# One test program per file of TESTS (in tests/ of the calling folder), named
# <prefix>_<file>; the SUPPORT files (in tests/support/) go into each of them.
function(tav_tests prefix)
  cmake_parse_arguments(A "" "LABEL" "LINKS;TESTS;SUPPORT" ${ARGN})
  list(TRANSFORM A_TESTS PREPEND tests/)
  list(TRANSFORM A_SUPPORT PREPEND tests/support/)
  tav_require_listed(DIRS tests tests/support LISTED ${A_TESTS} ${A_SUPPORT})
  foreach(t ${A_TESTS})
    get_filename_component(n ${t} NAME_WE)
    tav_test(${prefix}_${n} LABEL ${A_LABEL} SOURCES ${t} ${A_SUPPORT} LINKS ${A_LINKS})
  endforeach()
endfunction()
