// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngencoder.h: writes an RGB or RGBA picture as a PNG file, with text chunks
// of its own, its rows taken in strips from the top down and compressed on
// all cores while more are read.
#pragma once

#include "pngrowfilter.h"
#include "pngstripdeflater.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <deque>
#include <functional>
#include <thread>
#include <vector>

// The picture is one zlib stream cut into strips: each strip is filtered and
// deflated on a thread of its own (see PngStripDeflater), and the pieces are
// written in order as the file's chunks. Strips are queued only so far ahead
// of the threads, so that the encoder holds a few strips at a time, never
// the whole picture. Where no thread can be started (a tight limit on the
// address space), strips are compressed as they come, on the caller's
// thread.
class PngEncoder
{
public:
    enum class RowOrder { TopDown, BottomUp };
    // Red, green and blue; with alpha too, not premultiplied.
    enum class Channels { Rgb, Rgba };

    // A width × height picture (both at least 1), 8 bits per channel.
    PngEncoder(int width, int height, Channels channels = Channels::Rgb);
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    int bytesPerPixel() const { return channels == Channels::Rgba ? 4 : 3; }
    qsizetype rowBytes() const { return qsizetype(width) * bytesPerPixel(); }
    // The number of rows a strip should have for the threads to share the
    // picture evenly; any other number works too.
    int stripRows() const { return preferredStripRows; }
    // The same, before an encoder is made.
    static int stripRowsFor(int width, int height, Channels channels);

    // A tEXt chunk, written before the picture's data: `keyword` (1 to 79
    // printable Latin-1 characters) and `text` (Latin-1, without a zero);
    // false, and nothing kept, for anything else.
    bool addText(const QString& keyword, const QString& text);
    // The density the pHYs chunk gives, for the size the picture prints at;
    // 96 dots per inch unless set.
    void setDotsPerInch(int dpi);
    // Takes the next rows of the picture: whole rows of packed RGB or RGBA
    // bytes, given in `order` within the strip. Waits while the threads are far
    // behind. False, and nothing taken, once anything has failed.
    bool addRows(QByteArray strip, RowOrder order);
    // The PNG file once every row has been added and compressed; meanwhile
    // `progress`, if any, hears now and then what share of the strips is
    // done. Empty where anything failed; errorString() then says what.
    QByteArray finish(const std::function<void(double done)>& progress = {});
    // As finish(), but only the picture's compressed data, one chunk's
    // contents a strip, for a file that puts it in chunks of its own (an
    // animation's frames); none where anything failed.
    std::vector<QByteArray> finishData(const std::function<void(double done)>& progress = {});
    // What comes before the picture's data: the signature, the header, the
    // density and the text chunks.
    QByteArray head() const;
    QString errorString() const;

    // Appends a chunk of `type` (four letters) holding `data`, with its
    // length and checksum.
    static void appendChunk(QByteArray& out, const char* type, const QByteArray& data);
    static void appendBigEndian(QByteArray& out, quint32 value);

private:
    struct Job
    {
        int index = 0;
        PngStripDeflater::Strip strip;
    };
    using Piece = PngStripDeflater::Piece;

    void work();
    void compress(const Job& job);
    void fail(const QString& why);
    std::vector<QByteArray> imageData();

    const int width;
    const int height;
    const Channels channels;
    std::vector<QByteArray> texts;
    // 96 dots per inch, as pictures made by Qt say.
    quint32 pixelsPerMetre = 3780;
    PngStripDeflater deflater;
    int preferredStripRows = 1;
    int rowsTaken = 0;
    int stripsTaken = 0;
    QByteArray previousTail;

    std::vector<std::thread> workers;
    int maxQueued = 1;
    mutable QMutex mutex;
    QWaitCondition jobDone;
    QWaitCondition jobWaiting;
    std::deque<Job> jobs;
    bool closing = false;
    // Strips taken and not yet compressed.
    int queued = 0;
    int compressed = 0;
    std::vector<Piece> pieces;
    QString error;
};
