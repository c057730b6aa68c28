// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturefile.h: where a picture goes: a file replaced whole or not at all,
// a device, or standard output.
#pragma once

#include <QByteArray>
#include <QString>

// The name that means standard output.
inline const QString standardOutputName = QStringLiteral("-");

// Why a picture could not be written to `path`, or an empty string. A
// regular file is tried for real (a save file is opened beside it and then
// dropped), so that a missing or read-only directory shows before anything
// is drawn. Standard output is not tried.
QString outputProblem(const QString& path);

// Writes `picture` to `path`: a regular file through a save file, so that it
// is replaced whole or not at all; a device, a pipe or standard output
// directly. Returns why it could not, or an empty string.
QString writePictureFile(const QByteArray& picture, const QString& path);
