// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// commandoptions.cpp: hexagram-render's options, one row each.
#include "commandoptions.h"

#include "pictureformat.h"
#include "picturerecord.h"

#include <algorithm>

namespace {

QString colourName(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

QString switchWord(bool on, const char* name)
{
    return on ? QStringLiteral("--") + QLatin1String(name) : QString();
}

std::vector<CommandOption> made()
{
    const FigureParameters figure;
    const PictureOptions picture;
    const QString depthRange
        = QStringLiteral("%1 to %2").arg(FigureParameters::minDepth).arg(FigureParameters::maxDepth);
    const QString sideRange
        = QStringLiteral("%1 to %2").arg(PictureOptions::minSide).arg(PictureOptions::maxSide);
    const QString background = PictureRecord::backgroundName(picture.background);
    return {
        {{"d", "depth"}, "depth", QString::number(figure.depth),
            QStringLiteral("a whole number from ") + depthRange,
            QStringLiteral("Recursion depth, %1 (default %2).").arg(depthRange).arg(figure.depth),
            [](const FigureParameters& figure, const PictureOptions&) {
                return QStringLiteral("--depth=%1").arg(figure.depth);
            }},
        {{"f", "fill"}, {}, {}, {}, "Fill the triangles instead of outlining them.",
            [](const FigureParameters& figure, const PictureOptions&) {
                return switchWord(figure.fill, "fill");
            }},
        {{"s", "shade"}, {}, {}, {}, "Shade each level by its depth.",
            [](const FigureParameters& figure, const PictureOptions&) {
                return switchWord(figure.shaded, "shade");
            }},
        {{"c", "color"}, "color", colourName(figure.base), "#rrggbb or a colour name",
            "Base colour: #rrggbb or a colour name (default white).",
            [](const FigureParameters& figure, const PictureOptions&) {
                return QStringLiteral("--color=") + colourName(figure.base);
            }},
        {{"background"}, "color", background, "black, transparent, #rrggbb or a colour name",
            QStringLiteral(
                "Around the figure: black, transparent (a PNG with an alpha channel; no background in "
                "an SVG or a PDF), or a colour as for --color (default %1).")
                .arg(background),
            [](const FigureParameters&, const PictureOptions& picture) {
                return QStringLiteral("--background=") + PictureRecord::backgroundName(picture.background);
            }},
        {{"size"}, "pixels", QString::number(picture.width),
            QStringLiteral("a whole number from %1, or two as WxH").arg(sideRange),
            QStringLiteral("The picture's size in pixels: N for N x N, or WxH, each %1 (default %2); the "
                           "figure is as large as the shorter side, centred.")
                .arg(sideRange)
                .arg(picture.width),
            [](const FigureParameters&, const PictureOptions& picture) {
                return QStringLiteral("--size=%1x%2").arg(picture.width).arg(picture.height);
            }},
        {{"smooth"}, {}, {}, {},
            "Smooth (antialiased) edges in a PNG, as an SVG or a PDF has them when it is shown; without it, "
            "a "
            "PNG has OpenGL's hard edges, as on screen.",
            [](const FigureParameters&, const PictureOptions& picture) {
                return switchWord(picture.smooth, "smooth");
            }},
        {{"like"}, "file", {}, {},
            QStringLiteral("Take every option from a %1 that hexagram wrote; options after it override them.")
                .arg(formatTitleList())},
        {{"o", "output"}, "file", {}, {},
            QStringLiteral(
                "The file to write; its extension, %1, chooses the format. - writes to standard output.")
                .arg(formatExtensionList())},
        {{"format"}, "format", {}, {},
            QStringLiteral("%1, whatever the file's name (default: by its extension, else %2).")
                .arg(formatNameList(), pictureFormats().front().name)},
    };
}

} // namespace

const std::vector<CommandOption>& commandOptionTable()
{
    static const std::vector<CommandOption> table = made();
    return table;
}

const CommandOption* commandOption(const QString& longName)
{
    const std::vector<CommandOption>& table = commandOptionTable();
    const auto row = std::find_if(table.cbegin(), table.cend(),
        [&](const CommandOption& option) { return option.longName() == longName; });
    return row == table.cend() ? nullptr : &*row;
}
