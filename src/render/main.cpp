// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// main.cpp: hexagram-render, draws the figure off screen and writes it to a
// file in one of the export module's formats.
#include "exportpicture.h"
#include "options.h"
#include "picturefile.h"
#include "pictureformat.h"
#include "startupcheck.h"
#include "wgl.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

namespace {

constexpr int badInput = 2;
constexpr int failure = 1;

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

// A format drawn with OpenGL needs the window system and a context it can
// draw with, checked first; the others need neither a display nor OpenGL:
// the core application object is enough for QPdfWriter, as no text is drawn.
int render(int argc, char** argv, const RenderOptions& options)
{
    const auto written = [&](wGL* view) {
        const QString problem
            = exportPicture(options.figure, options.size, *options.format, options.output, view);
        return problem.isEmpty() ? 0 : fail(failure, problem);
    };
    if (!options.format->needsOpenGL) {
        const QCoreApplication app(argc, argv);
        return written(nullptr);
    }
    StartupCheck check("hexagram-render");
    const QGuiApplication app(argc, argv);
    // The view's window is never made: it draws the picture off screen, in
    // the context the check has seen.
    wGL view;
    if (!check.canDraw(view.context()))
        return failure;
    check.release();
    return written(&view);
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
    const std::optional<RenderOptions> options = readOptions(parser, &error);
    if (!options)
        return fail(badInput, error);
    if (const QString problem = outputProblem(options->output); !problem.isEmpty())
        return fail(badInput, problem);
    return render(argc, argv, *options);
}
