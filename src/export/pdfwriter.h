// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pdfwriter.h: writes the figure as a one-page PDF.
#pragma once

#include <QByteArray>
#include <QString>

class VectorFigure;

// One page, a point for each of the picture's pixels: the background (none
// where it is transparent) under one path per layer, filled or outlined.
// The document information holds the picture's record, `description` as
// its subject, and the record's date. Empty if the PDF could not be drawn.
QByteArray pdfDocument(const VectorFigure& figure, const QString& description);

// How the document information begins: the first object, which holds the
// record.
inline const QByteArray pdfInformationHead = QByteArrayLiteral("1 0 obj\n");
// The record's dictionary, which opens on the line after the head and
// closes the object.
inline const QByteArray pdfInformationOpen = QByteArrayLiteral("<<\n");
inline const QByteArray pdfInformationClose = QByteArrayLiteral("\n>>\nendobj\n");
// Where the document information begins in `document`: on a line of its
// own within the first 64 bytes, as QPdfWriter puts it just after the
// header. -1 where it is not there.
qsizetype pdfInformationAt(const QByteArray& document);
