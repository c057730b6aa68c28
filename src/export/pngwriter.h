// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngwriter.h: the figure drawn by the view off screen, as a PNG.
#pragma once

#include "exportprogress.h"
#include "figureparameters.h"
#include "pictureoptions.h"

#include <QByteArray>
#include <QString>

class wGL;

// The PNG of the figure laid out as `options` say, drawn off screen by `view`
// (which then draws that figure), or by a view of its own where that is
// null; needs a GUI application. Empty, with the reason in `error`, where
// OpenGL cannot draw it or the picture cannot be encoded. `progress`, if
// any, hears how far it has come.
QByteArray pngPicture(const FigureParameters& figure, const PictureOptions& options, wGL* view,
    QString* error, const ExportProgress& progress);
