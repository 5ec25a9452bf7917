# Configures the demo's build (preset "demo") in a fresh folder with GoogleTest and Google
# Benchmark made unfindable, then checks that
#   - everything the configure looks for is in the table below, which names the package of the
#     demo set of tools/install-deps.sh that provides it;
#   - the demo's programs (the targets of the build preset "demo") compile no test or benchmark
#     source and link no test, benchmark or terminal emulator library.
#   cmake -DSOURCE_DIR=<source tree> -DBINARY_DIR=<scratch folder> -P demo_configure_check.cmake
cmake_minimum_required(VERSION 3.25)

# What the demo's configure looks for, and the package of the demo set that has it.
set(expected
  "find_package CLI11"              # libcli11-dev
  "find_package PkgConfig"          # pkg-config
  "find_package Protobuf"           # libprotobuf-dev
  "find_package Threads"            # build-essential
  "find_package fmt"                # libfmt-dev
  "find_package gRPC"               # libgrpc++-dev, libgrpc-dev (static archives)
  "find_program ccache"             # optional: faster rebuilds when present
  "find_program grpc_cpp_plugin"    # protobuf-compiler-grpc
  "find_program protoc"             # protobuf-compiler
  "find_program python3"            # optional: only a test runs it
  "pkg_check_modules libpcre2-8"    # libpcre2-dev
  "pkg_check_modules libzstd"       # libzstd-dev
)

file(REMOVE_RECURSE "${BINARY_DIR}")
set(trace "${BINARY_DIR}.trace.json")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --preset demo -B "${BINARY_DIR}"
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
          --trace-format=json-v1 "--trace-redirect=${trace}"
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The demo's configure fails without the test and benchmark packages:\n${output}")
endif()

# The project's own find calls; what the found packages' scripts look for comes with them.
set(pkg_keywords REQUIRED QUIET IMPORTED_TARGET GLOBAL NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH)
file(STRINGS "${trace}" calls
  REGEX "\"cmd\":\"(find_package|find_program|find_library|find_path|pkg_check_modules|pkg_search_module)\"")
set(found)
foreach(call IN LISTS calls)
  string(JSON file GET "${call}" file)
  cmake_path(IS_PREFIX SOURCE_DIR "${file}" NORMALIZE in_source)
  cmake_path(IS_PREFIX BINARY_DIR "${file}" NORMALIZE in_binary)
  if(NOT in_source OR in_binary)
    continue()
  endif()
  string(JSON command GET "${call}" cmd)
  string(JSON count LENGTH "${call}" args)
  set(names)
  if(command STREQUAL "find_package")
    string(JSON name GET "${call}" args 0)
    list(APPEND names "${name}")
  elseif(command MATCHES "^pkg_")
    # The prefix, then options and module names.
    math(EXPR last "${count} - 1")
    foreach(i RANGE 1 ${last})
      string(JSON arg GET "${call}" args ${i})
      if(NOT arg IN_LIST pkg_keywords)
        list(APPEND names "${arg}")
      endif()
    endforeach()
  else()
    # The result variable, then the names.
    string(JSON name GET "${call}" args 1)
    if(name STREQUAL "NAMES")
      string(JSON name GET "${call}" args 2)
    endif()
    list(APPEND names "${name}")
  endif()
  foreach(name IN LISTS names)
    list(APPEND found "${command} ${name}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES found)
list(SORT found CASE INSENSITIVE)
list(SORT expected CASE INSENSITIVE)
if(NOT found STREQUAL expected)
  list(JOIN found "\n  " found_text)
  list(JOIN expected "\n  " expected_text)
  message(FATAL_ERROR "The demo's configure looks for\n  ${found_text}\nwhere the demo's package set "
                      "covers\n  ${expected_text}\nA new dependency of the client or the demo daemon needs "
                      "its package in the demo set of tools/install-deps.sh and a line in ${CMAKE_CURRENT_LIST_FILE}.")
endif()

# The targets demo.sh builds, from the build preset.
file(READ "${SOURCE_DIR}/CMakePresets.json" presets)
string(JSON preset_count LENGTH "${presets}" buildPresets)
math(EXPR last "${preset_count} - 1")
set(targets)
foreach(i RANGE ${last})
  string(JSON name GET "${presets}" buildPresets ${i} name)
  if(name STREQUAL "demo")
    string(JSON target_count LENGTH "${presets}" buildPresets ${i} targets)
    math(EXPR last_target "${target_count} - 1")
    foreach(j RANGE ${last_target})
      string(JSON target GET "${presets}" buildPresets ${i} targets ${j})
      list(APPEND targets "${target}")
    endforeach()
  endif()
endforeach()
if(NOT targets)
  message(FATAL_ERROR "CMakePresets.json has no build preset \"demo\" with targets")
endif()

execute_process(
  COMMAND ninja -C "${BINARY_DIR}" -t commands ${targets}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE commands
  ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ninja cannot list the commands of ${targets}:\n${error}")
endif()
string(REGEX MATCHALL "[^ \n]*(gtest|gmock|benchmark|vterm|_test\\.cpp|_bench\\.cpp)[^ \n]*" test_parts "${commands}")
if(test_parts)
  list(REMOVE_DUPLICATES test_parts)
  list(JOIN test_parts "\n  " test_text)
  message(FATAL_ERROR "The demo's programs build with test or benchmark parts:\n  ${test_text}")
endif()

file(REMOVE_RECURSE "${BINARY_DIR}")
file(REMOVE "${trace}")
