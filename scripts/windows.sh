#!/usr/bin/env bash
# Builds everything a Windows user downloads: zerulin.exe and zerulin-query.exe (64-bit,
# statically linked), the installer and the portable zip; with --test also runs the Windows
# tests under Wine. Usage: scripts/windows.sh [--test]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset windows
cmake --build --preset windows -j2
cmake --build --preset windows --target package
if [[ "${1:-}" == "--test" ]]; then
  ctest --preset windows -j2
fi
echo "windows: $(ls "$(pwd)"/build/windows/package/zerulin-*-win64.{exe,zip})"
