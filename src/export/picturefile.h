// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturefile.h: where a picture goes: a file replaced whole or not at all,
// a device, or standard output.
#pragma once

#include <QByteArray>
#include <QString>

// The name that means standard output.
inline const QString standardOutputName = QStringLiteral("-");

// Whether a write may wait for another program. A named pipe takes a
// picture only as fast as its reader reads it, and opening one waits until
// a reader comes: fine for a command line tool, as `cat > pipe` waits, but
// a window would freeze for as long.
enum class Waiting {
    ForReader, // a named pipe is written when and as its reader reads
    Never, // a named pipe or a socket is refused
};

// Puts /dev/null on each standard stream the caller closed (as `>&-` does),
// so that no file the program opens takes its number and is written as
// standard output, and remembers it, so that outputProblem() refuses a
// closed standard output. Called first thing in main().
void guardStandardStreams();

// Why a picture could not be written to `path`, or an empty string. A
// regular file is tried for real (a file is made beside it and removed), so
// that a missing or read-only directory shows before anything is drawn.
// Standard output is not tried, only refused where it was closed. The texts pass through the translation
// lookup (context "PictureFile"), the system's reasons too.
QString outputProblem(const QString& path, Waiting waiting = Waiting::ForReader);

// Writes `picture` to `path`: a regular file through a file made beside it
// and renamed over it once whole and synced, so that it is replaced whole or
// not at all; a device, a pipe or standard output directly. Returns why it
// could not, or an empty string.
QString writePictureFile(
    const QByteArray& picture, const QString& path, Waiting waiting = Waiting::ForReader);
