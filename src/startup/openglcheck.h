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
// Why `picture` ("PNG") cannot be drawn where no display is set and no
// context can be made without one, for the reason `missing`; and what
// would serve instead. A null string where nothing is missing.
QString whyCannotDrawWithoutDisplay(const QString& picture, const QString& missing);

} // namespace OpenGLCheck
