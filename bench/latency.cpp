// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// latency.cpp: synthetic input delivered as the window system delivers it.
#include "latency.h"

#include "framecounter.h"
#include "framemeter.h"
#include "wgl.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int holdMs = 80;
constexpr int settleMs = 40;

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QObject* parent)
        : QObject(parent)
    {
        parent->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A mouse button event at the centre of a widget, for its window, which
// finds the widget under the pointer as for input from the X server.
std::unique_ptr<QMouseEvent> mouseEvent(QWidget* target, QEvent::Type type)
{
    const QPointF local = target->mapTo(target->window(), target->rect().center());
    const QPointF global = target->mapToGlobal(target->rect().center());
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    return std::make_unique<QMouseEvent>(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
}

// What one action is: how it begins untimed, the timed input that completes
// it, and the control's state, whose change shows that it was taken.
struct Action
{
    std::function<void()> reset;
    QWidget* pressed = nullptr;
    std::function<void()> complete;
    std::function<int()> state;
};

// A click's press, sent at once: the button repaints itself down before the
// event returns.
void timePress(QWidget* button, FrameMeter* meter, ActionResult* result, std::vector<double>* ms,
    std::vector<double>* cpuMs)
{
    PaintCounter counter(button);
    const auto press = mouseEvent(button, QEvent::MouseButtonPress);
    const unsigned long drawnBefore = framesDrawn();
    const qint64 cpuStartedAt = processCpuNs();
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::sendEvent(button->window()->windowHandle(), press.get());
    ms->push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    cpuMs->push_back(static_cast<double>(processCpuNs() - cpuStartedAt) / 1e6);
    result->pressesRepainted += counter.paints > 0;
    meter->idle(holdMs);
    result->pressFigureFrames += static_cast<int>(framesDrawn() - drawnBefore);
}

// Each action is followed by the direct call that draws the frame it drew.
ActionResult measureActions(
    FrameMeter* meter, int count, const Action& act, const std::function<void()>& direct)
{
    ActionResult result;
    result.hasPress = act.pressed != nullptr;
    result.minDrawn = 1 << 30;
    std::vector<double> latency, alone, ratio, pressMs, pressCpuMs;
    for (int i = 0; i < count; ++i) {
        if (act.reset) {
            act.reset();
            meter->idle(settleMs);
        }
        const int before = act.state();
        const unsigned long drawnBefore = framesDrawn();
        if (act.pressed)
            timePress(act.pressed, meter, &result, &pressMs, &pressCpuMs);
        const FrameTiming action = meter->time(act.complete);
        meter->idle(settleMs);
        const int drawn = static_cast<int>(framesDrawn() - drawnBefore);
        const bool taken = act.state() != before;
        const FrameTiming direct1 = meter->time(direct);
        meter->idle(5);

        ++result.actions;
        if (!taken || !action.swapped) {
            ++result.missed;
            continue;
        }
        result.oneFrame += drawn == 1;
        result.minDrawn = std::min(result.minDrawn, drawn);
        result.maxDrawn = std::max(result.maxDrawn, drawn);
        latency.push_back(action.ms);
        alone.push_back(direct1.ms);
        ratio.push_back(action.ms / direct1.ms);
    }
    result.latency = summarize(latency);
    result.alone = summarize(alone);
    result.ratio = summarize(ratio);
    result.pressMs = summarize(pressMs);
    result.pressCpuMs = summarize(pressCpuMs);
    return result;
}

} // namespace

std::vector<ActionResult> measureLatency(QWidget* window, wGL* view, FrameMeter* meter, bool quick)
{
    auto* cbFill = window->findChild<QCheckBox*>("cbFill");
    auto* cbChangeColor = window->findChild<QCheckBox*>("cbChangeColor");
    auto* slider = window->findChild<QSlider*>("slider1");
    if (!cbFill || !cbChangeColor || !slider)
        return {};
    QWindow* handle = window->windowHandle();
    std::vector<ActionResult> results;

    for (int depth : {1, 7}) {
        // Bring the panel and the view to the same state again.
        slider->setValue(depth);
        if (cbFill->isChecked())
            cbFill->click();
        if (cbChangeColor->isChecked())
            cbChangeColor->click();
        view->setColoredDepth(false);
        view->setFill(false);
        view->setMaxDepth(static_cast<unsigned char>(depth));
        runEventLoop(100);

        const int count = depth == 7 ? (quick ? 6 : 24) : (quick ? 10 : 40);
        const Action click {nullptr, cbFill,
            [&] {
                QCoreApplication::postEvent(handle, mouseEvent(cbFill, QEvent::MouseButtonRelease).release());
            },
            [&] { return int(cbFill->isChecked()); }};
        results.push_back(measureActions(meter, count, click, [&] { view->setFill(cbFill->isChecked()); }));
        results.back().what = "click on the fill box";
        results.back().depth = depth;
    }

    // The slider takes keys when it has the focus; each action is one Up to
    // the depth measured, from one below, set untimed before it.
    slider->setFocus();
    for (int depth : {2, 7}) {
        view->setMaxDepth(static_cast<unsigned char>(depth - 1));
        runEventLoop(100);
        const int count = depth == 7 ? (quick ? 6 : 24) : (quick ? 10 : 40);
        const Action key {[&] { slider->setValue(depth - 1); }, nullptr,
            [&] {
                QCoreApplication::postEvent(
                    handle, new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
                QCoreApplication::postEvent(
                    handle, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier));
            },
            [&] { return slider->value(); }};
        results.push_back(measureActions(
            meter, count, key, [&] { view->setMaxDepth(static_cast<unsigned char>(slider->value())); }));
        results.back().what = "slider Up, " + std::to_string(depth - 1) + " to " + std::to_string(depth);
        results.back().depth = depth;
    }
    return results;
}
