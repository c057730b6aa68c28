// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// apngwriter.h: the figure growing, a frame a depth, as an animated PNG.
#pragma once

#include "animationoptions.h"
#include "exportprogress.h"
#include "figureparameters.h"
#include "pictureoptions.h"
#include "pngwriter.h"

#include <QByteArray>
#include <QString>

// An animated PNG of `figure` from its depth up to the animation's last, each
// frame drawn a band at a time exactly as the PNG of that depth alone, and
// looping.
// Its default image, the one a viewer that knows no animation shows, is the
// deepest figure; it is no frame of the animation. Empty, with the reason in
// `error`, where it cannot be made. `progress`, if any, hears how far it has
// come over all the frames.
QByteArray animatedPng(const FigureParameters& figure, const PictureOptions& options,
    const AnimationOptions& animation, QString* error, const ExportProgress& progress);
