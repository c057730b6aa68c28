// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// exportpicture.h: the figure as a picture, in memory or in a file, for
// both programs.
#pragma once

#include "exportprogress.h"
#include "figureparameters.h"
#include "picturefile.h"
#include "pictureoptions.h"

#include <QByteArray>
#include <QString>

struct PictureFormat;

// The picture of `figure`, laid out as `options` say, in `format`; or an empty
// array and the reason in `error`. Needs a core application. `progress`, if
// any, hears how far a long one has come.
QByteArray pictureData(const FigureParameters& figure, const PictureOptions& options,
    const PictureFormat& format, QString* error, const ExportProgress& progress = {});

// Draws the picture and writes it to `destination`, a file name or "-" for
// standard output; an existing file is replaced whole or left as it was.
// Returns why it could not, or an empty string.
QString exportPicture(const FigureParameters& figure, const PictureOptions& options,
    const PictureFormat& format, const QString& destination, const ExportProgress& progress = {},
    Waiting waiting = Waiting::ForReader);
