#!/usr/bin/env bash
# The project's one test command: installs the Debian packages, then builds
# and runs every test: the native sanitizer build (unit and end-to-end tests), the
# i386 build of the C deliverables under qemu-i386, the armhf build of orbelin-tui
# under qemu-arm, and the fuzzers for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# The end-to-end cases mostly wait on the program and the test daemon, so twice as many
# tests as cores keep the cores busy; the harness judges only settled screens, so the
# extra load costs no flakes.
test_jobs=$((jobs * 2))
"$(pwd)/tools/install-deps.sh"

failed=()
# Each phase says when it starts, so a slow machine shows where its time went.
phase() { echo "== $1 (at ${SECONDS} s)"; }
run_ctest() { # name builddir parallel [ctest args...]
  local name=$1 dir=$2 parallel=$3; shift 3
  if ! ctest --test-dir "$dir" --output-on-failure -j "$parallel" "$@"; then
    failed+=("$name")
  fi
}

phase "native build (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DORBELIN_SANITIZE=ON -DORBELIN_WERROR=ON -DORBELIN_BENCH=ON
cmake --build build/test -j "$jobs"
run_ctest native build/test "$test_jobs"

phase "i386 build of gpu-probe and the gamepad library (qemu-i386)"
cmake -S . -B build/i386 -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_TOOLCHAIN_FILE="$(pwd)/cmake/toolchain-i686.cmake" \
  -DORBELIN_BUILD_TUI=OFF -DORBELIN_BENCH=OFF -DORBELIN_WERROR=ON
cmake --build build/i386 -j "$jobs"
run_ctest i386 build/i386 "$jobs"

phase "armhf build of orbelin-tui and its unit tests (qemu-arm)"
# Unoptimised, without debug information, one shared precompiled test header: the cheapest
# build that runs the tests.
cmake -S . -B build/armhf -G Ninja -DCMAKE_BUILD_TYPE= \
  -DCMAKE_TOOLCHAIN_FILE="$(pwd)/cmake/toolchain-armhf.cmake" \
  -DORBELIN_BUILD_C=OFF -DORBELIN_E2E=OFF -DORBELIN_BENCH=OFF -DORBELIN_TEST_PCH=ON -DORBELIN_WERROR=ON
cmake --build build/armhf -j "$jobs"
run_ctest armhf build/armhf "$jobs"

phase "fuzzers (clang-16, libFuzzer, bounded time)"
CC=clang-16 CXX=clang++-16 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORBELIN_FUZZ=ON -DORBELIN_BENCH=OFF -DORBELIN_WERROR=ON
cmake --build build/fuzz -j "$jobs" --target fuzzers
run_ctest fuzz build/fuzz "$jobs" -L fuzz

if [ ${#failed[@]} -ne 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all test runs passed in ${SECONDS} s"
