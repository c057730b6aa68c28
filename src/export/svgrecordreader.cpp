// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// svgrecordreader.cpp: the record of an SVG hexagram wrote, read back.
#include "svgrecordreader.h"

#include "picturerecord.h"

#include <QXmlStreamReader>

// The <desc> of an SVG whose root is an SVG element; no document type is
// taken, so that no entity is ever expanded.
std::optional<QString> svgRecord(const QByteArray& head, QString* why)
{
    QXmlStreamReader xml(head);
    bool inRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            *why = QStringLiteral("it declares a document type, which hexagram's files never do");
            return std::nullopt;
        case QXmlStreamReader::StartElement:
            if (!inRoot) {
                if (xml.name() != QLatin1String("svg")
                    || xml.namespaceUri() != QLatin1String("http://www.w3.org/2000/svg")) {
                    *why = QStringLiteral("it is not an SVG picture");
                    return std::nullopt;
                }
                inRoot = true;
            } else if (xml.name() == QLatin1String("desc")) {
                const QString text = xml.readElementText();
                if (xml.hasError())
                    break;
                if (text.size() > PictureRecord::maxTextBytes) {
                    *why = QStringLiteral("its description is longer than any hexagram writes");
                    return std::nullopt;
                }
                return text;
            } else if (xml.name() != QLatin1String("title")) {
                // hexagram writes the record before anything it draws.
                *why = QStringLiteral("it has no record of the figure");
                return std::nullopt;
            } else {
                xml.skipCurrentElement();
            }
            break;
        default:
            break;
        }
    }
    *why = inRoot ? QStringLiteral("its record is damaged or cut short")
                  : QStringLiteral("it is not an SVG picture");
    return std::nullopt;
}
