// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// commandoptions.cpp: hexagram-render's options, one row each.
#include "commandoptions.h"

#include "pictureformat.h"
#include "picturerecord.h"

#include <algorithm>

namespace {

// Holds the options of hexagram-render as one table, each row with its names, default, accepted
// values and help and, for those a picture's record keeps, a function that writes the option back
// as a command-line word. Defaults come from default-made parameter structs and limits from their
// constants and the format list, so the help follows when those change. made() builds the rows,
// commandOptionTable() keeps them, and commandOption() finds one by its long name.
QString colourName(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

// With `on` true and "fill" this gives "--fill"; with `on` false it gives an empty string, which
// tells the record to leave the switch out.
QString switchWord(bool on, const char* name)
{
    return on ? QStringLiteral("--") + QLatin1String(name) : QString();
}

// The format list must have entries named svg, png and pdf, as the size row reads its limits from
// them.
std::vector<CommandOption> made()
{
    // Made only to read the defaults from. The row functions below have parameters of the same
    // names, which are the caller's figure and picture and not these.
    const FigureParameters figure;
    const PictureOptions picture;
    const QString depthRange
        = QStringLiteral("%1 to %2").arg(FigureParameters::minDepth).arg(FigureParameters::maxDepth);
    // Spelled by the same function that writes the record, so the default in the help matches what
    // a record shows.
    const QString background = PictureRecord::backgroundName(picture.background);
    // An SVG's, the largest any format takes.
    const int largest = formatNamed(QStringLiteral("svg"))->maxSide;
    // Shared by the frame-time and pause rows; it reads "from 1 to 65535".
    const QString milliseconds = QStringLiteral("a whole number of milliseconds from %1 to %2")
                                     .arg(AnimationOptions::minMs)
                                     .arg(AnimationOptions::maxMs);
    // Each arg() call fills the lowest-numbered marker left, so the calls must stand in the order
    // of the numbers: in the size help the fifth call, the dpi, fills %5. The %d in the output
    // help is no such marker and stays as it is. The row functions capture nothing, since
    // `recorded` is a plain function pointer. The like, output and format rows give none, so a
    // caller must check for null before calling it.
    return {
        {{"d", "depth"}, "depth", QString::number(figure.depth),
            QStringLiteral("a whole number from %1, or a range of them such as %2-%3")
                .arg(depthRange)
                .arg(FigureParameters::minDepth)
                .arg(FigureParameters::maxDepth),
            QStringLiteral(
                "Recursion depth, %1 (default %2); a range such as %3-%4 writes a file a depth, or "
                "with --animate one animated PNG.")
                .arg(depthRange)
                .arg(figure.depth)
                .arg(FigureParameters::minDepth)
                .arg(FigureParameters::maxDepth),
            [](const FigureParameters& figure, const PictureOptions&, const AnimationOptions* animation) {
                // An animation starts at the figure's own depth: depth 2 with a last depth of 5
                // gives "--depth=2-5", and without an animation "--depth=2".
                if (animation)
                    return QStringLiteral("--depth=%1-%2").arg(figure.depth).arg(animation->lastDepth);
                return QStringLiteral("--depth=%1").arg(figure.depth);
            }},
        {{"f", "fill"}, {}, {}, {}, "Fill the triangles instead of outlining them.",
            [](const FigureParameters& figure, const PictureOptions&, const AnimationOptions*) {
                return switchWord(figure.fill, "fill");
            }},
        {{"s", "shade"}, {}, {}, {}, "Shade each level by its depth.",
            [](const FigureParameters& figure, const PictureOptions&, const AnimationOptions*) {
                return switchWord(figure.shaded, "shade");
            }},
        {{"c", "color"}, "color", colourName(figure.base), "#rrggbb or a colour name",
            "Base colour: #rrggbb or a colour name (default white).",
            [](const FigureParameters& figure, const PictureOptions&, const AnimationOptions*) {
                // Joined by = so that name and value stay one word, as a record needs. In a shell,
                // a # inside a word does not start a comment.
                return QStringLiteral("--color=") + colourName(figure.base);
            }},
        {{"background"}, "color", background, "black, transparent, #rrggbb or a colour name",
            QStringLiteral(
                "Around the figure: black, transparent (a PNG with an alpha channel; no background in "
                "an SVG or a PDF), or a colour as for --color (default %1).")
                .arg(background),
            [](const FigureParameters&, const PictureOptions& picture, const AnimationOptions*) {
                // Not colourName(), as #rrggbb has no way to say transparent.
                return QStringLiteral("--background=") + PictureRecord::backgroundName(picture.background);
            }},
        {{"size"}, "pixels", QString::number(picture.width),
            QStringLiteral("a whole number from %1 to %2, or two as WxH")
                .arg(PictureOptions::minSide)
                .arg(largest),
            QStringLiteral(
                "The picture's size in pixels: N for N x N, or WxH, each %1 to %2 in an SVG, to %3 in "
                "a PNG, to %4 in a PDF at %5 dpi (a page of %6 inches) (default %7); the figure is "
                "as large as the shorter side, centred.")
                .arg(PictureOptions::minSide)
                .arg(largest)
                .arg(formatNamed(QStringLiteral("png"))->largestSide(picture.dpi))
                .arg(formatNamed(QStringLiteral("pdf"))->largestSide(picture.dpi))
                .arg(picture.dpi)
                .arg(formatNamed(QStringLiteral("pdf"))->maxSideInches)
                .arg(picture.width),
            [](const FigureParameters&, const PictureOptions& picture, const AnimationOptions*) {
                // Both sides are written even when they are equal, so a square of 800 gives
                // "--size=800x800", which the option accepts as WxH.
                return QStringLiteral("--size=%1x%2").arg(picture.width).arg(picture.height);
            }},
        {{"smooth"}, {}, {}, {},
            "Smooth (antialiased) edges in a PNG, as an SVG or a PDF has them when it is shown; without it, "
            "a PNG has OpenGL's hard edges, as on screen.",
            [](const FigureParameters&, const PictureOptions& picture, const AnimationOptions*) {
                return switchWord(picture.smooth, "smooth");
            }},
        {{"dpi"}, "dpi", QString::number(picture.dpi),
            QStringLiteral("a whole number from %1 to %2")
                .arg(PictureOptions::minDpi)
                .arg(PictureOptions::maxDpi),
            QStringLiteral(
                "The size the picture prints at, in pixels an inch, %1 to %2 (default %3), the same in "
                "every format: the PNG's density, the SVG's width and height, the PDF's page.")
                .arg(PictureOptions::minDpi)
                .arg(PictureOptions::maxDpi)
                .arg(picture.dpi),
            [](const FigureParameters&, const PictureOptions& picture, const AnimationOptions*) {
                // Written even at its default, as are depth, colour, background and size, so an
                // old record keeps its meaning if a default changes.
                return QStringLiteral("--dpi=%1").arg(picture.dpi);
            }},
        {{"animate"}, {}, {}, {},
            "With a range of depths, one animated PNG of the figure growing, looping; a viewer that shows no "
            "animation shows the deepest figure.",
            [](const FigureParameters&, const PictureOptions&, const AnimationOptions* animation) {
                // The pointer itself is the switch: no animation, no word. The range of depths
                // that goes with it is written by the depth row.
                return switchWord(animation != nullptr, "animate");
            }},
        {{"frame-time"}, "ms", QString::number(AnimationOptions::defaultFrameMs), milliseconds,
            QStringLiteral("How long each depth of the animation shows, in milliseconds (default %1).")
                .arg(AnimationOptions::defaultFrameMs),
            [](const FigureParameters&, const PictureOptions&, const AnimationOptions* animation) {
                // Left out for a still picture. For an animation it is written even at the
                // default, as "--frame-time=500".
                return animation ? QStringLiteral("--frame-time=%1").arg(animation->frameMs) : QString();
            }},
        {{"pause"}, "ms", QString::number(AnimationOptions::defaultPauseMs), milliseconds,
            QStringLiteral(
                "How long the animation's last, deepest figure shows, in milliseconds (default %1).")
                .arg(AnimationOptions::defaultPauseMs),
            [](const FigureParameters&, const PictureOptions&, const AnimationOptions* animation) {
                // Follows the frame time's rule, for the last frame alone; the default gives
                // "--pause=2000".
                return animation ? QStringLiteral("--pause=%1").arg(animation->pauseMs) : QString();
            }},
        {{"like"}, "file", {}, {},
            QStringLiteral("Take every option from a %1 that hexagram wrote; options after it override them.")
                .arg(formatTitleList())},
        {{"o", "output"}, "file", {}, {},
            QStringLiteral("The file to write; its extension, %1, chooses the format. - writes to standard "
                           "output (not a PNG or a PDF where that is a terminal). With a range of depths, %d "
                           "in the name stands for each depth.")
                .arg(formatExtensionList())},
        {{"format"}, "format", {}, {},
            QStringLiteral("%1, whatever the file's name (default: by its extension, else %2).")
                .arg(formatNameList(), pictureFormats().front().name)},
    };
}

} // namespace

const std::vector<CommandOption>& commandOptionTable()
{
    // Built at the first call, and once even if several threads call together. The rows stay in
    // place until the program exits, so pointers to them may be kept.
    static const std::vector<CommandOption> table = made();
    return table;
}

// Compares only the last of each row's names, so "depth" finds its row but the short "d" gives
// null. The name comes without its dashes.
const CommandOption* commandOption(const QString& longName)
{
    const std::vector<CommandOption>& table = commandOptionTable();
    const auto row = std::find_if(table.cbegin(), table.cend(),
        [&](const CommandOption& option) { return option.longName() == longName; });
    return row == table.cend() ? nullptr : &*row;
}
