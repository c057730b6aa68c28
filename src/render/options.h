// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// options.h: hexagram-render's command line.
#pragma once

#include "figureparameters.h"
#include "pictureoptions.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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
    FigureParameters figure;
    PictureOptions picture;
    QString output;
    const PictureFormat* format = nullptr;
};

// The options hexagram-render takes, with their help texts.
void declareOptions(QCommandLineParser& parser);
// The help, with the program's name in it.
QString helpText(const QCommandLineParser& parser);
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
