// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// options.cpp: hexagram-render's command line, read and checked before
// anything is drawn.
#include "options.h"

#include "picturefile.h"
#include "pictureformat.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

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

std::optional<int> wholeNumber(const QString& text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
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
                       "A PNG needs an X display (or xvfb-run); an SVG or a PDF needs none.")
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
    options.figure.base = QColor(color);
    if (!options.figure.base.isValid())
        return reject(QStringLiteral("--color must be #rrggbb or a colour name, not '%1'").arg(color));
    options.output = parser.value("output");
    if (options.output.isEmpty())
        return reject(QStringLiteral("no output file: give one with -o FILE"));
    options.format = pictureFormat(parser, options.output, error);
    if (!options.format)
        return std::nullopt;
    return options;
}
