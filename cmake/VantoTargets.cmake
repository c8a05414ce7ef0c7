# Engine areas are OBJECT libraries: they call each other in cycles and register
# units through static registrars, which a static archive would let the linker drop.
set(VANTO_ENGINE_AREAS "" CACHE INTERNAL "")
set(VANTO_TEST_TARGETS "" CACHE INTERNAL "")

# Test code is built for a quick build rather than quick code; the engine it drives keeps the build
# type's flags. Test files are unoptimised (a quarter less compile time than -O1, and the suite runs
# as fast, since its time goes into the engine), line tables keep backtraces readable.
set(VANTO_TEST_COMPILE_OPTIONS "")
if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
  set(VANTO_TEST_COMPILE_OPTIONS -O0 -g1)
endif()
# A test executable runs as one CTest process per this many of its test files (at most 8 shards), so
# that ctest --parallel keeps the cores busy without starting a process per test.
set(VANTO_TEST_FILES_PER_SHARD 20)
set(VANTO_TEST_TIMEOUT 1200)
# Sources compile in batches: a generated unit includes several .cpp files of one target, so the
# headers they share (the test framework, the engine's own) are parsed once per batch instead of once
# per file. Files of one folder batch together (they include the same headers, and a new file
# re-batches only its folder); folders with few files share batches. File-local names
# (anonymous-namespace helpers, static functions, fixtures) must therefore be unique within a target:
# name them after the file's subject. A file that cannot share a unit goes on VANTO_BATCH_EXCLUDE
# (paths from the source root) and compiles alone.
set(VANTO_BATCH_EXCLUDE "")

# Precompiled headers: one for the engine (standard headers) and one for tests (the test framework),
# each built once and reused by every target, which all compile with the same flags. Clang refuses a
# precompiled header on the smallest flag difference, so only GCC builds use them.
if(VANTO_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_library(vanto_engine_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeader.cpp)
  target_precompile_headers(vanto_engine_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/EnginePrecompiled.h)
endif()

# vanto_use_precompiled_header(<target> <provider>)
function(vanto_use_precompiled_header target provider)
  if(VANTO_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND TARGET ${provider})
    target_precompile_headers(${target} REUSE_FROM ${provider})
  endif()
endfunction()

# vanto_register_test(<target> <test file count>)
# Registers a test executable with CTest as whole processes: the executable alone, or shards of it
# (GoogleTest's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX) when it holds many test files. A suite named in
# VANTO_OWN_PROCESS_SUITES (set by the caller) runs in a process of its own instead, with no other test
# before it: a check of what the whole process still holds must not answer for what other tests left.
function(vanto_register_test target file_count)
  set(others "")
  foreach(suite ${VANTO_OWN_PROCESS_SUITES})
    add_test(NAME ${target}:${suite} COMMAND ${target} --gtest_filter=${suite}.*)
    set_tests_properties(${target}:${suite} PROPERTIES TIMEOUT ${VANTO_TEST_TIMEOUT})
    list(APPEND others "${suite}.*")
  endforeach()
  set(filter "")
  if(others)
    list(JOIN others ":" joined)
    set(filter "GTEST_FILTER=-${joined}")
  endif()
  math(EXPR shards "(${file_count} + ${VANTO_TEST_FILES_PER_SHARD} - 1) / ${VANTO_TEST_FILES_PER_SHARD}")
  if(shards GREATER 8)
    set(shards 8)
  endif()
  if(shards LESS_EQUAL 1)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT ${VANTO_TEST_TIMEOUT} ENVIRONMENT "${filter}")
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(name ${target}:${number}/${shards})
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${VANTO_TEST_TIMEOUT}
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};${filter}")
  endforeach()
endfunction()

# vanto_batch_sources(<target> <size> <sources>...)
# Compiles the .cpp files among the sources of <target> in batches of at most <size>: writes the batch
# units into the build folder (rewritten only when their text changes, so a configure run rebuilds
# nothing it need not), adds them to the target and keeps the batched files in it as header-only
# sources, for IDEs.
function(vanto_batch_sources target size)
  if(size LESS_EQUAL 1)
    return()
  endif()
  set(files "")
  foreach(file ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
    if(relative MATCHES "\\.cpp$" AND NOT relative IN_LIST VANTO_BATCH_EXCLUDE)
      list(APPEND files ${relative})
    endif()
  endforeach()
  list(SORT files)

  # Folders with at least half a batch of files get batches of their own, split evenly; the rest
  # share batches in path order.
  set(shared "")
  set(folders "")
  foreach(file ${files})
    get_filename_component(folder ${file} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  math(EXPR half "(${size} + 1) / 2")
  set(batches "")
  foreach(folder ${folders})
    set(members "")
    foreach(file ${files})
      get_filename_component(file_folder ${file} DIRECTORY)
      if(file_folder STREQUAL folder)
        list(APPEND members ${file})
      endif()
    endforeach()
    list(LENGTH members count)
    if(count LESS half)
      list(APPEND shared ${members})
      continue()
    endif()
    vanto_write_batches(written ${target} ${folder} ${size} ${members})
    list(APPEND batches ${written})
  endforeach()
  if(shared)
    vanto_write_batches(written ${target} "shared" ${size} ${shared})
    list(APPEND batches ${written})
  endif()

  foreach(file ${files})
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} TARGET_DIRECTORY ${target}
                                PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  target_sources(${target} PRIVATE ${batches})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # GCC warns when a type of an included file's anonymous namespace reaches another type, a fault in
  # a header but not in a source that a batch includes: the type is still local to the unit.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# vanto_write_batches(<output variable> <target> <group name> <size> <files>...)
# Splits the files evenly into batches of at most <size> and writes one unit per batch.
function(vanto_write_batches output target group size)
  list(LENGTH ARGN count)
  math(EXPR batch_count "(${count} + ${size} - 1) / ${size}")
  string(MAKE_C_IDENTIFIER "${group}" group_name)
  set(written "")
  set(position 0)
  math(EXPR last "${batch_count} - 1")
  foreach(batch RANGE ${last})
    # Even split: batch b takes files [count*b/batches, count*(b+1)/batches).
    math(EXPR end "${count} * (${batch} + 1) / ${batch_count}")
    set(text "// Generated by cmake/VantoTargets.cmake: sources of ${target} compiled as one unit.\n")
    while(position LESS end)
      list(GET ARGN ${position} file)
      string(APPEND text "#include \"${file}\"\n")
      math(EXPR position "${position} + 1")
    endwhile()
    set(path ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches/${group_name}_${batch}.cpp)
    file(CONFIGURE OUTPUT ${path} CONTENT "${text}" @ONLY)
    list(APPEND written ${path})
  endforeach()
  set(${output} ${written} PARENT_SCOPE)
endfunction()

# vanto_add_test_executable(<target> <sources>...)
# The test executable of an area or shim: test flags, the tests' precompiled header, CTest registration.
function(vanto_add_test_executable target)
  add_executable(${target} ${ARGN})
  vanto_batch_sources(${target} ${VANTO_TEST_BATCH_SIZE} ${ARGN})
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
  vanto_batch_sources(${target} ${VANTO_ENGINE_BATCH_SIZE} ${sources})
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

# vanto_add_game_assembly(<name> <sources>...)
# A game assembly: C++ game code written against the scripting API, built as the shared object
# <name>.so in ${CMAKE_BINARY_DIR}/GameAssemblies, from where a bundle's Data/Managed/ folder takes a
# copy ($<TARGET_FILE:name>). The player opens assembly "<name>.dll" by loading it; its static class
# registrations add its classes to the program's runtime. It links nothing of the engine: the
# runtime's and the API's symbols come from the program that loads it (ENABLE_EXPORTS), so there is
# one registry. Same compile flags (and sanitizers) as the rest of the build.
function(vanto_add_game_assembly name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so" POSITION_INDEPENDENT_CODE ON
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/GameAssemblies)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Its undefined symbols stay open until the program loads it (a module is linked without -z defs).
endfunction()
