#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Runs the package's autopkgtests in a clean Debian 12 testbed made on the
# spot, as Debian's own test machines run them: a minimal tree (mmdebstrap
# --variant=minbase) that holds nothing but what every Debian system has,
# into which autopkgtest installs the package and only what
# debian/tests/control names. A test dependency missing from that file
# fails here, where it would pass on a machine set up for building.
#
#   scripts/clean-autopkgtest.sh CHANGES WORK_DIR
#
# CHANGES is the .changes of a package build (its .dsc, source tarball and
# .debs beside it). The tree comes from this machine's own apt sources, so
# it reaches whatever mirror the machine does. It runs as root without a
# daemon: autopkgtest's unshare runner keeps the testbed in a user
# namespace of its own, with root's subordinate ids (/etc/subuid), which
# this script adds where root has none. WORK_DIR keeps the tree's tarball
# and autopkgtest's output (WORK_DIR/out, its log in WORK_DIR/out/log).
set -eu
changes=${1:?usage: scripts/clean-autopkgtest.sh CHANGES WORK_DIR}
work=${2:?usage: scripts/clean-autopkgtest.sh CHANGES WORK_DIR}

fail() {
    echo "clean-autopkgtest: $*" >&2
    exit 1
}

[ -f "$changes" ] || fail "no such .changes: $changes"
for tool in mmdebstrap autopkgtest autopkgtest-virt-unshare newuidmap; do
    command -v "$tool" >/dev/null 2>&1 \
        || fail "$tool not found (scripts/install-deps.sh --test installs mmdebstrap, autopkgtest and uidmap)"
done
[ "$(id -u)" -eq 0 ] || fail "run it as root: the testbed's user namespace maps root's subordinate ids"

# The release the package is built for, and the sources this machine uses;
# a file the machine has switched off (another extension) is left out.
. /etc/os-release
suite=${VERSION_CODENAME:?/etc/os-release names no release}
set --
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -s "$file" ] && set -- "$@" "$file"
done
[ $# -gt 0 ] || fail "this machine has no apt sources to make the testbed from"

for ids in /etc/subuid /etc/subgid; do
    grep -q '^root:' "$ids" 2>/dev/null || echo 'root:1000000:65536' >>"$ids"
done

rm -rf "$work"
mkdir -p "$work"
# The package lists stay in the tree, so that autopkgtest can install the
# test dependencies without updating them first.
mmdebstrap --quiet --variant=minbase --skip=cleanup/apt/lists "$suite" "$work/testbed.tar" "$@" \
    >"$work/mmdebstrap.log" 2>&1 || { tail -n 30 "$work/mmdebstrap.log" >&2; fail "mmdebstrap failed (above)"; }

# Any status but 0 fails, a skipped test too.
status=0
autopkgtest --output-dir "$work/out" "$changes" -- unshare --tarball "$work/testbed.tar" \
    >"$work/autopkgtest.log" 2>&1 || status=$?
rm -f "$work/testbed.tar"
if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/autopkgtest.log" >&2
    fail "autopkgtest failed with status $status in a clean $suite testbed: the end of its log is above," \
        "the rest in $work/autopkgtest.log"
fi
cat "$work/out/summary"
