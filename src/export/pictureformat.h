// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pictureformat.h: the picture formats the figure can be written in, in one
// table: a new format is one more row, with its writer and its record's
// reader beside each other in files of their own.
#pragma once

#include "exportprogress.h"
#include "figureparameters.h"
#include "pictureoptions.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

struct PictureFormat
{
    // The format's short name, lower case: "png".
    QLatin1String name;
    // What messages and file dialogs call it: "PNG".
    QLatin1String title;
    // One picture of it, as a message names it: "a PNG".
    QLatin1String aTitle;
    // Its media type, as the clipboard offers it: "image/png".
    QLatin1String mediaType;
    // The file name extensions that mean this format, the usual one first.
    QStringList extensions;
    // The whole picture of a figure laid out as `options` say, or an empty
    // array and the reason in `error`; every format needs no more than a core
    // application. A format that takes long tells `progress`, where there is
    // one.
    QByteArray (*write)(const FigureParameters& figure, const PictureOptions& options, QString* error,
        const ExportProgress& progress)
        = nullptr;
    // Whether `head`, a file's beginning, begins as this format's files do.
    bool (*recognises)(const QByteArray& head) = nullptr;
    // The description in the record of a file of this format that hexagram
    // wrote, from `head`, its beginning; or nothing, and `why` not.
    std::optional<QString> (*readRecord)(const QByteArray& head, QString* why) = nullptr;
    // Whether its pictures are drawn with hard edges or smooth ones as the
    // user chooses; the others always have smooth ones.
    bool choosesEdges = false;

    // The longest side, in pixels, a picture in this format can have.
    int maxSide = PictureOptions::maxSide;
    // The longest side, in inches, its page can have where the format
    // limits that (0 where not): at `dpi`, so many pixels.
    int maxSideInches = 0;
    // Text, which a terminal shows as it is; else bytes that would garble it.
    bool text = false;

    // The longest side a picture printed at `dpi` can have.
    int largestSide(int dpi) const
    {
        if (maxSideInches == 0)
            return maxSide;
        return int(std::min<qint64>(maxSide, qint64(maxSideInches) * dpi));
    }
};

// Every format, PNG first: the default where a name says nothing.
const std::vector<PictureFormat>& pictureFormats();

// The format of this short name, any case; null if there is none.
const PictureFormat* formatNamed(const QString& name);
// The format a file name's extension asks for; null if it asks for none.
const PictureFormat* formatOfExtension(const QString& extension);
// The format whose files begin as `head` does; null if there is none.
const PictureFormat* formatOfFile(const QByteArray& head);
// The short names, for messages: "png, svg or pdf".
QString formatNameList();
// What people call them: "PNG, SVG or PDF".
QString formatTitleList();
// Their files' first extensions: ".png, .svg or .pdf".
QString formatExtensionList();
// One picture of each: "a PNG, an SVG or a PDF".
QString formatOneTitleList();
