// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// inputbench.cpp: the probes as child processes, their frame reports read
// line by line from their standard output, xdotool's XTEST key presses.
#include "inputbench.h"

#include "framemeter.h"

#include <QProcess>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

namespace {

// Long enough for the focus change to be handled before the key comes, and
// for any second frame a key might draw to show.
constexpr int focusSettleMs = 60;
constexpr int afterFrameMs = 120;
constexpr int frameTimeoutMs = 10000;
constexpr int startTimeoutMs = 20000;

// One frame as a probe reported it: the depth it was drawn at and its time from glClear to swap.
struct Frame
{
    int depth = 0;
    double ms = 0;
};

// Owns one child process, which gets key presses through xdotool and answers with text lines on
// its standard output. press() needs the window id that start() reads, so start() must have
// succeeded first. The destructor ends the child, which also covers the early returns of
// measureInput().
class Probe
{
public:
    explicit Probe(const char* name)
        : name(name)
    { }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe()
    {
        if (process.state() != QProcess::NotRunning) {
            // The child is first asked to quit and is killed only if it is still there after three
            // seconds.
            process.terminate();
            if (!process.waitForFinished(3000))
                process.kill();
            process.waitForFinished(3000);
        }
    }

    // Starts the probe and waits for its window to show its first frame.
    bool start(const std::string& program, const QStringList& args, std::string* error)
    {
        // Error messages pass straight to the benchmark's own error stream, while standard output
        // stays a pipe to read the reports from.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QString::fromStdString(program), args);
        if (!process.waitForStarted(startTimeoutMs)) {
            *error = "cannot start " + program;
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        // Other lines are skipped until the window id arrives. A child that exits ends the wait at
        // once instead of using up the timeout.
        while (windowId.isEmpty() && clock.elapsed() < startTimeoutMs) {
            const QByteArray line = readLine(startTimeoutMs);
            if (line.startsWith("window "))
                windowId = QString::fromLatin1(line.mid(7).trimmed());
            if (process.state() == QProcess::NotRunning)
                break;
        }
        if (windowId.isEmpty()) {
            *error = std::string(name) + " showed no frame";
            return false;
        }
        // Takes in the remaining start-up frames so that they are not counted for the first key
        // press.
        drain(300);
        return true;
    }

    // Frames reported within `ms` of now, all of them.
    std::vector<Frame> drain(int ms)
    {
        std::vector<Frame> frames;
        QElapsedTimer clock;
        clock.start();
        // The wait shrinks by the time already spent, so many frames cannot stretch it: with 120
        // ms and a line after 50, the next wait is at most 70.
        for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
            const QByteArray line = readLine(static_cast<int>(left));
            if (line.isEmpty())
                break;
            Frame frame;
            if (parse(line, &frame))
                frames.push_back(frame);
        }
        return frames;
    }

    // Presses the key in the probe's focused window; the frame drawn at the
    // depth it leads to, and how many frames the press drew, or none where
    // the frame does not come.
    bool press(const char* key, int depth, Frame* timed, int* drawn)
    {
        drain(0);
        if (QProcess::execute("xdotool", {"windowfocus", "--sync", windowId}) != 0)
            return false;
        // Frames caused by the focus change are read and dropped here, before the key is sent, so
        // they do not count as drawn by it.
        drain(focusSettleMs);
        if (QProcess::execute("xdotool", {"key", key}) != 0)
            return false;
        std::vector<Frame> frames;
        QElapsedTimer clock;
        clock.start();
        bool found = false;
        while (!found && clock.elapsed() < frameTimeoutMs) {
            // Frames at another depth count as drawn but are not timed. The first one at the
            // wanted depth is kept, and the rest of its batch is still counted.
            for (const Frame& frame : drain(50)) {
                frames.push_back(frame);
                if (!found && frame.depth == depth) {
                    *timed = frame;
                    found = true;
                }
            }
        }
        // Keeps listening after the wanted frame, so a press that draws twice is reported as 2
        // rather than 1.
        const std::vector<Frame> late = drain(afterFrameMs);
        *drawn = static_cast<int>(frames.size() + late.size());
        return found;
    }

private:
    QByteArray readLine(int timeoutMs)
    {
        // A line already buffered is taken without waiting, since the wait is for new data. An
        // empty result means no complete line was available; a partial one stays in the buffer.
        if (!process.canReadLine())
            process.waitForReadyRead(timeoutMs);
        return process.canReadLine() ? process.readLine() : QByteArray();
    }

    static bool parse(const QByteArray& line, Frame* frame)
    {
        std::istringstream words(line.toStdString());
        std::string word;
        long long ns = 0;
        unsigned long count = 0;
        // The line "frame 7 1500000 1 99" gives depth 7 and 1.5 ms. The count must be present but
        // is not kept, and the clear time after it is not read. A "window" line fails for lack of
        // fields.
        if (!(words >> word >> frame->depth >> ns >> count) || word != "frame")
            return false;
        frame->ms = static_cast<double>(ns) / 1e6;
        return true;
    }

    // Used in error messages. Only the pointer is held, so the text must outlive the probe;
    // measureInput() passes literals.
    const char* name;
    QProcess process;
    QString windowId;
};

// Fills the slot fields of one result with frames driven inside this process, using only the view
// and the native floor. The figure is applied once, and each round then times one frame of both.
void measureSlotCalls(Subjects& subjects, InputResult* result, int rounds)
{
    PerSubject<Subject>& all = subjects.all();
    FigureParameters figure;
    figure.depth = result->depth;
    std::vector<double> view, native, ratio;
    for (SubjectIndex s : {View, Native})
        all[s].apply(figure);
    for (int i = 0; i < rounds; ++i) {
        std::array<double, SubjectCount> ms {};
        for (int k = 0; k < 2; ++k) {
            // Even rounds time the view first, odd rounds the native floor, so neither always
            // follows the other.
            const SubjectIndex s = (i + k) % 2 == 0 ? View : Native;
            ms[s] = all[s].meter->time([&] { all[s].frame(figure); }).ms;
        }
        view.push_back(ms[View]);
        native.push_back(ms[Native]);
        ratio.push_back(ms[View] / ms[Native]);
    }
    result->slotView = summarize(view);
    result->slotNative = summarize(native);
    result->slotRatio = summarize(ratio);
}

} // namespace

namespace {

// Indexes the probe, frame and time arrays alike; the order has to match the probes array in
// measureInput().
enum ProbeIndex { ProgramProbe, NativeProbe, ControlProbe, ProbeCount };

// One key press in each window, who goes first rotating so that a change of
// load falls on all of them alike.
void pressRound(std::array<Probe*, ProbeCount>& probes, int round, InputResult* result,
    std::array<std::vector<double>, ProbeCount>* ms)
{
    // Only two depths are reachable: 7 by End, and whatever else is asked for by Home, which leads
    // to 1. Another depth would need its own key.
    const char* key = result->depth == 7 ? "End" : "Home";
    std::array<Frame, ProbeCount> frames;
    std::array<int, ProbeCount> drawn {};
    bool ok = true;
    for (int k = 0; k < ProbeCount; ++k) {
        const int p = (round + k) % ProbeCount;
        // The press stands before the && so that it runs even after an earlier failure; every
        // window then gets the same keys and stays at the same depth as the others.
        ok = probes[p]->press(key, result->depth, &frames[p], &drawn[p]) && ok;
    }
    ++result->presses;
    // Frame counts are recorded for missed rounds too, with 0 where a press gave up before
    // counting.
    result->programDrawn.push_back(drawn[ProgramProbe]);
    result->nativeDrawn.push_back(std::max(drawn[NativeProbe], drawn[ControlProbe]));
    // One missing frame drops the times of the whole round. That keeps the three vectors equally
    // long, with the same index meaning the same round, as ratios() requires.
    if (!ok) {
        ++result->missed;
        return;
    }
    for (int p = 0; p < ProbeCount; ++p)
        (*ms)[p].push_back(frames[p].ms);
}

// Divides pair by pair and then summarizes, so load that slows both frames of a round largely
// cancels out: 3 and 4 over 2 and 2 give 1.5 and 2. Both vectors must have the same length.
Summary ratios(const std::vector<double>& over, const std::vector<double>& under)
{
    std::vector<double> ratio;
    for (std::size_t i = 0; i < over.size(); ++i)
        ratio.push_back(over[i] / under[i]);
    return summarize(ratio);
}

} // namespace

std::vector<InputResult> measureInput(Subjects& subjects, const InputPlan& plan, std::string* error)
{
    // The positions matter: printInput() reads index 0 as depth 7 and index 1 as depth 1.
    std::vector<InputResult> results(2);
    results[0].depth = 7;
    results[1].depth = 1;
    for (InputResult& result : results)
        measureSlotCalls(subjects, &result, 4 * plan.rounds);
    subjects.hideAll();
    // Lets the event loop handle the hiding before the probes open their windows.
    runEventLoop(100);

    // A nonzero result also covers a program that could not be started, so a missing xdotool is
    // found before any probe is launched.
    if (QProcess::execute("xdotool", {"version"}) != 0) {
        *error = "xdotool is missing (scripts/install-deps.sh --bench installs it)";
        return {};
    }
    Probe program("hexagram-probe --frames");
    Probe native("native-probe");
    Probe control("the second native-probe");
    // The chain stops at the first probe that fails, with its reason in error; those already
    // running are ended by their destructors. With the default plan the native windows sit at x
    // 1010 and 1820.
    if (!program.start(plan.hexagramProbe, {"--frames"}, error)
        || !native.start(plan.nativeProbe, {QString::number(plan.nativeX), "0"}, error)
        || !control.start(plan.nativeProbe, {QString::number(plan.nativeX + 810), "0"}, error))
        return {};

    std::array<Probe*, ProbeCount> probes = {&program, &native, &control};
    std::vector<std::array<std::vector<double>, ProbeCount>> ms(results.size());
    for (int round = 0; round < plan.rounds; ++round) {
        // The depths alternate within a round, so after the first press each key moves to the
        // other depth. Pressing End twice running would leave the depth at 7 and give no change to
        // draw.
        for (std::size_t r = 0; r < results.size(); ++r)
            pressRound(probes, round, &results[r], &ms[r]);
    }
    for (std::size_t r = 0; r < results.size(); ++r) {
        results[r].program = summarize(ms[r][ProgramProbe]);
        results[r].native = summarize(ms[r][NativeProbe]);
        // Both ratios divide by the same native frames, so the control shows how far from 1 the
        // method strays by itself.
        results[r].ratio = ratios(ms[r][ProgramProbe], ms[r][NativeProbe]);
        results[r].controlRatio = ratios(ms[r][ControlProbe], ms[r][NativeProbe]);
    }
    return results;
}

// Prints one row per depth and a closing line of slot times. That line reads results 0 and 1
// directly, so the empty vector measureInput() returns on failure must not be passed in.
void printInput(const std::vector<InputResult>& results)
{
    std::printf("\nThe frame under real key presses: the program (hexagram-probe --frames, the slider "
                "focused) and a bare native GL window drawing the same calls (native-probe), each its own "
                "process on the one X server, xdotool pressing End (depth 7) or Home (depth 1) in each "
                "window in turn; each frame from its glClear to the swap's return, paired with the native "
                "window's frame in the same round. A second native-probe, paired the same way, shows what "
                "the method itself makes of two identical processes. Beside it, the same depths by slot "
                "calls in this process, the view against floor (d), request to swap.\n");
    std::printf("%5s | %-24s | %-24s | %-21s | %-21s | %-9s | %-21s\n", "depth", "program ms [IQR]",
        "native ms [IQR]", "keys: ratio [IQR]", "native/native [IQR]", "frames", "slot calls: ratio [IQR]");
    for (const InputResult& r : results) {
        // The frames column shows the least and the most per key press, the program's range first:
        // "1-1, 1-2" means that some press drew two frames in a native window.
        const CountRange programDrawn = countRange(r.programDrawn);
        const CountRange nativeDrawn = countRange(r.nativeDrawn);
        std::printf("%5d | %-24s | %-24s | %-21s | %-21s | %d-%d, %d-%d | %-21s%s\n", r.depth,
            spread(r.program).c_str(), spread(r.native).c_str(), spread(r.ratio).c_str(),
            spread(r.controlRatio).c_str(), programDrawn.least, programDrawn.most, nativeDrawn.least,
            nativeDrawn.most, spread(r.slotRatio).c_str(), r.missed ? "  (some presses drew no frame)" : "");
    }
    std::printf("frames: figure frames per key press, the program's and the native windows'; slot calls at "
                "depth 7: view %s ms, floor (d) %s ms; depth 1: view %s ms, floor (d) %s ms\n",
        spread(results[0].slotView).c_str(), spread(results[0].slotNative).c_str(),
        spread(results[1].slotView).c_str(), spread(results[1].slotNative).c_str());
    std::fflush(stdout);
}
