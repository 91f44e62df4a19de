#!/usr/bin/env bash
# The Windows packages as a Windows user meets them, under Wine in a prefix of their own: the
# installer installs silently for the user alone (programs, manual, Start-menu shortcut,
# uninstall entry), the installed zerulin-query.exe answers a query of the demo service, the
# silent uninstall leaves nothing of Zerulin behind, and the zip's programs run from any folder.
#   package_test.sh BUILD_DIR VERSION DEMO_SERVICE ACCOUNTS_FILE
set -euo pipefail
build="$1"
version="$2"
demo_service="$3"
accounts="$4"
root="$(cd "$(dirname "$0")/../../.." && pwd)"
scratch="$(mktemp -d)"
export ZERULIN_WINEPREFIX="$scratch/prefix"
wine_run="$root/scripts/wine-run.sh"
service=""
finish() {
  [[ -z "$service" ]] || kill "$service" 2>/dev/null || true
  WINEPREFIX="$ZERULIN_WINEPREFIX" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT
fail() {
  echo "package_test: $*" >&2
  exit 1
}
# Runs a Windows program and waits for every process it started, as an uninstaller starts one.
run_and_wait() {
  "$wine_run" "$@"
  WINEPREFIX="$ZERULIN_WINEPREFIX" /usr/lib/wine/wineserver64 -w
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zerulin'
# The uninstall entry's values, one "NAME TYPE VALUE" line each.
uninstall_entry() {
  "$wine_run" reg query "$uninstall_key" 2>"$scratch/reg.err" | tr -d '\r' ||
    fail "reg query ended with status $?: $(cat "$scratch/reg.err")"
}
registry_value() {
  sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<<"$entry"
}

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null
installer="$scratch/out/zerulin-$version-win64.exe"
archive="$scratch/out/zerulin-$version-win64.zip"
[[ -f "$installer" && -f "$archive" ]] || fail "cpack made no installer or zip"

# The demo service on a free port, for the installed programs to ask.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$demo_service" "$port" "$accounts" 2>"$scratch/service.err" &
service=$!
for _ in $(seq 100); do
  grep -q listening "$scratch/service.err" && break
  sleep 0.05
done
query_rows() {
  local rows
  rows="$("$wine_run" "$1" --service "127.0.0.1:$port" 2718281828 | tr -d '\r')" ||
    fail "$1 ended with status $?"
  [[ "$rows" == *"风之旅人"* ]] || fail "$1 printed: $rows"
}

# Installed silently, for the user alone.
run_and_wait "$installer" /S
users="$ZERULIN_WINEPREFIX/drive_c/users"
installed="$(find "$users" -path '*/AppData/Local/Programs/Zerulin' -type d)"
[[ -n "$installed" ]] || fail "nothing installed in the user's Programs folder"
for file in zerulin.exe zerulin-query.exe zerulin.txt zerulin-query.txt zerulin-query.zh_CN.txt \
  LICENSE.txt Uninstall.exe; do
  [[ -f "$installed/$file" ]] || fail "$file was not installed"
done
[[ -n "$(find "$users" -path '*/Start Menu/Programs/Zerulin.lnk')" ]] || fail "no Start-menu shortcut"
entry="$(uninstall_entry)"
for value in DisplayName:Zerulin DisplayVersion:"$version" Publisher:"The Zerulin developers"; do
  [[ "$(registry_value "${value%%:*}")" == "${value#*:}" ]] || fail "the uninstall entry lacks $value: $entry"
done
for name in DisplayIcon UninstallString QuietUninstallString EstimatedSize; do
  [[ -n "$(registry_value "$name")" ]] || fail "the uninstall entry lacks $name: $entry"
done
query_rows "$installed/zerulin-query.exe"
printed="$("$wine_run" "$installed/zerulin-query.exe" --version | tr -d '\r')"
[[ "$printed" == "zerulin-query $version" ]] || fail "--version printed '$printed'"

# Uninstalled silently: nothing of Zerulin stays.
run_and_wait "$installed/Uninstall.exe" /S
[[ ! -e "$installed" ]] || fail "the uninstall left $(ls "$installed")"
left="$(find "$ZERULIN_WINEPREFIX/drive_c" -iname '*zerulin*')"
[[ -z "$left" ]] || fail "the uninstall left $left"
WINEPREFIX="$ZERULIN_WINEPREFIX" /usr/lib/wine/wineserver64 -w
! grep -qi zerulin "$ZERULIN_WINEPREFIX"/*.reg || fail "the uninstall left registry keys of Zerulin"

# The zip's programs run from any folder.
folder="$scratch/any folder"
mkdir -p "$folder"
(cd "$folder" && unzip -q "$archive")
query_rows "$folder/zerulin-$version-win64/zerulin-query.exe"
echo "package_test: $(basename "$installer") and $(basename "$archive") install, run and go"
