// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// temporaryname.cpp: a file's name removed by the signals that end a
// process.
#include "temporaryname.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {

constexpr std::array<int, 3> endingSignals {SIGTERM, SIGINT, SIGHUP};

// What the handler reads: only what a signal handler may touch.
std::array<char, PATH_MAX> heldName {};
volatile sig_atomic_t holding = 0;
std::array<struct sigaction, endingSignals.size()> before {};

std::size_t slotOf(int signal)
{
    for (std::size_t i = 0; i < endingSignals.size(); ++i)
        if (endingSignals[i] == signal)
            return i;
    return 0;
}

extern "C" void removeHeldName(int signal)
{
    if (holding)
        ::unlink(heldName.data());
    // What the signal did before, once this handler returns and the signal,
    // raised again, is no longer blocked: by default, the end of the process.
    ::sigaction(signal, &before[slotOf(signal)], nullptr);
    ::raise(signal);
}

} // namespace

TemporaryName::~TemporaryName()
{
    release();
}

void TemporaryName::hold(const QByteArray& name)
{
    if (name.isEmpty() || name.size() >= qsizetype(heldName.size()))
        return;
    holding = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(heldName.data(), name.constData(), std::size_t(name.size()) + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    holding = 1;
    if (held)
        return;
    held = true;
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
        struct sigaction ours
        {
        };
        ::sigaction(endingSignals[i], nullptr, &before[i]);
        // A signal the user chose to ignore, as nohup ignores SIGHUP, cannot
        // end the write.
        if (before[i].sa_handler == SIG_IGN)
            continue;
        ours.sa_handler = removeHeldName;
        sigemptyset(&ours.sa_mask);
        for (const int other : endingSignals)
            sigaddset(&ours.sa_mask, other);
        ::sigaction(endingSignals[i], &ours, nullptr);
    }
}

void TemporaryName::release()
{
    if (!held)
        return;
    holding = 0;
    for (std::size_t i = 0; i < endingSignals.size(); ++i)
        if (before[i].sa_handler != SIG_IGN)
            ::sigaction(endingSignals[i], &before[i], nullptr);
    held = false;
}
