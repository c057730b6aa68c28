// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngstripdeflater.h: compresses one strip of a PNG picture's rows so that
// it joins onto the strips above it in one zlib stream.
#pragma once

#include <QByteArray>
#include <QString>

// A strip is filtered and deflated on its own, ending on a byte boundary
// (a sync flush), with the end of the stream above it as its dictionary:
// the stream's last bytes before the strip are made again from the raw rows
// above it, as a row's filtering depends on nothing else. The strips'
// pieces, joined in order behind streamHeader(), are one zlib stream that
// compresses about as well as one made in a single pass.
class PngStripDeflater
{
public:
    // A strip's rows and what it joins onto.
    struct Strip
    {
        // Whole rows of packed RGB or RGBA bytes.
        QByteArray rows;
        bool bottomUp = false;
        // The raw rows just above the strip, top down, as rowsAbove() gives
        // them: the last one is the row the first filters refer to, all are
        // filtered again to give the dictionary.
        QByteArray above;
        // Whether `above` begins with the picture's first row.
        bool aboveFromTop = false;
        // Whether the strip ends the picture, and so the stream.
        bool last = false;
    };
    // A strip compressed: raw deflate, and the Adler-32 of what went in.
    struct Piece
    {
        QByteArray deflated;
        unsigned long adler = 0;
        qsizetype inputBytes = 0;
    };

    // For rows of `rowBytes` bytes, at least 1, of pixels `pixelBytes`
    // bytes each.
    PngStripDeflater(qsizetype rowBytes, int pixelBytes);

    // How many rows above a strip its dictionary needs: those whose
    // filtered bytes fill deflate's window.
    int contextRows() const { return context; }
    // The raw rows the next strip joins onto, top down, once `strip` (in
    // its order) follows the rows `previous` gave: the last contextRows()
    // of the picture so far, and the one row above those.
    QByteArray rowsAbove(const QByteArray& previous, const QByteArray& strip, bool bottomUp) const;
    // Compresses `strip` into `piece`: an empty string, or why it failed.
    // Each thread keeps its own compressor, so strips may be compressed on
    // several threads at once.
    QString compress(const Strip& strip, Piece* piece) const;

    // The zlib stream's two header bytes, for the pieces' window and level.
    static QByteArray streamHeader();

private:
    qsizetype rowBytes = 1;
    int pixelBytes = 3;
    int context = 1;
};
