#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Builds the Debian source and binary packages from a copy of the source
# tree, so that everything dpkg-buildpackage writes lands in one directory
# of its own and the tree stays as it was.
#
#   scripts/build-package.sh OUT_DIR [DPKG_BUILDPACKAGE_OPTION...]
#
# Copies the files git tracks, as the working tree has them, to
# OUT_DIR/hexagram and runs `dpkg-buildpackage -us -uc` there: the .dsc, the
# source tarball, the .debs (the -dbgsym one too), the .buildinfo and the
# .changes are written to OUT_DIR, the build's log to OUT_DIR/build.log.
# Untracked files stay out (it names them), and a tracked file missing from
# the tree stops it, so that the source package is the project and nothing
# else: the same tarball that dpkg-buildpackage makes in a clean checkout.
# Outside a git tree (an unpacked source tarball) it copies the tree, less
# its build directories. DEB_BUILD_OPTIONS passes through: nocheck leaves
# the test suite out; -S builds the source package alone.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/build-package.sh OUT_DIR [DPKG_BUILDPACKAGE_OPTION...]}
shift

fail() {
    echo "build-package: $*" >&2
    exit 1
}

command -v dpkg-buildpackage >/dev/null 2>&1 && command -v dh >/dev/null 2>&1 \
    || fail "dpkg-buildpackage or dh not found (scripts/install-deps.sh --test installs dpkg-dev and debhelper)"

rm -rf "$out"
mkdir -p "$out/hexagram"
out=$(cd "$out" && pwd)

copy="$out/hexagram"
if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$source_dir" ]; then
    deleted=$(git -C "$source_dir" ls-files --deleted)
    # shellcheck disable=SC2086 # one name a word
    [ -z "$deleted" ] || fail "tracked files are missing from the tree:" $deleted \
        "(git checkout -- FILE brings one back, git rm removes it)"
    untracked=$(git -C "$source_dir" ls-files --others --exclude-standard --directory)
    # shellcheck disable=SC2086 # one name a word
    [ -z "$untracked" ] || echo "build-package: leaving out what git does not track (git add it to package it):" \
        $untracked >&2
    git -C "$source_dir" ls-files -z | (cd "$source_dir" && tar --null --no-recursion -T - -cf -) | tar -C "$copy" -xf -
else
    # The top's build directories (build.sh is no directory), and the output
    # directory where it lies inside the tree.
    for dir in "$source_dir"/build* "$source_dir"/obj-* "$source_dir"/out "$out"; do
        [ -d "$dir" ] || continue
        case "$dir/" in "$source_dir"/*) echo "./${dir#"$source_dir"/}" ;; esac
    done >"$out/excluded"
    tar -C "$source_dir" --exclude-vcs --exclude-from="$out/excluded" -cf - . | tar -C "$copy" -xf -
    rm "$out/excluded"
fi
# Modes as a git checkout makes them under umask 022, and every time the
# changelog's, so that the tarball does not depend on this tree's umask or
# on when its files were last written.
chmod -R u=rwX,go=rX "$copy"
stamp=$(dpkg-parsechangelog -l "$copy/debian/changelog" -STimestamp)
find "$copy" -exec touch -h -d "@$stamp" {} +

# Where the test suite is left out, so are the tools that only it needs.
case " ${DEB_BUILD_OPTIONS:-} " in
*" nocheck "*) set -- -Pnocheck "$@" ;;
esac
(cd "$out/hexagram" && dpkg-buildpackage -us -uc "$@") >"$out/build.log" 2>&1 \
    || { tail -n 60 "$out/build.log" >&2; fail "dpkg-buildpackage failed: the end of $out/build.log is above"; }
rm -rf "$copy"
echo "build-package: $(cd "$out" && echo *.changes) and its files in $out"
