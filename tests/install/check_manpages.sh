#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT
#
# Checks the manual pages: mandoc's and groff's linters and man itself find
# nothing to warn about, each page's footer names the project's version, and
# hexagram-render(1) lists exactly the options that `hexagram-render --help`
# lists, so that neither can gain or lose one alone.
#
#   check_manpages.sh MAN_DIR HEXAGRAM_RENDER VERSION
#
# Exits 77 (skipped) when mandoc, groff or man is not installed, except under CI.
set -eu
man_dir=$1
render=$2
version=$3
# shellcheck source-path=SCRIPTDIR source=../shared/checklib.sh
. "$(dirname "$0")/../shared/checklib.sh"

need_tools mandoc groff man

# The pages show the panel's Russian labels: render them as man does in a
# UTF-8 locale (groff -k reads UTF-8, -Tutf8 has the glyphs).
export LC_ALL=C.UTF-8 MANWIDTH=80
for page in hexagram.1 hexagram-render.1; do
    file="$man_dir/$page"
    [ -f "$file" ] || fail "no manual page $file"
    out=$(mandoc -T lint "$file" 2>&1) || true
    [ -z "$out" ] || fail "mandoc -T lint $page:
$out"
    out=$(groff -k -Tutf8 -ww -z -man "$file" 2>&1) || true
    [ -z "$out" ] || fail "groff -ww $page:
$out"
    out=$(man --warnings -l "$file" 2>&1 >/dev/null) || true
    [ -z "$out" ] || fail "man --warnings -l $page:
$out"
    grep -q "^\.TH .* \"hexagram $version\" " "$file" \
        || fail "$page: the .TH line does not name \"hexagram $version\": $(grep '^\.TH' "$file")"
done

# Options as -x and --name, one a line. In --help, an option's line starts
# with two spaces and a dash, and its names end at the first double space.
help_options() {
    "$render" --help | sed -n 's/^  \(-.*\)/\1/p' | sed 's/  .*//' \
        | grep -oE '(^|[ ,])--?[A-Za-z][A-Za-z-]*' | tr -d ' ,' | sort -u
}
# In the page, each option is the tag line after a .TP under OPTIONS.
page_options() {
    sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$man_dir/hexagram-render.1" | sed -n '/^\.TP/{n;p;}' \
        | sed 's/\\-/-/g; s/\\f[BIRP]//g' | grep -oE '(^|[ ,])--?[A-Za-z][A-Za-z-]*' | tr -d ' ,' | sort -u
}

help=$(help_options) || fail "$render --help failed"
[ -n "$help" ] || fail "found no options in $render --help"
page=$(page_options)
# The lines of $1 that are not lines of $2.
not_in() {
    printf '%s\n' "$1" | awk -v list="$2" 'BEGIN { n = split(list, a, "\n"); for (i = 1; i <= n; i++) s[a[i]] = 1 } !s[$0]'
}
only_help=$(not_in "$help" "$page")
only_page=$(not_in "$page" "$help")
[ -z "$only_help" ] || fail "in hexagram-render --help but not in hexagram-render(1):" $only_help
[ -z "$only_page" ] || fail "in hexagram-render(1) but not in hexagram-render --help:" $only_page
echo "check_manpages: both pages clean; hexagram-render(1) and --help list the same options:" $help
