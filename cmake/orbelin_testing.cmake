# GoogleTest programs registered with CTest.
#   orbelin_add_gtest(NAME n SOURCES a_test.cpp ... LIBS lib ... [LABELS l] [TIMEOUT s])
# Tests are discovered when ctest runs, so a cross build lists them through its emulator.
# Without ORBELIN_TESTS (the demo's build) GoogleTest is not looked for and no test is built.
include(GoogleTest)
if(ORBELIN_TESTS)
  find_package(GTest REQUIRED)
endif()

# One precompiled GoogleTest header shared by every test program: most test sources spend more
# time in those headers than in their own code. Off by default; the armhf build turns it on.
option(ORBELIN_TEST_PCH "Share one precompiled GoogleTest header between the test programs" OFF)
if(ORBELIN_TESTS AND ORBELIN_TEST_PCH)
  # A program like the test programs, so the header is compiled with their flags (-fPIE).
  add_executable(orbelin_gtest_pch "${CMAKE_CURRENT_LIST_DIR}/gtest_pch.cpp")
  # The same language and warning flags as the test programs (-Wpedantic counts), and -pthread
  # for all of them: the programs that link gRPC get it, and a header compiled without it
  # would not be used for those.
  orbelin_cxx_options(orbelin_gtest_pch)
  target_compile_options(orbelin_gtest_pch PRIVATE -pthread)
  target_link_libraries(orbelin_gtest_pch PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(orbelin_gtest_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endif()

# The program of a test. Without ORBELIN_TESTS it is still defined, so that its folder can set
# its properties, but left out of every build; the caller then adds nothing more to it.
function(orbelin_add_test_program name)
  add_executable(${name} ${ARGN})
  orbelin_cxx_options(${name})
  if(NOT ORBELIN_TESTS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

function(orbelin_add_gtest)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  orbelin_add_test_program(${T_NAME} ${T_SOURCES})
  if(NOT ORBELIN_TESTS)
    return()
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main)
  if(TARGET GTest::gmock)
    target_link_libraries(${T_NAME} PRIVATE GTest::gmock)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  orbelin_sanitizer_defaults(${T_NAME})
  if(ORBELIN_TEST_PCH)
    target_compile_options(${T_NAME} PRIVATE -pthread)
    target_precompile_headers(${T_NAME} REUSE_FROM orbelin_gtest_pch)
  endif()
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()
