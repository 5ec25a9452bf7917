#!/usr/bin/env bash
# Serves the demo daemon on a private socket in a fresh temporary folder and runs the client
# in this terminal against it. When the client ends, however it ends, the daemon is stopped
# and the folder removed. tools/demo.sh builds the two programs and calls this.
#   bash tools/demo_session.sh CLIENT DAEMON SCENARIO
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: demo_session.sh CLIENT DAEMON SCENARIO" >&2
  exit 2
fi
client=$1
daemon=$2
scenario=$3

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
