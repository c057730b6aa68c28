// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngrecordreader.cpp: the record of a PNG hexagram wrote, read back.
#include "pngrecordreader.h"

#include "picturerecord.h"

#include <zlib.h>

namespace {

// Goes through unsigned bytes, as char may be signed: 0x89 would otherwise widen to a negative
// number and set the higher bits.
quint32 bigEndian(const char* bytes)
{
    const auto* b = reinterpret_cast<const uchar*>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

} // namespace

// The text chunks before the picture's data. Every chunk is read whole and
// its checksum checked; a text chunk longer than any record is refused
// unread.
std::optional<QString> pngRecord(const QByteArray& head, QString* why)
{
    // Starts past the 8-byte signature, which is not checked here.
    qsizetype at = 8;
    QString software, description;
    while (true) {
        if (head.size() - at < 8) {
            *why = QStringLiteral("it ends before its picture begins");
            return std::nullopt;
        }
        const quint32 length = bigEndian(head.constData() + at);
        const QByteArray type = head.mid(at + 4, 4);
        // Tested before the chunk's length is held against `head`, since the picture's data may
        // run on past the bytes given.
        if (type == "IDAT" || type == "IEND")
            break;
        if (type == "tEXt" && length > PictureRecord::maxTextBytes) {
            *why = QStringLiteral("a text chunk of %1 bytes is longer than any hexagram writes").arg(length);
            return std::nullopt;
        }
        // What is left for data after the chunk's 12 bytes of length, type and checksum; negative
        // where even those do not fit. Comparing in 64 bits holds for lengths up to 4294967295,
        // and passing the test keeps the reads below inside `head`.
        const qsizetype room = head.size() - at - 12;
        if (room < 0 || qint64(length) > qint64(room)) {
            *why = QStringLiteral("it ends inside a chunk, or has too much before its picture");
            return std::nullopt;
        }
        const char* data = head.constData() + at + 8;
        const uLong sum = crc32(crc32(0, nullptr, 0),
            reinterpret_cast<const Bytef*>(head.constData() + at + 4), static_cast<uInt>(length + 4));
        if (sum != bigEndian(data + length)) {
            *why = QStringLiteral("its %1 chunk is damaged").arg(QString::fromLatin1(type.toHex()));
            return std::nullopt;
        }
        if (type == "tEXt") {
            const QByteArray chunk(data, length);
            const qsizetype zero = chunk.indexOf('\0');
            const QByteArray key = chunk.left(zero);
            const QString text = QString::fromLatin1(chunk.mid(zero + 1));
            // Where a keyword occurs twice, the later text replaces the earlier.
            if (key == PictureRecord::softwareKey.toLatin1())
                software = text;
            else if (key == PictureRecord::descriptionKey.toLatin1())
                description = text;
        }
        // An IHDR chunk with its 13 data bytes moves this from 8 to 33.
        at += 12 + qsizetype(length);
    }
    if (!software.startsWith(QStringLiteral("hexagram "))) {
        *why = QStringLiteral("it was not written by hexagram");
        return std::nullopt;
    }
    // An empty string, not nothing, where no description chunk was found.
    return description;
}
