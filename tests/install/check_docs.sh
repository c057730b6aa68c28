#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT
#
# Holds the figures the README and the manual pages state to the programs:
# the README's table of file sizes (each file made again and counted, and
# held within a tolerance), and
# the exit statuses they give for each kind of run, each run for real, so
# that a figure that goes stale fails here rather than misleading a reader.
#
#   check_docs.sh SOURCE_DIR HEXAGRAM HEXAGRAM_RENDER
#
# Needs a display for the PNGs, as the suite has one.
set -eu
source_dir=$1
hexagram=$2
render=$3
# shellcheck source-path=SCRIPTDIR source=../shared/checklib.sh
. "$(dirname "$0")/../shared/checklib.sh"

readme="$source_dir/README.md"
render_page="$source_dir/docs/man/hexagram-render.1"
window_page="$source_dir/docs/man/hexagram.1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The table's columns, each the options it is made with.
# shellcheck disable=SC2016 # the backquotes are the README's own
header='| format | outlined, `--size 800` | filled and shaded, `--size 800` | outlined, `--size 8192` |'
grep -qxF "$header" "$readme" || fail "the README's table of file sizes has other columns than this check makes:
$header"
column_options() {
    case $1 in
    1) echo "--size 800" ;;
    2) echo "--size 800 --fill --shade" ;;
    3) echo "--size 8192" ;;
    esac
}
# Within this many per cent: a newer zlib or Qt compresses a little
# differently, with nothing wrong in the program. The figures tell a reader
# how large a file is; what each file holds is the export tests' to check
# (tst_pngencoder, tst_vector, tst_render decode the pictures).
tolerance=10
for format in PNG SVG PDF; do
    row=$(grep "^| $format |" "$readme") || fail "the README's table of file sizes has no $format row"
    for column in 1 2 3; do
        stated=$(echo "$row" | cut -d '|' -f $((column + 2)) | tr -d ' ,')
        lower=$(echo "$format" | tr '[:upper:]' '[:lower:]')
        # shellcheck disable=SC2046 # one word per option
        "$render" --depth 7 $(column_options $column) --format "$lower" -o "$scratch/picture" 2>"$scratch/err" \
            || fail "hexagram-render failed on the $format at $(column_options $column): $(cat "$scratch/err")"
        made=$(wc -c <"$scratch/picture" | tr -d ' ')
        case $stated in
        '' | *[!0-9]*) fail "the README's $format size at $(column_options $column) is not a number: '$stated'" ;;
        esac
        off=$((made > stated ? made - stated : stated - made))
        [ $((off * 100)) -le $((stated * tolerance)) ] \
            || fail "the README says the $format at depth 7, $(column_options $column) is $stated bytes; it is $made, more than $tolerance % off"
    done
done

# The description of status $2 under EXIT STATUS in the page $1, on one line.
status_text() {
    awk -v status="$2" '
        /^\.SH / { on = ($0 ~ /^\.SH EXIT STATUS/); next }
        on && /^\.B [0-9]+$/ { here = ($2 == status); next }
        on && /^\.TP/ { next }
        on && here { printf "%s ", $0 }' "$1"
}
# The status the README names right after the words $1, within a sentence.
readme_status() {
    tr '\n' ' ' <"$readme" | grep -o "$1[^.]*status [0-9]" | head -n 1 | sed 's/.*status //'
}

# run STATUS WHAT PAGE_WORDS README_WORDS COMMAND...: COMMAND exits with
# STATUS, the page's EXIT STATUS gives STATUS for it (its description holds
# PAGE_WORDS), and where README_WORDS is not empty the README names STATUS
# right after those words.
run() {
    status=$1 what=$2 page=$3 page_words=$4 readme_words=$5
    shift 5
    set +e
    "$@" >"$scratch/out" 2>"$scratch/err"
    got=$?
    set -e
    [ "$got" = "$status" ] || fail "$what: exit status $got, not $status: $(cat "$scratch/err")"
    status_text "$page" "$status" | grep -qF "$page_words" \
        || fail "$what exits with $status, but $(basename "$page")'s EXIT STATUS does not say so under $status ('$page_words')"
    if [ -n "$readme_words" ]; then
        stated=$(readme_status "$readme_words")
        [ "$stated" = "$status" ] \
            || fail "$what exits with $status, but the README says status '$stated' after '$readme_words'"
    fi
}

run 0 "a picture written" "$render_page" "The picture was written" "" \
    "$render" -o "$scratch/star.svg"
run 1 "a full disk" "$render_page" "such as a full disk" "picture that cannot be written" \
    "$render" --format svg -o /dev/full
run 2 "a depth of 9" "$render_page" "An option was wrong" "Bad options" \
    "$render" --depth 9 -o "$scratch/star.svg"
run 2 "an output in a missing folder" "$render_page" "the output file cannot be written" "" \
    "$render" -o "$scratch/missing/star.svg"
run 1 "the window without a display" "$window_page" "could not start" "exits with" \
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$hexagram"
echo "check_docs: the README's file sizes and the stated exit statuses hold"
