// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// openglcheck.h: why the view cannot draw with the OpenGL context it has.
#pragma once

#include <QString>

class QOpenGLContext;

namespace OpenGLCheck {

// Why the view cannot draw with `context`, made and not yet used; null
// where none could be made. A null string where it can.
QString whyCannotDraw(const QOpenGLContext* context);

} // namespace OpenGLCheck
