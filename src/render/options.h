// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// options.h: hexagram-render's command line.
#pragma once

#include "figureparameters.h"

#include <QString>

#include <optional>

class QCommandLineParser;
struct PictureFormat;

struct RenderOptions
{
    FigureParameters figure;
    int size = 800;
    QString output;
    const PictureFormat* format = nullptr;
};

// The options hexagram-render takes, with their help texts.
void declareOptions(QCommandLineParser& parser);
// The help, with the program's name in it.
QString helpText(const QCommandLineParser& parser);
// The parsed options, checked; or nothing, and what is wrong with them.
std::optional<RenderOptions> readOptions(const QCommandLineParser& parser, QString* error);
