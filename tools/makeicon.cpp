// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// makeicon.cpp: hexagram-make-icon, writes the application icon: the figure
// at depth 3, filled, drawn by the program's own SVG writer without its black
// square, fitted to the icon's canvas.
//
//   hexagram-make-icon data/org.hexagram.Hexagram.svg   write the icon
//   hexagram-make-icon -                                 write to stdout
#include "figureparameters.h"
#include "picturefile.h"
#include "svgwriter.h"
#include "vectorfigure.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int iconDepth = 3;
// A strong blue that holds on light and dark panels.
constexpr const char* iconColour = "#1c71d8";
// The icon's canvas, and the canvas units left free around the figure.
constexpr int canvas = 128;
constexpr double margin = 2;
// Fine enough that the figure's corners land within a thousandth of a
// canvas unit of where they belong.
constexpr int pictureSide = 1024;

// The smallest square around the figure's corners, with the margin, in the
// picture's pixels.
QRectF fittedBox(const VectorFigure& figure)
{
    QPointF low(figure.size(), figure.size()), high(0, 0);
    for (const VectorLayer& layer : figure.layers())
        for (const auto& corners : layer.triangles)
            for (const QPointF& corner : corners) {
                low = QPointF(std::min(low.x(), corner.x()), std::min(low.y(), corner.y()));
                high = QPointF(std::max(high.x(), corner.x()), std::max(high.y(), corner.y()));
            }
    const QRectF bounds(low, high);
    const double side = std::max(bounds.width(), bounds.height()) * canvas / (canvas - 2 * margin);
    QRectF box(0, 0, side, side);
    box.moveCenter(bounds.center());
    return box;
}

// The icon says its licence, like every file of the project. The tags are
// put together here, so that licence tools do not take them for this file's.
QByteArray withLicence(QByteArray svg)
{
    const QByteArray tag = "SPDX-";
    const qsizetype afterDeclaration = svg.indexOf('\n') + 1;
    svg.insert(afterDeclaration,
        "<!--\n" + tag + "FileCopyrightText: 2026 the hexagram authors\n" + tag
            + "License-Identifier: MIT\n-->\n"
              "<!-- hexagram's icon: the figure at depth 3, filled. Made by hexagram-make-icon "
              "(tools/makeicon.cpp); "
              "change the tool, not this file. -->\n");
    return svg;
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: hexagram-make-icon OUTPUT.svg (or - for standard output)\n", stderr);
        return 2;
    }
    FigureParameters parameters;
    parameters.depth = iconDepth;
    parameters.fill = true;
    parameters.base = QColor(QLatin1String(iconColour));
    const VectorFigure figure(parameters, pictureSide);
    SvgFrame frame;
    frame.viewBox = fittedBox(figure);
    frame.side = canvas;
    frame.background = false;
    const QString problem = writePictureFile(withLicence(svgDocument(figure, frame)), arguments.at(1));
    if (problem.isEmpty())
        return 0;
    std::fprintf(stderr, "hexagram-make-icon: %s\n", qPrintable(problem));
    return 1;
}
