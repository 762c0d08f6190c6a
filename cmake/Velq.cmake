# Helpers shared by every target of the project.

# Warnings as errors on our own code only.
function(velq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
endfunction()

# A static library from every .cpp in the calling folder (recursively).
#   velq_library(engine_core DEPS a b ...)
function(velq_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    velq_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# A GoogleTest executable from every .cpp in the calling folder and its
# subfolders, except those that make a program of their own. Under ctest
# each test runs in its own process; the shared main (testing/driver) also
# resets the world between tests, so the program passes run whole.
#   velq_test(test_engine_core DEPS engine_core ...)
function(velq_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A subfolder with a CMakeLists.txt of its own is its own test program.
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_lists})
    get_filename_component(own_dir ${list_file} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${own_dir}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velq_test_driver GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VELQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELQ_BINARY_DIR="${PROJECT_BINARY_DIR}")
  velq_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VELQ_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
endfunction()
