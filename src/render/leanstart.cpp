// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

#include "leanstart.h"

#include <QSize>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace LeanStart {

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

} // namespace LeanStart
