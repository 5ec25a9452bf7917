#!/usr/bin/env bash
# Serves the demo daemon on a private socket in a fresh temporary folder and runs the client
# in this terminal against it. When the client ends, however it ends, the daemon is stopped
# and the folder removed; when a signal killed it, the terminal is put back as the client
# gives it back on quitting. tools/demo.sh builds the two programs and calls this.
#   bash tools/demo_session.sh CLIENT DAEMON SCENARIO
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: demo_session.sh CLIENT DAEMON SCENARIO" >&2
  exit 2
fi
client=$1
daemon=$2
scenario=$3

# What the client writes to the terminal as it gives it back: mouse reporting off, the
# alternate screen off, the cursor shown (the demo session's end-to-end test holds these to the
# client's own, platform/term/sequences.cpp).
readonly restore_bytes=$'\e[?1006l\e[?1015l\e[?1003l\e[?1002l\e[?1000l\e[?1049l\e[?25h'

dir=""
daemon_pid=""
saved_modes=""
client_started=""
client_status=""  # set once the client ended
# A client killed by a signal leaves the terminal raw, on the alternate screen, with mouse
# reporting on and the cursor hidden.
restore_terminal() {
  if [ -n "$saved_modes" ]; then stty "$saved_modes" 2>/dev/null || true; fi
  if [ -t 1 ]; then printf '%s' "$restore_bytes" 2>/dev/null || true; fi
}
# Bash holds a signal's trap while the client runs and runs it as soon as the client ends,
# with the client's status still in $?.
on_signal() {
  local ended=$?
  if [ -n "$client_started" ] && [ -z "$client_status" ]; then client_status=$ended; fi
  exit "$1"
}
cleanup() {
  # Above 128: the client was killed by a signal. Otherwise it gave the terminal back itself,
  # and the bytes again would move the cursor on the main screen.
  if [ "${client_status:-0}" -gt 128 ]; then restore_terminal; fi
  if [ -n "$daemon_pid" ]; then
    kill -TERM "$daemon_pid" 2>/dev/null || true
    wait "$daemon_pid" 2>/dev/null || true
  fi
  if [ -n "$dir" ]; then rm -rf -- "$dir"; fi
}
trap cleanup EXIT
trap 'on_signal 130' INT
trap 'on_signal 143' TERM
trap 'on_signal 129' HUP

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

if [ -t 0 ]; then saved_modes=$(stty -g 2>/dev/null || true); fi
client_started=yes
# Set in one step, so a signal's trap that runs after it keeps it.
if "$client" --rpc-socket-path "$socket"; then client_status=0; else client_status=$?; fi
exit "$client_status"
