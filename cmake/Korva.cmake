# Shared helpers for the KORVA32 build.

# korva_c_library(<target> <soversion or NONE> sources...)
# One of the picture libraries: a shared library with a C interface whose
# only visible symbols are the ones marked KORVA_EXPORT.
function(korva_c_library target soversion)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(NOT soversion STREQUAL "NONE")
    set_target_properties(${target} PROPERTIES VERSION ${soversion}.0 SOVERSION ${soversion})
  endif()
  target_compile_definitions(${target} PRIVATE KORVA_BUILDING_LIBRARY)
  target_link_libraries(${target} PUBLIC korva_platform)
endfunction()

# korva_gtest(<target> sources... [LIBS libs...] [PROPERTIES props...])
# A GoogleTest executable registered with CTest, one test per case.
function(korva_gtest target)
  cmake_parse_arguments(ARG "" "" "LIBS;PROPERTIES" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  # Test files spend most of their compile time in the GoogleTest and Qt
  # headers; compiled a few at a time they are read once per batch, which
  # halves the build of every preset. A file's helpers therefore need names
  # (or a namespace) of their own within its test program.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    KORVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KORVA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Tests labelled tsan also run under the thread sanitizer; that build
  # makes only them (target korva_tsan_tests).
  if("tsan" IN_LIST ARG_PROPERTIES)
    if(NOT TARGET korva_tsan_tests)
      add_custom_target(korva_tsan_tests)
    endif()
    add_dependencies(korva_tsan_tests ${target})
  endif()
  include(GoogleTest)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${ARG_PROPERTIES})
endfunction()
