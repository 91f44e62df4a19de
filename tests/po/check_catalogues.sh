#!/usr/bin/env bash
# Fails when a message the terminal program translates has no translation in a catalogue, or
# a catalogue has an untranslated or fuzzy entry, or one msgfmt --check refuses.
#   check_catalogues.sh SOURCE_ROOT
set -euo pipefail
root="$1"
messages="$(mktemp)"
trap 'rm -f "$messages"' EXIT

xgettext --language=C++ --keyword= --keyword=Translate --from-code=UTF-8 --omit-header \
  -o "$messages" "$root"/app/terminal/*.cpp "$root"/app/terminal/*/*.cpp
status=0
for catalogue in "$root"/po/*.po; do
  # Every message of the program has a translation that is neither empty nor fuzzy.
  msgcmp "$catalogue" "$messages" || status=1
  statistics="$(msgfmt --check --statistics -o /dev/null "$catalogue" 2>&1)" || status=1
  if [[ "$statistics" == *fuzzy* || "$statistics" == *untranslated* ]]; then
    echo "$catalogue: $statistics" >&2
    status=1
  fi
done
exit $status
