#!/usr/bin/env bash
# One command to see orbelin-tui: installs the packages, builds an optimised client and the
# demo daemon (build/demo), serves the demo daemon on a private socket in a fresh temporary
# folder and runs the client in this terminal against it. When the client ends, however it
# ends, the daemon is stopped and the folder removed.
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

"$(pwd)/tools/install-deps.sh"

build=build/demo
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORBELIN_SANITIZE=OFF -DORBELIN_BENCH=OFF -DORBELIN_BUILD_C=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target orbelin-tui orbelin-fake-daemon
client=$build/orbelin-tui/app/entry/orbelin-tui
daemon=$build/testing/fake-daemon/orbelin-fake-daemon

dir=""
daemon_pid=""
cleanup() {
  if [ -n "$daemon_pid" ]; then
    kill -TERM "$daemon_pid" 2>/dev/null || true
    wait "$daemon_pid" 2>/dev/null || true
  fi
  if [ -n "$dir" ]; then rm -rf -- "$dir"; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

if ! dir=$(mktemp -d "${TMPDIR:-/tmp}/orbelin-demo.XXXXXX" 2>/dev/null); then
  dir=""
  echo "demo: cannot make a socket folder in ${TMPDIR:-/tmp}" >&2
  exit 1
fi
socket=$dir/daemon.sock

"$daemon" --socket-path "$socket" --scenario "$scenario" >"$dir/daemon.log" 2>&1 &
daemon_pid=$!
# The client needs the daemon listening before it starts: the daemon says so once it does.
serving() { grep -q '^orbelin-fake-daemon: serving' "$dir/daemon.log" 2>/dev/null; }
for _ in $(seq 1 200); do
  if serving || ! kill -0 "$daemon_pid" 2>/dev/null; then break; fi
  sleep 0.05
done
if ! serving || ! kill -0 "$daemon_pid" 2>/dev/null; then
  reason=$(tail -n 1 "$dir/daemon.log" 2>/dev/null || true)
  echo "demo: the demo daemon did not start: ${reason:-no reason given}" >&2
  exit 1
fi

status=0
"$client" --rpc-socket-path "$socket" || status=$?
exit "$status"
