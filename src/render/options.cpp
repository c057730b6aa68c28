// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// options.cpp: hexagram-render's command line, read and checked before
// anything is drawn.
#include "options.h"

#include "picturefile.h"
#include "pictureformat.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int minDepth = 1, maxDepth = 7;
constexpr int minSize = 16, maxSize = 8192;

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
        QStringLiteral("Draws the hexagram fractal off screen and writes it as a %1 picture.\n"
                       "A PNG needs OpenGL through EGL, or else an X display (or xvfb-run);\n"
                       "an SVG or a PDF needs neither.")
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
        {"size", "Width and height of the picture in pixels, 16 to 8192 (default 800).", "pixels", "800"},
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
    const QString depth = parser.value("depth"), size = parser.value("size"), color = parser.value("color");
    if (const auto value = wholeNumber(depth, minDepth, maxDepth))
        options.figure.depth = *value;
    else
        return reject(QStringLiteral("--depth must be a whole number from 1 to 7, not '%1'").arg(depth));
    if (const auto value = wholeNumber(size, minSize, maxSize))
        options.size = *value;
    else
        return reject(QStringLiteral("--size must be a whole number from 16 to 8192, not '%1'").arg(size));
    if (const auto base = colourNamed(color))
        options.figure.base = *base;
    else
        return reject(QStringLiteral("--color must be #rrggbb or a colour name, not '%1'").arg(color));
    options.output = parser.value("output");
    if (options.output.isEmpty())
        return reject(QStringLiteral("no output file: give one with -o FILE"));
    options.format = pictureFormat(parser, options.output, error);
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
