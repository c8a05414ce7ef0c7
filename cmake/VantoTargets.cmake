# Engine areas are OBJECT libraries: they call each other in cycles and register
# units through static registrars, which a static archive would let the linker drop.
set(VANTO_ENGINE_AREAS "" CACHE INTERNAL "")
set(VANTO_TEST_TARGETS "" CACHE INTERNAL "")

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
  set(VANTO_ENGINE_AREAS ${VANTO_ENGINE_AREAS} ${target} CACHE INTERNAL "")

  if(VANTO_BUILD_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Tests.cpp)
    if(tests)
      add_executable(${target}_tests ${tests})
      target_link_libraries(${target}_tests PRIVATE vanto_testing GTest::gtest GTest::gmock)
      gtest_discover_tests(${target}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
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

  if(VANTO_BUILD_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Tests.cpp)
    if(tests)
      add_executable(${target}_tests ${tests})
      target_link_libraries(${target}_tests PRIVATE ${target} GTest::gtest GTest::gtest_main GTest::gmock)
      gtest_discover_tests(${target}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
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
