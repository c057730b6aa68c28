// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// main.cpp: hexagram-render, draws the figure off screen and writes it to a
// file in one of the export module's formats.
#include "exportpicture.h"
#include "leanstart.h"
#include "memorycheck.h"
#include "memorylimit.h"
#include "openglcheck.h"
#include "options.h"
#include "picturefile.h"
#include "pictureformat.h"
#include "picturerecord.h"
#include "pngwriter.h"
#include "progressline.h"
#include "startupcheck.h"
#include "version.h"
#include "wgl.h"
#include "windowlesscontext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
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
    const auto written = [&](const QString& problem) {
        progress.finish();
        if (!problem.isEmpty())
            return fail(failure, problem);
        check.release();
        return 0;
    };
    const auto exported = [&](wGL* view) {
        return written(exportPicture(
            options.figure, options.picture, *options.format, options.output, view, progress.callback()));
    };
    if (!options.format->needsOpenGL) {
        const QCoreApplication app(argc, argv);
        return exported(nullptr);
    }
    if (!check.passes(MemoryCheck::whyNoRoom(pngDrawingBytes(options.picture))))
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
            QString problem;
            const QByteArray png
                = pngPicture(options.figure, options.picture, windowless, &problem, progress.callback());
            const int status = written(png.isEmpty() ? problem : writePictureFile(png, options.output));
            if (status == 0)
                LeanStart::leaveOnceWritten();
            return status;
        }
        if (!hasDisplay()) {
            check.passes(
                OpenGLCheck::whyCannotDrawWithoutDisplay(options.format->title, windowless.problem()));
            return failure;
        }
    }
    const QGuiApplication app(argc, argv);
    // The view's window is never made: it draws the picture off screen, in
    // the context the check has seen.
    wGL view;
    if (!check.passes(OpenGLCheck::whyCannotDraw(view.context())))
        return failure;
    return exported(&view);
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
    const std::optional<GivenOptions> given = givenOptions(parser, &error);
    if (!given)
        return fail(badInput, error);
    const std::optional<RenderOptions> options = readOptions(*given, &error);
    if (!options)
        return fail(badInput, error);
    if (const QString problem = PictureRecord::dateProblem(); !problem.isEmpty())
        return fail(badInput, problem);
    if (const QString problem = outputProblem(options->output); !problem.isEmpty())
        return fail(badInput, problem);
    // Qt gives up on its own images, with a null image; the allocations
    // around them throw.
    try {
        return render(argc, argv, *options);
    } catch (const std::bad_alloc&) {
        return fail(failure, QStringLiteral("cannot draw the picture: out of memory"));
    }
}
