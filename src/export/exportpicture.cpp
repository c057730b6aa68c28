// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// exportpicture.cpp: the figure as a picture, in memory or in a file.
#include "exportpicture.h"

#include "picturefile.h"
#include "pictureformat.h"

#include <QCoreApplication>

// Makes a picture's bytes with the format's own writer and, for a file, passes them to
// writePictureFile(). An empty array means failure; pictureData() then fills in a general reason
// if the writer gave none, so `error` must not be null and should come in empty.
QByteArray pictureData(const FigureParameters& figure, const PictureOptions& options,
    const PictureFormat& format, QString* error, const ExportProgress& progress)
{
    QByteArray picture = format.write(figure, options, error, progress);
    if (picture.isEmpty() && error->isEmpty())
        *error = QCoreApplication::translate("ExportPicture", "cannot make the %1").arg(format.title);
    return picture;
}

QString exportPicture(const FigureParameters& figure, const PictureOptions& options,
    const PictureFormat& format, const QString& destination, const ExportProgress& progress, Waiting waiting)
{
    QString error;
    const QByteArray picture = pictureData(figure, options, format, &error, progress);
    // The destination is left untouched when the picture could not be made.
    if (picture.isEmpty())
        return error;
    return writePictureFile(picture, destination, waiting);
}
