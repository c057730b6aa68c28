// main.cpp: hexagram-bench, the program measured side by side with its floors.
//
//   hexagram-bench [--quick] [--only frames|latency|startup] [output-directory]
//
// Prints the tables and writes frames.csv into the output directory (default:
// the current one) for scripts/plot-bench.sh. --quick measures fewer cases,
// for trying the benchmark itself; --only runs one part.
#include "arrayview.h"
#include "bareview.h"
#include "clearview.h"
#include "figure.h"
#include "framecounter.h"
#include "framemeter.h"
#include "machine.h"
#include "mainwindow.h"
#include "startup.h"
#include "stats.h"
#include "wgl.h"
#include "wgui.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QScreen>
#include <QSlider>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Options
{
    bool quick = false;
    std::string only;
    std::string outputDir = ".";

    bool runs(const char* part) const { return only.empty() || only == part; }
};

// One thing whose frames are timed: the program's view or a floor.
struct Subject
{
    const char* name = "";
    QWidget* window = nullptr;
    QOpenGLWidget* gl = nullptr;
    // Brings the subject to the figure, drawing untimed frames.
    std::function<void(const Figure&)> apply;
    // The request for one frame that is timed.
    std::function<void(const Figure&)> frame;
    FrameMeter* meter = nullptr;
};

enum SubjectIndex { View, Clear, Bare, Array, SubjectCount };

template <typename T> using PerSubject = std::array<T, SubjectCount>;

struct Case
{
    Figure figure;
    PerSubject<Summary> cost;
    PerSubject<Summary> cpu;
    // Calls that did not draw and compose exactly one frame.
    PerSubject<int> oddFrames = {};
    long bareDiffers = 0;
    long arrayDiffers = 0;
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "hexagram-bench: %s\n", message.c_str());
    std::exit(1);
}

bool parseOptions(int argc, char** argv, Options* options)
{
    bool haveDir = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            options->quick = true;
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            options->only = argv[++i];
        else if (argv[i][0] == '-' || haveDir)
            return false;
        else {
            options->outputDir = argv[i];
            haveDir = true;
        }
    }
    return options->runs("frames") || options->runs("latency") || options->runs("startup");
}

// Shows one subject's window and hides the one shown before, so that no
// window covers another and every swap copies a whole window to the screen.
void showOnly(QWidget* window)
{
    static QWidget* shown = nullptr;
    if (shown == window)
        return;
    if (shown)
        shown->hide();
    shown = window;
    if (!showAndSettle(window))
        fail("a window did not appear on the screen");
}

long differingPixels(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return -1;
    long differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            differing += p[column] != q[column];
    }
    return differing;
}

const char* onOff(bool value)
{
    return value ? "on" : "off";
}

// Frame cost: every subject, the same figure, in interleaved rounds so that a
// change of load on the shared machine falls on all of them alike.
Case measureCase(std::vector<Subject>& subjects, const Figure& figure, bool quick)
{
    Case result;
    result.figure = figure;
    // Deep frames are few per round: more rounds keep them interleaved.
    const int rounds = figure.depth >= 6 ? 10 : 5;
    constexpr double budgetMs = 400;
    int perRound = 0;
    PerSubject<std::vector<double>> samples;
    PerSubject<std::vector<double>> cpuSamples;

    for (int round = 0; round < rounds; ++round) {
        for (int s = 0; s < SubjectCount; ++s) {
            Subject& subject = subjects[s];
            showOnly(subject.window);
            subject.apply(figure);
            const FrameTiming warmUp = subject.meter->time([&] { subject.frame(figure); });
            if (perRound == 0) {
                const double estimate = std::max(warmUp.ms, 0.1);
                perRound = std::clamp(static_cast<int>(budgetMs / rounds / estimate), 3, quick ? 15 : 60);
            }
            for (int i = 0; i < perRound; ++i) {
                const FrameTiming timing = subject.meter->time([&] { subject.frame(figure); });
                if (!timing.swapped || timing.drawn != 1 || timing.composed != 1)
                    ++result.oddFrames[s];
                samples[s].push_back(timing.ms);
                cpuSamples[s].push_back(timing.cpuMs);
            }
        }
    }
    for (int s = 0; s < SubjectCount; ++s) {
        result.cost[s] = summarize(samples[s]);
        result.cpu[s] = summarize(cpuSamples[s]);
    }

    // The floors must draw what the program draws: grabbing renders each
    // view's frame once more, off the clock.
    const QImage program = subjects[View].gl->grabFramebuffer();
    result.bareDiffers = differingPixels(program, subjects[Bare].gl->grabFramebuffer());
    result.arrayDiffers = differingPixels(program, subjects[Array].gl->grabFramebuffer());
    return result;
}

void printCaseHeader()
{
    std::printf("%5s %4s %5s %6s | %-22s %10s | %7s %7s %7s | %6s %6s %6s | %5s | %s\n", "depth", "fill",
        "shade", "tris", "view ms: median [IQR]", "tris/s", "(a) ms", "(b) ms", "(c) ms", "/(a)", "/(b)",
        "/(c)", "odd", "picture (b) (c)");
}

void printCase(const Case& c)
{
    const Summary& view = c.cost[View];
    const long triangles = trianglesAt(c.figure.depth);
    std::array<char, 64> spread {};
    std::snprintf(spread.data(), spread.size(), "%7.3f [%.3f-%.3f]", view.median, view.p25, view.p75);
    int odd = 0;
    for (int count : c.oddFrames)
        odd += count;
    std::printf("%5d %4s %5s %6ld | %-22s %10.3g | %7.3f %7.3f %7.3f | %6.2f %6.2f %6.2f | %5d | %s %s\n",
        c.figure.depth, onOff(c.figure.fill), onOff(c.figure.shaded), triangles, spread.data(),
        static_cast<double>(triangles) / (view.median / 1000), c.cost[Clear].median, c.cost[Bare].median,
        c.cost[Array].median, view.median / c.cost[Clear].median, view.median / c.cost[Bare].median,
        view.median / c.cost[Array].median, odd, c.bareDiffers == 0 ? "same" : "DIFFERS",
        c.arrayDiffers == 0 ? "same" : (std::to_string(c.arrayDiffers) + " px").c_str());
}

void writeCsv(const std::string& path, const std::vector<Case>& cases)
{
    static const PerSubject<const char*> names = {"view", "clear", "bare", "array"};
    std::ofstream out(path);
    out << "subject,depth,fill,shaded,triangles,median_ms,p25_ms,p75_ms,frames,cpu_median_ms\n";
    for (const Case& c : cases) {
        for (int s = 0; s < SubjectCount; ++s) {
            const Summary& cost = c.cost[s];
            out << names[s] << ',' << c.figure.depth << ',' << c.figure.fill << ',' << c.figure.shaded << ','
                << trianglesAt(c.figure.depth) << ',' << cost.median << ',' << cost.p25 << ',' << cost.p75
                << ',' << cost.n << ',' << c.cpu[s].median << '\n';
        }
    }
    if (!out)
        fail("cannot write " + path);
}

const Case* findCase(const std::vector<Case>& cases, int depth, bool fill, bool shaded)
{
    for (const Case& c : cases) {
        if (c.figure.depth == depth && c.figure.fill == fill && c.figure.shaded == shaded)
            return &c;
    }
    return nullptr;
}

void printCpu(const std::vector<Case>& cases)
{
    std::printf("\nCPU time per frame, all threads of the process, median ms (the same frames as above)\n");
    std::printf("%5s %4s %5s | %8s %8s %8s %8s | %6s %6s\n", "depth", "fill", "shade", "view", "(a)", "(b)",
        "(c)", "/(a)", "/(b)");
    for (const Case& c : cases) {
        std::printf("%5d %4s %5s | %8.3f %8.3f %8.3f %8.3f | %6.2f %6.2f\n", c.figure.depth,
            onOff(c.figure.fill), onOff(c.figure.shaded), c.cpu[View].median, c.cpu[Clear].median,
            c.cpu[Bare].median, c.cpu[Array].median, c.cpu[View].median / c.cpu[Clear].median,
            c.cpu[View].median / c.cpu[Bare].median);
    }
}

void printGrowth(const std::vector<Case>& cases)
{
    std::printf("\nGrowth with depth, shading off: cost per triangle, whole frame and above depth 1\n");
    std::printf("%5s %6s | %11s %11s %11s | %11s %11s %11s\n", "depth", "tris", "outline ms", "us/tri",
        "us/extra", "filled ms", "us/tri", "us/extra");
    for (int depth = 1; depth <= 7; ++depth) {
        const long triangles = trianglesAt(depth);
        std::printf("%5d %6ld |", depth, triangles);
        for (bool fill : {false, true}) {
            const Case* c = findCase(cases, depth, fill, false);
            const Case* first = findCase(cases, 1, fill, false);
            if (!c || !first) {
                std::printf(" %35s |", "-");
                continue;
            }
            const double ms = c->cost[View].median;
            const double perTriangle = 1000 * ms / static_cast<double>(triangles);
            if (depth == 1)
                std::printf(" %11.3f %11.3f %11s |", ms, perTriangle, "-");
            else
                std::printf(" %11.3f %11.3f %11.3f |", ms, perTriangle,
                    1000 * (ms - first->cost[View].median) / static_cast<double>(triangles - 1));
        }
        std::printf("\n");
    }
}

// Posts a mouse button event at the centre of a widget to its window, as the
// window system would deliver it: the window finds the widget under the
// pointer.
void postMouse(QWidget* target, QEvent::Type type)
{
    QWindow* window = target->window()->windowHandle();
    const QPointF local = target->mapTo(target->window(), target->rect().center());
    const QPointF global = target->mapToGlobal(target->rect().center());
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QCoreApplication::postEvent(
        window, new QMouseEvent(type, local, global, Qt::LeftButton, held, Qt::NoModifier));
}

// Posts a key press and release to the window, which hands them to the
// widget that has the focus.
void postKey(QWidget* top, Qt::Key key)
{
    QWindow* window = top->windowHandle();
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

struct ActionResult
{
    Summary latency;
    Summary frameCost;
    Summary ratio;
    int actions = 0;
    int oneFrame = 0; // actions that drew exactly one frame
    int minDrawn = 1 << 30, maxDrawn = 0, minComposed = 1 << 30, maxComposed = 0;
    int missed = 0; // actions the control did not take
};

// What one action is: its untimed beginning (a button held down, as a person
// holds it for a moment), the timed input that completes it, and the state
// of the control, whose change shows that the action was taken.
struct Action
{
    // Brings the control back to where each action starts, off the count.
    std::function<void()> reset;
    std::function<void()> begin;
    std::function<void()> complete;
    std::function<int()> state;
};

// Times an input action against the slot call alone for the same picture:
// each action is followed by the direct call that draws the frame it drew.
// Frames are counted over the whole action, its beginning included.
ActionResult measureActions(
    FrameMeter* meter, int count, const Action& act, const std::function<void()>& direct)
{
    constexpr int holdMs = 80;
    constexpr int settleMs = 40;
    ActionResult result;
    std::vector<double> latency, cost, ratio;
    for (int i = 0; i < count; ++i) {
        if (act.reset) {
            act.reset();
            meter->idle(settleMs);
        }
        const int before = act.state();
        FrameTiming held;
        if (act.begin) {
            act.begin();
            held = meter->idle(holdMs);
        }
        const FrameTiming action = meter->time(act.complete);
        const FrameTiming after = meter->idle(settleMs);
        const int drawn = static_cast<int>(held.drawn + action.drawn + after.drawn);
        const int composed = held.composed + action.composed + after.composed;
        const bool taken = act.state() != before;
        const FrameTiming alone = meter->time(direct);
        meter->idle(5);

        ++result.actions;
        if (!taken || !action.swapped) {
            ++result.missed;
            continue;
        }
        result.oneFrame += drawn == 1;
        result.minDrawn = std::min(result.minDrawn, drawn);
        result.maxDrawn = std::max(result.maxDrawn, drawn);
        result.minComposed = std::min(result.minComposed, composed);
        result.maxComposed = std::max(result.maxComposed, composed);
        latency.push_back(action.ms);
        cost.push_back(alone.ms);
        ratio.push_back(action.ms / alone.ms);
    }
    result.latency = summarize(latency);
    result.frameCost = summarize(cost);
    result.ratio = summarize(ratio);
    return result;
}

// The overhead is the median of each action's own ratio to the slot call
// that drew the same picture right after it: pairs taken a moment apart see
// the same load. The ratio of the two medians is shown beside it.
void printAction(const char* what, int depth, const ActionResult& r)
{
    std::printf("%-30s %5d | %8.3f [%.3f-%.3f] | %8.3f [%.3f-%.3f] | %+6.1f%% (%+6.1f%%) | %3d/%-3d | %d-%d "
                "| %d-%d%s\n",
        what, depth, r.latency.median, r.latency.p25, r.latency.p75, r.frameCost.median, r.frameCost.p25,
        r.frameCost.p75, 100 * (r.ratio.median - 1), 100 * (r.latency.median / r.frameCost.median - 1),
        r.oneFrame, r.actions, r.minDrawn, r.maxDrawn, r.minComposed, r.maxComposed,
        r.missed ? "  (some actions missed)" : "");
}

void measureLatency(QWidget* mainWindow, wGL* view, FrameMeter* meter, bool quick)
{
    auto* cbFill = mainWindow->findChild<QCheckBox*>("cbFill");
    auto* cbChangeColor = mainWindow->findChild<QCheckBox*>("cbChangeColor");
    auto* slider = mainWindow->findChild<QSlider*>("slider1");
    if (!cbFill || !cbChangeColor || !slider)
        fail("the panel's controls are missing");
    showOnly(mainWindow);

    std::printf(
        "\nAction latency: input event posted to the window -> the action's frame on screen, against "
        "the slot call alone for the same picture. A click is timed from its release; its press, 80 ms "
        "before, shows the button down in a frame of its own. Frames drawn and composed are counted "
        "over the whole action.\n");
    std::printf("%-30s %5s | %-26s | %-26s | %-18s | %7s | %s | %s\n", "action", "depth", "latency ms [IQR]",
        "frame alone ms [IQR]", "paired (medians)", "1 frame", "drawn", "composed");

    for (int depth : {1, 7}) {
        // The frame cost runs drove the view directly; bring the panel and
        // the view to the same state again.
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
        const Action click {nullptr, [&] { postMouse(cbFill, QEvent::MouseButtonPress); },
            [&] { postMouse(cbFill, QEvent::MouseButtonRelease); }, [&] { return int(cbFill->isChecked()); }};
        const ActionResult clicks
            = measureActions(meter, count, click, [&] { view->setFill(cbFill->isChecked()); });
        printAction("click on the fill box", depth, clicks);
    }

    // The slider takes keys when it has the focus; each action is one Up to
    // the depth measured, from one below, which is set untimed before it.
    slider->setFocus();
    for (int depth : {2, 7}) {
        view->setMaxDepth(static_cast<unsigned char>(depth - 1));
        runEventLoop(100);
        const int count = depth == 7 ? (quick ? 6 : 24) : (quick ? 10 : 40);
        const Action key {[&] { slider->setValue(depth - 1); }, nullptr,
            [&] { postKey(mainWindow, Qt::Key_Up); }, [&] { return slider->value(); }};
        const ActionResult keys = measureActions(
            meter, count, key, [&] { view->setMaxDepth(static_cast<unsigned char>(slider->value())); });
        const std::string what = "slider Up, " + std::to_string(depth - 1) + " to " + std::to_string(depth);
        printAction(what.c_str(), depth, keys);
    }
}

struct StartupSummary
{
    Summary firstFrame;
    Summary rss;
    int minDrawn = 1 << 30, maxDrawn = 0, minComposed = 1 << 30, maxComposed = 0;
    int minPaints = 1 << 30, maxPaints = 0;
    int failed = 0;
};

void addRun(const StartupRun& run, std::vector<double>* times, std::vector<double>* rss, StartupSummary* s)
{
    if (!run.ok) {
        std::fprintf(stderr, "hexagram-bench: %s\n", run.error.c_str());
        ++s->failed;
        return;
    }
    times->push_back(run.firstFrameMs);
    rss->push_back(static_cast<double>(run.maxRssKiB));
    s->minDrawn = std::min(s->minDrawn, run.drawn);
    s->maxDrawn = std::max(s->maxDrawn, run.drawn);
    s->minComposed = std::min(s->minComposed, run.composed);
    s->maxComposed = std::max(s->maxComposed, run.composed);
    s->minPaints = std::min(s->minPaints, run.paintEvents);
    s->maxPaints = std::max(s->maxPaints, run.paintEvents);
}

void printStartup(const char* what, const StartupSummary& s)
{
    std::printf("%-22s | %8.1f [%.1f-%.1f] | %8.0f [%.0f-%.0f] | %d-%d | %d-%d | %d-%d%s\n", what,
        s.firstFrame.median, s.firstFrame.p25, s.firstFrame.p75, s.rss.median, s.rss.p25, s.rss.p75,
        s.minDrawn, s.maxDrawn, s.minComposed, s.maxComposed, s.minPaints, s.maxPaints,
        s.failed ? "  (some runs failed)" : "");
}

void measureStartup(bool quick)
{
    const int runs = quick ? 4 : 20;
    std::printf("\nStart-up: process start -> first frame on screen, and peak memory, %d runs each, "
                "interleaved\n",
        runs);
    std::printf("%-22s | %-22s | %-22s | %s | %s | %s\n", "program", "first frame ms [IQR]",
        "peak RSS KiB [IQR]", "drawn", "composed", "view paint events");

    // One run of each first, unmeasured: the file cache then holds both.
    runProbe(HEXAGRAM_PROBE);
    runProbe(LEAST_PROBE);

    StartupSummary program, least;
    std::vector<double> programTimes, programRss, leastTimes, leastRss;
    for (int i = 0; i < runs; ++i) {
        addRun(runProbe(HEXAGRAM_PROBE), &programTimes, &programRss, &program);
        addRun(runProbe(LEAST_PROBE), &leastTimes, &leastRss, &least);
    }
    program.firstFrame = summarize(programTimes);
    program.rss = summarize(programRss);
    least.firstFrame = summarize(leastTimes);
    least.rss = summarize(leastRss);
    printStartup("hexagram (probe)", program);
    printStartup("least program", least);

    // The probe is the program plus a signal connection; the real binary's
    // peak memory shows that it is the same program.
    std::vector<double> realRss;
    for (int i = 0; i < (quick ? 1 : 3); ++i) {
        const StartupRun run = runFor(HEXAGRAM_BINARY, 1500);
        if (run.ok)
            realRss.push_back(static_cast<double>(run.maxRssKiB));
        else
            std::fprintf(stderr, "hexagram-bench: %s\n", run.error.c_str());
    }
    const Summary real = summarize(realRss);
    std::printf("%-22s | %22s | %8.0f [%.0f-%.0f] | run 1.5 s, then terminated\n", "hexagram (the binary)",
        "", real.median, real.p25, real.p75);
    std::printf("ratios: first frame %.3f, peak memory %.3f (targets: at most 1.05 each)\n",
        program.firstFrame.median / least.firstFrame.median, program.rss.median / least.rss.median);
}

// Depth 7 head to head: the program's window and floor (b) side by side,
// their frames alternating one by one (and which goes first alternating too),
// so that both see the same load at every moment. Needs a screen wide enough
// for both windows.
void measureHeadToHead(Subject& program, Subject& floor, bool quick)
{
    constexpr int gap = 10;
    const QRect screen = program.window->screen()->geometry();
    std::printf("\nDepth 7 head to head: the program's window and (b) side by side, frames alternating\n");
    if (screen.width() < program.window->width() + gap + floor.window->width()
        || screen.height() < program.window->height()) {
        std::printf("skipped: the %d x %d screen cannot show both windows side by side\n", screen.width(),
            screen.height());
        return;
    }
    showOnly(program.window);
    program.window->move(0, 0);
    floor.window->move(program.window->width() + gap, 0);
    if (!showAndSettle(floor.window))
        fail("a window did not appear on the screen");

    std::printf("%4s %5s | %-24s %-24s %6s %8s | %8s %8s %6s\n", "fill", "shade", "view ms [IQR]",
        "(b) ms [IQR]", "/(b)", "paired", "view cpu", "(b) cpu", "/(b)");
    const int pairs = quick ? 8 : 30;
    for (bool fill : {false, true}) {
        for (bool shaded : {false, true}) {
            Figure figure;
            figure.depth = 7;
            figure.fill = fill;
            figure.shaded = shaded;
            program.apply(figure);
            floor.apply(figure);
            PerSubject<std::vector<double>> wall, cpu;
            std::vector<double> ratio;
            for (int i = 0; i < pairs; ++i) {
                std::array<FrameTiming, 2> timing;
                for (int k = 0; k < 2; ++k) {
                    const bool programNow = (k == 0) == (i % 2 == 0);
                    Subject& subject = programNow ? program : floor;
                    timing.at(programNow ? 0 : 1) = subject.meter->time([&] { subject.frame(figure); });
                }
                wall[View].push_back(timing[0].ms);
                wall[Bare].push_back(timing[1].ms);
                cpu[View].push_back(timing[0].cpuMs);
                cpu[Bare].push_back(timing[1].cpuMs);
                ratio.push_back(timing[0].ms / timing[1].ms);
            }
            const Summary viewMs = summarize(wall[View]);
            const Summary bareMs = summarize(wall[Bare]);
            const Summary viewCpu = summarize(cpu[View]);
            const Summary bareCpu = summarize(cpu[Bare]);
            std::printf("%4s %5s | %7.3f [%.3f-%.3f] %7.3f [%.3f-%.3f] %6.3f %8.3f | %8.3f %8.3f %6.3f\n",
                onOff(fill), onOff(shaded), viewMs.median, viewMs.p25, viewMs.p75, bareMs.median, bareMs.p25,
                bareMs.p75, viewMs.median / bareMs.median, summarize(ratio).median, viewCpu.median,
                bareCpu.median, viewCpu.median / bareCpu.median);
            std::fflush(stdout);
        }
    }
    floor.window->hide();
}

void measureFrames(std::vector<Subject>& subjects, const Options& options)
{
    std::printf("\nFrame cost: slot call -> frame swapped to the screen. (a) empty frame in the program's "
                "view and window; (b) the same GL calls from a bare QOpenGLWidget window; (c) the same "
                "triangles in one vertex array (reference). odd = calls that did not draw and compose "
                "exactly one frame.\n");
    printCaseHeader();

    std::vector<Case> cases;
    const std::vector<int> depths
        = options.quick ? std::vector<int> {1, 4, 7} : std::vector<int> {1, 2, 3, 4, 5, 6, 7};
    for (bool fill : {false, true}) {
        for (bool shaded : {false, true}) {
            if (options.quick && shaded)
                continue;
            for (int depth : depths) {
                Figure figure;
                figure.depth = depth;
                figure.fill = fill;
                figure.shaded = shaded;
                cases.push_back(measureCase(subjects, figure, options.quick));
                printCase(cases.back());
                std::fflush(stdout);
            }
        }
    }
    std::printf("targets at depth 7: view/(b) at most 1.10:");
    for (const Case& c : cases) {
        if (c.figure.depth == 7)
            std::printf("  fill %s shade %s %.3f", onOff(c.figure.fill), onOff(c.figure.shaded),
                c.cost[View].median / c.cost[Bare].median);
    }
    std::printf("\n");
    printCpu(cases);
    printGrowth(cases);
    measureHeadToHead(subjects[View], subjects[Bare], options.quick);
    if (!QDir().mkpath(QString::fromStdString(options.outputDir)))
        fail("cannot create " + options.outputDir);
    writeCsv(options.outputDir + "/frames.csv", cases);
    std::printf("wrote %s/frames.csv\n", options.outputDir.c_str());
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fprintf(
            stderr, "usage: hexagram-bench [--quick] [--only frames|latency|startup] [output-directory]\n");
        return 2;
    }
    // The toolkit would abort without a display; say what to do instead.
    if (!std::getenv("DISPLAY"))
        fail("needs an X display; ./build.sh bench runs it under xvfb-run when there is none");
    QApplication app(argc, argv);

    std::unique_ptr<QWidget> mainWindow(createMainWindow());
    auto* view = mainWindow->findChild<wGL*>();
    ClearView* clearView = nullptr;
    std::unique_ptr<QWidget> clearWindow(createClearWindow(&clearView));
    auto bare = std::make_unique<BareView>();
    auto array = std::make_unique<ArrayView>();

    std::vector<Subject> subjects(SubjectCount);
    subjects[View] = {"view", mainWindow.get(), view,
        [view](const Figure& f) {
            view->setFill(f.fill);
            view->setColoredDepth(f.shaded);
            view->setMaxDepth(static_cast<unsigned char>(f.depth));
        },
        [view](const Figure& f) { view->setMaxDepth(static_cast<unsigned char>(f.depth)); }, nullptr};
    subjects[Clear] = {"clear", clearWindow.get(), clearView, [](const Figure&) {},
        [clearView](const Figure& f) { clearView->setMaxDepth(static_cast<unsigned char>(f.depth)); },
        nullptr};
    subjects[Bare] = {"bare", bare.get(), bare.get(), [](const Figure&) {},
        [b = bare.get()](const Figure& f) { b->setFigure(f); }, nullptr};
    subjects[Array]
        = {"array", array.get(), array.get(), [a = array.get()](const Figure& f) { a->setFigure(f); },
            [a = array.get()](const Figure&) { a->redrawNow(); }, nullptr};
    for (Subject& subject : subjects)
        subject.meter = new FrameMeter(subject.gl);

    showOnly(mainWindow.get());
    if (!view->context() || !view->context()->isValid())
        fail("the view has no OpenGL context");
    view->makeCurrent();
    const std::string gl = glDescription();
    view->doneCurrent();
    std::string command = "hexagram-bench";
    for (int i = 1; i < argc; ++i)
        command += std::string(" ") + argv[i];
    std::printf("%s\n%s%s", command.c_str(), machineDescription().c_str(), gl.c_str());
    if (options.runs("frames"))
        measureFrames(subjects, options);
    if (options.runs("latency")) {
        measureLatency(mainWindow.get(), view, subjects[View].meter, options.quick);
        std::fflush(stdout);
    }
    if (options.runs("startup")) {
        mainWindow->hide();
        measureStartup(options.quick);
    }
    return 0;
}
