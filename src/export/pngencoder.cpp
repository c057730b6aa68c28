// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngencoder.cpp: writes an RGB or RGBA picture as a PNG file, its rows taken
// in strips from the top down and compressed on all cores while more are
// read.
#include "pngencoder.h"

#include <QMutexLocker>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <system_error>
#include <utility>

namespace {

// About this many raw bytes a strip: small enough to keep every thread busy
// and the queue small, large enough that setting up each strip costs little.
constexpr qsizetype stripBytes = qsizetype(256) * 1024;
// Up to this many raw bytes, the picture is compressed in one strip.
constexpr qsizetype wholeBytes = qsizetype(512) * 1024;

} // namespace

// The threads start in the body, when the mutex and the queue they use are constructed. It reads
// this->height because the parameter of the same name hides the member and may still be below 1.
PngEncoder::PngEncoder(int width, int height, Channels channels)
    : width(std::max(width, 1))
    , height(std::max(height, 1))
    , channels(channels)
    , deflater(rowBytes(), bytesPerPixel())
{
    preferredStripRows = stripRowsFor(this->width, this->height, channels);
    const qsizetype strips = (this->height + preferredStripRows - 1) / preferredStripRows;
    // One slot for each strip of the preferred size: 1080 rows at 45 a strip make 24. addRows()
    // adds slots where the caller's strips are smaller, and finishData() drops those left over.
    pieces.resize(static_cast<size_t>(strips));
    // No more threads than strips; as many as can be started.
    const int threads = static_cast<int>(std::clamp<qsizetype>(QThread::idealThreadCount(), 1, strips));
    for (int i = 0; i < threads; ++i) {
        try {
            workers.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Goes on with the threads that did start; with none, addRows() compresses each strip
            // itself.
            break;
        }
    }
    // One strip a thread: the reader is quicker than the compressors and
    // never waits long for a free one.
    maxQueued = std::max(int(workers.size()), 1);
}

int PngEncoder::stripRowsFor(int width, int height, Channels channels)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    const qsizetype rowBytes = qsizetype(width) * (channels == Channels::Rgba ? 4 : 3);
    // A small picture is one strip: every strip costs a few dozen bytes
    // where its stream restarts, and threads would save little time.
    if (rowBytes * height <= wholeBytes)
        return height;
    // A 1920-pixel RGB row is 5760 bytes, and 262144 / 5760 gives 45 rows. A row longer than
    // stripBytes divides to 0, which the lower bound raises to one row.
    return static_cast<int>(std::clamp<qsizetype>(stripBytes / rowBytes, 1, height));
}

// Strips still queued are compressed before the threads end, as work() returns only once the queue
// is empty. The lock must be released before the joins: a worker needs it to wake and leave.
PngEncoder::~PngEncoder()
{
    {
        QMutexLocker lock(&mutex);
        closing = true;
        jobWaiting.wakeAll();
    }
    for (std::thread& worker : workers)
        worker.join();
}

void PngEncoder::work()
{
    QMutexLocker lock(&mutex);
    for (;;) {
        while (jobs.empty() && !closing)
            jobWaiting.wait(&mutex);
        if (jobs.empty())
            return;
        const Job job = std::move(jobs.front());
        jobs.pop_front();
        // compress() takes the same mutex to store its result, so it must be free here; the other
        // threads can also take jobs meanwhile.
        lock.unlock();
        compress(job);
        lock.relock();
    }
}

bool PngEncoder::addText(const QString& keyword, const QString& text)
{
    // A zero is refused because it separates the keyword from the text in the chunk.
    const auto latin1 = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 0 && c.unicode() < 256; });
    };
    const bool printable = std::all_of(keyword.begin(), keyword.end(),
        [](QChar c) { return (c.unicode() >= 32 && c.unicode() < 127) || c.unicode() >= 161; });
    if (keyword.isEmpty() || keyword.size() > 79 || !printable || !latin1(keyword) || !latin1(text)
        || keyword.startsWith(QLatin1Char(' ')) || keyword.endsWith(QLatin1Char(' '))
        || keyword.contains(QLatin1String("  ")))
        return false;
    texts.push_back(keyword.toLatin1() + '\0' + text.toLatin1());
    return true;
}

void PngEncoder::setDotsPerInch(int dpi)
{
    constexpr double metresPerInch = 0.0254;
    // For 96 dots per inch: 96 / 0.0254 = 3779.5, rounded to 3780.
    pixelsPerMetre = quint32(std::lround(std::max(dpi, 1) / metresPerInch));
}

void PngEncoder::appendBigEndian(QByteArray& out, quint32 value)
{
    const std::array<char, 4> bytes = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
        static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes.data(), 4);
}

void PngEncoder::appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    appendBigEndian(out, static_cast<quint32>(data.size()));
    // The checksum covers the type and the data but not the length, so it starts here.
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* checked = reinterpret_cast<const Bytef*>(out.constData() + start);
    appendBigEndian(out, static_cast<quint32>(crc32(0, checked, static_cast<uInt>(data.size() + 4))));
}

// rowsTaken, stripsTaken and previousTail change here without the mutex, as the workers do not
// touch them; calls must therefore come from one thread at a time, in the picture's order.
bool PngEncoder::addRows(QByteArray strip, RowOrder order)
{
    {
        QMutexLocker lock(&mutex);
        while (queued >= maxQueued && error.isEmpty())
            jobDone.wait(&mutex);
        if (!error.isEmpty())
            return false;
    }
    const qsizetype rows = strip.size() / rowBytes();
    if (rows == 0 || rows * rowBytes() != strip.size() || rows > height - rowsTaken) {
        fail(QStringLiteral("a strip of %1 bytes does not fit the %2 × %3 picture's rows")
                 .arg(strip.size())
                 .arg(width)
                 .arg(height));
        return false;
    }
    try {
        const bool bottomUp = order == RowOrder::BottomUp;
        Job job;
        job.index = stripsTaken++;
        job.strip.above = previousTail;
        // previousTail holds at most contextRows() + 1 rows, so it still begins with the picture's
        // first row if no more than that were taken. With rows of 5760 bytes the limit is 7, and
        // after a first strip of 45 this is false.
        job.strip.aboveFromTop = rowsTaken <= deflater.contextRows() + 1;
        // Must come before the strip is moved into the job, and after the job has been given the
        // old tail.
        previousTail = deflater.rowsAbove(previousTail, strip, bottomUp);
        job.strip.rows = std::move(strip);
        job.strip.bottomUp = bottomUp;
        rowsTaken += static_cast<int>(rows);
        job.strip.last = rowsTaken == height;
        if (static_cast<size_t>(job.index) >= pieces.size()) {
            // Workers write into this vector under the mutex, and growing it can move its
            // elements.
            QMutexLocker lock(&mutex);
            pieces.resize(static_cast<size_t>(job.index) + 1);
        }
        QMutexLocker lock(&mutex);
        ++queued;
        if (workers.empty()) {
            lock.unlock();
            compress(job);
        } else {
            jobs.push_back(std::move(job));
            jobWaiting.wakeOne();
        }
    } catch (const std::bad_alloc&) {
        fail(QStringLiteral(QT_TRANSLATE_NOOP("PngEncoder", "out of memory")));
        return false;
    }
    return true;
}

// Strips may finish in any order; the job's index puts each piece in its place. Running out of
// memory is caught here because an exception that left a thread's function would end the program.
void PngEncoder::compress(const Job& job)
{
    Piece piece;
    QString why;
    try {
        why = deflater.compress(job.strip, &piece);
    } catch (const std::bad_alloc&) {
        why = QStringLiteral(QT_TRANSLATE_NOOP("PngEncoder", "out of memory"));
    }
    QMutexLocker lock(&mutex);
    if (why.isEmpty()) {
        pieces[static_cast<size_t>(job.index)] = std::move(piece);
        ++compressed;
    } else if (error.isEmpty())
        error = why;
    // Counted down after a failure too, or the waits in addRows() and finishData() might not end.
    --queued;
    jobDone.wakeAll();
}

void PngEncoder::fail(const QString& why)
{
    QMutexLocker lock(&mutex);
    if (error.isEmpty())
        error = why;
}

QByteArray PngEncoder::finish(const std::function<void(double done)>& progress)
{
    std::vector<QByteArray> data = finishData(progress);
    if (data.empty())
        return {};
    try {
        qsizetype total = 0;
        // A chunk adds 12 bytes to its data: length, type and checksum, four each. The last 12
        // reserved below are for IEND, which has no data.
        for (const QByteArray& piece : data)
            total += piece.size() + 12;
        QByteArray png = head();
        png.reserve(png.size() + total + 12);
        for (QByteArray& piece : data) {
            appendChunk(png, "IDAT", piece);
            piece = QByteArray();
        }
        appendChunk(png, "IEND", {});
        return png;
    } catch (const std::bad_alloc&) {
        fail(QStringLiteral("out of memory"));
        return {};
    }
}

std::vector<QByteArray> PngEncoder::finishData(const std::function<void(double done)>& progress)
{
    constexpr int tellEveryMs = 100;
    QMutexLocker lock(&mutex);
    while (queued > 0) {
        // A wake leads straight back to the count, so `progress` is told only when 100 ms pass
        // without one. With 6 of 24 strips done it hears 0.25.
        if (jobDone.wait(&mutex, tellEveryMs) || !progress)
            continue;
        const double done = double(compressed) / std::max(stripsTaken, 1);
        // The callback runs without the mutex, so a slow one does not hold up the workers, and it
        // may itself call errorString().
        lock.unlock();
        progress(done);
        lock.relock();
    }
    lock.unlock();
    // Until the last row is taken no strip is marked as last, so the stream would lack its final
    // block.
    if (errorString().isEmpty() && rowsTaken != height)
        fail(QStringLiteral("the picture was given %1 of its %2 rows").arg(rowsTaken).arg(height));
    if (!errorString().isEmpty())
        return {};
    // Slots that no strip filled would otherwise become empty chunks and upset the checksum.
    pieces.resize(static_cast<size_t>(stripsTaken));
    try {
        return imageData();
    } catch (const std::bad_alloc&) {
        fail(QStringLiteral(QT_TRANSLATE_NOOP("PngEncoder", "out of memory")));
        return {};
    }
}

QString PngEncoder::errorString() const
{
    QMutexLocker lock(&mutex);
    return error;
}

QByteArray PngEncoder::head() const
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, static_cast<quint32>(width));
    appendBigEndian(header, static_cast<quint32>(height));
    // 8 bits per channel, RGB (type 2) or RGBA (6), deflate, adaptive
    // filtering, not interlaced.
    header.append('\x08');
    header.append(channels == Channels::Rgba ? '\x06' : '\x02');
    header.append("\x00\x00\x00", 3);
    appendChunk(png, "IHDR", header);

    QByteArray density;
    appendBigEndian(density, pixelsPerMetre);
    appendBigEndian(density, pixelsPerMetre);
    density.append('\x01');
    appendChunk(png, "pHYs", density);
    for (const QByteArray& text : texts)
        appendChunk(png, "tEXt", text);
    return png;
}

// The pieces are moved out, not copied: the picture's compressed data is
// held once.
std::vector<QByteArray> PngEncoder::imageData()
{
    std::vector<QByteArray> data;
    data.reserve(pieces.size());
    unsigned long adler = adler32(0, nullptr, 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& piece = pieces[i];
        // Works from each piece's own checksum and uncompressed length, so no data is read again;
        // the pieces must be taken in order.
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.inputBytes));
        QByteArray chunk
            = i == 0 ? PngStripDeflater::streamHeader() + piece.deflated : std::move(piece.deflated);
        // The zlib trailer: the checksum of the whole uncompressed stream, most significant byte
        // first. A picture of one strip gets header and trailer on the same piece.
        if (i + 1 == pieces.size())
            appendBigEndian(chunk, static_cast<quint32>(adler));
        data.push_back(std::move(chunk));
    }
    return data;
}
