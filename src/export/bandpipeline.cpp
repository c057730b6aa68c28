// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// bandpipeline.cpp: a picture's bands drawn on several threads, handed on in
// order.
#include "bandpipeline.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Worker threads draw a picture's bands while the calling thread hands them on in order, the two
// sides meeting in a ring of slots under one mutex. Running out of memory while drawing becomes an
// empty band here, as an exception leaving a worker thread would end the program.
QByteArray drawn(const std::function<QByteArray(int band)>& draw, int band)
{
    try {
        return draw(band);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace

bool drawBandsInOrder(int count, int threads, int ahead, const std::function<QByteArray(int band)>& draw,
    const std::function<bool(int band, QByteArray pixels)>& take)
{
    ahead = std::max(ahead, 1);
    // held[band % ahead] holds a band drawn and not yet taken.
    std::vector<QByteArray> held(static_cast<size_t>(ahead));
    std::vector<bool> ready(static_cast<size_t>(ahead), false);
    std::mutex mutex;
    std::condition_variable changed;
    int next = 0; // the next band to draw
    int taken = 0; // the bands handed on
    bool stopping = false;

    const auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            // A band may start only once its slot has been emptied. With `ahead` 3 and `taken` 2,
            // bands 2 to 4 may be drawn, into slots 2, 0 and 1.
            changed.wait(lock, [&] { return stopping || next >= count || next < taken + ahead; });
            if (stopping || next >= count)
                return;
            const int band = next++;
            // Drawing runs unlocked, or the bands would be drawn one at a time.
            lock.unlock();
            QByteArray pixels = drawn(draw, band);
            lock.lock();
            held[static_cast<size_t>(band % ahead)] = std::move(pixels);
            ready[static_cast<size_t>(band % ahead)] = true;
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    try {
        for (int i = 0; i < std::min(threads, count); ++i)
            workers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads, or none: see below.
    }

    bool ok = true;
    for (; taken < count && ok;) {
        QByteArray pixels;
        if (workers.empty()) {
            pixels = drawn(draw, taken);
        } else {
            std::unique_lock lock(mutex);
            const auto slot = static_cast<size_t>(taken % ahead);
            changed.wait(lock, [&] { return bool(ready[slot]); });
            pixels = std::move(held[slot]);
            ready[slot] = false;
        }
        ok = !pixels.isEmpty() && take(taken, std::move(pixels));
        // Counted only after `take` returns, so a slow `take` also holds the workers back.
        std::lock_guard lock(mutex);
        ++taken;
        stopping = !ok;
        changed.notify_all();
    }
    // The workers use this function's locals, so they must all end before it returns. Each leaves
    // once `stopping` is set or no band is left.
    for (std::thread& worker : workers)
        worker.join();
    return ok;
}
