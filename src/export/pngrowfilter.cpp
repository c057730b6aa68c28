// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngrowfilter.cpp: filters a row of an RGB or RGBA picture for PNG's
// compression, with whichever of the five filters leaves it cheapest.
#include "pngrowfilter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

enum Filter : unsigned char { None, Sub, Up, Average, Paeth };

unsigned long cost(unsigned char byte)
{
    return byte < 128 ? byte : 256u - byte;
}

// One filter applied to a row, in `out`, and its cost: the filtered bytes'
// distance from zero, taken as signed (the smaller, the better the row
// usually compresses). Stops as soon as the cost reaches `limit`, as the
// filter cannot win then: `out` is then only partly written, and the cost
// returned is only as far as it got. `predict(left, above, upperLeft)` is
// the filter's guess for a byte; bytes left of the first pixel count as
// zero; the pixel to the left is `bpp` bytes back.
template <typename Predict>
unsigned long applyFilter(const unsigned char* row, const unsigned char* prior, qsizetype count, int bpp,
    unsigned char* out, unsigned long limit, Predict predict)
{
    unsigned long sum = 0;
    const qsizetype first = std::min<qsizetype>(bpp, count);
    for (qsizetype i = 0; i < first; ++i) {
        out[i] = static_cast<unsigned char>(row[i] - predict(0, prior[i], 0));
        sum += cost(out[i]);
    }
    constexpr qsizetype block = 512;
    for (qsizetype start = first; start < count && sum < limit; start += block) {
        const qsizetype end = std::min(count, start + block);
        for (qsizetype i = start; i < end; ++i) {
            out[i] = static_cast<unsigned char>(row[i] - predict(row[i - bpp], prior[i], prior[i - bpp]));
            sum += cost(out[i]);
        }
    }
    return sum;
}

} // namespace

PngRowFilter::PngRowFilter(qsizetype rowBytes, int pixelBytes)
    : count(std::max<qsizetype>(rowBytes, 1))
    , pixelBytes(pixelBytes)
    , scratch(static_cast<size_t>(2 * count))
    , filtered(static_cast<size_t>(count + 1))
{ }

// Tries the five filters and keeps the cheapest.
const unsigned char* PngRowFilter::filter(const unsigned char* row, const unsigned char* prior)
{
    const auto sub = [](int a, int, int) { return a; };
    const auto up = [](int, int b, int) { return b; };
    const auto average = [](int a, int b, int) { return (a + b) / 2; };
    const auto paeth = [](int a, int b, int c) {
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    };

    // The best so far is the raw row (no filter), then one of the two
    // scratch rows, while the other takes the next trial.
    const unsigned char* best = row;
    unsigned char* trial = scratch.data();
    unsigned char* other = scratch.data() + count;
    unsigned char type = None;
    unsigned long bestCost = 0;
    for (qsizetype i = 0; i < count; ++i)
        bestCost += cost(row[i]);
    const auto tryFilter = [&](Filter filter, auto predict) {
        if (bestCost == 0)
            return;
        const unsigned long c = applyFilter(row, prior, count, pixelBytes, trial, bestCost, predict);
        // Strictly cheaper, for two reasons. The output depends on it: a
        // trial that reached the best cost stopped there, at the end of a
        // block, and its row is only partly filtered, the rest of it left
        // from an earlier trial or row; taking it on a tie (<=) writes
        // those bytes and the picture decodes wrong. And where two filters
        // cost the same, the first wins, as in libpng.
        if (c < bestCost) {
            bestCost = c;
            type = filter;
            best = trial;
            std::swap(trial, other);
        }
    };
    tryFilter(Sub, sub);
    tryFilter(Up, up);
    tryFilter(Average, average);
    tryFilter(Paeth, paeth);
    filtered[0] = type;
    std::memcpy(filtered.data() + 1, best, static_cast<size_t>(count));
    return filtered.data();
}
