// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// figurecheck.h: compares a frame the view drew with the picture the figure
// model says it should be.
#pragma once

#include "drivercolour.h"
#include "faultlist.h"
#include "figuremodel.h"
#include "figureraster.h"

#include <QImage>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class FigureCheck
{
public:
    // Needs the application object: it measures GL's colours in a context of
    // its own, for frames read from the target given. Frames of depth 0 to 7
    // can then be checked.
    explicit FigureCheck(DriverColour::Target target);
    ~FigureCheck();

    // Empty when GL's colour values could be measured, else why not.
    QString setupError() const { return driver.errorString(); }

    // Empty when the frame (square, any size) is the expected picture, else
    // the number of faults and the first few of them. Filled: every pixel
    // whose centre lies more than fillMargin from every edge has exactly the
    // colour of the last triangle drawn over that centre (in a window, as
    // either of the driver's fill paths stores it). Outlined: every lit
    // pixel lies within edgeReach of an edge and has the colour of a triangle
    // with an edge that near, and every edge at least a pixel long has a lit
    // pixel within gapReach of each point along it.
    QString faults(const QImage& frame, const FigureParameters& parameters);

    // The expected 8-bit colour of each level, 0 to depth - 1.
    std::vector<QRgb> levelColours(const FigureParameters& parameters) const;
    // The same as a window's fast fill stores them.
    std::vector<QRgb> fastFillColours(const FigureParameters& parameters) const;

    // In pixels. The rasteriser rounds corners to a sub-pixel grid (1/256 of
    // a pixel in Mesa's software one), so a pixel centre that near an edge
    // may fall either way. A margin of about five times that still shows an
    // edge out of place by a hundredth of a pixel.
    static constexpr double fillMargin = 0.01;
    // A one-pixel line lights pixels whose centres lie within half a pixel
    // of it; where it ends, the next lit pixel may be a pixel away.
    static constexpr double edgeReach = 0.75;
    static constexpr double gapReach = 1.5;

private:
    const FigureRaster& raster(int depth, int size);
    std::vector<QRgb> colours(
        const FigureParameters& parameters, int (DriverColour::*byte)(float) const) const;
    static void checkFill(const FigureRaster& r, const QImage& image, const std::vector<QRgb>& levels,
        const std::vector<QRgb>& fastLevels, FaultList& faults);
    static void checkLitPixels(
        const FigureRaster& r, const QImage& image, const std::vector<QRgb>& levels, FaultList& faults);
    static void checkEdges(
        const FigureRaster& r, const QImage& image, const std::vector<QRgb>& levels, FaultList& faults);

    DriverColour driver;
    std::map<std::pair<int, int>, std::unique_ptr<FigureRaster>> rasters;
};
