#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine: wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The prefix lives in build/windows/wine (or $ZERULIN_WINEPREFIX) and is made on first use.
# Wine takes the system's language, and so its ANSI code page, from the locale: the program runs
# in $ZERULIN_WINE_LANG, by default zh_CN.UTF-8 (code page 936, as on a Chinese Windows);
# en_US.UTF-8 gives 1252, ja_JP.UTF-8 932. $ZERULIN_WINE_DPI, when set, is the display's pixels
# per inch of a prefix being made (96 is 100 % scaling, 144 is 150 %); a made prefix keeps its
# own. So give each locale and scaling a prefix of its own. $ZERULIN_WINEDLLOVERRIDES adds DLL
# overrides for the program, not for the making of the prefix ("vbscript=d": without VBScript).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${ZERULIN_WINEPREFIX:-$root/build/windows/wine}"
export WINEDEBUG=-all
language="${ZERULIN_WINE_LANG:-zh_CN.UTF-8}"
export LANG="$language" LC_ALL="$language"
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
    if [[ -n "${ZERULIN_WINE_DPI:-}" ]]; then
      # Wine reads the display's DPI from the user's desktop settings as Windows does.
      "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$ZERULIN_WINE_DPI" /f >/dev/null
    fi
    /usr/lib/wine/wineserver64 -w
    touch "$WINEPREFIX/.zerulin-ready"
  fi
  exec 9>&-
fi

if [[ -n "${ZERULIN_WINEDLLOVERRIDES:-}" ]]; then
  WINEDLLOVERRIDES+=";$ZERULIN_WINEDLLOVERRIDES"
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
