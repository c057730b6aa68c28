// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngwriter.h: the figure drawn by the view off screen, as a PNG.
#pragma once

#include "exportprogress.h"
#include "figureparameters.h"
#include "pictureoptions.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class PngEncoder;
class WindowlessContext;
class wGL;

// Draws the figure laid out as `options` say and hands every row of its
// picture to `encoder`, in order; false where it cannot, with the reason in
// `error`, or in the encoder's errorString() where that is empty.
using PngRows = std::function<bool(const FigureParameters& figure, const PictureOptions& options,
    PngEncoder& encoder, QString* error, const ExportProgress& progress)>;

// The rows drawn by `view`'s calls, or by `context`'s made with no window
// system; smooth, painted on the CPU by either.
PngRows pngRows(wGL& view);
PngRows pngRows(WindowlessContext& context);

// Whether there is room now to draw a PNG laid out as `options` say;
// where not, `error` says how much it needs.
bool hasRoomToDrawPng(const PictureOptions& options, QString* error);
// The compressed data of the picture `rows` draws, one chunk's contents a
// strip (see PngEncoder::finishData()), and in `head`, where given, what a
// PNG file of it begins with: its header, density and record. None, with
// the reason in `error`, where it cannot be made.
std::vector<QByteArray> pngData(const FigureParameters& figure, const PictureOptions& options,
    const PngRows& rows, QString* error, const ExportProgress& progress, QByteArray* head = nullptr);

// The PNG of the figure laid out as `options` say, drawn off screen by
// `view` (which then draws that figure), or by a view of its own where that
// is null; needs a GUI application. Smooth, it is painted on the CPU and
// needs no view. Empty, with the reason in `error`, where OpenGL cannot draw
// it or the picture cannot be encoded. `progress`, if any, hears how far it
// has come.
QByteArray pngPicture(const FigureParameters& figure, const PictureOptions& options, wGL* view,
    QString* error, const ExportProgress& progress);

// The same picture drawn by the view's calls in `context`, made with no
// window system; needs no GUI application.
QByteArray pngPicture(const FigureParameters& figure, const PictureOptions& options,
    WindowlessContext& context, QString* error, const ExportProgress& progress);

// The memory drawing a PNG laid out as `options` say takes beside the
// program and its OpenGL driver. Aliased: the picture's pixels as the driver
// draws them; what the driver takes to draw them, measured at 40 to 80 MiB,
// more for a larger picture (llvmpipe bins up to two scenes of the figure's
// triangles, and does not survive running out while it does); and the
// strips the PNG encoder holds while they are read back: no other copy of
// the picture is made. Smooth: the bands being painted, and the strips.
qint64 pngDrawingBytes(const PictureOptions& options);
