# GoogleTest programs registered with CTest.
#   orbelin_add_gtest(NAME n SOURCES a_test.cpp ... LIBS lib ... [LABELS l] [TIMEOUT s])
# Tests are discovered when ctest runs, so a cross build lists them through its emulator.
include(GoogleTest)
find_package(GTest REQUIRED)

function(orbelin_add_gtest)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  orbelin_cxx_options(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main)
  if(TARGET GTest::gmock)
    target_link_libraries(${T_NAME} PRIVATE GTest::gmock)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  orbelin_sanitizer_defaults(${T_NAME})
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()
