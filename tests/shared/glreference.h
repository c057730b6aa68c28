// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// glreference.h: the figure drawn by OpenGL itself, as the reference a PNG
// drawn on the CPU must match pixel for pixel.
#pragma once

#include "figureparameters.h"

#include <QImage>
#include <QSize>
#include <QString>

// A compatibility-profile context made through Mesa's EGL with no display
// at all (its surfaceless platform), drawing into a framebuffer object with
// the fixed-function calls the view makes, written here again on purpose:
// the picture's background cleared over the whole framebuffer, the figure
// in a viewport of its centred square.
class GlReference
{
public:
    GlReference();
    ~GlReference();
    GlReference(const GlReference&) = delete;
    GlReference& operator=(const GlReference&) = delete;

    // Empty where the context is ready, else why there is none.
    QString setupError() const { return error; }

    // The picture of `size` pixels, top row first, RGBA as the driver
    // stores it; a null image where it cannot be drawn.
    QImage picture(const FigureParameters& figure, QSize size, const QColor& background);

private:
    void* display = nullptr;
    void* context = nullptr;
    QString error;
};
