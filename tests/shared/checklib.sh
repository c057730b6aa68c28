# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT
# shellcheck shell=sh

# What the check scripts share, sourced by each of them:
#   . "$(dirname "$0")/../shared/checklib.sh"
# Every message starts with the check's name, the script's own without .sh.

check_name=$(basename "$0" .sh)

fail() {
    echo "$check_name: $*" >&2
    exit 1
}

# Exits 77, CTest's skip code. CI installs the test packages, so there a
# missing one fails instead.
skip() {
    [ "${CI:-}" = true ] && fail "$*"
    echo "$check_name: skipped, $*"
    exit 77
}

# need_tools TOOL...: skips the check unless every TOOL is installed.
need_tools() {
    missing=""
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
    done
    [ -z "$missing" ] || skip "not installed:$missing (scripts/install-deps.sh --test installs them)"
}

# install_tree BUILD_DIR ROOT: installs the build under ROOT as a package
# build does (DESTDIR, prefix /usr) and finds its one desktop entry. Sets usr
# (ROOT/usr), desktop (the entry's file) and id (its name without .desktop).
# shellcheck disable=SC2034 # the names it sets are for the script
install_tree() {
    DESTDIR="$2" cmake --install "$1" --prefix /usr >/dev/null
    usr="$2/usr"
    set -- "$usr"/share/applications/*.desktop
    [ $# -eq 1 ] && [ -f "$1" ] || fail "expected one desktop entry in share/applications, found: $*"
    desktop=$1
    id=$(basename "$desktop" .desktop)
}
