// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// main.cpp: hexagram-render, draws the figure on the CPU and writes it to a
// file in one of the export module's formats.
#include "apngwriter.h"
#include "exportpicture.h"
#include "options.h"
#include "picturefile.h"
#include "pictureformat.h"
#include "picturerecord.h"
#include "pngwriter.h"
#include "progressline.h"
#include "startupcheck.h"
#include "version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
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

// Every format is drawn on the CPU: the core application object is enough,
// with no display and no OpenGL (QPdfWriter draws no text here). Qt's
// warnings are held until the pictures are written, so that a failure, such
// as memory running out while a picture is made, is told in one line. Each
// file in turn; the first that fails stops the rest.
int render(int argc, char** argv, const RenderOptions& options)
{
    StartupCheck check("hexagram-render");
    ProgressLine progress(stderr);
    const QCoreApplication app(argc, argv);
    const auto make = [&](const FigureParameters& figure, QString* problem) {
        if (options.animation)
            return animatedPng(figure, options.picture, *options.animation, problem, progress.callback());
        return pictureData(figure, options.picture, *options.format, problem, progress.callback());
    };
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
}

// Why the pictures should not go where they are to go, or an empty string:
// a PNG or a PDF is bytes that would garble a terminal, as gzip refuses.
QString destinationProblem(const RenderOptions& options)
{
    if (options.output == standardOutputName && !options.format->text && ::isatty(STDOUT_FILENO))
        return QStringLiteral("will not write a %1 to a terminal: redirect standard output to a file or a "
                              "pipe, or give -o FILE")
            .arg(options.format->title);
    for (const auto& each : options.files())
        if (QString problem = outputProblem(each.second); !problem.isEmpty())
            return problem;
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    guardStandardStreams();
    // Past the limit on file sizes (ulimit -f) a write fails with EFBIG, told
    // in one line, instead of ending the program with SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
    // One malloc arena for every thread, made before any thread starts: the
    // drawing and compressing threads each take a few large blocks, and an
    // arena of their own would reserve 64 MiB of address space each, which
    // a limit on it (ulimit -v) would not hold.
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
        return fail(badInput, commandLineProblem(arguments, parser.errorText()));
    if (parser.isSet("help")) {
        say(stdout, helpText(parser));
        return 0;
    }
    if (parser.isSet("version")) {
        say(stdout,
            QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
        return 0;
    }
    if (const QString problem = commandLineProblem(arguments); !problem.isEmpty())
        return fail(badInput, problem);
    QString error;
    const std::optional<GivenOptions> given = givenOptions(parser, &error);
    if (!given)
        return fail(badInput, error);
    const std::optional<RenderOptions> options = readOptions(*given, &error);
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
