// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// glreference.cpp: the figure drawn by OpenGL itself, with no display.
#include "glreference.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

namespace {

// eglGetProcAddress() returns one generic function type, so the caller must name the type that
// matches the function. Callers test the result for null before using it.
template <typename Function> Function lookUp(const char* name)
{
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

// Divides in double and rounds to float once, as FigureModel::channel() does for an unshaded
// colour.
float channel(int component)
{
    return static_cast<float>(component / 255.0);
}

// The view's primitive and its recursion, call for call.
void paintTria()
{
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, 0.57735026f);
    glVertex2f(-0.5f, -0.28867513f);
    glVertex2f(0.5f, -0.28867513f);
    glEnd();
}

// Draws one star's turned triangle, then recurses into its six smaller stars. The star's upright
// triangle is already there, drawn by the caller as part of its own figure, so picture() starts at
// iteration 1 after drawing the first triangle. Depth 3 draws one triangle at iteration 1 and six
// at iteration 2.
void paintStarOfDavid(const FigureParameters& figure, unsigned int iteration)
{
    const auto maxDepth = static_cast<unsigned int>(figure.depth);
    if (iteration >= maxDepth)
        return;
    // Unshaded, the colour picture() set stays current throughout.
    if (figure.shaded) {
        // Multiplies before dividing, in double, in the same order as FigureModel::channel();
        // another order could round to a different float.
        const auto shade = [&](int c) { return static_cast<float>((iteration * (c / 255.0)) / maxDepth); };
        glColor3f(shade(figure.base.red()), shade(figure.base.green()), shade(figure.base.blue()));
    }
    // The push and pop keep this turn of 60 degrees away from the smaller stars, which are placed
    // relative to the upright triangle.
    glPushMatrix();
    // The axis points away from the viewer, which makes positive angles clockwise.
    glRotated(60, 0, 0, -1);
    paintTria();
    glPopMatrix();
    for (const double angle : {0.0, 60.0, -60.0, 180.0, 120.0, -120.0}) {
        glPushMatrix();
        if (angle != 0)
            glRotated(angle, 0, 0, -1);
        // GL applies the last transformation to the vertices first: they are shrunk to a third,
        // moved up, then turned about the parent's centre. Swapping these calls would put the
        // stars elsewhere.
        glTranslated(0, 0.38490017945975047, 0);
        glScaled(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0);
        paintStarOfDavid(figure, iteration + 1);
        glPopMatrix();
    }
}

} // namespace

// Stops at the first step that fails and leaves the reason in error, which picture() tests. On
// success the context stays current on the calling thread, and picture() draws there without
// making it current again.
GlReference::GlReference()
{
    const auto platformDisplay = lookUp<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
    if (!platformDisplay) {
        error = QStringLiteral("EGL has no eglGetPlatformDisplayEXT");
        return;
    }
    display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        // Tells the destructor that there is no initialised display to terminate.
        display = nullptr;
        error = QStringLiteral("Mesa's surfaceless EGL platform cannot be initialised");
        return;
    }
    // The API must be bound before the context is created, as EGL otherwise makes an OpenGL ES
    // one. Each step runs only if the one before succeeded; after a failure here display stays
    // set, so the destructor still terminates it.
    if (!eglBindAPI(EGL_OPENGL_API)
        || !(context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr))
        || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        error = QStringLiteral("EGL gives no desktop OpenGL context without a surface");
}

GlReference::~GlReference()
{
    if (!display)
        return;
    // A context that is current is not really destroyed until it is released, so it is released
    // first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context)
        eglDestroyContext(display, context);
    eglTerminate(display);
}

// Draws into a framebuffer object made for this call, since the context has no surface of its own,
// and reads the pixels back. Any failure leads to a null image.
QImage GlReference::picture(const FigureParameters& figure, QSize size, const QColor& background)
{
    if (!error.isEmpty())
        return {};
    const auto genFramebuffers = lookUp<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    const auto bindFramebuffer = lookUp<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    const auto deleteFramebuffers = lookUp<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    const auto genRenderbuffers = lookUp<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    const auto bindRenderbuffer = lookUp<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    const auto deleteRenderbuffers = lookUp<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
    const auto storage = lookUp<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
    const auto attach = lookUp<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
    const auto status = lookUp<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    if (!genFramebuffers || !bindFramebuffer || !deleteFramebuffers || !genRenderbuffers || !bindRenderbuffer
        || !deleteRenderbuffers || !storage || !attach || !status)
        return {};

    GLuint framebuffer = 0, colour = 0;
    genFramebuffers(1, &framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    genRenderbuffers(1, &colour);
    bindRenderbuffer(GL_RENDERBUFFER, colour);
    // Eight bits of alpha are stored too, so the background's alpha comes back in the picture.
    storage(GL_RENDERBUFFER, GL_RGBA8, size.width(), size.height());
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    QImage image;
    if (status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // The square as tall as the shorter side, centred, the odd pixel
        // right or below; GL's rows count from the bottom.
        const int side = std::min(size.width(), size.height());
        // For 600 x 801 the side is 600 and top is 100, so the viewport starts at row 801 - 100 -
        // 600 = 101 from the bottom, with the odd row below the figure.
        const int left = (size.width() - side) / 2, top = (size.height() - side) / 2;
        glViewport(left, size.height() - top - side, side, side);
        glClearColor(channel(background.red()), channel(background.green()), channel(background.blue()),
            channel(background.alpha()));
        glPolygonMode(GL_FRONT_AND_BACK, figure.fill ? GL_FILL : GL_LINE);
        // The projection matrix is left at its initial identity, so with this one reset the
        // figure's -1..1 spans the viewport exactly.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The viewport does not limit a clear, so the strips beside the square get the background
        // as well.
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(channel(figure.base.red()), channel(figure.base.green()), channel(figure.base.blue()));
        paintTria();
        paintStarOfDavid(figure, 1);

        QImage bottomUp(size, QImage::Format_RGBA8888);
        // Four bytes a pixel make every row a multiple of 4, so GL's rows and QImage's scan lines
        // follow each other without padding.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.bits());
        // An error left by any of the calls above also discards the picture. GL returns the bottom
        // row first, so mirrored() turns the rows over.
        if (glGetError() == GL_NO_ERROR)
            image = bottomUp.mirrored();
    }
    // Reached for an incomplete framebuffer too, so the objects are freed either way.
    bindFramebuffer(GL_FRAMEBUFFER, 0);
    deleteRenderbuffers(1, &colour);
    deleteFramebuffers(1, &framebuffer);
    return image;
}
