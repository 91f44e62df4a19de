#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine: wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The prefix lives in build/windows/wine (or $ZERULIN_WINEPREFIX) and is made on first use;
# LANG=zh_CN.UTF-8 gives it the ANSI code page 936, as on a Chinese Windows.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${ZERULIN_WINEPREFIX:-$root/build/windows/wine}"
export WINEDEBUG=-all
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
# No Mono or Gecko installer prompts, and no menu entries of Windows programs on this machine.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64

# Several tests may start at once on a fresh prefix: the first to take the lock makes it, the
# others wait for it and find it ready.
if [[ ! -f "$WINEPREFIX/.zerulin-ready" ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [[ ! -f "$WINEPREFIX/.zerulin-ready" ]]; then
    "$wine" wineboot -i >/dev/null 2>&1
    /usr/lib/wine/wineserver64 -w
    touch "$WINEPREFIX/.zerulin-ready"
  fi
  exec 9>&-
fi

# A program that starts just as the server, idle for a few seconds, goes away can fail before
# running at all with "wine client error"; only then is it started once more.
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
for attempt in 1 2; do
  status=0
  "$wine" "$@" 2>"$errors" || status=$?
  if ((status == 0 || attempt == 2)) || ! grep -q '^wine client error' "$errors"; then
    break
  fi
done
cat "$errors" >&2
exit "$status"
