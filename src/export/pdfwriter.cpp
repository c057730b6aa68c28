// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pdfwriter.cpp: the figure drawn with QPainter on a QPdfWriter, which keeps
// solid fills and strokes as PDF paths.
#include "pdfwriter.h"

#include "picturerecord.h"
#include "vectorfigure.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <memory>
#include <new>

namespace {

// At 72 dots per inch one unit of the painter is one point; the figure's
// pixels are scaled to the picture's own dots per inch.
constexpr int pointsPerInch = 72;

// Round joins, as in the SVG: an outline reaches no further than half a line
// beyond the figure's corners.
QPen pen(const QColor& colour)
{
    QPen pen(colour, VectorFigure::lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    pen.setCosmetic(false);
    return pen;
}

// The writer makes the document in end(), all of it in memory: where that
// runs out, end() throws std::bad_alloc and leaves the painter active. Its
// destructor would end it again, and throw again, out of a destructor: the
// painter is left undestroyed, and the exception goes on to the caller.
bool paint(QPdfWriter& writer, const VectorFigure& figure)
{
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&writer))
        return false;
    const double scale = figure.pictureOptions().points(1);
    painter->scale(scale, scale);
    if (!PictureOptions::isTransparent(figure.background()))
        painter->fillRect(QRectF(0, 0, figure.width(), figure.height()), figure.background());
    for (const VectorLayer& layer : figure.layers()) {
        if (layer.triangles.empty())
            continue;
        if (figure.filled())
            painter->fillPath(layerPath(layer), layer.colour);
        else
            painter->strokePath(layerPath(layer), pen(layer.colour));
    }
    try {
        return painter->end();
    } catch (const std::bad_alloc&) {
        static_cast<void>(painter.release());
        throw;
    }
}

// A PDF literal string of ASCII text, as the record's reader takes it back.
QByteArray literal(const QString& text)
{
    QByteArray out = "(";
    for (const char c : text.toLatin1()) {
        if (c == '\\' || c == '(' || c == ')')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + ')';
}

// Works around QPdfWriter (Qt 6.4), which writes the document information
// itself, as the first object, with the time of writing, and takes only a
// title and a creator: that object is replaced by one that holds the whole
// record and the record's date, and the cross-reference table is moved by
// the difference. Empty where the document is not laid out so. Can go once
// the oldest Qt we build with lets a program set the subject and the date;
// tst_Record::eachFileSaysHowItWasMade and aBuildDateMakesThePdfAgain show
// it.
QByteArray withInformation(const QByteArray& document, const QByteArray& information)
{
    const qsizetype start = pdfInformationAt(document);
    const qsizetype end = start > 0 ? document.indexOf("endobj\n", start) + 7 : -1;
    const qsizetype startXref = document.lastIndexOf("\nstartxref\n");
    if (start <= 0 || end < 7 || startXref < end)
        return {};
    bool ok = false;
    const qsizetype xref = document.mid(startXref + 11).split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref < end || xref > startXref || !document.mid(xref).startsWith("xref\n0 "))
        return {};
    const QByteArray object = pdfInformationHead + pdfInformationOpen + information + pdfInformationClose;
    const qsizetype shift = object.size() - (end - start);

    QByteArray out = document.left(start) + object + document.mid(end, xref - end);
    const QList<QByteArray> lines = document.mid(xref, startXref + 1 - xref).split('\n');
    // "xref", "0 N", then N entries of "OOOOOOOOOO GGGGG n " and the trailer.
    const int count = lines.value(1).split(' ').value(1).toInt(&ok);
    if (!ok || lines.size() < count + 2)
        return {};
    out += lines[0] + '\n' + lines[1] + '\n';
    for (int i = 2; i < count + 2; ++i) {
        QByteArray entry = lines[i];
        const qsizetype offset = entry.left(10).toLongLong(&ok);
        if (!ok || entry.size() != 19)
            return {};
        if (entry.endsWith(" n ") && offset > start)
            entry = QByteArray::number(offset + shift).rightJustified(10, '0') + entry.mid(10);
        out += entry + '\n';
    }
    for (qsizetype i = count + 2; i < lines.size() - 1; ++i)
        out += lines[i] + '\n';
    out += "startxref\n" + QByteArray::number(xref + shift) + "\n%%EOF\n";
    return out;
}

// The record's entries in the document information, one a line.
QByteArray information(const VectorFigure& figure, const QString& description)
{
    const QString software = PictureRecord::software();
    return "/Title " + literal(PictureRecord::title(figure.figureParameters())) + "\n/Subject "
        + literal(description) + "\n/Creator " + literal(software) + "\n/Producer "
        + literal(software + QStringLiteral(" with Qt ") + QLatin1String(qVersion())) + "\n/CreationDate (D:"
        + PictureRecord::date().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
}

} // namespace

QByteArray pdfDocument(const VectorFigure& figure, const QString& description)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(pointsPerInch);
        const PictureOptions& options = figure.pictureOptions();
        const QSizeF page(options.points(figure.width()), options.points(figure.height()));
        if (!writer.setPageLayout(
                QPageLayout(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF())))
            return {};
        if (!paint(writer, figure))
            return {};
    }
    return withInformation(buffer.data(), information(figure, description));
}

qsizetype pdfInformationAt(const QByteArray& document)
{
    constexpr qsizetype within = 64;
    const qsizetype at = document.indexOf('\n' + pdfInformationHead);
    return at >= 0 && at < within ? at + 1 : -1;
}
