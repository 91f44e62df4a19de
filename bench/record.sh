#!/usr/bin/env bash
# Regenerates BENCHMARKS.md: builds the benchmark programs, runs every benchmark in bench/ in one
# go and writes, for each figure, its goal, medians, ratio, pass or miss and the command that
# reproduces it, with the machine and its load. Takes about two minutes on 2 cores once built; not
# part of the test command or CI (timings on a shared machine are a record, not a gate).
# Usage: bench/record.sh [BUILD_DIR]   (default build/default; configured as RelWithDebInfo)
#        RUNS=N sets the repetitions of the page and list benchmarks (default 7); the short
#        whole-process runs are repeated 3N times.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/default}"
runs="${RUNS:-7}"
process_runs=$((3 * runs))
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

load() { cut -d' ' -f1-3 /proc/loadavg; }
{
  echo "date=$(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "cpu=$(lscpu | sed -n 's/^Model name: *//p' | head -1)"
  echo "cores=$(nproc)"
  echo "memory=$(awk '/MemTotal/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo)"
  echo "kernel=$(uname -sr)"
  echo "qt=$(pkg-config --modversion Qt6Core 2>/dev/null || echo unknown)"
  echo "python=$(python3 -c 'import sys; print(sys.version.split()[0])')"
  echo "commit=$(git rev-parse --short HEAD)"
  echo "build=$build"
  echo "runs=$runs"
  echo "process_runs=$process_runs"
} >"$work/machine"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target page_pipeline_bench stress_pages fetch_body query_process \
  zerulin-demo-service window_start minimal_window window_bench >/dev/null
echo "load_start=$(load)" >>"$work/machine"
echo "built; load $(load)" >&2

# Each benchmark runs to its end even when it misses a goal; its status goes into the record.
run() {
  local name="$1"
  shift
  echo "$name: $* (load $(load))" >&2
  echo "$(load)" >"$work/$name.load"
  local status=0
  "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  echo "$status" >"$work/$name.status"
}

run query env REPEAT="$process_runs" python3 bench/query_speed.py "$build"
run start env REPEAT="$process_runs" python3 bench/window_start.py "$build"
run lists env REPEAT="$runs" python3 bench/window_lists.py "$build"
run page env REPEAT="$runs" bench/page_pipeline.sh "$build"
run runaway env REPEAT="$runs" python3 bench/runaway_pages.py "$build"
run memory python3 bench/query_memory.py "$build"
run body python3 bench/body_memory.py "$build"
# The Windows build under Wine, where its cross-compiler and Wine are installed.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && [[ -x /usr/lib/wine/wine64 ]]; then
  run windows env REPEAT="$runs" python3 bench/windows_query.py build/windows "$build"
fi
echo "load_end=$(load)" >>"$work/machine"

python3 bench/record_report.py "$work" >"$work/BENCHMARKS.md"
mv "$work/BENCHMARKS.md" BENCHMARKS.md
echo "wrote BENCHMARKS.md" >&2
