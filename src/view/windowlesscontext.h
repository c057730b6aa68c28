// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// windowlesscontext.h: an OpenGL context made through EGL with no window
// system at all, in which the view's drawing makes the picture off screen.
#pragma once

#include "figureparameters.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

// Made on Mesa's surfaceless platform, or else on the first EGL device that
// serves: no display, no window and no X or Wayland connection, so that a
// picture can be drawn on a build server or in a container. The context
// is a compatibility-profile one, as the figure is drawn with the
// fixed-function calls, and it is current from construction to
// destruction on the thread that made it.
class WindowlessContext
{
public:
    WindowlessContext();
    ~WindowlessContext();
    WindowlessContext(const WindowlessContext&) = delete;
    WindowlessContext& operator=(const WindowlessContext&) = delete;

    // Empty where the context is made and current; else what is missing,
    // as a phrase for a message: "the EGL library finds no driver".
    QString problem() const { return missing; }

    // `figure` drawn by the view's own calls into a framebuffer of
    // `picture` pixels, as paintPicture() draws it, and read back as
    // readFrameStrips() reads it, RGBA where the background is transparent.
    // False where there is no context, the framebuffer cannot be made,
    // OpenGL gives an error or `take` returned false.
    bool renderStrips(const FigureParameters& figure, const QSize& picture, const QRect& square,
        const QColor& background, int rows, const std::function<bool(QByteArray strip)>& take);

private:
    struct Functions;

    bool open();
    bool openOn(void* candidate);
    void release();
    bool canDrawTheFigure();

    // EGL's handles, kept opaque here so that EGL's headers, and the X11
    // headers they pull in, stay out of those that include this one.
    void* display = nullptr;
    void* context = nullptr;
    std::unique_ptr<Functions> functions;
    QString missing;
};
