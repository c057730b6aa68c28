// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// main.cpp: hexagram-render, draws the figure off screen and writes it to a
// file in one of the export module's formats.
#include "exportpicture.h"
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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <malloc.h>
#include <sys/mman.h>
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

// llvmpipe bins each of the figure's thousands of draws into memory it
// takes from malloc's heap, 60 to 80 MiB whatever the picture's size, and
// the kernel's work to hand that over 4 KiB at a time is a third of a small
// picture's time. The heap is grown once, before the driver starts, and
// the system is asked for huge pages in it (where it gives them on
// request, as Debian's kernel does); what is never touched takes no
// memory, but a huge page partly used counts whole, some 30 MiB more at
// the peak. So only for a frame of up to 64 MiB (4096 pixels square),
// whose time the heap's pages weigh on; a larger one's time goes to
// drawing and compressing it. Not under a limit on the address space,
// which the growth would count against.
void growHeapInHugePages()
{
    constexpr std::size_t hugePage = std::size_t(2) << 20;
    constexpr int mebibyte = 1 << 20;
    // The heap, not a mapping of its own, for the request below; the
    // growth comes on top of it, and stays when it is freed.
    mallopt(M_MMAP_THRESHOLD, 32 * mebibyte);
    mallopt(M_TRIM_THRESHOLD, 512 * mebibyte);
    mallopt(M_TOP_PAD, 96 * mebibyte);
    auto* first = static_cast<char*>(std::malloc(16 * std::size_t(mebibyte)));
    if (first) {
        const auto offset = [](const char* at) { return reinterpret_cast<std::uintptr_t>(at) % hugePage; };
        char* start = first + (hugePage - offset(first)) % hugePage;
        char* end = static_cast<char*>(sbrk(0));
        end -= offset(end);
        if (end > start)
            madvise(start, static_cast<std::size_t>(end - start), MADV_HUGEPAGE);
        std::free(first);
    }
    // glibc's defaults again for what comes later: the framebuffer's
    // strips and large buffers in mappings of their own.
    mallopt(M_TOP_PAD, 128 * 1024);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

// A small picture is rasterised on the drawing thread: llvmpipe's threads,
// one for each core, take longer to start and to hand each scene over than
// they save on so few pixels. The same frame as the PNG encoder's one
// strip, whose picture one thread also compresses.
void rasteriseSmallPictureInline(const QSize& size)
{
    constexpr qint64 mostInlineFrameBytes = qint64(4) << 20;
    if (qint64(size.width()) * size.height() * 4 <= mostInlineFrameBytes
        && !qEnvironmentVariableIsSet("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", "0");
}

// Mesa's software driver links LLVM's library, whose tens of thousands of
// symbol relocations the dynamic loader resolves when the driver loads,
// each looked up first in every library this program itself links, some
// fifty, before LLVM's own. Loaded first on its own, with its own symbols
// ahead of the rest, it takes a fifth less time; the driver then finds it
// loaded. Where the build found no such library, or another driver serves,
// nothing changes but a few milliseconds. AddressSanitizer refuses
// libraries bound to themselves, so its builds load the driver as it comes.
// Can go once the driver no longer links LLVM's library (a Mesa built
// without it) or the loader binds it as fast by itself (measure it again
// with each new Mesa or glibc).
void loadDriverCompilerBoundToItself()
{
#if !defined(__SANITIZE_ADDRESS__)
    if constexpr (sizeof(HEXAGRAM_DRIVER_COMPILER) > 1)
        dlopen(HEXAGRAM_DRIVER_COMPILER, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
#endif
}

// The picture is written: the driver's teardown (its scenes freed, LLVM's
// destructors) would only make the exit later. Not where LeakSanitizer
// looks for leaks at exit, as a sanitizer build's does.
void leaveOnceWritten()
{
#if !defined(__SANITIZE_ADDRESS__)
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
#endif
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
    if (!check.hasRoomFor(pngDrawingBytes(options.picture)))
        return failure;
    constexpr qint64 mostHugeFrameBytes = qint64(64) << 20;
    const QSize size = options.picture.size();
    if (qint64(size.width()) * size.height() * 4 <= mostHugeFrameBytes && !MemoryLimit().isSet())
        growHeapInHugePages();
    rasteriseSmallPictureInline(size);
    loadDriverCompilerBoundToItself();
    {
        WindowlessContext windowless;
        if (windowless.problem().isEmpty()) {
            const QCoreApplication app(argc, argv);
            QString problem;
            const QByteArray png
                = pngPicture(options.figure, options.picture, windowless, &problem, progress.callback());
            const int status = written(png.isEmpty() ? problem : writePictureFile(png, options.output));
            if (status == 0)
                leaveOnceWritten();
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
    // again, with the record of each --like in its place.
    QCommandLineParser given;
    declareOptions(given);
    if (!given.parse(arguments))
        return fail(badInput, given.errorText());
    if (given.isSet("help")) {
        say(stdout, helpText(given));
        return 0;
    }
    if (given.isSet("version")) {
        say(stdout,
            QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
        return 0;
    }
    QString error;
    const std::optional<QStringList> expanded = withRecordedOptions(arguments, &error);
    if (!expanded)
        return fail(badInput, error);
    QCommandLineParser parser;
    declareOptions(parser);
    if (!parser.parse(*expanded))
        return fail(badInput, parser.errorText());
    const std::optional<RenderOptions> options = readOptions(parser, &error);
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
