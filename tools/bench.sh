#!/usr/bin/env bash
# Builds the benchmarks with optimisation and runs each of them.
# Extra arguments go to every benchmark program (e.g. --benchmark_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
"$(pwd)/tools/install-deps.sh"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELIN_BENCH=ON
cmake --build build/bench -j "$(nproc)"
for b in $(find build/bench -type f -executable -name '*_bench' | sort); do
  echo "== $b"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
