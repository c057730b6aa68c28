// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngencoder.cpp: writes an RGB picture as a PNG file, its rows taken in
// strips from the top down and compressed on all cores while more are read.
#include "pngencoder.h"

#include <QMutexLocker>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

namespace {

// deflate's window: a strip's dictionary is at most this much of the stream
// before it.
constexpr int windowBytes = 32768;
// About this many raw bytes a strip: small enough to keep every thread busy
// and the queue small, large enough that setting up each strip costs little.
constexpr qsizetype stripBytes = qsizetype(256) * 1024;
// Up to this many raw bytes, the picture is compressed in one strip.
constexpr qsizetype wholeBytes = qsizetype(4) * 1024 * 1024;
// zlib's default level, as libpng uses it.
constexpr int level = 6;
constexpr int bpp = PngEncoder::bytesPerPixel;

enum Filter : unsigned char { None, Sub, Up, Average, Paeth };

unsigned long cost(unsigned char byte)
{
    return byte < 128 ? byte : 256u - byte;
}

// One filter applied to a row, in `out`, and its cost: the filtered bytes'
// distance from zero, taken as signed (the smaller, the better the row
// usually compresses). Stops as soon as the cost reaches `limit`, as the
// filter cannot win then. `predict(left, above, upperLeft)` is the filter's
// guess for a byte; bytes left of the first pixel count as zero.
template <typename Predict>
unsigned long applyFilter(const unsigned char* row, const unsigned char* prior, qsizetype count,
    unsigned char* out, unsigned long limit, Predict predict)
{
    unsigned long sum = 0;
    const qsizetype first = std::min<qsizetype>(bpp, count);
    for (qsizetype i = 0; i < first; ++i) {
        out[i] = static_cast<unsigned char>(row[i] - predict(0, prior[i], 0));
        sum += cost(out[i]);
    }
    constexpr qsizetype block = 512;
    for (qsizetype start = first; start < count && sum < limit; start += block) {
        const qsizetype end = std::min(count, start + block);
        for (qsizetype i = start; i < end; ++i) {
            out[i] = static_cast<unsigned char>(row[i] - predict(row[i - bpp], prior[i], prior[i - bpp]));
            sum += cost(out[i]);
        }
    }
    return sum;
}

// Filters `row` against `prior` (the raw row above, zeros for the first)
// with the five filters and keeps the cheapest, first one winning a tie,
// as libpng chooses. `out` gets the filter's type byte and the filtered
// row; `scratch` holds 2 rows of `count` bytes.
void filterRow(const unsigned char* row, const unsigned char* prior, qsizetype count, unsigned char* out,
    unsigned char* scratch)
{
    const auto sub = [](int a, int, int) { return a; };
    const auto up = [](int, int b, int) { return b; };
    const auto average = [](int a, int b, int) { return (a + b) / 2; };
    const auto paeth = [](int a, int b, int c) {
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    };

    // The best so far is the raw row (no filter), then one of the two
    // scratch rows, while the other takes the next trial.
    const unsigned char* best = row;
    unsigned char* trial = scratch;
    unsigned char* other = scratch + count;
    unsigned char type = None;
    unsigned long bestCost = 0;
    for (qsizetype i = 0; i < count; ++i)
        bestCost += cost(row[i]);
    const auto tryFilter = [&](Filter filter, auto predict) {
        if (bestCost == 0)
            return;
        const unsigned long c = applyFilter(row, prior, count, trial, bestCost, predict);
        if (c < bestCost) {
            bestCost = c;
            type = filter;
            best = trial;
            std::swap(trial, other);
        }
    };
    tryFilter(Sub, sub);
    tryFilter(Up, up);
    tryFilter(Average, average);
    tryFilter(Paeth, paeth);
    out[0] = type;
    std::memcpy(out + 1, best, static_cast<size_t>(count));
}

void appendBigEndian(QByteArray& out, quint32 value)
{
    const std::array<char, 4> bytes = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
        static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes.data(), 4);
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    appendBigEndian(out, static_cast<quint32>(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* checked = reinterpret_cast<const Bytef*>(out.constData() + start);
    appendBigEndian(out, static_cast<quint32>(crc32(0, checked, static_cast<uInt>(data.size() + 4))));
}

// A zlib stream's two header bytes for a 32 KiB window and `level`.
QByteArray zlibHeader()
{
    const int cmf = 0x78;
    const int levelBits = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    int flg = levelBits << 6;
    flg += (31 - (cmf * 256 + flg) % 31) % 31;
    const std::array<char, 2> header = {static_cast<char>(cmf), static_cast<char>(flg)};
    return QByteArray(header.data(), 2);
}

// Rows of a strip, top down, whatever order they came in.
class StripRows
{
public:
    StripRows(const QByteArray& bytes, qsizetype rowBytes, PngEncoder::RowOrder order)
        : data(reinterpret_cast<const unsigned char*>(bytes.constData()))
        , stride(rowBytes)
        , count(static_cast<int>(bytes.size() / rowBytes))
        , bottomUp(order == PngEncoder::RowOrder::BottomUp)
    { }
    int size() const { return count; }
    const unsigned char* operator[](int i) const { return data + (bottomUp ? count - 1 - i : i) * stride; }

private:
    const unsigned char* data;
    qsizetype stride;
    int count;
    bool bottomUp;
};

// One strip's deflate stream, raw (no zlib header), ended with a sync flush
// or, for the last strip, with the stream's final block. Each thread keeps
// one and starts it again for every strip, rather than setting up and
// touching zlib's quarter of a megabyte of tables anew.
class StripDeflater
{
public:
    StripDeflater() { ok = deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_FILTERED) == Z_OK; }
    ~StripDeflater()
    {
        if (ok)
            deflateEnd(&stream);
    }
    StripDeflater(const StripDeflater&) = delete;
    StripDeflater& operator=(const StripDeflater&) = delete;

    // A new stream, with the stream's last bytes before it as its dictionary.
    bool restart(const unsigned char* dictionary, qsizetype count)
    {
        out = QByteArray();
        adler = adler32(0, nullptr, 0);
        taken = 0;
        return ok && deflateReset(&stream) == Z_OK && setDictionary(dictionary, count);
    }
    bool setDictionary(const unsigned char* bytes, qsizetype count)
    {
        return count == 0 || deflateSetDictionary(&stream, bytes, static_cast<uInt>(count)) == Z_OK;
    }
    bool add(const unsigned char* bytes, qsizetype count, int flush)
    {
        adler = adler32(adler, bytes, static_cast<uInt>(count));
        taken += count;
        stream.next_in = const_cast<Bytef*>(bytes);
        stream.avail_in = static_cast<uInt>(count);
        int status = Z_OK;
        do {
            stream.next_out = chunk.data();
            stream.avail_out = static_cast<uInt>(chunk.size());
            status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR)
                return false;
            out.append(reinterpret_cast<const char*>(chunk.data()),
                static_cast<qsizetype>(chunk.size() - stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        return true;
    }

    QByteArray out;
    std::vector<unsigned char> chunk = std::vector<unsigned char>(16384);
    unsigned long adler = adler32(0, nullptr, 0);
    qsizetype taken = 0;

private:
    z_stream stream {};
    bool ok = false;
};

} // namespace

PngEncoder::PngEncoder(int width, int height)
    : width(std::max(width, 1))
    , height(std::max(height, 1))
{
    const qsizetype rowBytes = this->rowBytes();
    // A small picture is one strip: every strip costs a few dozen bytes
    // where its stream restarts, and threads would save little time.
    const bool small = rowBytes * this->height <= wholeBytes;
    preferredStripRows = small
        ? this->height
        : static_cast<int>(std::clamp<qsizetype>(stripBytes / rowBytes, 1, this->height));
    contextRows = static_cast<int>((windowBytes + rowBytes) / (rowBytes + 1));
    const qsizetype strips = (this->height + preferredStripRows - 1) / preferredStripRows;
    pieces.resize(static_cast<size_t>(strips));
    // No more threads than strips; as many as can be started.
    const int threads = static_cast<int>(std::clamp<qsizetype>(QThread::idealThreadCount(), 1, strips));
    for (int i = 0; i < threads; ++i) {
        try {
            workers.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
    // One strip a thread: the reader is quicker than the compressors and
    // never waits long for a free one.
    maxQueued = std::max(int(workers.size()), 1);
}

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
        lock.unlock();
        compress(job);
        lock.relock();
    }
}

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
        Job job;
        job.index = stripsTaken++;
        job.above = previousTail;
        job.aboveFromTop = rowsTaken <= contextRows + 1;
        previousTail = rowsAbove(strip, order);
        job.rows = std::move(strip);
        job.order = order;
        rowsTaken += static_cast<int>(rows);
        job.last = rowsTaken == height;
        if (static_cast<size_t>(job.index) >= pieces.size()) {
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
        fail(QStringLiteral("out of memory"));
        return false;
    }
    return true;
}

// The last rows of the picture so far, top down, after `strip`: as many as
// the next strip's dictionary needs, and the one row above those.
QByteArray PngEncoder::rowsAbove(const QByteArray& strip, RowOrder order) const
{
    const StripRows rows(strip, rowBytes(), order);
    const int keep = contextRows + 1;
    const int fromStrip = std::min(rows.size(), keep);
    const qsizetype fromPrevious
        = std::min<qsizetype>(previousTail.size(), qsizetype(keep - fromStrip) * rowBytes());
    QByteArray tail;
    tail.reserve(qsizetype(keep) * rowBytes());
    tail.append(previousTail.constData() + previousTail.size() - fromPrevious, fromPrevious);
    for (int i = rows.size() - fromStrip; i < rows.size(); ++i)
        tail.append(reinterpret_cast<const char*>(rows[i]), rowBytes());
    return tail;
}

void PngEncoder::compress(const Job& job)
{
    Piece piece;
    QString why;
    try {
        why = compressStrip(job, &piece);
    } catch (const std::bad_alloc&) {
        why = QStringLiteral("out of memory");
    }
    QMutexLocker lock(&mutex);
    if (why.isEmpty()) {
        pieces[static_cast<size_t>(job.index)] = std::move(piece);
        ++compressed;
    } else if (error.isEmpty())
        error = why;
    --queued;
    jobDone.wakeAll();
}

QString PngEncoder::compressStrip(const Job& job, Piece* piece) const
{
    const qsizetype count = rowBytes();
    const QByteArray zeros(count, '\0');
    std::vector<unsigned char> scratch(static_cast<size_t>(2 * count));
    std::vector<unsigned char> filtered(static_cast<size_t>(count + 1));
    const auto* none = reinterpret_cast<const unsigned char*>(zeros.constData());

    // The stream's last bytes before this strip, made again from the raw
    // rows above it: a row's filtering depends on nothing else.
    const StripRows above(job.above, count, RowOrder::TopDown);
    std::vector<unsigned char> dictionary;
    for (int i = job.aboveFromTop ? 0 : 1; i < above.size(); ++i) {
        filterRow(above[i], i == 0 ? none : above[i - 1], count, filtered.data(), scratch.data());
        dictionary.insert(dictionary.end(), filtered.begin(), filtered.end());
    }
    const qsizetype dictionaryBytes = std::min<qsizetype>(qsizetype(dictionary.size()), windowBytes);

    thread_local StripDeflater deflater;
    if (!deflater.restart(dictionary.data() + dictionary.size() - dictionaryBytes, dictionaryBytes))
        return QStringLiteral("cannot start compressing: out of memory");
    const StripRows rows(job.rows, count, job.order);
    const unsigned char* prior = above.size() > 0 ? above[above.size() - 1] : none;
    for (int i = 0; i < rows.size(); ++i) {
        filterRow(rows[i], prior, count, filtered.data(), scratch.data());
        prior = rows[i];
        const bool end = i == rows.size() - 1;
        const int flush = !end ? Z_NO_FLUSH : job.last ? Z_FINISH : Z_SYNC_FLUSH;
        if (!deflater.add(filtered.data(), count + 1, flush))
            return QStringLiteral("the compressor failed");
    }
    piece->deflated = std::move(deflater.out);
    piece->adler = deflater.adler;
    piece->inputBytes = deflater.taken;
    return {};
}

void PngEncoder::fail(const QString& why)
{
    QMutexLocker lock(&mutex);
    if (error.isEmpty())
        error = why;
}

QByteArray PngEncoder::finish(const std::function<void(double done)>& progress)
{
    constexpr int tellEveryMs = 100;
    QMutexLocker lock(&mutex);
    while (queued > 0) {
        if (jobDone.wait(&mutex, tellEveryMs) || !progress)
            continue;
        const double done = double(compressed) / std::max(stripsTaken, 1);
        lock.unlock();
        progress(done);
        lock.relock();
    }
    lock.unlock();
    if (errorString().isEmpty() && rowsTaken != height)
        fail(QStringLiteral("the picture was given %1 of its %2 rows").arg(rowsTaken).arg(height));
    if (!errorString().isEmpty())
        return {};
    pieces.resize(static_cast<size_t>(stripsTaken));
    try {
        return assemble();
    } catch (const std::bad_alloc&) {
        fail(QStringLiteral("out of memory"));
        return {};
    }
}

QString PngEncoder::errorString() const
{
    QMutexLocker lock(&mutex);
    return error;
}

QByteArray PngEncoder::assemble() const
{
    qsizetype total = 0;
    for (const Piece& piece : pieces)
        total += piece.deflated.size() + 12;
    QByteArray png;
    png.reserve(total + 100);
    png.append("\x89PNG\r\n\x1a\n", 8);

    QByteArray header;
    appendBigEndian(header, static_cast<quint32>(width));
    appendBigEndian(header, static_cast<quint32>(height));
    // 8 bits per channel, RGB, deflate, adaptive filtering, not interlaced.
    header.append("\x08\x02\x00\x00\x00", 5);
    appendChunk(png, "IHDR", header);

    // 96 dots per inch, as pictures made by Qt say.
    QByteArray density;
    appendBigEndian(density, 3780);
    appendBigEndian(density, 3780);
    density.append('\x01');
    appendChunk(png, "pHYs", density);

    unsigned long adler = adler32(0, nullptr, 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.inputBytes));
        QByteArray data = i == 0 ? zlibHeader() + piece.deflated : piece.deflated;
        if (i + 1 == pieces.size())
            appendBigEndian(data, static_cast<quint32>(adler));
        appendChunk(png, "IDAT", data);
    }
    appendChunk(png, "IEND", {});
    return png;
}
