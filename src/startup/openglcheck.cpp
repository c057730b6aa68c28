// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// openglcheck.cpp: why the view cannot draw with the OpenGL context it has.
#include "openglcheck.h"

#include "windowsystemcheck.h"

#include <QGuiApplication>
#include <QOpenGLContext>

// Core profiles and OpenGL ES have neither the matrix stack nor immediate
// mode, which the view draws with.
QString OpenGLCheck::whyCannotDraw(const QOpenGLContext* context)
{
    // Goes by the platform Qt has started, not the one asked for, so the application object must
    // exist by now.
    const bool wayland = WindowSystemCheck::isWayland(QGuiApplication::platformName());
    const char* setting = wayland ? "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION" : "QT_XCB_GL_INTEGRATION";
    const QString integration = qEnvironmentVariable(setting);
    // Tested before the driver advice, so a forced integration is named first; an empty value
    // counts as none. One arg() call fills both places, so a "%2" inside the value stays as it is.
    if (!context && !integration.isEmpty())
        return QStringLiteral("cannot draw: no OpenGL context can be made on this display with "
                              "%1=%2; unset it")
            .arg(QLatin1String(setting), integration);
    if (!context && wayland)
        return QStringLiteral("cannot draw: no OpenGL context can be made on this Wayland display; "
                              "install its EGL and OpenGL driver (for Mesa: libegl-mesa0 and "
                              "libgl1-mesa-dri)");
    // Past this return `context` is not null, which the calls below rely on.
    if (!context)
        return QStringLiteral("cannot draw: no OpenGL context can be made on this display; install "
                              "its OpenGL driver (for Mesa: libgl1-mesa-dri)");
    const QSurfaceFormat format = context->format();
    // A context without a profile, such as OpenGL 2.1, passes here just as a compatibility one
    // does.
    if (!context->isOpenGLES() && format.profile() != QSurfaceFormat::CoreProfile)
        return {};
    const QString kind = context->isOpenGLES() ? QStringLiteral("OpenGL ES %1.%2")
                                               : QStringLiteral("OpenGL %1.%2 core profile");
    // The inner arg() calls fill `kind` first: 3 and 3 give "OpenGL 3.3 core profile", which then
    // replaces the outer %1.
    QString problem = QStringLiteral("cannot draw: the OpenGL context (%1) has no fixed-function pipeline, "
                                     "which hexagram draws with; use a driver with a compatibility profile")
                          .arg(kind.arg(format.majorVersion()).arg(format.minorVersion()));
    // Continues the advice after the semicolon; set but empty counts here, unlike the integration
    // above.
    if (qEnvironmentVariableIsSet("MESA_GL_VERSION_OVERRIDE"))
        problem += QStringLiteral(" or unset MESA_GL_VERSION_OVERRIDE");
    return problem;
}
