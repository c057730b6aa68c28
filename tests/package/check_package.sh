#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Builds the Debian package from the source tree as a distribution does,
# with dpkg-buildpackage, and checks what comes out: the source package,
# holding every file git tracks and nothing else, the same bytes as
# dpkg-buildpackage makes in a clean checkout of the same files, and each
# way refusing or leaving out a file planted in the tree as it should; the
# binary package and its -dbgsym; the binary's version the project's, its
# dependencies those dpkg-shlibdeps finds (Qt and the GL library) with Qt's
# Wayland platform and translations recommended, every file under /usr, one
# copyright file, the source's own; both programs hardened as hardening-check
# wants; and lintian --pedantic with informational tags on finds nothing at
# all. Then
# builds it again in a directory of another name, a day later (faketime) and
# under another umask, and the .debs must be the same bytes.
#
#   check_package.sh SOURCE_DIR OUT_DIR VERSION
#
# The first build runs the package's test step, the suite inside
# dh_auto_test, as a distribution's builder runs it, so that a broken test
# step in debian/rules fails here; the second leaves the suite out
# (nocheck), so the comparison also shows that running the tests changes
# nothing in the package. OUT_DIR/build keeps the first build's files (CI
# runs the autopkgtests on them), and after a failure the second's too.
# Exits 77 (skipped) where the Debian packaging tools are not installed,
# except under CI.
set -eu
source_dir=$1
out=$2
version=$3
# shellcheck source-path=SCRIPTDIR source=../shared/checklib.sh
. "$(dirname "$0")/../shared/checklib.sh"

need_tools dpkg-buildpackage dh dpkg-deb lintian hardening-check faketime

arch=$(dpkg --print-architecture)
first="$out/build"
second="$out/another/build-directory"
scratch=$(mktemp -d)
second_build=""
trap '[ -z "$second_build" ] || kill -- "-$second_build" 2>/dev/null; rm -rf "$scratch"' EXIT

# The tree's tracked files as they are when both builds copy them (its
# uncommitted changes too), for a checkout of the same files below.
snapshot=""
if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$source_dir" ]; then
    snapshot=$(git -C "$source_dir" stash create)
    [ -n "$snapshot" ] || snapshot=$(git -C "$source_dir" rev-parse HEAD)
fi

# The second build, for the comparison at the end, runs beside the first:
# it runs no tests, so the two share nothing but the source, and the suite's
# run inside the first leaves the processors mostly idle. In a session of its
# own, so that a failure of the first stops all of it.
(umask 002 && DEB_BUILD_OPTIONS=nocheck exec setsid faketime -f +1d "$source_dir/scripts/build-package.sh" "$second" \
    >"$scratch/second.log" 2>&1) &
second_build=$!

# The package's own test step, not this suite's display, decides where the
# tests run; of DEB_BUILD_OPTIONS only nocheck is dropped (parallel=N stays).
options=""
for option in ${DEB_BUILD_OPTIONS:-}; do
    [ "$option" = nocheck ] || options="$options $option"
done
(unset DISPLAY WAYLAND_DISPLAY && DEB_BUILD_OPTIONS=${options# } "$source_dir/scripts/build-package.sh" "$first" >/dev/null) \
    || fail "dpkg-buildpackage with its tests failed (above)"
grep -q 'dh_auto_test' "$first/build.log" && grep -Eq '100% tests passed, 0 tests failed out of [1-9]' "$first/build.log" \
    || fail "the package build ran no tests: see $first/build.log"

for file in hexagram_$version.dsc hexagram_$version.tar.xz hexagram_${version}_$arch.deb \
    hexagram-dbgsym_${version}_$arch.deb hexagram_${version}_$arch.buildinfo hexagram_${version}_$arch.changes; do
    [ -f "$first/$file" ] || fail "dpkg-buildpackage wrote no $file; it wrote: $(ls "$first")"
done
# The files of the source tarball $1, one a line, without its top folder.
tarball_files() {
    tar -tJf "$1" | grep -v '/$' | sed 's|^[^/]*/||' | sort
}
# holds_tracked TREE TARBALL: the tarball holds every file git tracks in
# TREE and nothing else.
holds_tracked() {
    git -C "$1" ls-files | sort >"$scratch/tracked"
    tarball_files "$2" >"$scratch/packed"
    extra=$(comm -13 "$scratch/tracked" "$scratch/packed")
    lacking=$(comm -23 "$scratch/tracked" "$scratch/packed")
    # shellcheck disable=SC2086 # one name a word
    [ -z "$extra" ] || fail "$(basename "$2") holds files git does not track:" $extra
    # shellcheck disable=SC2086 # one name a word
    [ -z "$lacking" ] || fail "$(basename "$2") lacks files git tracks:" $lacking
}
tarball="$first/hexagram_$version.tar.xz"
if [ -n "$snapshot" ]; then
    holds_tracked "$source_dir" "$tarball"
    # A clean checkout of those files, made by git under the usual umask;
    # in it, dpkg-buildpackage makes the same tarball, byte for byte.
    tree="$scratch/checkout/hexagram"
    git clone -q --shared --no-checkout "$source_dir" "$tree"
    checkout() {
        (umask 022 && git -C "$tree" checkout -q -f --detach "$snapshot" && git -C "$tree" clean -q -f -d -x)
    }
    checkout
    (cd "$tree" && dpkg-buildpackage -S -us -uc -d) >"$scratch/tree.log" 2>&1 \
        || { cat "$scratch/tree.log" >&2; fail "dpkg-buildpackage -S in a clean checkout failed (above)"; }
    if ! cmp -s "$scratch/checkout/hexagram_$version.tar.xz" "$tarball"; then
        # The listings show each file's mode, owner, size and time.
        tar -tvJf "$scratch/checkout/hexagram_$version.tar.xz" >"$scratch/checkout.list"
        tar -tvJf "$tarball" >"$scratch/package.list"
        fail "the source tarball made in a clean checkout is not the one scripts/build-package.sh makes:
$(diff "$scratch/checkout.list" "$scratch/package.list" | head -n 20)"
    fi

    # One fault planted in the checkout at a time: an untracked file and a
    # tracked one deleted. dpkg-buildpackage in the tree refuses both,
    # naming the file; scripts/build-package.sh leaves the untracked one out
    # and refuses the deleted one.
    for planted in untracked deleted; do
        checkout
        case $planted in
        untracked) name="planted-picture.png" && echo planted >"$tree/$name" ;;
        deleted) name="README.md" && rm "$tree/$name" ;;
        esac
        (cd "$tree" && dpkg-buildpackage -S -us -uc -d) >"$scratch/tree.log" 2>&1 \
            && fail "dpkg-buildpackage -S in a checkout with $name $planted made a source package"
        grep -q "check-source-tree: .*$name" "$scratch/tree.log" \
            || fail "dpkg-buildpackage -S with $name $planted failed without naming it: $(tail -n 5 "$scratch/tree.log")"
        status=0
        "$tree/scripts/build-package.sh" "$scratch/planted" -S >"$scratch/planted.log" 2>&1 || status=$?
        case $planted in
        untracked)
            [ "$status" -eq 0 ] || fail "scripts/build-package.sh -S with $name untracked failed: $(cat "$scratch/planted.log")"
            holds_tracked "$tree" "$scratch/planted/hexagram_$version.tar.xz"
            grep -q "leaving out .*$name" "$scratch/planted.log" \
                || fail "scripts/build-package.sh left $name out without saying so: $(cat "$scratch/planted.log")"
            ;;
        deleted)
            [ "$status" -ne 0 ] || fail "scripts/build-package.sh -S with $name deleted made a source package"
            grep -q "missing from the tree: .*$name" "$scratch/planted.log" \
                || fail "scripts/build-package.sh with $name deleted failed without naming it: $(cat "$scratch/planted.log")"
            ;;
        esac
    done
else
    echo "check_package: $source_dir is no git checkout; the source tarball is not compared with what git tracks"
fi

changes="$first/hexagram_${version}_$arch.changes"
deb="$first/hexagram_${version}_$arch.deb"
[ "$(sed -n 's/^Architecture: //p' "$changes")" = "source $arch" ] \
    || fail "the .changes is not of the source and the $arch binaries: $(grep '^Architecture:' "$changes")"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
    echo "$depends" | grep -Eq "(^|, )$package( |,|$)" || fail "Depends lacks $package: $depends"
done
# The view's context is Qt's GUI library's; Qt's OpenGL library served only
# the off-screen framebuffer a PNG was once drawn into.
! echo "$depends" | grep -Eq "(^|, )libqt6opengl6( |,|$)" || fail "Depends holds libqt6opengl6, which nothing uses: $depends"
echo "$depends" | grep -Eq "(^|, )(libopengl0|libgl1)( |,|$)" || fail "Depends lacks the GL library: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in qt6-wayland qt6-translations-l10n; do
    echo "$recommends" | grep -Eq "(^|, )$package( |,|$)" || fail "Recommends lacks $package: '$recommends'"
done

files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
echo "$files" | grep -v -e '^\./$' -e '^\./usr/' && fail "files outside /usr in the package (above)"
for program in hexagram hexagram-render; do
    echo "$files" | grep -qx "./usr/bin/$program" || fail "no /usr/bin/$program in the package"
done
copyrights=$(echo "$files" | grep -c '/copyright$' || true)
[ "$copyrights" -eq 1 ] || fail "the package holds $copyrights copyright files, not one:
$(echo "$files" | grep '/copyright$')"
dpkg-deb -x "$deb" "$scratch/root"
cmp -s "$scratch/root/usr/share/doc/hexagram/copyright" "$source_dir/debian/copyright" \
    || fail "the package's copyright file is not debian/copyright"

# Debian 12's C library start files carry no control-flow protection mark,
# so no program linked there has one, whatever it was compiled with. The
# exception can go when the package is built against a C library whose start
# files are marked (glibc built with CET enabled), which hardening-check
# then finds in both programs.
hardening-check --nocfprotection "$scratch/root/usr/bin/hexagram" "$scratch/root/usr/bin/hexagram-render" \
    >"$scratch/hardening.log" 2>&1 || { cat "$scratch/hardening.log" >&2; fail "hardening-check failed (above)"; }

# Lintian's note that it runs as root is no finding.
status=0
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 \
    --fail-on error,warning,info,pedantic "$changes" >"$scratch/lintian.log" 2>&1 || status=$?
tags=$(grep -v '^running with root privileges is not recommended!$' "$scratch/lintian.log" || true)
[ "$status" -eq 0 ] && [ -z "$tags" ] || fail "lintian --pedantic has remarks on $(basename "$changes"):
$tags"

status=0
wait "$second_build" || status=$?
second_build=""
[ "$status" -eq 0 ] || { cat "$scratch/second.log" >&2; fail "the second dpkg-buildpackage failed (above)"; }
for package in "$first"/*.deb; do
    name=$(basename "$package")
    [ -f "$second/$name" ] || fail "the second build wrote no $name"
    if ! cmp -s "$package" "$second/$name"; then
        # Which files differ; the listings show their times, owners and modes.
        dpkg-deb -R "$package" "$scratch/first"
        dpkg-deb -R "$second/$name" "$scratch/second"
        dpkg-deb -c "$package" >"$scratch/first.list"
        dpkg-deb -c "$second/$name" >"$scratch/second.list"
        fail "$name differs between two builds of the same source:
$(diff "$scratch/first.list" "$scratch/second.list"; diff -rq "$scratch/first" "$scratch/second")"
    fi
done
rm -rf "$out/another"
echo "check_package: $(cd "$first" && sha256sum ./*.deb | sed 's| \./| |' | tr '\n' ' ')in both builds;" \
    "lintian and hardening-check clean; Depends: $depends"
