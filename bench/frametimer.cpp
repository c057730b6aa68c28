// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// frametimer.cpp: preloaded (LD_PRELOAD) into any program that draws the
// figure, it times each frame from the program's own glClear of the colour
// buffer to the return of glXSwapBuffers, and counts the glBegin calls in
// between, from which the depth drawn follows. Nothing in the program needs
// to know of it, so the bare floor, the probes and the program itself are
// all timed by the same code. Qt's own GL calls go through its function
// table and are not seen. On standard output, one write a line:
//
//   timer window ID                  the top-level X window of the first frame
//   timer frame DEPTH NS BEGINS FAULTS   a frame; depth 0 where the count fits none;
//                                    FAULTS: minor page faults within the frame
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

namespace {

long long clearedAt = 0;
long clearFaults = 0;
unsigned long begins = 0;
bool announced = false;

long long nowNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The next definition after this module's, or the GL library's where that
// was not loaded with the program.
void* next(const char* name)
{
    if (void* found = dlsym(RTLD_NEXT, name))
        return found;
    static void* gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_GLOBAL);
    return gl ? dlsym(gl, name) : nullptr;
}

template <typename Function> Function* real(Function*& cached, const char* name)
{
    if (!cached)
        cached = reinterpret_cast<Function*>(next(name));
    return cached;
}

// The figure's frame at depth N draws 1 + (6^(N-1) - 1) / 5 triangles.
int depthOf(unsigned long triangles)
{
    unsigned long level = 1;
    for (int depth = 1; depth <= 12; ++depth, level *= 6) {
        if (triangles == 1 + (level - 1) / 5)
            return depth;
    }
    return 0;
}

template <std::size_t size> void say(const std::array<char, size>& line, int length)
{
    if (length > 0
        && write(STDOUT_FILENO, line.data(), std::min(static_cast<std::size_t>(length), size - 1)) < 0)
        return;
}

void announce(Display* display, GLXDrawable drawable)
{
    Window window = drawable;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    while (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        window = parent;
    }
    std::array<char, 64> line {};
    say(line, std::snprintf(line.data(), line.size(), "timer window %lu\n", window));
}

} // namespace

extern "C" {

void glClear(GLbitfield mask)
{
    static void (*clear)(GLbitfield) = nullptr;
    if (mask & GL_COLOR_BUFFER_BIT) {
        begins = 0;
        clearFaults = minorFaults();
        clearedAt = nowNs();
    }
    real(clear, "glClear")(mask);
}

void glBegin(GLenum mode)
{
    static void (*begin)(GLenum) = nullptr;
    ++begins;
    real(begin, "glBegin")(mode);
}

void glXSwapBuffers(Display* dpy, GLXDrawable drawable)
{
    static void (*swap)(Display*, GLXDrawable) = nullptr;
    real(swap, "glXSwapBuffers")(dpy, drawable);
    if (clearedAt == 0)
        return;
    // Taken first: the rest is no part of the frame.
    const long long spanNs = nowNs() - clearedAt;
    const long faults = minorFaults() - clearFaults;
    clearedAt = 0;
    if (!announced) {
        announced = true;
        announce(dpy, drawable);
    }
    std::array<char, 128> line {};
    say(line,
        std::snprintf(line.data(), line.size(), "timer frame %d %lld %lu %ld\n", depthOf(begins), spanNs,
            begins, faults));
}
}
