#!/usr/bin/env bash
# Builds the Debian package from a built tree, checks it with lintian (no errors), installs it
# into a scratch root and runs zerulin-query from there.
# Usage: package_test.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null
package="$(ls "$scratch"/out/zerulin_*.deb)"
lintian --fail-on error "$package"

dpkg-deb -x "$package" "$scratch/root"
for file in usr/bin/zerulin usr/bin/zerulin-query usr/bin/zerulin-demo-service \
  usr/share/zerulin/demo_accounts.tsv usr/share/applications/zerulin.desktop \
  usr/share/icons/hicolor/48x48/apps/zerulin.png usr/share/icons/hicolor/scalable/apps/zerulin.svg \
  usr/share/man/man1/zerulin.1.gz usr/share/man/man1/zerulin-query.1.gz \
  usr/share/man/man1/zerulin-demo-service.1.gz usr/share/man/zh_CN/man1/zerulin-query.1.gz \
  usr/share/locale/zh_CN/LC_MESSAGES/zerulin-query.mo; do
  [[ -e "$scratch/root/$file" ]] || { echo "package_test: $file is missing" >&2; exit 1; }
done
if file "$scratch/root/usr/bin/zerulin-query" | grep -q "not stripped"; then
  echo "package_test: zerulin-query is not stripped" >&2
  exit 1
fi
printed="$("$scratch/root/usr/bin/zerulin-query" --version)"
[[ "$printed" == "zerulin-query $version" ]] || { echo "package_test: --version printed '$printed'" >&2; exit 1; }

# The installed program finds the catalogue installed beside it.
complaint="$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=zh_CN.UTF-8 "$scratch/root/usr/bin/zerulin-query" 12ab 2>&1 || true)"
[[ "$complaint" == *"不是 QQ 号"* ]] || { echo "package_test: in Chinese it printed '$complaint'" >&2; exit 1; }

# The installed service finds the accounts installed beside it.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$scratch/root/usr/bin/zerulin-demo-service" "$port" 2>"$scratch/service.err" &
service=$!
for _ in $(seq 100); do
  grep -q listening "$scratch/service.err" && break
  kill -0 "$service" 2>/dev/null || break
  sleep 0.05
done
kill "$service" 2>/dev/null || true
grep -q "listening.*accounts: $scratch/root/usr/share/zerulin/demo_accounts.tsv" "$scratch/service.err" ||
  { echo "package_test: the installed demo service did not start on its accounts: $(cat "$scratch/service.err")" >&2; exit 1; }
echo "package_test: $(basename "$package") installs and runs"
