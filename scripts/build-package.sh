#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Builds the Debian source and binary packages from a copy of the source
# tree, so that everything dpkg-buildpackage writes lands in one directory
# of its own and the tree stays as it was.
#
#   scripts/build-package.sh OUT_DIR [DPKG_BUILDPACKAGE_OPTION...]
#
# Copies the tree, less its build directories and version control, to
# OUT_DIR/hexagram and runs `dpkg-buildpackage -us -uc` there: the .dsc, the
# source tarball, the .debs (the -dbgsym one too), the .buildinfo and the
# .changes are written to OUT_DIR, the build's log to OUT_DIR/build.log.
# DEB_BUILD_OPTIONS passes through: nocheck leaves the test suite out.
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

# The output directory too, where it lies inside the tree.
case "$out/" in
"$source_dir"/*) inside="./${out#"$source_dir"/}" ;;
*) inside="" ;;
esac
tar -C "$source_dir" --exclude-vcs --exclude='./build*' --exclude='./obj-*' --exclude='./out' \
    ${inside:+--exclude="$inside"} -cf - . | tar -C "$out/hexagram" -xf -

# Where the test suite is left out, so are the tools that only it needs.
case " ${DEB_BUILD_OPTIONS:-} " in
*" nocheck "*) set -- -Pnocheck "$@" ;;
esac
(cd "$out/hexagram" && dpkg-buildpackage -us -uc "$@") >"$out/build.log" 2>&1 \
    || { tail -n 60 "$out/build.log" >&2; fail "dpkg-buildpackage failed: the end of $out/build.log is above"; }
rm -rf "$out/hexagram"
echo "build-package: $(cd "$out" && echo *.changes) and its files in $out"
