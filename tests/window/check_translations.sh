#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT
#
# Checks that the window's Russian has every message of the export module
# and no other: lupdate reads the module's sources into a copy of the
# translation file, where a message without its Russian shows as
# unfinished and one the sources no longer give as vanished.
#
#   check_translations.sh LUPDATE TS_FILE SOURCE...
set -eu
lupdate=$1
ts=$2
shift 2
# shellcheck source-path=SCRIPTDIR source=../shared/checklib.sh
. "$(dirname "$0")/../shared/checklib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy="$work/$(basename "$ts")"
cp "$ts" "$copy"
"$lupdate" -locations none "$@" -ts "$copy" >"$work/lupdate.log" 2>&1 \
    || fail "lupdate failed: $(cat "$work/lupdate.log")"
grep -q 'Found [1-9][0-9]* source text' "$work/lupdate.log" \
    || fail "lupdate found no message in the sources: $(cat "$work/lupdate.log")"

# lupdate writes each message as <source> on one line and <translation> on
# the next: print the context and source of each one not done.
undone=$(awk '
    /<name>/ { context = $0; sub(/.*<name>/, "", context); sub(/<\/name>.*/, "", context) }
    /<source>/ { source = $0; sub(/.*<source>/, "", source); sub(/<\/source>.*/, "", source) }
    /<translation/ && /type="(unfinished|vanished|obsolete)"/ {
        state = $0; sub(/.*type="/, "", state); sub(/".*/, "", state)
        print "  " state ": " context ": " source
    }' "$copy")
[ -z "$undone" ] || fail "$(basename "$ts") is not complete (run cmake --build BUILD --target update_translations, then translate):
$undone"
echo "$check_name: every message has its translation"
