// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pictureformat.cpp: the table of picture formats.
#include "pictureformat.h"

#include "pdfrecordreader.h"
#include "pdfwriter.h"
#include "picturerecord.h"
#include "pngrecordreader.h"
#include "pngwriter.h"
#include "svgrecordreader.h"
#include "svgwriter.h"
#include "vectorfigure.h"

#include <QCoreApplication>

namespace {

QByteArray writeSvg(
    const FigureParameters& figure, const PictureOptions& options, QString*, const ExportProgress&)
{
    SvgFrame frame;
    frame.description = PictureRecord::description(figure, options, QStringLiteral("svg"));
    return svgDocument(VectorFigure(figure, options), frame);
}

QByteArray writePdf(
    const FigureParameters& figure, const PictureOptions& options, QString* error, const ExportProgress&)
{
    QByteArray document = pdfDocument(
        VectorFigure(figure, options), PictureRecord::description(figure, options, QStringLiteral("pdf")));
    if (document.isEmpty())
        *error = QCoreApplication::translate("ExportPicture", "cannot make the %1").arg(QLatin1String("PDF"));
    return document;
}

bool startsAsPng(const QByteArray& head)
{
    return head.startsWith("\x89PNG\r\n\x1a\n");
}

bool startsAsSvg(const QByteArray& head)
{
    return head.startsWith("<?xml") || head.startsWith("<svg");
}

bool startsAsPdf(const QByteArray& head)
{
    return head.startsWith("%PDF-");
}

} // namespace

const std::vector<PictureFormat>& pictureFormats()
{
    // A PNG is drawn a band at a time, never whole, so its side is bounded
    // only by the 16-bit sides most decoders take (libpng's default limit,
    // browsers'). A vector picture's numbers hold any size a person asks
    // for; a PDF's page is at most 14,400 points (200 inches) a side, where
    // readers such as Acrobat stop.
    constexpr int pngSide = 65535, vectorSide = 1000000, pdfPageInches = 200;
    static const std::vector<PictureFormat> formats = {
        {QLatin1String("png"), QLatin1String("PNG"), QLatin1String("a PNG"), QLatin1String("image/png"),
            {QStringLiteral("png")}, &pngPicture, &startsAsPng, &pngRecord, true, pngSide, 0, false},
        {QLatin1String("svg"), QLatin1String("SVG"), QLatin1String("an SVG"), QLatin1String("image/svg+xml"),
            {QStringLiteral("svg")}, &writeSvg, &startsAsSvg, &svgRecord, false, vectorSide, 0, true},
        {QLatin1String("pdf"), QLatin1String("PDF"), QLatin1String("a PDF"), QLatin1String("application/pdf"),
            {QStringLiteral("pdf")}, &writePdf, &startsAsPdf, &pdfRecord, false, vectorSide, pdfPageInches,
            false},
    };
    return formats;
}

const PictureFormat* formatNamed(const QString& name)
{
    for (const PictureFormat& format : pictureFormats())
        if (name.compare(format.name, Qt::CaseInsensitive) == 0)
            return &format;
    return nullptr;
}

const PictureFormat* formatOfExtension(const QString& extension)
{
    // Extensions are compared without a dot: "PNG" finds the first row, ".png" finds none.
    for (const PictureFormat& format : pictureFormats())
        if (format.extensions.contains(extension, Qt::CaseInsensitive))
            return &format;
    return nullptr;
}

namespace {

// "a, b or c"
QString choiceOf(QLatin1String PictureFormat::*field)
{
    QStringList names;
    for (const PictureFormat& format : pictureFormats())
        names << format.*field;
    // Taken off before the join, so that "png", "svg", "pdf" become "png, svg" and then "png, svg
    // or pdf"; the wording needs at least two rows.
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace

QString formatNameList()
{
    return choiceOf(&PictureFormat::name);
}

QString formatTitleList()
{
    return choiceOf(&PictureFormat::title);
}

const PictureFormat* formatOfFile(const QByteArray& head)
{
    for (const PictureFormat& format : pictureFormats())
        if (format.recognises(head))
            return &format;
    return nullptr;
}

QString formatOneTitleList()
{
    return choiceOf(&PictureFormat::aTitle);
}

QString formatExtensionList()
{
    QString list = formatNameList();
    for (const PictureFormat& format : pictureFormats())
        list.replace(format.name, QLatin1Char('.') + format.extensions.constFirst());
    return list;
}
