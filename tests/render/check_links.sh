#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT
#
# Checks that hexagram-render links no widget library and no OpenGL, EGL or
# GLX library of its own: it draws every picture on the CPU with the export
# module alone, so a change that drags the window's or the view's code into
# it shows here.
#
#   check_links.sh HEXAGRAM_RENDER
#
# Exits 77 (skipped) when readelf is not installed, except under CI.
set -eu
render=$1
# shellcheck source-path=SCRIPTDIR source=../shared/checklib.sh
. "$(dirname "$0")/../shared/checklib.sh"

need_tools readelf

needed=$(readelf -d "$render" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf lists no libraries for $render"
case "$needed" in
*libQt6Gui*) ;;
*) fail "$render does not link Qt's GUI library; is this the right file? It links: $needed" ;;
esac
widgets=$(echo "$needed" | grep 'libQt6Widgets' || true)
[ -z "$widgets" ] || fail "$render links $widgets, which it does not need"
gl=$(echo "$needed" | grep -E '^lib(GL|EGL|GLX|OpenGL|GLESv2)\.|^libQt6OpenGL' || true)
[ -z "$gl" ] || fail "$render links $(echo "$gl" | tr '\n' ' ')where it should need no OpenGL at all"
