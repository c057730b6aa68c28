#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Builds the Debian package from the build directory and checks what apt
# would see: the project's version, dependencies found by dpkg-shlibdeps
# (Qt and the GL library), Qt's Wayland platform and translations
# recommended, and every file under /usr. Then lintian, Debian's package
# checker, must find no error and no warning.
#
#   check_package.sh BUILD_DIR VERSION
#
# Exits 77 (skipped) where the Debian tools are not installed, and after the
# other checks where lintian is not, except under CI.
set -eu
build_dir=$1
version=$2
# shellcheck source-path=SCRIPTDIR source=checklib.sh
. "$(dirname "$0")/checklib.sh"

need_tools cpack dpkg-deb dpkg-shlibdeps

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# A umask that lets the group write, as many users have: the package's
# directories and control files must come out 0755 and 0644 all the same.
(umask 002 && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1) \
    || { cat "$out/cpack.log" >&2; fail "cpack -G DEB failed"; }
# Without dpkg-shlibdeps CPack only warns and writes a package without Depends.
if grep -i 'warning' "$out/cpack.log" >&2; then
    fail "cpack warned"
fi

set -- "$out"/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one .deb, found: $*"
deb=$1

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), not $version"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6core6 libqt6widgets6 libqt6opengl6; do
    echo "$depends" | grep -Eq "(^|, )$package( |,|$)" || fail "Depends lacks $package: $depends"
done
echo "$depends" | grep -Eq "(^|, )(libopengl0|libgl1)( |,|$)" || fail "Depends lacks the GL library: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in qt6-wayland qt6-translations-l10n; do
    echo "$recommends" | grep -Eq "(^|, )$package( |,|$)" || fail "Recommends lacks $package: '$recommends'"
done

files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
echo "$files" | grep -v -e '^\./$' -e '^\./usr/' && fail "files outside /usr in the package"
echo "$files" | grep -qx './usr/bin/hexagram' || fail "no /usr/bin/hexagram in the package"
echo "check_package: $(basename "$deb"): Depends: $depends"

command -v lintian >/dev/null 2>&1 || skip "lintian: not installed (scripts/install-deps.sh --test installs it)"
# Informational tags are shown but pass. Lintian's note that it runs as root
# is no finding.
status=0
lintian --display-info --fail-on error,warning --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges is not recommended!$' "$out/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings in $(basename "$deb") (above)"
echo "check_package: lintian: no errors, no warnings"
