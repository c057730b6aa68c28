#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Installs the Debian packages hexagram needs to build, run and test, and
# nothing that is already there. Safe to run again and again.
#
#   scripts/install-deps.sh           build and run
#   scripts/install-deps.sh --test    also what the test suite needs
#   scripts/install-deps.sh --bench   also what the benchmark needs
#   scripts/install-deps.sh --screenshots   also what scripts/screenshots.sh needs
#   scripts/install-deps.sh --lint    also the code checkers (scripts/lint.sh)
set -eu

# zlib1g-dev: the PNG encoder's deflate (its runtime, zlib1g, is in every
# Debian system and the package names it); libegl-dev: EGL, through which
# the tests' OpenGL reference draws with no display (with Mesa's EGL and
# libgl1-mesa-dri's software driver); qt6-translations-l10n puts Qt's own dialogs in the
# panel's language; qt6-tools-dev (CMake's qt_add_translations) and
# qt6-l10n-tools (its lupdate and lrelease) build the program's own Russian.
packages="cmake g++ make qt6-base-dev libqt6opengl6-dev libgl-dev libegl-dev libgl1-mesa-dri zlib1g-dev"
packages="$packages qt6-tools-dev qt6-l10n-tools"
packages="$packages fonts-dejavu-core"
packages="$packages qt6-translations-l10n"
lean=""
for arg in "$@"; do
    case "$arg" in
    # The install test needs the freedesktop validators; the package test
    # dpkg-dev, debhelper, lintian, devscripts' hardening-check and faketime,
    # and ./build.sh autopkgtest autopkgtest, mmdebstrap for its clean testbed
    # and uidmap for the user namespace it runs in; the manual page test mandoc,
    # groff and man, the start-up test
    # xcb's headers to find and close the program's window, the focus test
    # xdotool to click and type as a person would, the vector test rsvg-convert
    # and poppler's tools to open the SVG and PDF, the launcher test xprop and
    # xwininfo to read the window's class, the Wayland test a headless weston
    # and Qt's Wayland platform, the copy test xclip to read the clipboard as
    # another program does, the PNG tests pngcheck and ImageMagick to check
    # and decode the pictures apart from Qt; the desktop test openbox, and
    # wl-clipboard to paste from weston as another program does, the screens
    # test openbox and tint2 as a desktop's panel, the completion test bash's
    # completion and zsh, the animation test Pillow and FFmpeg as two other
    # APNG decoders, the start-up test dbus-x11, whose dbus-launch would start
    # a session bus for a program that finds none, as on a bare X session;
    # reuse checks the licence of every file.
    --test)
        packages="$packages xvfb xauth xdotool desktop-file-utils appstream dpkg-dev binutils lintian"
        packages="$packages mandoc groff-base man-db libxcb1-dev reuse librsvg2-bin poppler-utils"
        packages="$packages x11-utils weston qt6-wayland xclip debhelper faketime pngcheck imagemagick"
        packages="$packages openbox tint2 wl-clipboard libegl-mesa0 libgl1-mesa-dri zsh bash-completion python3-pil ffmpeg dbus-x11"
        # Without what they recommend: mail, network and keyring tools.
        lean="$lean devscripts autopkgtest mmdebstrap uidmap"
        ;;
    --bench) packages="$packages xvfb xauth gnuplot-nox librsvg2-bin xdotool" ;;
    --screenshots) packages="$packages xvfb xauth xdotool imagemagick poppler-utils openbox x11-utils" ;;
    --lint) packages="$packages clang-format clang-tidy reuse" ;;
    *)
        echo "install-deps.sh: unknown option '$arg' (use --test, --bench, --screenshots or --lint)" >&2
        exit 2
        ;;
    esac
done

# The packages of the list $1 that are not installed.
not_installed() {
    for p in $1; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            printf ' %s' "$p"
        fi
    done
}
missing=$(not_installed "$packages")
missing_lean=$(not_installed "$lean")
[ -z "$missing$missing_lean" ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps.sh: apt-get not found; install these packages by hand:$missing" >&2
    exit 1
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps.sh: not root and sudo not found; as root run: apt-get install$missing$missing_lean" >&2
        exit 1
    fi
    sudo="sudo"
fi

echo "install-deps.sh: installing$missing$missing_lean"
$sudo apt-get update -qq
# shellcheck disable=SC2086 # the lists are meant to split into words
if [ -n "$missing" ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
fi
if [ -n "$missing_lean" ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing_lean
fi
