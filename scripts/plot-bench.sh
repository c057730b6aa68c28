#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT
#
# Plots frame cost against depth, on a log scale, for the view and its
# floors, from the frames.csv that hexagram-bench writes.
#
#   scripts/plot-bench.sh [frames.csv [frame-cost.png]]
#
# Needs gnuplot (Debian: gnuplot-nox; scripts/install-deps.sh --bench).
set -eu

csv="${1:-build/bench/frames.csv}"
png="${2:-$(dirname "$csv")/frame-cost.png}"

if ! command -v gnuplot >/dev/null 2>&1; then
    echo "plot-bench.sh: gnuplot not found (apt-get install gnuplot-nox)" >&2
    exit 1
fi
if [ ! -r "$csv" ]; then
    echo "plot-bench.sh: cannot read $csv (run ./build.sh bench first)" >&2
    exit 1
fi

# One series: subject, fill, shading off; columns depth, median ms and median
# CPU ms.
series() {
    awk -F, -v s="$1" -v f="$2" 'NR > 1 && $1 == s && $3 == f && $4 == 0 { print $2, $6, $10 }' "$csv"
}

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
for subject in view bare native; do
    for fill in 0 1; do
        series "$subject" "$fill" >"$data/$subject-$fill"
        if [ ! -s "$data/$subject-$fill" ]; then
            echo "plot-bench.sh: no '$subject' rows in $csv" >&2
            exit 1
        fi
    done
done

gnuplot <<GNUPLOT
set terminal pngcairo size 1100,900 font "DejaVu Sans,10"
set output "$png"
set multiplot layout 2,2 title "hexagram: frame cost against depth (medians of repeated frames, shading off)"
set logscale y
set xrange [0.8:7.2]
set xtics 1
set ytics (0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500)
set grid ytics mytics xtics
set xlabel "depth"
set key top left
# Fit each panel to its data, with room above it for the key.
set autoscale yfix
set offsets 0, 0, graph 0.45, graph 0.05
do for [column in "2 3"] {
    do for [fill in "0 1"] {
        set title (fill eq "0" ? "outline" : "filled") . (column eq "2" ? ": wall time" : ": CPU time, all threads")
        set ylabel (column eq "2" ? "ms, slot call to frame on screen" : "CPU ms per frame")
        c = column + 0
        plot "$data/view-".fill   using 1:c with linespoints lw 2 pt 7 title "program's view", \
             "$data/native-".fill using 1:c with linespoints lw 1 pt 9 dt 3 title "(d) same GL calls, bare native window", \
             "$data/bare-".fill   using 1:c with linespoints lw 1 pt 5 dt 2 title "(b) same GL calls, bare QOpenGLWidget"
    }
}
unset multiplot
GNUPLOT
echo "wrote $png"
