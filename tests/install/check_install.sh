#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Installs the build into a scratch DESTDIR, as a package build does, and
# checks that a desktop finds the program there: one desktop entry whose Exec
# and Icon resolve inside the tree, AppStream metadata named after the entry,
# its newest release the project's version, all of it passing the
# freedesktop validators without a remark. Also that the manual pages and
# the changelog are there, compressed without a name or time in the gzip
# header, that the changelog's entries are the AppStream releases, and that
# the copyright file holds the licence's terms as LICENSE has them, and that
# the installed programs carry no RPATH or RUNPATH: they need no library
# outside the system's folders.
#
#   check_install.sh BUILD_DIR VERSION
#
# Exits 77 (skipped) when the validators are not installed, except under CI.
set -eu
build_dir=$1
version=$2
# shellcheck source-path=SCRIPTDIR source=../shared/checklib.sh
. "$(dirname "$0")/../shared/checklib.sh"

need_tools desktop-file-validate appstreamcli dpkg-parsechangelog readelf

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
install_tree "$build_dir" "$root"
# Hints too, such as more than one main category, which puts the program in
# two menus.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "$id.desktop does not validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks on $id.desktop: $out"

for program in hexagram hexagram-render; do
    [ -x "$usr/bin/$program" ] || fail "bin/$program is not installed"
    paths=$(readelf -d "$usr/bin/$program" | grep -E '\((RPATH|RUNPATH)\)' || true)
    [ -z "$paths" ] || fail "bin/$program searches for libraries outside the system's folders: $paths"
done

value() {
    sed -n "s/^$1=//p" "$desktop" | head -n 1
}
program=$(value Exec | cut -d ' ' -f 1)
[ -x "$usr/bin/$program" ] || fail "Exec=$program, but bin/$program is not an installed program"
icon=$(value Icon)
[ "$icon" = "$id" ] || fail "Icon=$icon, but the icon is named after the application id $id"
grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/$icon.svg" 2>/dev/null \
    || fail "no SVG icon share/icons/hicolor/scalable/apps/$icon.svg"

metainfo="$usr/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metadata share/metainfo/$id.metainfo.xml"
grep -q "<id>$id</id>" "$metainfo" || fail "$id.metainfo.xml does not have the id $id"
# validate-tree also checks that the metadata's launchable desktop entry is there.
appstreamcli validate-tree --no-net "$usr" || fail "the AppStream metadata does not validate"
# Pedantic remarks fail too, but for upper-case letters in the id: the id is
# the desktop entry's and the icon's name, and renaming it loses users' menus.
out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) \
    || fail "appstreamcli validate --pedantic: $out"
remarks=$(echo "$out" | grep -E '^[EWIP]: ' | grep -v ' cid-contains-uppercase-letter ' || true)
[ -z "$remarks" ] || fail "appstreamcli validate --pedantic has remarks on $id.metainfo.xml:
$remarks"
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] \
    || fail "the newest release in $id.metainfo.xml is '$newest', the project's version is $version: add a <release>"

# gzip -n: no file name (flag 8) and a zero time in the header, so the same
# sources always give the same package.
check_gzip() {
    [ -f "$1" ] || fail "no $1"
    gzip -t "$1" || fail "$1 is not a whole gzip file"
    set -- "$1" $(od -An -tu1 -N8 "$1")
    [ $(($5 & 8)) -eq 0 ] && [ "$6$7$8$9" = 0000 ] \
        || fail "$1 keeps a file name or time in its gzip header: compress with gzip -9n"
}
for page in hexagram.1 hexagram-render.1; do
    check_gzip "$usr/share/man/man1/$page.gz"
    zcat "$usr/share/man/man1/$page.gz" | grep -q '^\.TH ' || fail "$page.gz is not a manual page"
done

changelog="$usr/share/doc/hexagram/changelog.gz"
check_gzip "$changelog"
copyright="$usr/share/doc/hexagram/copyright"
[ -f "$copyright" ] || fail "no share/doc/hexagram/copyright"
# The MIT licence's terms in the copyright file are those of LICENSE: one
# space before each line, " ." for an empty one.
terms=$(awk '/^License: MIT$/ { on = 1; next } on && /^ / { print; next } { on = 0 }' "$copyright" \
    | sed 's/^ //; s/^\.$//')
license=$(sed -n '/^Permission is hereby granted/,$p' "$(dirname "$0")/../../LICENSE")
[ -n "$terms" ] && [ "$terms" = "$license" ] || fail "the MIT licence's terms in the copyright file differ from LICENSE:
$(printf '%s\n' "$license" >"$root/license"; printf '%s\n' "$terms" | diff "$root/license" - || true)"
entries=$(zcat "$changelog" | dpkg-parsechangelog -l - --all --format rfc822 2>"$root/parse.log") \
    || fail "dpkg-parsechangelog cannot read the changelog: $(cat "$root/parse.log")"
[ ! -s "$root/parse.log" ] || fail "the changelog is not in Debian's format: $(cat "$root/parse.log")"
# One "version date" line per entry and per release, newest first.
changes=$(echo "$entries" | awk '/^Version: / { v = $2 } /^Date: / { print v, $3, $4, $5 }' \
    | while read -r v day month year; do echo "$v $(date -u -d "$day $month $year" +%F)"; done)
releases=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$metainfo")
[ "$changes" = "$releases" ] || fail "the changelog's entries (version, date) differ from the AppStream releases:
changelog:
$changes
$id.metainfo.xml:
$releases"
echo "check_install: $id installs and validates; releases: $(echo "$releases" | tr '\n' ' ')"
