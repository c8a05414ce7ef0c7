# Engine areas are OBJECT libraries: they call each other in cycles and register
# units through static registrars, which a static archive would let the linker drop.
set(VANTO_ENGINE_AREAS "" CACHE INTERNAL "")
set(VANTO_TEST_TARGETS "" CACHE INTERNAL "")

# Test code is built for a quick build rather than quick code; the engine it drives keeps the build
# type's flags. -O1 keeps the stress loops of tests fast, line tables keep backtraces readable.
set(VANTO_TEST_COMPILE_OPTIONS "")
if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
  set(VANTO_TEST_COMPILE_OPTIONS -O1 -g1)
endif()
# A test executable runs as one CTest process per this many of its test files (at most 8 shards), so
# that ctest --parallel keeps the cores busy without starting a process per test.
set(VANTO_TEST_FILES_PER_SHARD 20)
set(VANTO_TEST_TIMEOUT 1200)

# Precompiled headers: one for the engine (standard headers) and one for tests (the test framework),
# each built once and reused by every target, which all compile with the same flags. Clang refuses a
# precompiled header on the smallest flag difference, so only GCC builds use them.
if(VANTO_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_library(vanto_engine_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeader.cpp)
  target_precompile_headers(vanto_engine_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/EnginePrecompiled.h)
endif()

# vanto_use_precompiled_header(<target> <provider>)
function(vanto_use_precompiled_header target provider)
  if(TARGET ${provider})
    target_precompile_headers(${target} REUSE_FROM ${provider})
  endif()
endfunction()

# vanto_register_test(<target> <test file count>)
# Registers a test executable with CTest as whole processes: the executable alone, or shards of it
# (GoogleTest's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX) when it holds many test files.
function(vanto_register_test target file_count)
  math(EXPR shards "(${file_count} + ${VANTO_TEST_FILES_PER_SHARD} - 1) / ${VANTO_TEST_FILES_PER_SHARD}")
  if(shards GREATER 8)
    set(shards 8)
  endif()
  if(shards LESS_EQUAL 1)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT ${VANTO_TEST_TIMEOUT})
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(name ${target}:${number}/${shards})
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${VANTO_TEST_TIMEOUT}
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# vanto_add_test_executable(<target> <sources>...)
# The test executable of an area or shim: test flags, the tests' precompiled header, CTest registration.
function(vanto_add_test_executable target)
  add_executable(${target} ${ARGN})
  target_compile_options(${target} PRIVATE ${VANTO_TEST_COMPILE_OPTIONS})
  vanto_use_precompiled_header(${target} vanto_testing)
  list(LENGTH ARGN file_count)
  vanto_register_test(${target} ${file_count})
endfunction()

# vanto_add_area(<name> [EXCLUDE <files>...] [DEPENDS <libs>...])
# Builds the sources of the calling folder (recursively, tests excluded) into the
# OBJECT library vanto_<name>, and its *Tests.cpp files into vanto_<name>_tests.
function(vanto_add_area name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "Tests\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/TestData/")
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(target vanto_${name})
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Threads::Threads ${CMAKE_DL_LIBS} ${ARG_DEPENDS})
  vanto_use_precompiled_header(${target} vanto_engine_pch)
  set(VANTO_ENGINE_AREAS ${VANTO_ENGINE_AREAS} ${target} CACHE INTERNAL "")

  if(VANTO_BUILD_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Tests.cpp)
    if(tests)
      vanto_add_test_executable(${target}_tests ${tests})
      target_link_libraries(${target}_tests PRIVATE vanto_testing GTest::gtest GTest::gmock)
      set(VANTO_TEST_TARGETS ${VANTO_TEST_TARGETS} ${target}_tests CACHE INTERNAL "")
    endif()
  endif()
endfunction()

# vanto_add_shim(<name> [DEPENDS <libs>...])
# Builds the sources of the calling folder (recursively, tests excluded) into the STATIC library
# vanto_<name>, and its *Tests.cpp files into vanto_<name>_tests. Shims sit below the engine: their
# tests link only the shim and GoogleTest's main, never the engine.
function(vanto_add_shim name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "Tests\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/TestData/")
  set(target vanto_${name})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Threads::Threads ${CMAKE_DL_LIBS} ${ARG_DEPENDS})
  vanto_use_precompiled_header(${target} vanto_engine_pch)

  if(VANTO_BUILD_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Tests.cpp)
    if(tests)
      vanto_add_test_executable(${target}_tests ${tests})
      target_link_libraries(${target}_tests PRIVATE ${target} GTest::gtest GTest::gtest_main GTest::gmock)
    endif()
  endif()
endfunction()

# Links every engine area and the global operator new/delete into an executable.
function(vanto_link_engine target)
  target_link_libraries(${target} PRIVATE ${VANTO_ENGINE_AREAS} vanto_new_delete)
endfunction()

# Links the authoring libraries of Tools/ (file writers) into a test, benchmark or tool.
function(vanto_link_tools target)
  if(TARGET vanto_tools)
    target_link_libraries(${target} PRIVATE vanto_tools)
  endif()
endfunction()

# Test executables link the whole engine and the authoring libraries, which are known only once
# every area is added.
function(vanto_link_engine_into_tests)
  foreach(test_target ${VANTO_TEST_TARGETS})
    vanto_link_engine(${test_target})
    vanto_link_tools(${test_target})
  endforeach()
endfunction()
