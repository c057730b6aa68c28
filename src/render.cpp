// render.cpp: hexagram-render, draws the figure off screen and writes a PNG.
#include "startupcheck.h"
#include "wgl.h"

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

struct Options
{
    int depth = 1;
    bool fill = false;
    bool shade = false;
    QColor color = Qt::white;
    int size = 800;
    QString output;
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
        QStringLiteral("Draws the hexagram fractal off screen and writes it as a PNG."));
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
        {{"o", "output"}, "The PNG file to write.", "file"},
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
    options.fill = parser.isSet("fill");
    options.shade = parser.isSet("shade");
    const QString depth = parser.value("depth"), size = parser.value("size"), color = parser.value("color");
    if (const auto value = wholeNumber(depth, minDepth, maxDepth))
        options.depth = *value;
    else
        return reject(QStringLiteral("--depth must be a whole number from 1 to 7, not '%1'").arg(depth));
    if (const auto value = wholeNumber(size, minSize, maxSize))
        options.size = *value;
    else
        return reject(QStringLiteral("--size must be a whole number from 16 to 8192, not '%1'").arg(size));
    options.color = QColor(color);
    if (!options.color.isValid())
        return reject(QStringLiteral("--color must be #rrggbb or a colour name, not '%1'").arg(color));
    options.output = parser.value("output");
    if (options.output.isEmpty())
        return reject(QStringLiteral("no output file: give one with -o FILE"));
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

QImage render(wGL& view, const Options& options)
{
    view.setMaxDepth(static_cast<unsigned char>(options.depth));
    view.setFill(options.fill);
    view.setColoredDepth(options.shade);
    view.setBaseColor(options.color);
    // The view's window is never made: this draws one frame off screen.
    return view.renderImage(options.size);
}

// A regular file is written through a save file, so that it is replaced
// whole or not at all; a device or a pipe is written directly.
int writePicture(const QImage& picture, const QString& path)
{
    const QFileInfo info(path);
    std::unique_ptr<QFileDevice> file;
    if (info.exists() && !info.isFile())
        file = std::make_unique<QFile>(path);
    else
        file = std::make_unique<QSaveFile>(path);

    const auto cannot = [&](const QString& why) {
        return fail(failure, QStringLiteral("cannot write '%1': %2").arg(path, why));
    };
    if (!file->open(QIODevice::WriteOnly))
        return cannot(file->errorString());
    QImageWriter writer(file.get(), "png");
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        return cannot(writer.errorString());
    if (auto* save = qobject_cast<QSaveFile*>(file.get()); save ? !save->commit() : !file->flush())
        return cannot(file->errorString());
    return 0;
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
    if (const QString problem = outputProblem(options->output); !problem.isEmpty())
        return fail(badInput, problem);

    StartupCheck check("hexagram-render");
    QGuiApplication app(argc, argv);
    wGL view;
    if (!check.canDraw(view.context()))
        return failure;
    check.release();
    const QImage picture = render(view, *options);
    if (picture.isNull())
        return fail(failure, QStringLiteral("cannot draw: the OpenGL view gave no picture"));
    return writePicture(picture, options->output);
}
