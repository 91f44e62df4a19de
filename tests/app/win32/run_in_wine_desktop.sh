#!/usr/bin/env bash
# Runs a cross-built test program under Wine on the X display it is given, with the demo
# role-lookup service on a free port of 127.0.0.1:
#   run_in_wine_desktop.sh DEMO_SERVICE ACCOUNTS_FILE PROGRAM.exe [ARGUMENTS...]
# The program finds the service at $ZERULIN_TEST_SERVICE_HOST ("127.0.0.1:PORT"). Its Wine
# prefix (build/windows/wine-desktop, or $ZERULIN_DESKTOP_WINEPREFIX) shows every window in a
# 1024x768 Wine desktop, where Wine draws the window frames itself, as Windows does. Another
# system language ($ZERULIN_WINE_LANG) or display scaling ($ZERULIN_WINE_DPI, see
# scripts/wine-run.sh) has a prefix of its own beside it, named for them: wine-desktop-en_US,
# wine-desktop-dpi144. The service and the prefix's Wine processes end with the program; its exit
# code is the script's.
set -euo pipefail

root="$(cd "$(dirname "$0")/../../.." && pwd)"
service="$1"
accounts="$2"
shift 2
if [[ ! -x "$service" ]]; then
  echo "run_in_wine_desktop: no demo service at $service; build it with" >&2
  echo "  cmake --preset default && cmake --build --preset default --target zerulin-demo-service" >&2
  exit 1
fi

prefix="${ZERULIN_DESKTOP_WINEPREFIX:-$root/build/windows/wine-desktop}"
language="${ZERULIN_WINE_LANG:-zh_CN.UTF-8}"
[[ "$language" == zh_CN.UTF-8 ]] || prefix+="-${language%%.*}"
[[ "${ZERULIN_WINE_DPI:-96}" == 96 ]] || prefix+="-dpi$ZERULIN_WINE_DPI"
export ZERULIN_WINEPREFIX="$prefix"
wine_run="$root/scripts/wine-run.sh"
if [[ ! -f "$ZERULIN_WINEPREFIX/.zerulin-desktop" ]]; then
  "$wine_run" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
  "$wine_run" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
  # The desktop those commands started is the whole screen: Wine starts anew with the setting.
  WINEPREFIX="$ZERULIN_WINEPREFIX" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  WINEPREFIX="$ZERULIN_WINEPREFIX" /usr/lib/wine/wineserver64 -w 2>/dev/null || true
  touch "$ZERULIN_WINEPREFIX/.zerulin-desktop"
fi

service_pid=""
finish() {
  if [[ -n "$service_pid" ]]; then
    kill "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
  fi
  WINEPREFIX="$ZERULIN_WINEPREFIX" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
}
trap finish EXIT

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# A port nobody listens on; the service itself ends at once when it cannot have it after all.
for _ in $(seq 20); do
  port=$((20000 + RANDOM % 40000))
  listening "$port" && continue
  "$service" "$port" "$accounts" 2>/dev/null &
  service_pid=$!
  for _ in $(seq 200); do
    kill -0 "$service_pid" 2>/dev/null || break
    listening "$port" && break 2
    sleep 0.05
  done
  kill "$service_pid" 2>/dev/null || true
  wait "$service_pid" 2>/dev/null || true
  service_pid=""
done
if [[ -z "$service_pid" ]]; then
  echo "run_in_wine_desktop: the demo service did not start" >&2
  exit 1
fi
export ZERULIN_TEST_SERVICE_HOST="127.0.0.1:$port"

status=0
"$wine_run" "$@" || status=$?
exit "$status"
