#!/usr/bin/env bash
# Sets up and builds, then starts the program. Without a modem plugged in,
# the bundled modem simulator is started first and the program talks to it.
# Closing the program's window (or Exit in its tray menu) ends the simulator
# too.
#   TAV_RUN_NO_SETUP=1   start what is built, without the setup and build step
#   TAV_RUN_OUT=DIR      the build's output folder (default build/out)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${TAV_RUN_NO_SETUP:-}" ]; then
  scripts/setup.sh
fi
out=${TAV_RUN_OUT:-build/out}
if [ ! -x "$out/Dashpoint" ]; then
  echo "run: the main program is not built yet" >&2
  exit 1
fi
sim_pid=""
stop_sim() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
}
trap stop_sim EXIT
trap 'exit 130' INT TERM
if ! ls /dev/ttyUSB* /dev/ttyACM* >/dev/null 2>&1 && [ -x "$out/modemsim" ]; then
  "$out/modemsim" --daemon --sample &
  sim_pid=$!
  echo "run: no modem plugged in; the modem simulator runs (pid $sim_pid)" >&2
fi
status=0
"$out/Dashpoint" "$@" || status=$?
exit $status
