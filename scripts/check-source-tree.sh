#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Run by debian/rules clean, just before dpkg-buildpackage packs the tree
# into the source tarball: in a git checkout, refuses a tree whose tarball
# would not be what git tracks, as scripts/build-package.sh makes it. dpkg
# packs every file there but .git and the build directories named in
# debian/source/options, so an untracked file would go into the source
# package, and a tracked one deleted from the tree would be missing from it.
# Outside a git checkout (an unpacked source package) the tree is what it
# is, and nothing is checked.
#
#   scripts/check-source-tree.sh
set -eu
cd "$(dirname "$0")/.."
here=$(pwd)
[ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$here" ] || exit 0

fail() {
    echo "check-source-tree: $*" >&2
    exit 1
}

deleted=$(git ls-files --deleted)
# shellcheck disable=SC2086 # one name a word
[ -z "$deleted" ] || fail "tracked files are missing from the tree, so the source package would lack them:" \
    $deleted "(git checkout -- FILE brings one back, git rm removes it)"
# Untracked files, ignored or not, but the build directories dpkg leaves out.
extra=$(git ls-files --others --directory | grep -vxE 'build/|build-sanitize/' || true)
# shellcheck disable=SC2086 # one name a word
[ -z "$extra" ] || fail "files git does not track would go into the source package:" $extra \
    "(remove them, or build with ./build.sh package, which packs only what git tracks)"
