#!/usr/bin/env bash
# Runs a command on the current X display with the openbox window manager framing its windows.
# Usage: with_openbox.sh COMMAND [ARGUMENTS...]
set -u
openbox --sm-disable --config-file /dev/null >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null' EXIT
for _ in $(seq 400); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
"$@"
