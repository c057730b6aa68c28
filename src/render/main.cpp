// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// main.cpp: hexagram-render, draws the figure on the CPU and writes it to a
// file in one of the export module's formats.
#include "exportpicture.h"
#include "options.h"
#include "picturefile.h"
#include "pictureformat.h"
#include "picturerecord.h"
#include "progressline.h"
#include "startupcheck.h"
#include "version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <new>

#include <malloc.h>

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
// warnings are held until the picture is written, so that a failure, such
// as memory running out while a picture is made, is told in one line.
int render(int argc, char** argv, const RenderOptions& options)
{
    StartupCheck check("hexagram-render");
    ProgressLine progress(stderr);
    const QCoreApplication app(argc, argv);
    const QString problem = exportPicture(
        options.figure, options.picture, *options.format, options.output, progress.callback());
    progress.finish();
    if (!problem.isEmpty())
        return fail(failure, problem);
    check.release();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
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
