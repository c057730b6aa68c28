// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturerecord.h: what every picture file says of itself: a title, the
// program that made it, and in plain words how the figure was drawn, with
// the hexagram-render command that makes the same picture again. The
// command is also the part read back, from a file that is outside input.
#pragma once

#include "animationoptions.h"
#include "figureparameters.h"
#include "pictureoptions.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace PictureRecord {

// The files' keywords, as a PNG's text chunks name them.
inline const QString titleKey = QStringLiteral("Title");
inline const QString softwareKey = QStringLiteral("Software");
inline const QString descriptionKey = QStringLiteral("Description");

// "Hexagram fractal, depth 6"; an animation's "Hexagram fractal, growing
// from depth 1 to 7".
QString title(const FigureParameters& figure, const AnimationOptions* animation = nullptr);
// "hexagram 1.0.0": both programs write the same files.
QString software();
// Two lines: the figure and the picture in words, then the command, which
// writes to "hexagram." and `extension`. An animation, where given, grows
// from the figure's depth.
QString description(const FigureParameters& figure, const PictureOptions& options, const QString& extension,
    const AnimationOptions* animation = nullptr);
// The options of hexagram-render that draw this figure and picture, each
// one word: "--depth=6", "--fill", "--size=1920x1080", "--dpi=96".
QStringList commandOptions(const FigureParameters& figure, const PictureOptions& options,
    const AnimationOptions* animation = nullptr);
// How a colour is named in the options: "black", "transparent" or "#rrggbb".
QString backgroundName(const QColor& background);

// When a picture says it was made: SOURCE_DATE_EPOCH where it is set, so
// that a build of pictures can be made again byte for byte, else now. In UTC.
QDateTime date();
// Why SOURCE_DATE_EPOCH, where it is set, cannot be read, or an empty string.
QString dateProblem();

// The limits on what is read back: a record is a few hundred bytes.
constexpr qsizetype maxTextBytes = 4096;
constexpr qsizetype maxHeadBytes = qsizetype(64) * 1024;

// The command options recorded in the picture at `path` (a PNG, an SVG or a
// PDF that hexagram wrote), each one word as commandOptions() gives them; or
// nothing, and in `error` why not, in one line. Reads no more than
// maxHeadBytes of the file's beginning and only hexagram's own record.
std::optional<QStringList> readOptions(const QString& path, QString* error);

} // namespace PictureRecord
