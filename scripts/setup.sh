#!/usr/bin/env bash
# Installs the Debian packages Zerulin needs: with "run", only what building and running the
# programs takes; otherwise also everything to test, fuzz, package and benchmark.
# Safe to run again: apt-get skips what is already there. Any failed install stops the script.
# Usage: scripts/setup.sh [run]
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # the program's libraries, and cpp-httplib for the demo service
  qt6-base-dev qt6-qpa-plugins libqt6svg6 qt6-translations-l10n libcurl4-openssl-dev libicu-dev
  libpcre2-dev
  # the terminal program's message catalogues
  gettext
  # a CJK font so the window's texts render
  fonts-wqy-zenhei
  libcpp-httplib-dev libssl-dev
)
# Testing, fuzzing, packaging and benchmarking.
test_packages=(
  git clang clang-format llvm libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev curl python3 time
  valgrind
  # the Debian package and its check, and the manual pages' checks and text forms
  dpkg-dev lintian file groff-base
  # real-window checks and screenshots
  xvfb xdotool x11-utils xclip openbox imagemagick
  # the Windows build and its tests under Wine, in the zh_CN, en_US and ja_JP locales (ANSI code
  # pages 936, 1252 and 932), and the Windows installer and zip
  g++-mingw-w64-x86-64-posix wine64 fonts-wine googletest locales nsis zip unzip
  # Boost.Regex, header-only, built into the Windows programs for a Windows without VBScript
  libboost1.81-dev
)

testing=true
[[ "${1:-}" == run ]] && testing=false
if $testing; then packages+=("${test_packages[@]}"); fi

# The locales Wine takes its system language and ANSI code page from: Chinese (936), English
# (1252) and Japanese (932). Each is made once and kept afterwards.
make_locale() {
  $testing || return 0
  local language
  for language in zh_CN en_US ja_JP; do
    locale -a 2>/dev/null | grep -qix "$language.utf8" && continue
    "${sudo[@]}" localedef -i "$language" -f UTF-8 "$language.UTF-8"
  done
}

sudo=()
((EUID == 0)) || sudo=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  make_locale
  echo "setup: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
make_locale
echo "setup: done"
