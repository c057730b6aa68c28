// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// exportpicture.cpp: the figure as a picture, in memory or in a file.
#include "exportpicture.h"

#include "picturefile.h"
#include "pictureformat.h"

QByteArray pictureData(
    const FigureParameters& figure, int size, const PictureFormat& format, QString* error, wGL* view)
{
    QByteArray picture = format.write(figure, size, view, error);
    if (picture.isEmpty() && error->isEmpty())
        *error = QStringLiteral("cannot make the %1").arg(format.title);
    return picture;
}

QString exportPicture(const FigureParameters& figure, int size, const PictureFormat& format,
    const QString& destination, wGL* view)
{
    QString error;
    const QByteArray picture = pictureData(figure, size, format, &error, view);
    if (picture.isEmpty())
        return error;
    return writePictureFile(picture, destination);
}
