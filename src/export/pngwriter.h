// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngwriter.h: the figure as a PNG, drawn on the CPU.
#pragma once

#include "exportprogress.h"
#include "figureparameters.h"
#include "pictureoptions.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// The PNG of the figure laid out as `options` say: the pixels OpenGL draws
// for the view's calls (see FigureRasteriser), or, smooth, the figure painted
// with antialiasing. Needs no GL driver and no display, only a core
// application. Empty, with the reason in `error`, where the picture cannot be
// drawn or encoded. `progress`, if any, hears how far it has come.
QByteArray pngPicture(const FigureParameters& figure, const PictureOptions& options, QString* error,
    const ExportProgress& progress);

// Whether there is room now to draw a PNG laid out as `options` say;
// where not, `error` says how much it needs.
bool hasRoomToDrawPng(const PictureOptions& options, QString* error);
// The compressed data of that picture, one chunk's contents a strip (see
// PngEncoder::finishData()), drawn and compressed a band at a time as
// pngPicture() does; and in `head`, where given, what a PNG file of it
// begins with: its header, density and record. None, with the reason in
// `error`, where it cannot be made.
std::vector<QByteArray> pngData(const FigureParameters& figure, const PictureOptions& options, QString* error,
    const ExportProgress& progress, QByteArray* head = nullptr);

// The memory drawing a PNG laid out as `options` say takes beside the
// program: the bands being drawn, one a thread, the figure's shapes, and the
// strips the PNG encoder holds; the picture is never held whole.
qint64 pngDrawingBytes(const PictureOptions& options);
