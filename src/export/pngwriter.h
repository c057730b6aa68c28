// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngwriter.h: the figure drawn by the view off screen, as a PNG.
#pragma once

#include "exportprogress.h"
#include "figureparameters.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class WindowlessContext;
class wGL;

// The PNG of the figure `size` pixels square, drawn off screen by `view`
// (which then draws that figure), or by a view of its own where that is
// null; needs a GUI application. Empty, with the reason in `error`, where
// OpenGL cannot draw it or the picture cannot be encoded. `progress`, if
// any, hears how far it has come.
QByteArray pngPicture(
    const FigureParameters& figure, int size, wGL* view, QString* error, const ExportProgress& progress);

// The same picture drawn by the view's calls in `context`, made with no
// window system; needs no GUI application.
QByteArray pngPicture(const FigureParameters& figure, int size, WindowlessContext& context, QString* error,
    const ExportProgress& progress);

// The memory drawing a PNG `size` pixels square takes beside the program
// and its OpenGL driver: the picture's pixels as the driver draws them; what
// the driver takes to draw them, measured at 40 to 80 MiB, more for a larger
// picture (llvmpipe bins up to two scenes of the figure's triangles, and
// does not survive running out while it does); and the strips the PNG
// encoder holds while they are read back: no other copy of the picture is
// made.
qint64 pngDrawingBytes(int size);
