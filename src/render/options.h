// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// options.h: hexagram-render's command line.
#pragma once

#include "animationoptions.h"
#include "figureparameters.h"
#include "pictureoptions.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QCommandLineOption;
class QCommandLineParser;
struct PictureFormat;

// The value each option ends with, by its long name: the last one given,
// with the record of each --like in its place; a switch that is given has
// an empty one. Then the arguments that are no options.
struct GivenOptions
{
    QHash<QString, QString> values;
    QStringList positional;
};

struct RenderOptions
{
    // At the first depth of a range.
    FigureParameters figure;
    PictureOptions picture;
    // Where a range of depths makes a series, %d in it stands for each depth.
    QString output;
    const PictureFormat* format = nullptr;
    // The last depth of a range; the figure's own where there is none.
    int lastDepth = 1;
    bool range = false;
    // A range as one animated PNG, rather than a file a depth.
    std::optional<AnimationOptions> animation;

    // Each figure to draw and the file it goes to: a file a depth for a
    // series, else one.
    std::vector<std::pair<FigureParameters, QString>> files() const;
};

// The options hexagram-render takes, with their help texts.
void declareOptions(QCommandLineParser& parser);
// The help, with the program's name in it.
QString helpText(const QCommandLineParser& parser);
// What is wrong with the command line `arguments` (the program's name
// first) that the parser could not take, in the tool's own words, with a
// hint where a short option is a likely mix-up; `fallback` where it finds
// nothing to say. Also an argument that is no option's, where the parser
// took it.
QString commandLineProblem(const QStringList& arguments, const QString& fallback = {});
// The options hexagram-render takes besides help and its version, as
// commandOptionTable() declares them.
QList<QCommandLineOption> pictureOptions();
// The options `parser` has parsed, in the order given, with each --like
// FILE, where it is an option, replaced by the options recorded in FILE, so
// that options after it override them. Or nothing, and why not.
std::optional<GivenOptions> givenOptions(const QCommandLineParser& parser, QString* error);
// Those options, checked; or nothing, and what is wrong with them.
std::optional<RenderOptions> readOptions(const GivenOptions& given, QString* error);
// The base colour `text` names: "#rrggbb", or one of the colour names Qt
// knows, in any case; nothing for anything else, such as "#rgb",
// "#aarrggbb", or a name with spaces around it.
std::optional<QColor> colourNamed(const QString& text);
// `text` as a message quotes it, on one line: control characters as \n,
// \t or \xNN, and so every byte that is not part of UTF-8 text.
QString printable(const QByteArray& text);
// Whether `argument` names the same bytes once read as text: file names are
// read as UTF-8, and one that is not would name another file.
bool isText(const char* argument);
