// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// drivermessages.cpp: what libraries write straight to stderr, held back
// while a program starts.
#include "drivermessages.h"

#include <array>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 5> crashSignals {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// What the crash handler reads: only what a signal handler may touch.
int heldFile = -1;
int realStderr = -1;
std::array<struct sigaction, crashSignals.size()> before {};

// Copies what was held to the real stderr; safe in a signal handler.
void handOn()
{
    std::array<char, 4096> buffer {};
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(heldFile, buffer.data(), buffer.size(), at);
        if (got <= 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(STDERR_FILENO, buffer.data() + done, size_t(got - done));
            if (written <= 0)
                return;
            done += written;
        }
        at += got;
    }
}

// stderr back where it was; safe in a signal handler.
void restore()
{
    ::dup2(realStderr, STDERR_FILENO);
    ::close(realStderr);
    realStderr = -1;
}

void forget()
{
    for (std::size_t i = 0; i < crashSignals.size(); ++i)
        ::sigaction(crashSignals[i], &before[i], nullptr);
    ::close(heldFile);
    heldFile = -1;
}

extern "C" void handOnAndCrash(int signal)
{
    restore();
    handOn();
    for (std::size_t i = 0; i < crashSignals.size(); ++i)
        ::sigaction(crashSignals[i], &before[i], nullptr);
    ::raise(signal);
}

} // namespace

DriverMessages::~DriverMessages()
{
    drop();
}

void DriverMessages::hold()
{
    if (holding)
        return;
    std::fflush(stderr);
    heldFile = ::memfd_create("held-stderr", MFD_CLOEXEC);
    realStderr = heldFile < 0 ? -1 : ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    // A closed stderr has nothing to hold.
    if (realStderr < 0 || ::dup2(heldFile, STDERR_FILENO) < 0) {
        if (realStderr >= 0)
            ::close(realStderr);
        if (heldFile >= 0)
            ::close(heldFile);
        heldFile = realStderr = -1;
        return;
    }
    holding = true;
    for (std::size_t i = 0; i < crashSignals.size(); ++i) {
        struct sigaction ours
        {
        };
        ours.sa_handler = handOnAndCrash;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESETHAND;
        ::sigaction(crashSignals[i], &ours, &before[i]);
    }
}

void DriverMessages::release()
{
    if (!holding)
        return;
    std::fflush(stderr);
    restore();
    handOn();
    forget();
    holding = false;
}

void DriverMessages::drop()
{
    if (!holding)
        return;
    std::fflush(stderr);
    restore();
    forget();
    holding = false;
}
