#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Installs the build into a scratch DESTDIR, starts the installed program on
# this test's X display and checks that a desktop shell can tie its window to
# the installed desktop entry: the window's WM_CLASS class is the entry's
# StartupWMClass (or, where the entry has none, the entry's id).
#
#   check_launcher.sh BUILD_DIR
#
# Exits 77 (skipped) when xprop and xwininfo are not installed or there is no
# X display, except under CI.
set -eu
build_dir=$1
# shellcheck source-path=SCRIPTDIR source=../shared/checklib.sh
. "$(dirname "$0")/../shared/checklib.sh"

need_tools xprop xwininfo
[ -n "${DISPLAY:-}" ] || skip "no X display (DISPLAY is not set; run it under xvfb-run)"

root=$(mktemp -d)
pid=""
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$root"
}
trap cleanup EXIT
install_tree "$build_dir" "$root"
expected=$(sed -n 's/^StartupWMClass=//p' "$desktop" | head -n 1)
[ -n "$expected" ] || expected=$id

"$usr/bin/hexagram" >"$root/output" 2>&1 &
pid=$!

# The program's top-level window: 1000 x 800, owned by the process started
# here (other programs may have windows on the same display).
window=""
tries=0
while [ -z "$window" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared: $(cat "$root/output")"
    [ "$tries" -lt 300 ] || fail "no 1000x800 window of the program appeared within 30 s"
    for w in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .* 1000x800+.*/\1/p'); do
        if xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$"; then
            window=$w
        fi
    done
    tries=$((tries + 1))
    sleep 0.1
done

# WM_CLASS(STRING) = "instance", "class"
classes=$(xprop -id "$window" WM_CLASS)
class=$(echo "$classes" | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ -n "$class" ] || fail "the window has no WM_CLASS class: $classes"
[ "$class" = "$expected" ] \
    || fail "the window's class is '$class' but $id.desktop expects '$expected' (StartupWMClass): $classes"
echo "check_launcher: the window's class '$class' matches $id.desktop"
