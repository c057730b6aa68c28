#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Makes the README's screenshots again: runs the real program under a virtual
# X server, works its controls with real mouse clicks and key presses, and
# captures its window once the view has redrawn. Then draws a PDF with
# hexagram-render and shows its page as poppler, the PDF library of most
# Linux viewers, draws it.
#
#   scripts/screenshots.sh [DIR]    DIR defaults to docs/screenshots
#
# BUILD_DIR (default: build) and CMAKE_ARGS pass through to CMake, as for
# ./build.sh.
set -eu

cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
out_dir="${1:-docs/screenshots}"
jobs="$(nproc 2>/dev/null || echo 2)"

# A red bright enough to tell the shades apart: at depth 6 the levels get one
# to five sixths of it.
color="#c02020"
# The PDF page's colour, unlike the window's pictures.
pdf_color="#e0a030"

# Where the panel's controls are, in window coordinates, with the default font
# (DejaVu Sans). The panel starts at x = 800; the depth slider's handle rests at
# the bottom of its groove at depth 1.
fill_box="818 20"
shading_box="818 51"
color_button="903 83"
slider_handle="816 410"
# Where a right click opens the view's menu over the figure.
menu_click="260 330"

die() {
    echo "screenshots.sh: $*" >&2
    exit 1
}

scripts/install-deps.sh --screenshots
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    # shellcheck disable=SC2086 # CMAKE_ARGS is a list of words
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_ARGS:-}
fi
cmake --build "$build_dir" -j "$jobs" --target hexagram hexagram-render
mkdir -p "$out_dir"

tmp="$(mktemp -d)"
xvfb_pid=""
app_pid=""
wm_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Starts a virtual X server with a screen of $1 (WxH) and makes it the display.
# Xvfb picks a free display itself and writes its number once it is ready.
start_x() {
    rm -f "$tmp/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
    xvfb_pid=$!
    tries=0
    until [ -s "$tmp/display" ]; do
        kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb did not start: $(cat "$tmp/xvfb.log")"
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || die "Xvfb gave no display within 10 s"
        sleep 0.1
    done
    DISPLAY=":$(cat "$tmp/display")"
    export DISPLAY
}

start_program() {
    "$build_dir/hexagram" >"$tmp/hexagram.log" 2>&1 &
    app_pid=$!
    win="$(timeout 30 xdotool search --sync --onlyvisible --class hexagram | head -n 1)" ||
        die "the hexagram window did not appear: $(cat "$tmp/hexagram.log")"
}

unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
start_x 1280x1024
start_program

# A fingerprint of the window's pixels as they are on screen now.
picture() {
    import -window "$win" rgb:- | md5sum
}

# Waits until the window shows a picture other than $1 (empty: any picture)
# and keeps it for three looks in a row, so the view has finished redrawing;
# $2 names the action in the error message.
settle() {
    before="$1"
    last=""
    same=0
    looks=0
    while [ "$same" -lt 3 ]; do
        kill -0 "$app_pid" 2>/dev/null || die "hexagram exited: $(cat "$tmp/hexagram.log")"
        looks=$((looks + 1))
        [ "$looks" -le 150 ] || die "the window did not settle to a new picture after $2"
        sleep 0.2
        now="$(picture)"
        if [ "$now" = "$before" ]; then
            same=0
        elif [ "$now" = "$last" ]; then
            same=$((same + 1))
        else
            same=1
        fi
        last="$now"
    done
}

click() {
    # shellcheck disable=SC2086 # the coordinates are two words
    xdotool mousemove --window "$win" $1 click 1
}

# Clicks or presses something that must change the picture, then waits for it.
act() {
    what="$1"
    shift
    before="$(picture)"
    "$@"
    settle "$before" "$what"
}

capture() {
    # Without metadata the same picture makes the same file on every run.
    import -window "$win" -strip "png:$out_dir/$1.png"
    echo "screenshots.sh: wrote $out_dir/$1.png"
}

# The window's part of the screen, with the menus over it: a menu is a window
# of its own, which a capture of the program's window leaves out.
capture_screen() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    import -window root -crop "1000x800+$X+$Y" +repage -strip "png:$out_dir/$1.png"
    echo "screenshots.sh: wrote $out_dir/$1.png"
}

raise_depth() {
    act "pressing Up on the depth slider" xdotool key Up
}

settle "" "starting"
capture depth1

# Clicking the handle gives the slider the keyboard focus without moving it.
click "$slider_handle"
for _ in 2 3 4 5; do
    raise_depth
done
capture depth5-outlined

raise_depth
act "clicking the fill box" click "$fill_box"
act "clicking the shading box" click "$shading_box"

# The program's windows on screen now, the view's own among them; the dialog
# is the one that comes new.
windows() {
    xdotool search --onlyvisible --class hexagram | sort
}
windows >"$tmp/windows"
before="$(picture)"
click "$color_button"
dialog=""
tries=0
while [ -z "$dialog" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 150 ] || die "the colour dialog did not open"
    sleep 0.2
    dialog="$(windows | comm -13 "$tmp/windows" - | head -n 1)"
done
xdotool windowfocus --sync "$dialog"
# Alt+H jumps to the dialog's "HTML:" field; Enter accepts the colour typed.
xdotool key alt+h ctrl+a
xdotool type "$color"
xdotool key Return
tries=0
while windows | grep -qx "$dialog"; do
    tries=$((tries + 1))
    [ "$tries" -le 150 ] || die "the colour dialog did not close"
    sleep 0.2
done
settle "$before" "choosing the colour $color"
capture depth6-filled-shaded

# The view's menu, opened with a right click on the figure.
xdotool windowfocus --sync "$win"
# shellcheck disable=SC2086 # the coordinates are two words
act "opening the view's menu" xdotool mousemove --window "$win" $menu_click click 3
capture_screen view-menu
xdotool key Escape

# The window as it opens on a laptop's 1366 x 768 screen under a window
# manager: shown smaller, whole, with its frame inside the screen.
kill "$app_pid"
app_pid=""
kill "$xvfb_pid"
start_x 1366x768
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || die "openbox was not up within 10 s: $(cat "$tmp/openbox.log")"
    sleep 0.1
done
start_program
settle "" "starting on 1366 x 768"
import -window root -strip "png:$out_dir/laptop-1366x768.png"
echo "screenshots.sh: wrote $out_dir/laptop-1366x768.png"
kill "$app_pid" "$wm_pid"
app_pid=""
wm_pid=""

# The README's first picture: the deepest figure, filled and shaded, small
# enough to load at once.
"$build_dir/hexagram-render" --depth 7 --fill --shade --color '#ffb020' --size 400 --smooth \
    -o "$out_dir/depth7-filled-shaded.png"
echo "screenshots.sh: wrote $out_dir/depth7-filled-shaded.png"

# One pixel of the page for each of the picture's, at the 96 dots per inch
# the PDF was made at.
"$build_dir/hexagram-render" --depth 7 --fill --shade --color "$pdf_color" --size 800 -o "$tmp/star.pdf"
pdftoppm -r 96 -png -singlefile "$tmp/star.pdf" "$out_dir/render-pdf-page"
echo "screenshots.sh: wrote $out_dir/render-pdf-page.png"

# The figure growing, as an animated PNG small enough to load at once; a
# viewer that plays no animation shows its deepest figure.
"$build_dir/hexagram-render" --depth 1-7 --fill --shade --color gold --background '#102040' --smooth \
    --animate --frame-time 400 --size 240 -o "$out_dir/render-growing.png"
echo "screenshots.sh: wrote $out_dir/render-growing.png"

# A desktop background, and a transparent PNG laid over a light page whose
# lines of "text" run on under the figure, to show that only the figure's
# pixels are opaque.
"$build_dir/hexagram-render" --depth 5 --fill --shade --color gold --background '#102040' \
    --size 1920x1080 --smooth -o "$out_dir/render-desktop-1920x1080.png"
echo "screenshots.sh: wrote $out_dir/render-desktop-1920x1080.png"
"$build_dir/hexagram-render" --depth 4 --fill --shade --color "$color" --background transparent \
    --smooth --size 360 -o "$tmp/overlay.png"
set -- -size 760x400 xc:'#f7f3ea' -fill '#c9c2b2'
y=36
while [ "$y" -lt 380 ]; do
    set -- "$@" -draw "rectangle 40,$y 720,$((y + 9))"
    y=$((y + 24))
done
convert "$@" "$tmp/overlay.png" -geometry +380+20 -composite "$out_dir/render-transparent-over-page.png"
echo "screenshots.sh: wrote $out_dir/render-transparent-over-page.png"
