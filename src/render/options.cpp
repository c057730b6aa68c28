// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// options.cpp: hexagram-render's command line, read and checked before
// anything is drawn.
#include "options.h"

#include "commandoptions.h"
#include "picturefile.h"
#include "pictureformat.h"
#include "picturerecord.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

// Digits 0 to 9 only, as written: toInt() would also take spaces around the
// number and a sign.
std::optional<int> wholeNumber(const QString& text, int low, int high)
{
    // Anchored whole: "$" would also match before a last newline.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}")));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int value = text.toInt();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// N for a square, or WxH.
std::optional<QSize> pictureSize(const QString& text)
{
    const QStringList sides = text.split(QLatin1Char('x'));
    if (sides.size() > 2)
        return std::nullopt;
    const auto width = wholeNumber(sides.constFirst(), PictureOptions::minSide, PictureOptions::maxSide);
    const auto height = wholeNumber(sides.constLast(), PictureOptions::minSide, PictureOptions::maxSide);
    if (!width || !height)
        return std::nullopt;
    return QSize(*width, *height);
}

std::optional<QColor> backgroundNamed(const QString& text)
{
    if (text == QLatin1String("transparent"))
        return QColor(Qt::transparent);
    return colourNamed(text);
}

// --format if given, else the output's extension. The first format is the
// default, for a name without an extension, a device such as /dev/stdout, or
// - for standard output.
const PictureFormat* pictureFormat(const GivenOptions& given, const QString& output, QString* error)
{
    if (given.values.contains(QStringLiteral("format"))) {
        const QString name = given.values.value(QStringLiteral("format"));
        const PictureFormat* format = formatNamed(name);
        if (!format)
            *error = QStringLiteral("--format must be %1, not '%2'").arg(formatNameList(), name);
        return format;
    }
    const QString extension = output == standardOutputName ? QString() : QFileInfo(output).suffix();
    if (extension.isEmpty())
        return &pictureFormats().front();
    const PictureFormat* format = formatOfExtension(extension);
    if (!format)
        *error
            = QStringLiteral("cannot tell the format of '%1' from '.%2': name the file %3, or give --format")
                  .arg(output, extension, formatExtensionList());
    return format;
}

// The value `given` ends with for `longName`, or the option's default.
QString valueOf(const GivenOptions& given, const QString& longName)
{
    return given.values.value(longName, commandOption(longName)->defaultValue);
}

// "--depth must be a whole number from 1 to 7, not '0'"
QString refused(const QString& longName, const QString& value)
{
    return QStringLiteral("--%1 must be %2, not '%3'")
        .arg(longName, commandOption(longName)->expected, value);
}

// The options parsed by `parser`, in the order given, into `given`: each
// one's last value wins. A --like FILE is handed to `like`, which puts the
// record's options in its place; false where it cannot.
bool collect(const QCommandLineParser& parser, GivenOptions* given,
    const std::function<bool(const QString& file, GivenOptions* given)>& like)
{
    // The parser keeps each option's values in the order given, under all
    // its names at once: the next one of each belongs to its next mention.
    QHash<QString, qsizetype> used;
    for (const QString& name : parser.optionNames()) {
        const auto& table = commandOptionTable();
        const auto option = std::find_if(
            table.cbegin(), table.cend(), [&](const CommandOption& row) { return row.names.contains(name); });
        if (option == table.cend())
            continue;
        const QString longName = option->longName();
        if (option->valueName.isEmpty()) {
            given->values.insert(longName, QString());
            continue;
        }
        const QString value = parser.values(name).at(used[longName]++);
        if (longName != QLatin1String("like"))
            given->values.insert(longName, value);
        else if (!like(value, given))
            return false;
    }
    given->positional = parser.positionalArguments();
    return true;
}

// The options recorded in `file`, put into `given`. The record's values are
// outside input too: checked as the command line's are, and refused as a
// damaged record.
bool takeRecord(const QString& file, GivenOptions* given, QString* error)
{
    const std::optional<QStringList> recorded = PictureRecord::readOptions(file, error);
    if (!recorded)
        return false;
    QCommandLineParser alone;
    declareOptions(alone);
    GivenOptions record;
    QString why;
    const auto noLike = [](const QString&, GivenOptions*) { return false; };
    if (!alone.parse(QStringList {QStringLiteral("hexagram-render")} + *recorded
            + QStringList {QStringLiteral("-o"), QStringLiteral("hexagram.png")})
        || !collect(alone, &record, noLike) || !readOptions(record, &why)) {
        *error = QStringLiteral("cannot take the figure from '%1': its record is damaged (%2)")
                     .arg(file, why.isEmpty() ? alone.errorText() : why);
        return false;
    }
    record.values.remove(QStringLiteral("output"));
    for (auto value = record.values.cbegin(); value != record.values.cend(); ++value)
        given->values.insert(value.key(), value.value());
    return true;
}

} // namespace

void declareOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Draws the hexagram fractal and writes it as a %1 picture.\n"
                       "It needs nothing but the program: no display and no OpenGL driver;\n"
                       "a PNG has the very pixels OpenGL draws. Every picture says how it\n"
                       "was made; --like takes that back.\n\n"
                       "Examples:\n"
                       "  hexagram-render -d 5 -f -s -c gold --background '#102040' --size 1920x1080 "
                       "--smooth -o desktop.png\n"
                       "  hexagram-render -d 4 -f --background transparent -o overlay.png\n"
                       "  hexagram-render --like overlay.png --size 8192 -o poster.png")
            .arg(formatTitleList()));
    // Not addHelpOption(): its --help-all lists Qt's own options, which this
    // tool does not take, since it reads its options before Qt starts.
    parser.addOption({{"h", "help"}, "Displays this help."});
    parser.addVersionOption();
    parser.addOptions(pictureOptions());
}

QList<QCommandLineOption> pictureOptions()
{
    QList<QCommandLineOption> options;
    for (const CommandOption& option : commandOptionTable())
        options.append({option.names, option.help, option.valueName, option.defaultValue});
    return options;
}

QString helpText(const QCommandLineParser& parser)
{
    // Without an application object the parser cannot name the program.
    return parser.helpText()
        .replace(QStringLiteral("<executable_name>"), QCoreApplication::applicationName())
        .trimmed();
}

std::optional<GivenOptions> givenOptions(const QCommandLineParser& parser, QString* error)
{
    GivenOptions given;
    if (!collect(parser, &given,
            [&](const QString& file, GivenOptions* into) { return takeRecord(file, into, error); }))
        return std::nullopt;
    return given;
}

std::optional<RenderOptions> readOptions(const GivenOptions& given, QString* error)
{
    const auto reject = [&](const QString& why) {
        *error = why;
        return std::optional<RenderOptions>();
    };
    if (!given.positional.isEmpty())
        return reject(QStringLiteral("unexpected argument '%1'").arg(given.positional.constFirst()));

    RenderOptions options;
    options.figure.fill = given.values.contains(QStringLiteral("fill"));
    options.figure.shaded = given.values.contains(QStringLiteral("shade"));
    options.picture.smooth = given.values.contains(QStringLiteral("smooth"));
    const QString depth = valueOf(given, QStringLiteral("depth"));
    if (const auto value = wholeNumber(depth, FigureParameters::minDepth, FigureParameters::maxDepth))
        options.figure.depth = *value;
    else
        return reject(refused(QStringLiteral("depth"), depth));
    const QString size = valueOf(given, QStringLiteral("size"));
    if (const auto value = pictureSize(size)) {
        options.picture.width = value->width();
        options.picture.height = value->height();
    } else {
        return reject(refused(QStringLiteral("size"), size));
    }
    const QString color = valueOf(given, QStringLiteral("color"));
    if (const auto base = colourNamed(color))
        options.figure.base = *base;
    else
        return reject(refused(QStringLiteral("color"), color));
    const QString background = valueOf(given, QStringLiteral("background"));
    if (const auto colour = backgroundNamed(background))
        options.picture.background = *colour;
    else
        return reject(refused(QStringLiteral("background"), background));
    options.output = given.values.value(QStringLiteral("output"));
    if (options.output.isEmpty())
        return reject(QStringLiteral("no output file: give one with -o FILE"));
    options.format = pictureFormat(given, options.output, error);
    if (!options.format)
        return std::nullopt;
    return options;
}

std::optional<QColor> colourNamed(const QString& text)
{
    // QColor takes more: #rgb, #aarrggbb and longer forms, names with
    // spaces in and around them, and "transparent", which draws nothing.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}|[A-Za-z]+")));
    if (!form.match(text).hasMatch() || text.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const QColor colour = QColor::fromString(text);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

QString printable(const QByteArray& text)
{
    QString shown;
    const auto escaped = [&](uchar byte) {
        switch (byte) {
        case '\n':
            return QStringLiteral("\\n");
        case '\t':
            return QStringLiteral("\\t");
        case '\r':
            return QStringLiteral("\\r");
        default:
            return QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
    };
    for (qsizetype i = 0; i < text.size();) {
        const auto byte = static_cast<uchar>(text[i]);
        if (byte >= 0x80) {
            // One character of UTF-8 text, if the bytes from here are one.
            const QByteArray piece = text.mid(i, byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : 2);
            const QString character = QString::fromUtf8(piece);
            if (character.toUtf8() == piece && character.at(0).category() != QChar::Other_Control) {
                shown += character;
                i += piece.size();
                continue;
            }
        }
        shown += byte >= 0x20 && byte < 0x7f ? QString(QLatin1Char(char(byte))) : escaped(byte);
        ++i;
    }
    return shown;
}

bool isText(const char* argument)
{
    const QByteArray bytes(argument);
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}
