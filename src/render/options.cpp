// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// options.cpp: hexagram-render's command line, read and checked before
// anything is drawn.
#include "options.h"

#include "picturefile.h"
#include "pictureformat.h"
#include "picturerecord.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int minDepth = 1, maxDepth = 7;
constexpr int minSize = PictureOptions::minSide, maxSize = PictureOptions::maxSide;

// ".png, .svg or .pdf"
QString extensionList()
{
    QString list = formatNameList();
    for (const PictureFormat& format : pictureFormats())
        list.replace(format.name, QLatin1Char('.') + format.extensions.constFirst());
    return list;
}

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
    const auto width = wholeNumber(sides.constFirst(), minSize, maxSize);
    const auto height = wholeNumber(sides.constLast(), minSize, maxSize);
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
const PictureFormat* pictureFormat(const QCommandLineParser& parser, const QString& output, QString* error)
{
    if (parser.isSet("format")) {
        const QString name = parser.value("format");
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
                  .arg(output, extension, extensionList());
    return format;
}

} // namespace

void declareOptions(QCommandLineParser& parser)
{
    const QString names = formatNameList();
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
    parser.addOptions({
        {{"d", "depth"}, "Recursion depth, 1 to 7 (default 1).", "depth", "1"},
        {{"f", "fill"}, "Fill the triangles instead of outlining them."},
        {{"s", "shade"}, "Shade each level by its depth."},
        {{"c", "color"}, "Base colour: #rrggbb or a colour name (default white).", "color", "#ffffff"},
        {"background",
            "Around the figure: black, transparent (a PNG with an alpha channel; no background in an SVG or "
            "a PDF), or a colour as for --color (default black).",
            "color", "black"},
        {"size",
            "The picture's size in pixels: N for N x N, or WxH, each 16 to 8192 (default 800); the figure "
            "is as large as the shorter side, centred.",
            "pixels", "800"},
        {"smooth",
            "Smooth (antialiased) edges in a PNG, as an SVG or a PDF has them when it is shown; without it, "
            "a "
            "PNG has OpenGL's hard edges, as on screen."},
        {"like",
            "Take every option from a PNG, SVG or PDF that hexagram wrote; options after it override them.",
            "file"},
        {{"o", "output"},
            QStringLiteral(
                "The file to write; its extension, %1, chooses the format. - writes to standard output.")
                .arg(extensionList()),
            "file"},
        {"format",
            QStringLiteral("%1, whatever the file's name (default: by its extension, else %2).")
                .arg(names, pictureFormats().front().name),
            "format"},
    });
}

QString helpText(const QCommandLineParser& parser)
{
    // Without an application object the parser cannot name the program.
    return parser.helpText()
        .replace(QStringLiteral("<executable_name>"), QCoreApplication::applicationName())
        .trimmed();
}

std::optional<RenderOptions> readOptions(const QCommandLineParser& parser, QString* error)
{
    const auto reject = [&](const QString& why) {
        *error = why;
        return std::optional<RenderOptions>();
    };
    if (!parser.positionalArguments().isEmpty())
        return reject(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));

    RenderOptions options;
    options.figure.fill = parser.isSet("fill");
    options.figure.shaded = parser.isSet("shade");
    options.picture.smooth = parser.isSet("smooth");
    const QString depth = parser.value("depth"), size = parser.value("size"), color = parser.value("color");
    if (const auto value = wholeNumber(depth, minDepth, maxDepth))
        options.figure.depth = *value;
    else
        return reject(QStringLiteral("--depth must be a whole number from 1 to 7, not '%1'").arg(depth));
    if (const auto value = pictureSize(size)) {
        options.picture.width = value->width();
        options.picture.height = value->height();
    } else {
        return reject(QStringLiteral("--size must be a whole number from 16 to 8192, or two as WxH, not '%1'")
                          .arg(size));
    }
    if (const auto base = colourNamed(color))
        options.figure.base = *base;
    else
        return reject(QStringLiteral("--color must be #rrggbb or a colour name, not '%1'").arg(color));
    const QString background = parser.value("background");
    if (const auto colour = backgroundNamed(background))
        options.picture.background = *colour;
    else
        return reject(
            QStringLiteral("--background must be black, transparent, #rrggbb or a colour name, not '%1'")
                .arg(background));
    options.output = parser.value("output");
    if (options.output.isEmpty())
        return reject(QStringLiteral("no output file: give one with -o FILE"));
    options.format = pictureFormat(parser, options.output, error);
    if (!options.format)
        return std::nullopt;
    return options;
}

std::optional<QStringList> withRecordedOptions(const QStringList& arguments, QString* error)
{
    QStringList expanded;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString path;
        if (argument == QLatin1String("--like")) {
            if (++i == arguments.size()) {
                *error = QStringLiteral("--like needs a file: --like FILE");
                return std::nullopt;
            }
            path = arguments.at(i);
        } else if (argument.startsWith(QLatin1String("--like="))) {
            path = argument.mid(7);
        } else {
            expanded << argument;
            continue;
        }
        const std::optional<QStringList> recorded = PictureRecord::readOptions(path, error);
        if (!recorded)
            return std::nullopt;
        // The record's values are outside input too: checked as the command
        // line's are, and refused as a damaged record.
        QCommandLineParser alone;
        declareOptions(alone);
        RenderOptions unused;
        QString why;
        if (!alone.parse(QStringList {QStringLiteral("hexagram-render")} + *recorded
                + QStringList {QStringLiteral("-o"), QStringLiteral("hexagram.png")})
            || !readOptions(alone, &why)) {
            *error = QStringLiteral("cannot take the figure from '%1': its record is damaged (%2)")
                         .arg(path, why.isEmpty() ? alone.errorText() : why);
            return std::nullopt;
        }
        expanded << *recorded;
    }
    return expanded;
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
