// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturerecord.cpp: the record every picture file carries, written and read
// back.
#include "picturerecord.h"

#include "commandoptions.h"
#include "pictureformat.h"
#include "version.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

namespace PictureRecord {

namespace {

// Builds the text record stored with a picture and turns such a record back into command options.
// description() joins a sentence for people, from inWords(), to a line holding the command, from
// commandOptions(). readOptions() goes the other way: it reads a file's head, has the matching
// format extract the description, and lets optionsOfDescription() take the command line apart.
// Both directions rest on commandLead and on the option table's `recorded` entries, so a change to
// the written form must still be accepted by the reading side.
const QString commandLead = QStringLiteral("Made again with: hexagram-render ");

// HexRgb leaves out the alpha, so a transparent colour would read as an opaque one;
// backgroundName() tests for transparency before it comes here.
QString colourName(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

// Plain words for the figure and the picture, on one line.
QString inWords(
    const FigureParameters& figure, const PictureOptions& options, const AnimationOptions* animation)
{
    QStringList words;
    // With an animation, the figure's own depth is where the growth starts and lastDepth is where
    // it ends; a null `animation` means a still picture.
    if (animation)
        words << QStringLiteral("Growing from depth %1 to %2, %3 ms a depth and %4 ms on the last")
                     .arg(figure.depth)
                     .arg(animation->lastDepth)
                     .arg(animation->frameMs)
                     .arg(animation->pauseMs);
    else
        words << QStringLiteral("Depth %1").arg(figure.depth);
    words << (figure.fill ? QStringLiteral("filled triangles") : QStringLiteral("outlined triangles"));
    words << (figure.shaded ? QStringLiteral("each level shaded by its depth")
                            : QStringLiteral("every level in the base colour"));
    words << QStringLiteral("base colour %1").arg(colourName(figure.base));
    words << (options.transparent()
            ? QStringLiteral("no background (transparent)")
            : QStringLiteral("background %1").arg(backgroundName(options.background)));
    words << (options.smooth ? QStringLiteral("smooth edges")
                             : QStringLiteral("hard edges in a PNG, as on screen"));
    // An inch is 25.4 mm or 72 points. At 96 dpi, 800 pixels are 800 * 72 / 96 = 600 points,
    // written as 211.7 mm.
    constexpr double mmPerPoint = 25.4 / 72;
    words << QStringLiteral("%1 x %2 pixels").arg(options.width).arg(options.height);
    words << QStringLiteral("printed at %1 dpi, %2 x %3 mm")
                 .arg(options.dpi)
                 .arg(options.points(options.width) * mmPerPoint, 0, 'f', 1)
                 .arg(options.points(options.height) * mmPerPoint, 0, 'f', 1);
    return words.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// A word of the command as commandOptions() writes them: an option the
// record may set, and a short value of letters, digits, # and - (a range).
bool isRecordedOption(const QString& word)
{
    // Built once, from the same table entries commandOptions() writes from, so an option that
    // becomes recorded is accepted here too. The names go into the pattern unescaped, so they must
    // hold no characters special to a regular expression. The value is optional, but after "=" it
    // needs 1 to 16 characters.
    static const QRegularExpression form = [] {
        QStringList recorded;
        for (const CommandOption& option : commandOptionTable())
            if (option.recorded)
                recorded << option.longName();
        return QRegularExpression(
            QStringLiteral("^--(%1)(=[A-Za-z0-9#-]{1,16})?$").arg(recorded.join(QLatin1Char('|'))));
    }();
    return form.match(word).hasMatch();
}

// The command's options from a description, or nothing where it holds no
// command of the recorded form.
std::optional<QStringList> optionsOfDescription(const QString& description)
{
    for (const QString& line : description.split(QLatin1Char('\n'))) {
        if (!line.startsWith(commandLead))
            continue;
        QStringList words = line.mid(commandLead.size()).split(QLatin1Char(' '));
        // The first "-o" must be the last word but one, with just the file name after it: of four
        // words it must stand at index 2. A missing or repeated "-o", or words after the name,
        // make the whole record refused.
        const qsizetype output = words.indexOf(QStringLiteral("-o"));
        if (output < 0 || output != words.size() - 2)
            return std::nullopt;
        // Drops "-o" and the file name, so the caller gets only options that describe the figure
        // and its picture.
        words.resize(output);
        for (const QString& word : words)
            if (!isRecordedOption(word))
                return std::nullopt;
        // One unknown word refuses the whole list, so a record is never applied in part. Only the
        // first line with the lead is considered.
        return words;
    }
    return std::nullopt;
}

} // namespace

QString title(const FigureParameters& figure, const AnimationOptions* animation)
{
    if (animation)
        return QStringLiteral("Hexagram fractal, growing from depth %1 to %2")
            .arg(figure.depth)
            .arg(animation->lastDepth);
    return QStringLiteral("Hexagram fractal, depth %1").arg(figure.depth);
}

QString software()
{
    return QStringLiteral("hexagram " HEXAGRAM_VERSION);
}

QString backgroundName(const QColor& background)
{
    if (PictureOptions::isTransparent(background))
        return QStringLiteral("transparent");
    if (background == QColor(Qt::black))
        return QStringLiteral("black");
    return colourName(background);
}

QStringList commandOptions(
    const FigureParameters& figure, const PictureOptions& options, const AnimationOptions* animation)
{
    QStringList words;
    for (const CommandOption& option : commandOptionTable()) {
        if (!option.recorded)
            continue;
        // An empty word means the option has nothing to say for this picture, and it is left out.
        if (const QString word = option.recorded(figure, options, animation); !word.isEmpty())
            words << word;
    }
    return words;
}

QString description(const FigureParameters& figure, const PictureOptions& options, const QString& extension,
    const AnimationOptions* animation)
{
    // The newline matters: optionsOfDescription() looks for the lead only at the start of a line.
    return inWords(figure, options, animation) + QLatin1Char('\n') + commandLead
        + commandOptions(figure, options, animation).join(QLatin1Char(' ')) + QStringLiteral(" -o hexagram.")
        + extension;
}

QString dateProblem()
{
    // Unset is no problem, but set and empty is one, as the pattern wants at least one digit.
    if (!qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH"))
        return {};
    const QByteArray value = qgetenv("SOURCE_DATE_EPOCH");
    // Anchored whole: "$" would also match before a last newline.
    static const QRegularExpression digits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,12}")));
    const bool allDigits = digits.match(QString::fromLatin1(value)).hasMatch();
    bool ok = false;
    const qint64 seconds = value.toLongLong(&ok);
    // A date a PDF can hold: up to the year 9999.
    if (!allDigits || !ok || seconds > 253402300799)
        return QStringLiteral("SOURCE_DATE_EPOCH must be a whole number of seconds since 1970, not '%1'")
            .arg(QString::fromLatin1(value.left(40)));
    return {};
}

QDateTime date()
{
    // A malformed value falls back to the current time without a word here; dateProblem() is what
    // reports it.
    if (qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH") && dateProblem().isEmpty())
        return QDateTime::fromSecsSinceEpoch(qgetenv("SOURCE_DATE_EPOCH").toLongLong(), QTimeZone::utc());
    return QDateTime::currentDateTimeUtc();
}

std::optional<QStringList> readOptions(const QString& path, QString* error)
{
    // QFile would warn of an empty name on its own.
    if (path.isEmpty()) {
        *error = QStringLiteral("cannot take the figure from '': no file is named");
        return std::nullopt;
    }
    // Not a pipe, whose opening would wait for a writer, nor a device.
    const QFileInfo info(path);
    // A path that does not exist passes this test, so that open() fails and supplies the system's
    // reason.
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("cannot take the figure from '%1': it is not a regular file").arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read '%1': %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Only the beginning is read, however large the file, so a record must lie within maxHeadBytes
    // to be found.
    const QByteArray head = file.read(maxHeadBytes);
    QString why;
    std::optional<QString> description;
    if (const PictureFormat* format = formatOfFile(head))
        description = format->readRecord(head, &why);
    else
        why = QStringLiteral("it is not %1").arg(formatOneTitleList());
    // A description that is present but empty means the file was readable yet holds no record,
    // unlike nothing at all, where readRecord() gives its own reason.
    if (description && description->isEmpty())
        why = QStringLiteral("it has no record of the figure");
    std::optional<QStringList> options;
    if (description && why.isEmpty()) {
        options = optionsOfDescription(*description);
        if (!options)
            why = QStringLiteral("its record is damaged");
    }
    // `error` is written only on failure, and must not be null then.
    if (!options)
        *error = QStringLiteral("cannot take the figure from '%1': %2").arg(path, why);
    return options;
}

} // namespace PictureRecord
