// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pdfrecordreader.cpp: the record of a PDF hexagram wrote, read back.
#include "pdfrecordreader.h"

#include "pdfwriter.h"
#include "picturerecord.h"

namespace {

// A PDF literal string from `at`, just after its opening parenthesis, as the
// PDF writer escapes them: \\, \(, \) and \n only.
std::optional<QString> pdfString(const QByteArray& text, qsizetype at)
{
    QByteArray value;
    for (; at < text.size(); ++at) {
        const char c = text.at(at);
        if (c == ')')
            return QString::fromLatin1(value);
        if (c == '\\') {
            if (++at >= text.size())
                return std::nullopt;
            const char next = text.at(at);
            if (next == 'n')
                value += '\n';
            else if (next == '\\' || next == '(' || next == ')')
                value += next;
            else
                return std::nullopt;
        } else if (c == '(' || c == '\r' || c == '\n') {
            return std::nullopt;
        } else {
            value += c;
        }
        if (value.size() > PictureRecord::maxTextBytes)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// The Subject of the document information, which hexagram's PDF keeps in its
// first object.
std::optional<QString> pdfRecord(const QByteArray& head, QString* why)
{
    const qsizetype at = pdfInformationAt(head);
    const qsizetype start = at - 1;
    const bool opens = at >= 0
        && head.mid(at + pdfInformationHead.size(), pdfInformationOpen.size()) == pdfInformationOpen;
    const qsizetype end = opens ? head.indexOf(pdfInformationClose, at) : -1;
    if (end < 0) {
        *why = QStringLiteral("it has no record of the figure");
        return std::nullopt;
    }
    const QByteArray info = head.mid(start, end - start + 1);
    const auto field = [&](const QByteArray& key) -> std::optional<QString> {
        const qsizetype found = info.indexOf("\n/" + key + " (");
        if (found < 0)
            return std::nullopt;
        return pdfString(info, found + key.size() + 4);
    };
    const std::optional<QString> creator = field("Creator");
    if (!creator || !creator->startsWith(QStringLiteral("hexagram "))) {
        *why = QStringLiteral("it was not written by hexagram");
        return std::nullopt;
    }
    std::optional<QString> subject = field("Subject");
    if (!subject) {
        *why = QStringLiteral("its record is damaged");
        return std::nullopt;
    }
    return subject;
}
