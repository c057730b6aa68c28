// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// latency.cpp: synthetic input delivered as the window system delivers it,
// to the window, which finds the widget under the pointer or with the focus.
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

#include <functional>
#include <memory>

namespace {

// A person holds a button down for a moment.
constexpr int holdMs = 80;
constexpr int settleMs = 40;

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QObject* watched)
        : QObject(watched)
    {
        watched->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

std::unique_ptr<QMouseEvent> mouseAt(QWidget* target, QEvent::Type type)
{
    const QPoint centre = target->rect().center();
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    return std::make_unique<QMouseEvent>(type, QPointF(target->mapTo(target->window(), centre)),
        QPointF(target->mapToGlobal(centre)), Qt::LeftButton, held, Qt::NoModifier);
}

struct Action
{
    // Brings the control to where the action starts, untimed.
    std::function<void()> reset;
    // A click's button, pressed untimed by the frame meter but timed alone.
    QWidget* pressed = nullptr;
    // The timed input that completes the action.
    std::function<void()> complete;
    // The control's state, whose change shows that the action was taken.
    std::function<int()> state;
    // The slot call that draws the same picture.
    std::function<void()> direct;
};

// Sent at once, not posted: the button repaints itself down and its window
// is flushed before the event returns.
void timePress(QWidget* button, ActionResult* result, std::vector<double>* ms, std::vector<double>* cpuMs)
{
    const PaintCounter counter(button);
    const auto press = mouseAt(button, QEvent::MouseButtonPress);
    const unsigned long drawnBefore = framesDrawn();
    const qint64 cpuStartedAt = processCpuNs();
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::sendEvent(button->window()->windowHandle(), press.get());
    ms->push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    cpuMs->push_back(static_cast<double>(processCpuNs() - cpuStartedAt) / 1e6);
    result->pressesRepainted += counter.paints > 0;
    runEventLoop(holdMs);
    result->pressFigureFrames += static_cast<int>(framesDrawn() - drawnBefore);
}

ActionResult measureActions(FrameMeter* meter, int count, const Action& act)
{
    ActionResult result;
    result.hasPress = act.pressed != nullptr;
    std::vector<double> latency, alone, ratio, pressMs, pressCpuMs;
    for (int i = 0; i < count; ++i) {
        act.reset();
        runEventLoop(settleMs);
        const int before = act.state();
        const unsigned long drawnBefore = framesDrawn();
        if (act.pressed)
            timePress(act.pressed, &result, &pressMs, &pressCpuMs);
        const FrameTiming action = meter->time(act.complete);
        runEventLoop(settleMs);
        const int drawn = static_cast<int>(framesDrawn() - drawnBefore);
        const bool taken = act.state() != before;
        const FrameTiming direct = meter->time(act.direct);

        ++result.actions;
        if (!taken || !action.swapped) {
            ++result.missed;
            continue;
        }
        result.drawn.push_back(drawn);
        latency.push_back(action.ms);
        alone.push_back(direct.ms);
        ratio.push_back(action.ms / direct.ms);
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
    const auto measure = [&](const std::string& what, int depth, const Action& act) {
        results.push_back(measureActions(meter, depth == 7 ? (quick ? 6 : 24) : (quick ? 10 : 40), act));
        results.back().what = what;
        results.back().depth = depth;
    };

    // The frame cost drove the view directly: the panel and the view start
    // again from the same state, outlined and unshaded.
    for (QCheckBox* box : {cbFill, cbChangeColor}) {
        if (box->isChecked())
            box->click();
    }
    view->setFill(false);
    view->setColoredDepth(false);
    for (int depth : {1, 7}) {
        slider->setValue(depth);
        view->setMaxDepth(static_cast<unsigned char>(depth));
        // Each click turns the fill on or off, from where the last one left it.
        const Action click {[] {}, cbFill,
            [&] {
                QCoreApplication::postEvent(handle, mouseAt(cbFill, QEvent::MouseButtonRelease).release());
            },
            [&] { return int(cbFill->isChecked()); }, [&] { view->setFill(cbFill->isChecked()); }};
        measure("click on the fill box", depth, click);
    }

    // The slider takes keys when it has the focus: one Up to the depth
    // measured, from one below.
    slider->setFocus();
    for (int depth : {2, 7}) {
        const Action key {[&] { slider->setValue(depth - 1); }, nullptr,
            [&] {
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(handle, new QKeyEvent(type, Qt::Key_Up, Qt::NoModifier));
            },
            [&] { return slider->value(); }, [&] { view->setMaxDepth(static_cast<unsigned char>(depth)); }};
        measure("slider Up, " + std::to_string(depth - 1) + " to " + std::to_string(depth), depth, key);
    }
    return results;
}
