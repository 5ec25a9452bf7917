# Fuzz targets: NAME_fuzz.cpp defines LLVMFuzzerTestOneInput.
#   orbelin_add_fuzzer(NAME n SOURCES x_fuzz.cpp LIBS lib ... CORPUS dir)
# Under ORBELIN_FUZZ (clang) it builds a libFuzzer program, run for a bounded
# time by tools/test.sh. In every other build with tests it builds a replay program that
# feeds the committed corpus through the same entry point, registered as a test.
set(ORBELIN_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzzer runs in the test command")

if(ORBELIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORBELIN_FUZZ needs clang (CXX=clang++-16)")
  endif()
  # libstdc++ 12 hides std::expected from clang 16 behind a feature macro it
  # does not yet advertise; the shim raises it for the fuzz build only.
  add_compile_options(-include "${CMAKE_SOURCE_DIR}/cmake/clang_expected_shim.h")
endif()

function(orbelin_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(ORBELIN_FUZZ)
    add_executable(${F_NAME} ${F_SOURCES})
    orbelin_cxx_options(${F_NAME})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    # The project's libraries the fuzzer drives need coverage and the
    # sanitizers too, or the fuzzer runs blind through them.
    foreach(lib IN LISTS F_LIBS)
      if(TARGET ${lib})
        get_target_property(aliased ${lib} ALIASED_TARGET)
        if(aliased)
          set(lib ${aliased})
        endif()
        get_target_property(imported ${lib} IMPORTED)
        if(NOT imported)
          target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
          target_link_options(${lib} INTERFACE -fsanitize=address,undefined)
        endif()
      endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY ORBELIN_FUZZERS ${F_NAME})
    set(corpus_dir "${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_corpus")
    add_test(NAME ${F_NAME}
      COMMAND ${CMAKE_COMMAND} -E env "UBSAN_OPTIONS=halt_on_error=1"
              $<TARGET_FILE:${F_NAME}> -max_total_time=${ORBELIN_FUZZ_SECONDS} -rss_limit_mb=2048
              ${corpus_dir} ${F_CORPUS})
    set_tests_properties(${F_NAME} PROPERTIES LABELS fuzz TIMEOUT 600
      FIXTURES_REQUIRED ${F_NAME}_dir)
    add_test(NAME ${F_NAME}_mkdir COMMAND ${CMAKE_COMMAND} -E make_directory ${corpus_dir})
    set_tests_properties(${F_NAME}_mkdir PROPERTIES FIXTURES_SETUP ${F_NAME}_dir LABELS fuzz)
  elseif(ORBELIN_TESTS)
    add_executable(${F_NAME}_replay ${F_SOURCES} "${CMAKE_SOURCE_DIR}/cmake/fuzz_replay_main.cpp")
    orbelin_cxx_options(${F_NAME}_replay)
    target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
    orbelin_sanitizer_defaults(${F_NAME}_replay)
    add_test(NAME ${F_NAME}_replay COMMAND ${F_NAME}_replay ${F_CORPUS})
  endif()
endfunction()
