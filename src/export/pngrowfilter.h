// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngrowfilter.h: filters a row of an RGB or RGBA picture for PNG's
// compression, with whichever of the five filters leaves it cheapest.
#pragma once

#include <QtGlobal>

#include <vector>

// A row's bytes are predicted from their neighbours (left, above, upper
// left) and replaced by the difference, which deflate compresses better
// where the picture is smooth. The filter is chosen row by row, as libpng
// chooses it: the one whose bytes lie closest to zero.
class PngRowFilter
{
public:
    // For rows of `rowBytes` bytes, at least 1, of pixels `pixelBytes`
    // bytes each: 3 for RGB, 4 for RGBA.
    PngRowFilter(qsizetype rowBytes, int pixelBytes);

    // `row` filtered against `prior`, the raw row above (zeros above the
    // first): the filter's type byte, then the filtered row, filteredBytes()
    // in all. Valid until the next call.
    const unsigned char* filter(const unsigned char* row, const unsigned char* prior);
    qsizetype filteredBytes() const { return count + 1; }

private:
    qsizetype count = 0;
    int pixelBytes = 3;
    // Two rows: the best trial so far and the next one.
    std::vector<unsigned char> scratch;
    std::vector<unsigned char> filtered;
};
