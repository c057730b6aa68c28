#!/bin/sh
# Installs the build into a scratch DESTDIR, as a package build does, and
# checks that a desktop finds the program there: one desktop entry whose Exec
# and Icon resolve inside the tree, AppStream metadata named after the entry,
# its newest release the project's version, all of it passing the
# freedesktop validators.
#
#   check_install.sh BUILD_DIR VERSION
#
# Exits 77 (skipped) when the validators are not installed, except under CI.
set -eu
build_dir=$1
version=$2

fail() {
    echo "check_install: $*" >&2
    exit 1
}

missing=""
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
    [ "${CI:-}" = true ] && fail "not installed:$missing (scripts/install-deps.sh --test installs them)"
    echo "check_install: skipped, not installed:$missing (scripts/install-deps.sh --test installs them)"
    exit 77
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build_dir" --prefix /usr >/dev/null
usr="$root/usr"

set -- "$usr"/share/applications/*.desktop
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one desktop entry in share/applications, found: $*"
desktop=$1
id=$(basename "$desktop" .desktop)
desktop-file-validate "$desktop" || fail "$id.desktop does not validate"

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
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] \
    || fail "the newest release in $id.metainfo.xml is '$newest', the project's version is $version: add a <release>"
echo "check_install: $id installs and validates"
