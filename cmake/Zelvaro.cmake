# Shared build settings for every target of the project.
add_library(zv_options INTERFACE)
target_compile_options(zv_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(ZELVARO_WERROR)
  target_compile_options(zv_options INTERFACE -Werror)
endif()
# GCC 12 at -O3 reports "prefix" + std::to_string(n) as overlapping memcpy (GCC bug 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zv_options INTERFACE -Wno-restrict)
endif()
target_include_directories(zv_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
# In a unity batch GCC takes every file but the batch itself for a header, and warns about types
# in its anonymous namespaces (coroutine frames among them) used by other types.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(zv_options INTERFACE -Wno-subobject-linkage)
endif()

# zelvaro_library(NAME [DEPS ...]): one static library from every .cpp of the folder.
# Sources are globbed so that a new class pair needs no CMake edit.
function(zelvaro_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC zv_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE zv_options ${ARG_DEPS})
  endif()
endfunction()

# zelvaro_tests(FOLDER [PREFIX P] [DEPS ...]): one test program per tests/ folder, from its
# *_test.cpp. PREFIX goes before every discovered test name (so `ctest -R P` selects them).
function(zelvaro_tests folder)
  cmake_parse_arguments(ARG "" "PREFIX" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_support.cpp)
  set(target test_${folder})
  add_executable(${target} ${sources} ${support})
  target_link_libraries(${target} PRIVATE zv_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # Test files are full of file-local fixtures and helpers with the same names: compiled one by
  # one, on a precompiled GoogleTest (parsing it was a quarter of each test file's time). GCC 12
  # then takes libstdc++'s string code for our own and reports its known false bounds
  # and buffer-size findings (GCC bugs 105329, 105651): those warnings stay off in tests.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
  target_compile_definitions(${target} PRIVATE
    ZELVARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZELVARO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${ARG_PREFIX}" PROPERTIES LABELS ${folder})
endfunction()
