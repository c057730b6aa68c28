// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pictureoptions.h: how the figure is laid out in a picture file: the
// picture's width and height, the background around the figure, smooth edges,
// and the size it prints at.
// The view on screen has none of these: it always draws its square on black.
#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>

#include <algorithm>

struct PictureOptions
{
    // Both from minSide to maxSide in the window's dialog; hexagram-render
    // takes what each format can hold (PictureFormat::largestSide()).
    static constexpr int minSide = 16, maxSide = 8192;
    // As pictures made by Qt say, and as a CSS pixel is: 1/96 inch.
    static constexpr int defaultDpi = 96;
    static constexpr int minDpi = 1, maxDpi = 100000;

    int width = 800;
    int height = 800;
    // Opaque, or fully transparent (alpha 0): nothing under the figure.
    QColor background = Qt::black;
    // Antialiased edges in a PNG; the vector formats always have them.
    bool smooth = false;
    // Pixels an inch, for the size the picture prints at: the PNG's
    // density, the SVG's width and height, the PDF's page.
    int dpi = defaultDpi;

    static PictureOptions square(int side)
    {
        PictureOptions options;
        options.width = options.height = side;
        return options;
    }

    // Whether `colour`, as a background, lets what lies under the picture
    // show: fully transparent. Every background is that or opaque.
    static bool isTransparent(const QColor& colour) { return colour.alpha() == 0; }
    bool transparent() const { return isTransparent(background); }
    QSize size() const { return {width, height}; }
    // The figure fills a square as large as the shorter side allows,
    // centred; where the two sides differ by an odd number of pixels, the
    // odd one is on the right or at the bottom.
    int figureSide() const { return std::min(width, height); }
    QPoint figureOrigin() const { return {(width - figureSide()) / 2, (height - figureSide()) / 2}; }
    // The printed size of `pixels` pixels, in points (1/72 inch).
    double points(int pixels) const { return pixels * 72.0 / dpi; }

    bool operator==(const PictureOptions& other) const
    {
        return width == other.width && height == other.height && background == other.background
            && smooth == other.smooth && dpi == other.dpi;
    }
    bool operator!=(const PictureOptions& other) const { return !(*this == other); }
};
