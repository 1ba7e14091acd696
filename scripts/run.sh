#!/usr/bin/env bash
# Sets up and builds, then starts the program. Without a modem plugged in,
# the bundled modem simulator is started first and the program talks to it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
out=build/out
if [ ! -x "$out/Dashpoint" ]; then
  echo "run: the main program is not built yet" >&2
  exit 1
fi
sim_pid=""
if ! ls /dev/ttyUSB* /dev/ttyACM* >/dev/null 2>&1 && [ -x "$out/modemsim" ]; then
  "$out/modemsim" --daemon --sample &
  sim_pid=$!
  trap '[ -n "$sim_pid" ] && kill $sim_pid 2>/dev/null' EXIT
fi
"$out/Dashpoint" "$@"
