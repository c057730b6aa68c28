// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// main.cpp: hexagram-render, draws the figure off screen and writes it to a
// file in one of the export module's formats.
#include "apngwriter.h"
#include "exportpicture.h"
#include "leanstart.h"
#include "memorylimit.h"
#include "options.h"
#include "picturefile.h"
#include "pictureformat.h"
#include "picturerecord.h"
#include "pngwriter.h"
#include "progressline.h"
#include "startupcheck.h"
#include "wgl.h"
#include "windowlesscontext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int badInput = 2;
constexpr int failure = 1;

void say(FILE* stream, const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

// One line, whatever the names and values the message quotes.
int fail(int status, const QString& message)
{
    say(stderr, QStringLiteral("hexagram-render: ") + printable(message.toUtf8()));
    return status;
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A format drawn with OpenGL is drawn in a context made with no window
// system, which starts sooner than one made through a display, and works
// where there is none. Where no such context can be made, the view's own,
// through the window system, draws the same picture; where there is no
// display either, one line says what is missing. The other formats need
// neither a display nor OpenGL: the core application object is enough for
// QPdfWriter, as no text is drawn. Qt's warnings are held, as they are
// while the window system starts, until the picture is written, so that a
// failure, such as memory running out while a framebuffer or a document is
// made, is told in one line.
int render(int argc, char** argv, const RenderOptions& options)
{
    StartupCheck check("hexagram-render");
    ProgressLine progress(stderr);
    // Each file in turn, its picture made by `make`; the first that fails
    // stops the rest.
    using Make = std::function<QByteArray(const FigureParameters& figure, QString* problem)>;
    const auto writeAll = [&](const Make& make) {
        QString problem;
        for (const auto& [figure, file] : options.files()) {
            const QByteArray picture = make(figure, &problem);
            if (picture.isEmpty() && problem.isEmpty())
                problem = QStringLiteral("cannot make the %1").arg(options.format->title);
            if (problem.isEmpty())
                problem = writePictureFile(picture, file);
            if (!problem.isEmpty())
                break;
        }
        progress.finish();
        if (!problem.isEmpty())
            return fail(failure, problem);
        check.release();
        return 0;
    };
    // The rows of a PNG, drawn by `rows`: one file, or the animation.
    const auto writePng = [&](const PngRows& rows, const Make& single) {
        if (!options.animation)
            return writeAll(single);
        return writeAll([&](const FigureParameters& figure, QString* problem) {
            return animatedPng(
                figure, options.picture, *options.animation, rows, problem, progress.callback());
        });
    };
    if (!options.format->needsOpenGL) {
        const QCoreApplication app(argc, argv);
        return writeAll([&](const FigureParameters& figure, QString* problem) {
            return pictureData(
                figure, options.picture, *options.format, problem, nullptr, progress.callback());
        });
    }
    if (!check.hasRoomFor(pngDrawingBytes(options.picture)))
        return failure;
    constexpr qint64 mostHugeFrameBytes = qint64(64) << 20;
    const QSize size = options.picture.size();
    if (qint64(size.width()) * size.height() * 4 <= mostHugeFrameBytes && !MemoryLimit().isSet())
        LeanStart::growHeapInHugePages();
    LeanStart::rasteriseSmallPictureInline(size);
    LeanStart::loadDriverCompilerBoundToItself();
    {
        WindowlessContext windowless;
        if (windowless.problem().isEmpty()) {
            const QCoreApplication app(argc, argv);
            const int status
                = writePng(pngRows(windowless), [&](const FigureParameters& figure, QString* problem) {
                      return pngPicture(figure, options.picture, windowless, problem, progress.callback());
                  });
            if (status == 0)
                LeanStart::leaveOnceWritten();
            return status;
        }
        if (!hasDisplay()) {
            check.canDrawWithoutDisplay(options.format->title, windowless.problem());
            return failure;
        }
    }
    const QGuiApplication app(argc, argv);
    // The view's window is never made: it draws the picture off screen, in
    // the context the check has seen.
    wGL view;
    if (!check.canDraw(view.context()))
        return failure;
    return writePng(pngRows(view), [&](const FigureParameters& figure, QString* problem) {
        return pngPicture(figure, options.picture, &view, problem, progress.callback());
    });
}

// Why the picture should not go where it is to go, or an empty string: a
// PNG or a PDF is bytes that would garble a terminal, as gzip refuses.
QString destinationProblem(const RenderOptions& options)
{
    if (options.output == standardOutputName && !options.format->text && ::isatty(STDOUT_FILENO))
        return QStringLiteral("will not write a %1 to a terminal: redirect standard output to a file or a "
                              "pipe, or give -o FILE")
            .arg(options.format->title);
    for (const auto& each : options.files())
        if (const QString problem = outputProblem(each.second); !problem.isEmpty())
            return problem;
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    // Past the limit on file sizes (ulimit -f) a write fails with EFBIG, told
    // in one line, instead of ending the program with SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
    // One malloc arena for every thread, made before any thread starts: the
    // PNG encoder's threads then reuse what the GL driver freed after
    // drawing, instead of taking new memory of their own while the picture's
    // framebuffer is still alive. This tool runs one export and allocates
    // little after it has drawn, so the threads seldom wait for each other.
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 1);
    QCoreApplication::setApplicationName(QStringLiteral("hexagram-render"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HEXAGRAM_VERSION));

    // Read before Qt starts, so that help and bad input need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && !isText(argv[i]))
            return fail(badInput,
                QStringLiteral(
                    "cannot take '%1': it is not UTF-8 text, so as a name it would name another file")
                    .arg(printable(argv[i])));
        arguments << QFile::decodeName(argv[i]);
    }
    // Help and the version first, whatever --like names; then the options
    // as parsed, with the record of each --like in its place.
    QCommandLineParser given;
    declareOptions(given);
    if (!given.parse(arguments))
        return fail(badInput, commandLineProblem(arguments, given.errorText()));
    if (given.isSet("help")) {
        say(stdout, helpText(given));
        return 0;
    }
    if (given.isSet("version")) {
        say(stdout,
            QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
        return 0;
    }
    if (const QString problem = commandLineProblem(arguments); !problem.isEmpty())
        return fail(badInput, problem);
    QString error;
    const std::optional<QStringList> expanded = withRecordedOptions(given, &error);
    if (!expanded)
        return fail(badInput, error);
    QCommandLineParser parser;
    declareOptions(parser);
    const QStringList command = QStringList {arguments.constFirst()} + *expanded;
    if (!parser.parse(command))
        return fail(badInput, commandLineProblem(command, parser.errorText()));
    const std::optional<RenderOptions> options = readOptions(parser, &error);
    if (!options)
        return fail(badInput, error);
    if (const QString problem = PictureRecord::dateProblem(); !problem.isEmpty())
        return fail(badInput, problem);
    if (const QString problem = destinationProblem(*options); !problem.isEmpty())
        return fail(badInput, problem);
    // Qt gives up on its own images, with a null image; the allocations
    // around them throw.
    try {
        return render(argc, argv, *options);
    } catch (const std::bad_alloc&) {
        return fail(failure, QStringLiteral("cannot draw the picture: out of memory"));
    }
}
