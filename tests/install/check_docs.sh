#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT
#
# Holds the figures the README, the docs pages and the manual pages state to
# the programs and the tree: the README's table of file sizes (each file made
# again and counted, and held within a tolerance), the exit statuses they give for each kind of run, each
# run for real, the README's two set-up commands (also what CI runs), its
# hexagram-render examples (run, each writing into its own folder) and short
# options, and the Debian packages the testing page names for each test's
# tools, so that a figure that goes stale fails here rather than misleading
# a reader.
#
#   check_docs.sh SOURCE_DIR HEXAGRAM HEXAGRAM_RENDER
#
# Needs a display for the PNGs, as the suite has one.
set -eu
source_dir=$1
hexagram=$2
render=$3
# The examples run the tool from a folder of their own.
case $render in /*) ;; *) render=$(pwd)/$render ;; esac
# shellcheck source-path=SCRIPTDIR source=../shared/checklib.sh
. "$(dirname "$0")/../shared/checklib.sh"

readme="$source_dir/README.md"
testing="$source_dir/docs/testing.md"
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
# The lines of the README's code block number $1 (from 1), fences left out.
code_block() {
    awk -v want="$1" '/^```/ { if (on) { on = 0; next } n++; on = (n == want); next } on' "$readme"
}

# The first code block holds the two set-up commands, run then test, and CI
# runs the test one as written.
first=$(code_block 1)
[ "$first" = "./build.sh run
./build.sh test" ] || fail "the README's first code block is not './build.sh run' then './build.sh test':
$first"
grep -qxF "./build.sh test" "$source_dir/.ci/run" || fail ".ci/run does not run './build.sh test' as the README gives it"

# The render examples: the code block that starts with mkdir, run as it is
# with hexagram-render on the PATH, in an empty folder. Each writes into
# pictures/, and nothing else appears.
examples=$(awk '/^```/ { if (on) exit; getline; if ($0 ~ /^mkdir /) { on = 1; print } next } on' "$readme")
[ -n "$examples" ] || fail "the README has no block of hexagram-render examples starting with mkdir"
mkdir "$scratch/bin" "$scratch/examples"
ln -s "$render" "$scratch/bin/hexagram-render"
(cd "$scratch/examples" && PATH="$scratch/bin:$PATH" sh -e -c "$examples") 2>"$scratch/err" \
    || fail "the README's hexagram-render examples failed: $(cat "$scratch/err")"
left=$(cd "$scratch/examples" && find . -mindepth 1 ! -path './pictures' ! -path './pictures/*')
[ -z "$left" ] || fail "the README's examples wrote outside their folder pictures/: $left"
# A series' %d stands for each depth: its first file is checked.
for name in $(printf '%s\n' "$examples" | grep -oE '(-o|>) *pictures/[^ ]+' | sed 's/.* *pictures\///'); do
    file=$(printf '%s' "$name" | sed 's/%d/1/')
    [ -s "$scratch/examples/pictures/$file" ] || fail "the README's example for pictures/$name wrote nothing there"
done

# Each "`--long` (`-x`)" the README names is one option of --help.
"$render" --help >"$scratch/help" || fail "$render --help failed"
# shellcheck disable=SC2016 # the backquotes are the README's own
pairs=$(grep -oE '`--[a-z-]+` \(`-[a-z]`\)' "$readme" | tr -d '`()' | tr ' ' ':')
[ -n "$pairs" ] || fail "the README names no short option beside a long one"
for pair in $pairs; do
    long=${pair%%:*} short=${pair#*:}
    grep -qE "^  $short, $long( |$)" "$scratch/help" \
        || fail "the README gives $short for $long; hexagram-render --help does not"
done

# The testing page's table of outside tools: every Debian package it names
# is one that scripts/install-deps.sh --test installs.
# shellcheck disable=SC2016 # the backquotes are the page's own
tools_header='| test (in `tests/`) | needs | Debian package | without it |'
grep -qxF "$tools_header" "$testing" || fail "docs/testing.md has no table of the tests' tools:
$tools_header"
test_list=$(sed -n '/^    --test)/,/;;/p' "$source_dir/scripts/install-deps.sh")
[ -n "$test_list" ] || fail "found no --test list in scripts/install-deps.sh"
# shellcheck disable=SC2016 # the backquotes are the page's own
named=$(awk -v header="$tools_header" '$0 == header { on = 1; getline; next } on && !/^\|/ { exit } on' "$testing" \
    | cut -d '|' -f 4 | grep -oE '`[^`]+`' | tr -d '`' | sort -u)
[ -n "$named" ] || fail "docs/testing.md's table of tools names no package"
for package in $named; do
    printf '%s\n' "$test_list" | grep -qE "[ \"]$package( |\"|$)" \
        || fail "docs/testing.md names the package $package, which scripts/install-deps.sh --test does not install"
done
echo "check_docs: the README's file sizes, exit statuses, set-up commands, examples and short options, and the testing page's packages hold"
