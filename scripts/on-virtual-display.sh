#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Runs a command on a virtual X server of its own, whose display number the
# server picks itself (-displayfd) among those free on this machine, so that
# builds running at once never meet on one, even in build chroots that share
# the host's network namespace: xvfb-run -a counts up from :99 by the lock
# files in its own /tmp, which a chroot does not see.
#
#   scripts/on-virtual-display.sh [-s "SERVER ARGUMENTS"] COMMAND [ARGUMENT...]
#
# The server's arguments default to a 1280 x 1024 screen; the command's
# status is the script's. Xvfb takes connections from local clients only.
set -eu

server_arguments="-screen 0 1280x1024x24"
if [ "${1:-}" = -s ]; then
    server_arguments=$2
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [-s \"SERVER ARGUMENTS\"] COMMAND [ARGUMENT...]" >&2; exit 2; }

tmp=$(mktemp -d)
xvfb_pid=
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# shellcheck disable=SC2086 # the server's arguments are a list of words
Xvfb -displayfd 3 $server_arguments -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
tries=0
until [ -s "$tmp/display" ]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "$0: Xvfb did not start: $(cat "$tmp/xvfb.log")" >&2
        exit 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ]; then
        echo "$0: Xvfb gave no display within 30 s" >&2
        exit 1
    fi
    sleep 0.1
done

# A display of its own has no session, so no session bus: where none is
# reachable, libdbus would start one through dbus-launch (dbus-x11) for each
# program that asks Qt for it, the tests themselves too, and the bus would
# outlive the run and write into its home. As the programs do for
# themselves, none is started.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && ! [ -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ]; then
    DBUS_SESSION_BUS_ADDRESS=disabled:
    export DBUS_SESSION_BUS_ADDRESS
fi

status=0
DISPLAY=":$(cat "$tmp/display")" "$@" || status=$?
exit "$status"
