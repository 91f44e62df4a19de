#!/usr/bin/env bash
# Installs what is missing, builds, starts the demo role-lookup service and runs Zerulin against
# it: the window when a display is available, otherwise zerulin-query for the sample number.
# The service is stopped when the program ends. Usage: scripts/run.sh [NUMBER]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh run
# A build folder of its own, with the hosts set anew each time: whatever another build was
# configured with, this one asks the demo service it starts.
cmake --preset run
cmake --build --preset run -j2

build=build/run
port=8936  # the port of the built-in service host, 127.0.0.1:8936
source scripts/demo_service.sh
trap 'kill "${service:-}" 2>/dev/null || true; rm -f "${service_log:-}"' EXIT
start_demo_service "$build" "$port" run

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  "$build/app/zerulin"
else
  echo "run: no display; the query for ${1:-2718281828} in the terminal:"
  "$build/app/zerulin-query" "${1:-2718281828}"
fi
