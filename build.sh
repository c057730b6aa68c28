#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# One entry point for people and CI: installs what is missing, configures,
# builds, then runs the program, the tests or the benchmark.
#
#   ./build.sh run      build and start hexagram
#   ./build.sh test     build and run the whole test suite
#   ./build.sh test-sanitize
#                       the same with AddressSanitizer, LeakSanitizer and
#                       UndefinedBehaviorSanitizer (BUILD_DIR default: build-sanitize)
#   ./build.sh bench [OPTION...]
#                       build and run the benchmark, then plot its frame costs;
#                       options go to hexagram-bench (e.g. --hexagram PROBE)
#   ./build.sh lint     build everything, the tests and the benchmark included, then
#                       check the sources with clang-format and clang-tidy
#   ./build.sh package  build the Debian source and binary packages with
#                       dpkg-buildpackage from the files git tracks, tests
#                       included, into BUILD_DIR/package
#   ./build.sh autopkgtest [CHANGES]
#                       build the packages with their tests (or take the
#                       .changes of a build already made), then run their
#                       autopkgtests in a clean Debian testbed made on the spot
#                       (as root; BUILD_DIR/testbed keeps the logs)
#
# BUILD_DIR (default: build) and CMAKE_ARGS pass through to CMake. The tests
# run on a virtual X server of their own, so that no window on the desktop can
# cover the windows they read back; HEXAGRAM_TEST_DISPLAY=1 runs them on the
# display you have instead.
set -eu

cd "$(dirname "$0")"
build_dir="${BUILD_DIR:-build}"
jobs="$(nproc 2>/dev/null || echo 2)"

# Runs its arguments under a virtual X server of their own, on a display
# number the server picks, free whatever else runs on the machine.
on_virtual_display() {
    scripts/on-virtual-display.sh -s "-screen 0 ${xvfb_screen:-1280x1024x24}" "$@"
}

# Runs its arguments under a virtual X server when there is no display.
with_display() {
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        "$@"
    else
        on_virtual_display "$@"
    fi
}

# The test suite: on its own virtual X server unless asked otherwise. Extra
# arguments go to ctest. Two at a time: the tests on the display take turns
# (they share one lock), and the checks that need none, the package's build
# the longest, run beside them.
run_tests() {
    if [ "${HEXAGRAM_TEST_DISPLAY:-}" = 1 ]; then
        with_display ctest --test-dir "$build_dir" --output-on-failure --parallel 2 "$@"
    else
        on_virtual_display ctest --test-dir "$build_dir" --output-on-failure --parallel 2 "$@"
    fi
}

configure_and_build() {
    # Sanitizers only where asked for, even in a directory once built with them.
    # shellcheck disable=SC2086 # CMAKE_ARGS is a list of words
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DHEXAGRAM_SANITIZE=OFF "$@" ${CMAKE_ARGS:-}
    cmake --build "$build_dir" -j "$jobs"
}

case "${1:-}" in
run)
    scripts/install-deps.sh
    configure_and_build -DBUILD_TESTING=OFF
    exec "$build_dir/hexagram"
    ;;
test)
    scripts/install-deps.sh --test
    configure_and_build -DBUILD_TESTING=ON
    run_tests
    ;;
test-sanitize)
    build_dir="${BUILD_DIR:-build-sanitize}"
    scripts/install-deps.sh --test
    configure_and_build -DBUILD_TESTING=ON -DHEXAGRAM_SANITIZE=ON
    # LeakSanitizer's own tracer now and then crashes at exit, as it stops
    # the threads of the GL driver ("Tracer caught signal 11"), whatever the
    # program did: a test that fails runs once more, and a real fault fails
    # both times. Seen with GCC 12's sanitizer runtime (Debian 12) and
    # llvmpipe's threads; the repeat can go once a whole suite passes under a
    # newer runtime without it, run after run.
    run_tests --repeat until-pass:2
    ;;
bench)
    scripts/install-deps.sh --bench
    configure_and_build -DBUILD_TESTING=OFF -DHEXAGRAM_BENCH=ON
    # Wide enough for the program's window and both floors side by side, and
    # for the probes' windows of the input and floor parts, twelve at most.
    xvfb_screen=12200x1000x24
    shift
    with_display "$build_dir/bench/hexagram-bench" "$@" "$build_dir/bench"
    # --only latency or startup writes no frames.csv.
    if [ -f "$build_dir/bench/frames.csv" ]; then
        scripts/plot-bench.sh "$build_dir/bench/frames.csv" "$build_dir/bench/frame-cost.png"
    fi
    ;;
lint)
    scripts/install-deps.sh --lint
    # The tests and the benchmark too, so that clang-tidy sees their sources.
    configure_and_build -DBUILD_TESTING=ON -DHEXAGRAM_BENCH=ON
    scripts/lint.sh "$build_dir"
    ;;
package)
    scripts/install-deps.sh --test
    scripts/build-package.sh "$build_dir/package"
    ;;
autopkgtest)
    scripts/install-deps.sh --test
    changes="${2:-}"
    if [ -z "$changes" ]; then
        scripts/build-package.sh "$build_dir/package"
        changes=$(echo "$build_dir"/package/*.changes)
    fi
    scripts/clean-autopkgtest.sh "$changes" "$build_dir/testbed"
    ;;
*)
    echo "usage: $0 run|test|test-sanitize|bench|lint|package|autopkgtest" >&2
    exit 2
    ;;
esac
