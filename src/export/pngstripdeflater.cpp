// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngstripdeflater.cpp: compresses one strip of a PNG picture's rows so that
// it joins onto the strips above it in one zlib stream.
#include "pngstripdeflater.h"

#include "pngrowfilter.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// deflate's window: a strip's dictionary is at most this much of the stream
// before it.
constexpr int windowBytes = 32768;
// zlib's default level, as libpng uses it.
constexpr int level = 6;

// Rows of a strip, top down, whatever order they came in.
class StripRows
{
public:
    StripRows(const QByteArray& bytes, qsizetype rowBytes, bool bottomUp)
        : data(reinterpret_cast<const unsigned char*>(bytes.constData()))
        , stride(rowBytes)
        , count(static_cast<int>(bytes.size() / rowBytes))
        , bottomUp(bottomUp)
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
class StripStream
{
public:
    StripStream() { ok = deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_FILTERED) == Z_OK; }
    ~StripStream()
    {
        if (ok)
            deflateEnd(&stream);
    }
    StripStream(const StripStream&) = delete;
    StripStream& operator=(const StripStream&) = delete;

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

PngStripDeflater::PngStripDeflater(qsizetype rowBytes, int pixelBytes)
    : rowBytes(std::max<qsizetype>(rowBytes, 1))
    , pixelBytes(pixelBytes)
    , context(static_cast<int>((windowBytes + this->rowBytes) / (this->rowBytes + 1)))
{ }

QByteArray PngStripDeflater::rowsAbove(
    const QByteArray& previous, const QByteArray& strip, bool bottomUp) const
{
    const StripRows rows(strip, rowBytes, bottomUp);
    const int keep = context + 1;
    const int fromStrip = std::min(rows.size(), keep);
    const qsizetype fromPrevious
        = std::min<qsizetype>(previous.size(), qsizetype(keep - fromStrip) * rowBytes);
    QByteArray tail;
    tail.reserve(qsizetype(keep) * rowBytes);
    tail.append(previous.constData() + previous.size() - fromPrevious, fromPrevious);
    for (int i = rows.size() - fromStrip; i < rows.size(); ++i)
        tail.append(reinterpret_cast<const char*>(rows[i]), rowBytes);
    return tail;
}

QString PngStripDeflater::compress(const Strip& strip, Piece* piece) const
{
    const qsizetype count = rowBytes;
    const QByteArray zeros(count, '\0');
    PngRowFilter filter(count, pixelBytes);
    const auto* none = reinterpret_cast<const unsigned char*>(zeros.constData());

    const StripRows above(strip.above, count, false);
    std::vector<unsigned char> dictionary;
    for (int i = strip.aboveFromTop ? 0 : 1; i < above.size(); ++i) {
        const unsigned char* filtered = filter.filter(above[i], i == 0 ? none : above[i - 1]);
        dictionary.insert(dictionary.end(), filtered, filtered + filter.filteredBytes());
    }
    const qsizetype dictionaryBytes = std::min<qsizetype>(qsizetype(dictionary.size()), windowBytes);

    thread_local StripStream stream;
    if (!stream.restart(dictionary.data() + dictionary.size() - dictionaryBytes, dictionaryBytes))
        return QStringLiteral(QT_TRANSLATE_NOOP("PngEncoder", "cannot start compressing: out of memory"));
    const StripRows rows(strip.rows, count, strip.bottomUp);
    const unsigned char* prior = above.size() > 0 ? above[above.size() - 1] : none;
    for (int i = 0; i < rows.size(); ++i) {
        const unsigned char* filtered = filter.filter(rows[i], prior);
        prior = rows[i];
        const bool end = i == rows.size() - 1;
        const int flush = !end ? Z_NO_FLUSH : strip.last ? Z_FINISH : Z_SYNC_FLUSH;
        if (!stream.add(filtered, filter.filteredBytes(), flush))
            return QStringLiteral(QT_TRANSLATE_NOOP("PngEncoder", "the compressor failed"));
    }
    piece->deflated = std::move(stream.out);
    piece->adler = stream.adler;
    piece->inputBytes = stream.taken;
    return {};
}

// A 32 KiB window and `level`.
QByteArray PngStripDeflater::streamHeader()
{
    const int cmf = 0x78;
    const int levelBits = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    int flg = levelBits << 6;
    flg += (31 - (cmf * 256 + flg) % 31) % 31;
    const std::array<char, 2> header = {static_cast<char>(cmf), static_cast<char>(flg)};
    return QByteArray(header.data(), 2);
}
