#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Builds the Debian package from the source tree as a distribution does,
# with dpkg-buildpackage, and checks what comes out: the source package, the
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
changes="$first/hexagram_${version}_$arch.changes"
deb="$first/hexagram_${version}_$arch.deb"
[ "$(sed -n 's/^Architecture: //p' "$changes")" = "source $arch" ] \
    || fail "the .changes is not of the source and the $arch binaries: $(grep '^Architecture:' "$changes")"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6opengl6; do
    echo "$depends" | grep -Eq "(^|, )$package( |,|$)" || fail "Depends lacks $package: $depends"
done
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
