#!/usr/bin/env bash
# Installs what is missing, builds, starts the demo role-lookup service and runs Zerulin against
# it: the window when a display is available, otherwise zerulin-query for the sample number.
# The service is stopped when the program ends. Usage: scripts/run.sh [NUMBER]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh run
# A build folder of its own, with the hosts set back to their defaults each time: whatever
# another build was configured with, this one asks the demo service it starts.
cmake --preset run -U ZERULIN_ROLE_HOST -U ZERULIN_FORUM_HOST
cmake --build --preset run -j2

build=build/run
source scripts/demo_service.sh
trap 'kill "${service:-}" 2>/dev/null || true; rm -f "${service_log:-}"' EXIT
start_demo_service "$build" run

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  "$build/app/zerulin"
else
  # The number the window's number box starts with.
  sample="$(sed -n 's/.*kSampleNumber\[\] = "\([0-9]*\)";.*/\1/p' app/main_window_layout.h)"
  echo "run: no display; the query for ${1:-$sample} in the terminal:"
  "$build/app/zerulin-query" "${1:-$sample}"
fi
