#!/usr/bin/env bash
# Runs a command on the current X display with the openbox window manager framing its windows.
# Usage: with_openbox.sh COMMAND [ARGUMENTS...]
# openbox is started again when it ends before it manages the screen (three starts at most);
# when it never does, its own messages are printed and the command does not run.
set -u
log="$(mktemp)"
manager=
trap '[[ -z "$manager" ]] || kill "$manager" 2>/dev/null; rm -f "$log"' EXIT

managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

for _ in 1 2 3; do
  openbox --sm-disable --config-file /dev/null >>"$log" 2>&1 &
  manager=$!
  for _ in $(seq 200); do
    managing && break 2
    kill -0 "$manager" 2>/dev/null || break
    sleep 0.05
  done
  kill "$manager" 2>/dev/null
  wait "$manager" 2>/dev/null
  manager=
done
if [[ -z "$manager" ]]; then
  echo "with_openbox.sh: openbox did not start managing the screen:" >&2
  cat "$log" >&2
  exit 1
fi
"$@"
