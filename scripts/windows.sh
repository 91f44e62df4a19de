#!/usr/bin/env bash
# Builds the Windows zerulin-query.exe (64-bit, statically linked) and, with --test, runs the
# Windows tests under Wine. Usage: scripts/windows.sh [--test]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset windows
if [[ "${1:-}" == "--test" ]]; then
  cmake --build --preset windows -j2
  ctest --preset windows -j2
else
  cmake --build --preset windows -j2 --target zerulin-query
fi
echo "windows: $(pwd)/build/windows/app/zerulin-query.exe"
