#!/usr/bin/env bash
# Takes docs/window-windows.png: zerulin.exe under Wine, filled from the demo service on its
# built-in address, in a 1024x768 Wine desktop on a virtual X screen.
# Needs the windows build and the demo service of the default build:
#   cmake --build --preset windows --target zerulin
#   cmake --build --preset default --target zerulin-demo-service
# Usage: tests/app/win32/screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/../../.."

if [[ "${1:-}" != --inside ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside
fi

export ZERULIN_WINEPREFIX="${ZERULIN_DESKTOP_WINEPREFIX:-$PWD/build/windows/wine-desktop}"
if [[ ! -f "$ZERULIN_WINEPREFIX/.zerulin-desktop" ]]; then
  scripts/wine-run.sh reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
  scripts/wine-run.sh reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
  touch "$ZERULIN_WINEPREFIX/.zerulin-desktop"
fi

source scripts/demo_service.sh
trap 'kill "${service:-}" 2>/dev/null || true; rm -f "${service_log:-}"; WINEPREFIX="$ZERULIN_WINEPREFIX" /usr/lib/wine/wineserver64 -k' EXIT
start_demo_service build/default screenshot
scripts/wine-run.sh build/windows/app/win32/zerulin.exe &

for _ in $(seq 200); do
  xdotool search --name '^Zerulin' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
# The frame opens at (294, 239); Wine's frame puts the client area 3 pixels right and 22 down.
left=$((294 + 3)) top=$((239 + 22))
xdotool mousemove $((left + 239)) $((top + 233)) click 1 # 查询
sleep 2
xdotool mousemove $((left + 24)) $((top + 37)) click 1 # select the first role
xdotool mousemove 1000 750
sleep 0.5
mkdir -p docs
import -window root -crop 436x290+294+239 +repage docs/window-windows.png
echo "screenshot: docs/window-windows.png"
