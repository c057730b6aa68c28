#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT
#
# Run after every other test: the home folder the suite gave its tests is
# still empty, so that what the programs and Qt keep (Qt's file dialog
# history, caches) went where the XDG variables point and would not have
# landed in a user's home.
#
#   check_home.sh HOME_DIR
set -eu
# shellcheck source-path=SCRIPTDIR source=checklib.sh
. "$(dirname "$0")/checklib.sh"

[ -d "$1" ] || fail "the suite's home $1 is not there"
left=$(find "$1" -mindepth 1 | head -n 20)
[ -z "$left" ] || fail "the tests left these in their home, which would have been the user's:
$left"
echo "check_home: the suite's home is empty"
