#!/usr/bin/env bash
# Feeds the same cases through the Linux and the Windows build and compares what they print:
# every GBK double-byte sequence and every BMP character through both converters, a seeded
# corpus of patterns over random subjects through PCRE2 and VBScript.RegExp, the same
# WebAccess calls through libcurl and WinInet against one recording server, and the whole
# query of every demo account through both zerulin-query builds. Differences that
# docs/platform-differences.md explains are counted apart; any other fails the check.
# Usage: scripts/cross_check.sh [SEED]   (needs the default and windows builds)
set -euo pipefail
cd "$(dirname "$0")/.."
seed="${1:-936}"
work="$(mktemp -d)"
cleanup() {
  [[ -n "${service:-}" ]] && kill "$service" 2>/dev/null || true
  rm -f "${service_log:-}"
  python3 tests/support/recorder.py stop "$work/recorder"
  rm -rf "$work"
}
trap cleanup EXIT

linux_driver=build/default/tests/cross/cross_driver
windows_driver=build/windows/tests/cross/cross_driver.exe
cmake --build --preset default -j2 --target cross_driver zerulin-query zerulin-demo-service
cmake --build --preset windows -j2 --target cross_driver zerulin-query

python3 tests/support/recorder.py start "$work/recorder"
recorder="http://127.0.0.1:$(cat "$work/recorder/port")"
curl -s --data-binary $'HTTP/1.1 200 OK\r\nset-cookie: c=3; path=/\r\nSet-Cookie: a=deleted\r\nContent-Length: 2\r\n\r\nok' \
  "$recorder/control/reply?path=/cc/cookie" > /dev/null
curl -s --data-binary $'HTTP/1.1 302 Found\r\nLocation: /cc/get?from=302\r\nContent-Length: 0\r\n\r\n' \
  "$recorder/control/reply?path=/cc/redirect" > /dev/null
python3 scripts/cross_cases.py "$seed" "${recorder##*:}" > "$work/cases"
"$linux_driver" < "$work/cases" > "$work/linux"
curl -s "$recorder/control/requests?prefix=/cc/" > "$work/linux.requests.http"
scripts/wine-run.sh "$windows_driver" < "$work/cases" | tr -d '\r' > "$work/windows"
curl -s "$recorder/control/requests?prefix=/cc/" > "$work/windows.requests.http"
check=0
python3 scripts/cross_compare.py "$work/cases" "$work/linux" "$work/windows" \
  "$work/linux.requests.http" "$work/windows.requests.http" || check=1

# The whole query of every demo account, through both programs against one demo service, on
# the address both were built to ask.
source scripts/demo_service.sh
start_demo_service build/default cross_check
# Both speak the language of the Wine prefix, Simplified Chinese.
status=$check
for number in $(grep -v '^#' tools/demo_accounts.tsv | cut -f1 | sort -u) 0; do
  linux=$(LC_ALL=zh_CN.UTF-8 build/default/app/zerulin-query "$number" 2>&1 || true)
  windows=$(scripts/wine-run.sh build/windows/app/zerulin-query.exe "$number" 2>&1 | tr -d '\r' ||
    true)
  if [[ "$linux" != "$windows" ]]; then
    echo "query $number differs:"; diff <(echo "$linux") <(echo "$windows") || true
    status=1
  fi
done
echo "cross_check: whole queries done, $([[ $status == 0 ]] && echo all agree || echo differences found)"
exit $status
