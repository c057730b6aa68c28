// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// render.cpp: hexagram-render, draws the figure off screen and writes it as a
// PNG, an SVG or a PDF.
#include "figureparameters.h"
#include "pdfwriter.h"
#include "startupcheck.h"
#include "svgwriter.h"
#include "vectorfigure.h"
#include "wgl.h"

#include <QBuffer>
#include <QColor>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr int badInput = 2;
constexpr int failure = 1;

constexpr int minDepth = 1, maxDepth = 7;
constexpr int minSize = 16, maxSize = 8192;

enum class Format { Png, Svg, Pdf };

constexpr QLatin1String standardOutput("-");

struct Options
{
    FigureParameters figure;
    int size = 800;
    QString output;
    Format format = Format::Png;
};

void say(FILE* stream, const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

int fail(int status, const QString& message)
{
    say(stderr, QStringLiteral("hexagram-render: ") + message);
    return status;
}

void declareOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Draws the hexagram fractal off screen and writes it as a PNG, SVG or PDF picture.\n"
                       "A PNG needs an X display (or xvfb-run); an SVG or a PDF needs none."));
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
            "The file to write; its extension, .png, .svg or .pdf, chooses the format. - writes to standard "
            "output.",
            "file"},
        {"format", "png, svg or pdf, whatever the file's name (default: by its extension, else png).",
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

std::optional<int> wholeNumber(const QString& text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<Format> formatNamed(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("png"))
        return Format::Png;
    if (lower == QLatin1String("svg"))
        return Format::Svg;
    if (lower == QLatin1String("pdf"))
        return Format::Pdf;
    return std::nullopt;
}

// --format if given, else the output's extension. PNG is the default, for a
// name without an extension, a device such as /dev/stdout, or - for standard
// output.
std::optional<Format> pictureFormat(const QCommandLineParser& parser, const QString& output, QString* error)
{
    if (parser.isSet("format")) {
        const QString name = parser.value("format");
        const auto format = formatNamed(name);
        if (!format)
            *error = QStringLiteral("--format must be png, svg or pdf, not '%1'").arg(name);
        return format;
    }
    const QString extension = output == standardOutput ? QString() : QFileInfo(output).suffix();
    if (extension.isEmpty())
        return Format::Png;
    const auto format = formatNamed(extension);
    if (!format)
        *error
            = QStringLiteral("cannot tell the format of '%1' from '.%2': name the file .png, .svg or .pdf, "
                             "or give --format")
                  .arg(output, extension);
    return format;
}

// The options, checked; or nothing, and what is wrong with them.
std::optional<Options> readOptions(const QCommandLineParser& parser, QString* error)
{
    const auto reject = [&](const QString& why) {
        *error = why;
        return std::optional<Options>();
    };
    if (!parser.positionalArguments().isEmpty())
        return reject(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));

    Options options;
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
    if (const auto format = pictureFormat(parser, options.output, error))
        options.format = *format;
    else
        return std::nullopt;
    return options;
}

// Says why the picture could not be written to path, or nothing. A regular
// file is tried for real (a save file writes beside it and is then dropped),
// so a missing or read-only directory shows before anything is drawn.
QString outputProblem(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("cannot write to '%1': it is a directory").arg(path);
    if (info.exists() && !info.isFile())
        return info.isWritable() ? QString()
                                 : QStringLiteral("cannot write to '%1': permission denied").arg(path);
    QSaveFile trial(path);
    if (!trial.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write to '%1': %2").arg(path, trial.errorString());
    trial.cancelWriting();
    return {};
}

// The picture's pixels as the driver draws them, as they are read back, and
// as they are converted for the PNG writer.
qint64 frameBytes(int size)
{
    return 3 * qint64(size) * size * 4;
}

QImage render(wGL& view, const Options& options)
{
    view.setMaxDepth(static_cast<unsigned char>(options.figure.depth));
    view.setFill(options.figure.fill);
    view.setColoredDepth(options.figure.shaded);
    view.setBaseColor(options.figure.base);
    // The view's window is never made: this draws one frame off screen.
    return view.renderImage(options.size);
}

// A regular file is written through a save file, so that it is replaced
// whole or not at all; a device, a pipe or standard output is written directly.
// The device comes back closed if it could not be opened.
std::unique_ptr<QFileDevice> openOutput(const QString& path)
{
    if (path == standardOutput) {
        auto out = std::make_unique<QFile>();
        out->open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
        return out;
    }
    const QFileInfo info(path);
    std::unique_ptr<QFileDevice> file;
    if (info.exists() && !info.isFile())
        file = std::make_unique<QFile>(path);
    else
        file = std::make_unique<QSaveFile>(path);
    file->open(QIODevice::WriteOnly);
    return file;
}

int writePicture(const QByteArray& picture, const QString& path)
{
    const auto cannot = [&](const QString& why) {
        if (path == standardOutput)
            return fail(failure, QStringLiteral("cannot write to standard output: %1").arg(why));
        return fail(failure, QStringLiteral("cannot write '%1': %2").arg(path, why));
    };
    const std::unique_ptr<QFileDevice> file = openOutput(path);
    if (!file->isOpen())
        return cannot(file->errorString());
    if (file->write(picture) != picture.size())
        return cannot(file->errorString());
    if (auto* save = qobject_cast<QSaveFile*>(file.get()); save ? !save->commit() : !file->flush())
        return cannot(file->errorString());
    return 0;
}

int writePng(const QImage& picture, const QString& path)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        return fail(failure, QStringLiteral("cannot make the PNG: %1").arg(writer.errorString()));
    return writePicture(buffer.data(), path);
}

// The vector formats need neither a display nor OpenGL: the core application
// object is enough for QPdfWriter, as no text is drawn.
int writeVector(int argc, char** argv, const Options& options)
{
    const QCoreApplication app(argc, argv);
    const VectorFigure figure(options.figure, options.size);
    const QByteArray document = options.format == Format::Svg ? svgDocument(figure) : pdfDocument(figure);
    if (document.isEmpty())
        return fail(failure, QStringLiteral("cannot draw the PDF"));
    return writePicture(document, options.output);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("hexagram-render"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HEXAGRAM_VERSION));

    // Read before Qt starts, so that help and bad input need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    declareOptions(parser);
    if (!parser.parse(arguments))
        return fail(badInput, parser.errorText());
    if (parser.isSet("help")) {
        say(stdout, helpText(parser));
        return 0;
    }
    if (parser.isSet("version")) {
        say(stdout,
            QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
        return 0;
    }
    QString error;
    const std::optional<Options> options = readOptions(parser, &error);
    if (!options)
        return fail(badInput, error);
    if (options->output != standardOutput)
        if (const QString problem = outputProblem(options->output); !problem.isEmpty())
            return fail(badInput, problem);
    if (options->format != Format::Png)
        return writeVector(argc, argv, *options);

    StartupCheck check("hexagram-render");
    if (!check.hasRoomFor(frameBytes(options->size)))
        return failure;
    QGuiApplication app(argc, argv);
    wGL view;
    if (!check.canDraw(view.context()))
        return failure;
    check.release();
    const QImage picture = render(view, *options);
    if (picture.isNull())
        return fail(failure, QStringLiteral("cannot draw: the OpenGL view gave no picture"));
    return writePng(picture, options->output);
}
