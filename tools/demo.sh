#!/usr/bin/env bash
# One command to see orbelin-tui: installs the packages the demo builds with, builds an
# optimised client and the demo daemon (build/demo), serves the demo daemon on a private
# socket in a fresh temporary folder and runs the client in this terminal against it. When
# the client ends, however it ends, the daemon is stopped and the folder removed.
#   bash tools/demo.sh [--scenario connected|disconnected|logged-out]
set -euo pipefail
cd "$(dirname "$0")/.."

scenario=connected
while [ $# -gt 0 ]; do
  case $1 in
    --scenario) scenario=${2:-}; shift 2 || { echo "demo: --scenario needs a value" >&2; exit 2; } ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "demo: unknown argument: $1" >&2; exit 2 ;;
  esac
done
case $scenario in
  connected|disconnected|logged-out) ;;
  *) echo "demo: unknown scenario: $scenario (connected, disconnected or logged-out)" >&2; exit 2 ;;
esac
if [ ! -t 0 ] || [ ! -t 1 ]; then
  echo "demo: run it in a terminal: the client takes over the screen" >&2
  exit 1
fi

# Only the packages the two programs build with: no test, benchmark or cross-build ones.
"$(pwd)/tools/install-deps.sh" demo

# The preset "demo" of CMakePresets.json: Release, no tests, benchmarks or C deliverables.
build=build/demo
cmake --preset demo >/dev/null
cmake --build --preset demo -j "$(nproc)"
client=$build/orbelin-tui/app/entry/orbelin-tui
daemon=$build/testing/fake-daemon/orbelin-fake-daemon

exec bash "$(pwd)/tools/demo_session.sh" "$client" "$daemon" "$scenario"
