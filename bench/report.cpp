// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// report.cpp: fixed-width tables, medians with their interquartile range.
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// Turns finished benchmark results into fixed-width tables on standard output, and the frame cases
// into a CSV file. Nothing is measured here: medians and quartiles arrive already summarized, and
// the printers add only sums, counts, percentages and verdicts. The frame table is split over
// calls: its header first, then one call for each case, then the targets, which look their cases
// up in the whole list. A header and its rows are separate format strings, so a column's width has
// to be changed in both.
const char* onOff(bool value)
{
    return value ? "on" : "off";
}

// The negative count is a marker and has to be tested before the number is printed. 12 pixels with
// a largest step of 3 give "12 px <=3".
std::string picture(const PixelDifference& d)
{
    if (d.pixels < 0)
        return "SIZE";
    if (d.pixels == 0)
        return "same";
    return std::to_string(d.pixels) + " px <=" + std::to_string(d.largest);
}

// Returns the first match, or null where that combination is not in the list. The pointer is into
// the caller's vector and lasts only as long as its elements stay in place.
const Case* findCase(const std::vector<Case>& cases, int depth, bool fill, bool shaded)
{
    for (const Case& c : cases) {
        if (c.figure.depth == depth && c.figure.fill == fill && c.figure.shaded == shaded)
            return &c;
    }
    return nullptr;
}

} // namespace

void printFrameCostHeader()
{
    // This text is itself the format string, so a literal percent sign added to it must be
    // doubled.
    std::printf("\nFrame cost: slot call -> frame swapped to the screen, wall ms and CPU ms (all threads). "
                "(b) the same GL calls from a bare QOpenGLWidget window; (d) the same GL calls straight into "
                "a native GL window held in a widget window as the program holds its view, its context made "
                "at its first frame and its viewport set on a size change only, swapped at once. Frames "
                "alternate one by one; view/(d) and "
                "view/(b) are the medians of each view frame's ratio to the floor's frame next to it. odd = "
                "calls that did not draw and swap exactly one frame. picture: the X server's pixels of each "
                "floor against the view's (differing pixels <= largest channel step).\n");
    std::printf("%5s %4s %5s %5s | %-24s %7s | %7s %7s | %7s %7s | %-21s | %-21s | %3s | %s\n", "depth",
        "fill", "shade", "tris", "view ms [IQR]", "cpu", "(b) ms", "cpu", "(d) ms", "cpu", "view/(d) [IQR]",
        "view/(b) [IQR]", "odd", "picture (b), (d)");
}

void printCase(const Case& c)
{
    // Summed over all entries of the case, so a nonzero figure does not tell which subject
    // misbehaved.
    int odd = 0;
    for (int count : c.odd)
        odd += count;
    // The strings made by spread() and picture() are temporaries that live until this call ends,
    // so their c_str() pointers must not be kept beyond it. The ratio columns put (d) before (b),
    // while the times and pictures put (b) first.
    std::printf("%5d %4s %5s %5ld | %-24s %7.2f | %7.3f %7.2f | %7.3f %7.2f | %-21s | %-21s | %3d | %s, %s\n",
        c.figure.depth, onOff(c.figure.fill), onOff(c.figure.shaded), trianglesAt(c.figure.depth),
        spread(c.wall[View]).c_str(), c.cpu[View].median, c.wall[Bare].median, c.cpu[Bare].median,
        c.wall[Native].median, c.cpu[Native].median, spread(c.ratio[Native]).c_str(),
        spread(c.ratio[Bare]).c_str(), odd, picture(c.differs[Bare]).c_str(),
        picture(c.differs[Native]).c_str());
    // Redirected output is buffered in blocks; the flush lets each row show before the next case
    // is done.
    std::fflush(stdout);
}

void printFrameTargets(const std::vector<Case>& cases)
{
    // The allowance depends on the depth: a median ratio of 1.04 misses the target at depth 7 but
    // meets it at depth 1.
    for (const auto& [depth, target] : {std::pair {7, 1.03}, std::pair {1, 1.05}}) {
        std::printf("target: view/(d) at depth %d at most %.2f:", depth, target);
        for (bool fill : {false, true}) {
            for (bool shaded : {false, true}) {
                // A combination that was not run is left out, not counted as a miss. The verdict
                // uses the unrounded median, so 1.0304 prints as 1.030 and still reads NOT MET at
                // depth 7.
                if (const Case* c = findCase(cases, depth, fill, shaded))
                    std::printf("  %s%s %.3f (%s)", fill ? "filled" : "outline", shaded ? " shaded" : "",
                        c->ratio[Native].median, c->ratio[Native].median <= target ? "met" : "NOT MET");
            }
        }
        std::printf("\n");
    }
}

bool writeCsv(const std::string& path, const std::vector<Case>& cases, const PerSubject<Subject>& subjects)
{
    std::ofstream out(path);
    out << "subject,depth,fill,shaded,triangles,median_ms,p25_ms,p75_ms,frames,cpu_median_ms\n";
    for (const Case& c : cases) {
        for (int s = 0; s < SubjectCount; ++s) {
            const Summary& wall = c.wall[s];
            // One row per subject and case. The flags come out as 1 or 0, and names are written
            // unquoted, so a name must not contain a comma.
            out << subjects[s].name << ',' << c.figure.depth << ',' << c.figure.fill << ',' << c.figure.shaded
                << ',' << trianglesAt(c.figure.depth) << ',' << wall.median << ',' << wall.p25 << ','
                << wall.p75 << ',' << wall.n << ',' << c.cpu[s].median << '\n';
        }
    }
    // A failed open leaves the stream in a failed state in which later writes do nothing, so this
    // one test at the end covers it.
    return static_cast<bool>(out);
}

void printLatency(const std::vector<ActionResult>& results)
{
    std::printf("\nAction latency: input event to the program's window -> the action's figure frame on "
                "screen, against the slot call alone for the same picture right after it (paired: the "
                "median of each action's ratio; the ratio of the medians beside it). A click is timed from "
                "its release; its press, 80 ms before, is timed on its own below. Figure frames drawn are "
                "counted over the whole action, press included.\n");
    std::printf("%-24s %5s | %-26s | %-26s | %-18s | %7s | %s\n", "action", "depth", "latency ms [IQR]",
        "frame alone ms [IQR]", "paired (medians)", "1 frame", "drawn");
    for (const ActionResult& r : results) {
        const auto oneFrame = std::count(r.drawn.begin(), r.drawn.end(), 1);
        // Ratios are shown as the change from 1: a paired median of 1.05 prints +5.0%. The figure
        // in brackets divides the two medians instead, 12 ms over 10 ms giving +20.0%, and can
        // differ from the paired one.
        std::printf("%-24s %5d | %-26s | %-26s | %+6.1f%% (%+6.1f%%) | %3ld/%-3d | %d-%d%s\n", r.what.c_str(),
            r.depth, spread(r.latency).c_str(), spread(r.alone).c_str(), 100 * (r.ratio.median - 1),
            100 * (r.latency.median / r.alone.median - 1), static_cast<long>(oneFrame), r.actions,
            countRange(r.drawn).least, countRange(r.drawn).most, r.missed ? "  (some actions missed)" : "");
    }
    std::printf("\nA click's press: the button repainted down, the figure unchanged; from the press event "
                "sent to the window until it returns, the button repainted and flushed.\n");
    std::printf("%-24s %5s | %-26s | %-8s | %-9s | %s\n", "press", "depth", "repaint ms [IQR]", "cpu ms",
        "repainted", "figure frames, press to release");
    // A second pass over the same results, as only some actions have a press; the row label is
    // fixed, so the depth tells the rows apart.
    for (const ActionResult& r : results) {
        if (r.hasPress)
            std::printf("%-24s %5d | %-26s | %8.3f | %4d/%-4d | %d\n", "press on the fill box", r.depth,
                spread(r.pressMs).c_str(), r.pressCpuMs.median, r.pressesRepainted, r.actions,
                r.pressFigureFrames);
    }
    std::fflush(stdout);
}

void printStartup(const std::vector<StartupResult>& results, const std::string& reference, int runs)
{
    std::printf("\nStart-up: process start -> first frame on screen, and peak memory (VmHWM), %d runs each, "
                "alternated; ratios are paired with the %s run in the same round.\n",
        runs, reference.c_str());
    std::printf("%-28s | %-24s | %-21s | %-26s | %-21s | %5s | %7s\n", "program", "first frame ms [IQR]",
        "ratio [IQR]", "peak KiB [IQR]", "ratio [IQR]", "drawn", "swapped");
    // The memory ratio gets four decimals because its target lies only 0.01 above 1. Failed runs
    // are not in the summaries, hence the note at the row's end.
    for (const StartupResult& r : results) {
        std::printf("%-28s | %-24s | %-21s | %-26s | %-21s | %d-%-3d | %d-%d%s\n", r.name.c_str(),
            spread(r.firstFrameMs, "%.1f").c_str(), spread(r.timeRatio).c_str(),
            spread(r.peakKiB, "%.0f").c_str(), spread(r.peakRatio, "%.4f").c_str(), r.drawn.least,
            r.drawn.most, r.swaps.least, r.swaps.most, r.failed ? "  (some runs failed)" : "");
    }
    // The targets are only stated here; unlike the frame targets, no verdict is worked out.
    std::printf(
        "targets against the %s: start-up at most 1.02, peak memory at most 1.01\n", reference.c_str());
    std::fflush(stdout);
}
