// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// framecost.cpp: interleaved frames, paired ratios and the pixel comparison.
#include "framecost.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Times the view and its floors on the same figure and checks that they show the same picture.
// measureFrameCost() walks through the combinations of fill, shading and depth, and measureCase()
// does the work for one: it applies the figure to every subject, estimates the cost, runs the
// interleaved rounds and summarizes them. compare() comes last, because it reads the frames the
// rounds left on screen. Subjects are reused from case to case, so each case begins by applying
// its own figure.
PixelDifference compare(const QImage& a, const QImage& b)
{
    PixelDifference difference;
    if (a.size() != b.size()) {
        difference.pixels = -1;
        return difference;
    }
    for (int row = 0; row < a.height(); ++row) {
        // Reading a row as QRgb relies on both images having 32-bit pixels.
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(row));
        for (int column = 0; column < a.width(); ++column) {
            // The whole pixel value is compared, alpha included, while largest follows red, green
            // and blue only.
            if (p[column] == q[column])
                continue;
            ++difference.pixels;
            difference.largest = std::max({difference.largest, std::abs(qRed(p[column]) - qRed(q[column])),
                std::abs(qGreen(p[column]) - qGreen(q[column])),
                std::abs(qBlue(p[column]) - qBlue(q[column]))});
        }
    }
    return difference;
}

Case measureCase(PerSubject<Subject>& subjects, const FigureParameters& figure, bool quick)
{
    Case result;
    result.figure = figure;
    double estimate = 0;
    for (Subject& subject : subjects) {
        subject.apply(figure);
        // One frame of each subject, added up, is the estimated cost of a round.
        estimate += subject.meter->time([&] { subject.frame(figure); }).ms;
    }
    // About a second of frames per case, and at least 60 of each.
    constexpr double budgetMs = 1000;
    // An estimate of 12.5 ms a round gives 80 rounds, 50 ms is raised to 60 and 2 ms is cut to
    // 100. The lower bound of 0.1 ms keeps a zero estimate out of the division.
    const int count = quick ? 8 : std::clamp(static_cast<int>(budgetMs / std::max(estimate, 0.1)), 60, 100);

    PerSubject<std::vector<double>> wall, cpu, ratio;
    for (int i = 0; i < count; ++i) {
        PerSubject<FrameTiming> timing;
        for (int k = 0; k < SubjectCount; ++k) {
            // Round 0 starts with subject 0, round 1 with subject 1, wrapping round at the end;
            // results are still stored by subject, not by turn.
            const int s = (i + k) % SubjectCount;
            Subject& subject = subjects[s];
            timing[s] = subject.meter->time([&] { subject.frame(figure); });
            if (!timing[s].swapped || timing[s].drawn != 1 || timing[s].swaps != 1)
                ++result.odd[s];
        }
        // A separate loop, because the view may have had the last turn and its time is needed for
        // every ratio of the round.
        for (int s = 0; s < SubjectCount; ++s) {
            wall[s].push_back(timing[s].ms);
            cpu[s].push_back(timing[s].cpuMs);
            ratio[s].push_back(timing[View].ms / timing[s].ms);
        }
    }
    for (int s = 0; s < SubjectCount; ++s) {
        result.wall[s] = summarize(wall[s]);
        result.cpu[s] = summarize(cpu[s]);
        result.ratio[s] = summarize(ratio[s]);
    }

    // The floors must put on screen what the program puts there: each has
    // just swapped this figure, and the X server holds its copy.
    const QImage program = onScreen(subjects[View].surface());
    // The view is the reference, so its own entry keeps the default of no difference.
    for (int s = View + 1; s < SubjectCount; ++s)
        result.differs[s] = compare(program, onScreen(subjects[s].surface()));
    return result;
}

} // namespace

std::vector<Case> measureFrameCost(
    PerSubject<Subject>& subjects, bool quick, const std::function<void(const Case&)>& measured)
{
    std::vector<Case> cases;
    // A quick run drops shading too, leaving 3 depths by 2 fills, 6 cases; a full run has 7 by 4,
    // 28.
    const std::vector<int> depths
        = quick ? std::vector<int> {1, 4, 7} : std::vector<int> {1, 2, 3, 4, 5, 6, 7};
    for (bool fill : {false, true}) {
        for (bool shaded : {false, true}) {
            if (quick && shaded)
                continue;
            for (int depth : depths) {
                FigureParameters figure;
                figure.depth = depth;
                figure.fill = fill;
                figure.shaded = shaded;
                cases.push_back(measureCase(subjects, figure, quick));
                // The reference points into the vector and may dangle once the next case is added,
                // so the callback must not keep it.
                measured(cases.back());
            }
        }
    }
    return cases;
}
