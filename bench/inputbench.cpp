// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// inputbench.cpp: the probes as child processes, their frame reports read
// line by line from their standard output, xdotool's XTEST key presses and
// the slot driver's commands on their standard input.
#include "inputbench.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

namespace {

// Long enough for the focus change to be handled before the key comes, and
// for any second frame a change might draw to show.
constexpr int focusSettleMs = 60;
constexpr int afterFrameMs = 120;
// Slot calls need no focus; a second frame would come at once.
constexpr int afterSlotFrameMs = 30;
constexpr int frameTimeoutMs = 10000;
constexpr int startTimeoutMs = 20000;
// For a change whose frame is awaited at whatever depth it draws.
constexpr int anyDepth = -1;

struct Frame
{
    int depth = 0;
    double ms = 0;
    // Minor page faults within the frame, where the frame timer counts them.
    double faults = 0;
};

// How a probe is started and what it says of its frames.
struct Launch
{
    std::string preload;
    // Only lines with this prefix are read: the frame timer's, where it
    // times the probe, whatever the probe prints itself.
    QByteArray prefix;
    std::string cpus;
};

class Probe
{
public:
    explicit Probe(std::string name)
        : name(std::move(name))
    { }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000))
                process.kill();
            process.waitForFinished(3000);
        }
    }

    // Starts the probe with the slot driver and waits for its window to show
    // its first frame.
    bool start(const std::string& program, const QStringList& args, const Launch& launch, std::string* error)
    {
        prefix = launch.prefix;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", QString::fromStdString(launch.preload));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (launch.cpus.empty())
            process.start(QString::fromStdString(program), args);
        else
            process.start("taskset",
                QStringList {"-c", QString::fromStdString(launch.cpus), QString::fromStdString(program)}
                    + args);
        if (!process.waitForStarted(startTimeoutMs)) {
            *error = "cannot start " + program;
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        while (windowId.isEmpty() && clock.elapsed() < startTimeoutMs) {
            const QByteArray line = readLine(startTimeoutMs);
            if (line.startsWith(prefix + "window "))
                windowId = QString::fromLatin1(line.mid(prefix.size() + 7).trimmed());
            if (process.state() == QProcess::NotRunning)
                break;
        }
        if (windowId.isEmpty()) {
            *error = name + " showed no frame";
            return false;
        }
        drain(300);
        return true;
    }

    // Frames reported within `ms` of now, all of them.
    std::vector<Frame> drain(int ms)
    {
        std::vector<Frame> frames;
        QElapsedTimer clock;
        clock.start();
        for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
            const QByteArray line = readLine(static_cast<int>(left));
            if (line.isEmpty())
                break;
            Frame frame;
            if (line.startsWith(prefix) && parse(line.mid(prefix.size()), &frame))
                frames.push_back(frame);
        }
        return frames;
    }

    // Presses the key in the probe's focused window; the frame drawn at the
    // depth it leads to, and how many frames the press drew, or false where
    // the frame does not come.
    bool press(const char* key, int depth, Frame* timed, int* drawn, int timeoutMs = frameTimeoutMs)
    {
        drain(0);
        if (QProcess::execute("xdotool", {"windowfocus", "--sync", windowId}) != 0)
            return false;
        drain(focusSettleMs);
        if (QProcess::execute("xdotool", {"key", key}) != 0)
            return false;
        return await(depth, afterFrameMs, timed, drawn, timeoutMs);
    }

    // Has the slot driver call the view's slot; as press().
    bool call(const std::string& command, int depth, Frame* timed, int* drawn)
    {
        drain(0);
        const std::string line = command + "\n";
        if (process.write(line.data(), static_cast<qint64>(line.size())) < 0
            || !process.waitForBytesWritten())
            return false;
        return await(depth, afterSlotFrameMs, timed, drawn);
    }

private:
    bool await(int depth, int afterMs, Frame* timed, int* drawn, int timeoutMs = frameTimeoutMs)
    {
        std::vector<Frame> frames;
        QElapsedTimer clock;
        clock.start();
        bool found = false;
        while (!found && clock.elapsed() < timeoutMs) {
            for (const Frame& frame : drain(50)) {
                frames.push_back(frame);
                if (!found && (frame.depth == depth || depth == anyDepth)) {
                    *timed = frame;
                    found = true;
                }
            }
        }
        const std::vector<Frame> late = drain(afterMs);
        *drawn = static_cast<int>(frames.size() + late.size());
        return found;
    }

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
        if (!(words >> word >> frame->depth >> ns >> count) || word != "frame")
            return false;
        frame->ms = static_cast<double>(ns) / 1e6;
        long faults = 0;
        if (words >> faults)
            frame->faults = static_cast<double>(faults);
        return true;
    }

    std::string name;
    QProcess process;
    QString windowId;
    QByteArray prefix;
};

using Probes = std::vector<std::unique_ptr<Probe>>;

// Brings every probe to the case's fill and shading, and to a depth other
// than the case's, so that its first change is one; with keys alone, to
// depth 1 (a program there already draws no frame for Home).
bool prepare(Probes& probes, const InputCase& c, bool keysOnly)
{
    if (keysOnly) {
        for (auto& probe : probes) {
            Frame frame;
            int drawn = 0;
            probe->press("Home", anyDepth, &frame, &drawn, 300);
        }
        return true;
    }
    const int other = c.depth == 7 ? 1 : 7;
    for (auto& probe : probes) {
        Frame frame;
        int drawn = 0;
        if (!probe->call("fill " + std::to_string(int(c.fill)), anyDepth, &frame, &drawn)
            || !probe->call("shade " + std::to_string(int(c.shade)), anyDepth, &frame, &drawn)
            || !probe->call("depth " + std::to_string(other), other, &frame, &drawn))
            return false;
    }
    return true;
}

// Each round makes each of the cases' changes in every process, who goes
// first rotating so that a change of load falls on all of them alike. Keys
// take turns (End, then Home), so that every key changes the depth.
void measureCases(Probes& probes, int rounds, std::size_t second, const std::vector<InputCase*>& cases)
{
    const std::size_t count = probes.size();
    std::vector<std::vector<std::vector<double>>> ms(cases.size(), std::vector<std::vector<double>>(count));
    std::vector<std::vector<std::vector<double>>> ratio = ms;
    std::vector<std::vector<std::vector<double>>> faults = ms;
    std::vector<std::vector<std::vector<double>>> toSecond = ms;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            InputCase* c = cases[i];
            const bool keys = std::string(c->drive) == "keys";
            std::vector<Frame> frames(count);
            bool ok = true;
            for (std::size_t k = 0; k < count; ++k) {
                const std::size_t p = (static_cast<std::size_t>(round) + k) % count;
                int drawn = 0;
                ok = (keys ? probes[p]->press(c->depth == 7 ? "End" : "Home", c->depth, &frames[p], &drawn)
                           : probes[p]->call(
                               "depth " + std::to_string(c->depth), c->depth, &frames[p], &drawn))
                    && ok;
                c->drawn.push_back(drawn);
            }
            ++c->changes;
            if (!ok) {
                ++c->missed;
                continue;
            }
            for (std::size_t p = 0; p < count; ++p) {
                ms[i][p].push_back(frames[p].ms);
                ratio[i][p].push_back(frames[p].ms / frames[0].ms);
                faults[i][p].push_back(frames[p].faults);
                if (second != 0)
                    toSecond[i][p].push_back(frames[p].ms / frames[second].ms);
            }
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (std::size_t p = 0; p < count; ++p) {
            cases[i]->ms.push_back(summarize(ms[i][p]));
            cases[i]->ratio.push_back(summarize(ratio[i][p]));
            cases[i]->faults.push_back(summarize(faults[i][p]));
            if (second != 0)
                cases[i]->ratioToSecond.push_back(summarize(toSecond[i][p]));
        }
    }
}

std::vector<InputCase> plannedCases(const InputPlan& plan)
{
    std::vector<InputCase> cases;
    if (plan.keys) {
        for (int depth : {7, 1}) {
            InputCase c;
            c.drive = "keys";
            c.depth = depth;
            cases.push_back(c);
        }
    }
    if (!plan.frameTimer.empty())
        return cases;
    for (bool fill : {false, true}) {
        for (bool shade : {false, true}) {
            for (int depth = 1; depth <= 7; ++depth) {
                if (plan.fewSlotCases && (fill || shade || (depth != 1 && depth != 7)))
                    continue;
                InputCase c;
                c.drive = "slots";
                c.depth = depth;
                c.fill = fill;
                c.shade = shade;
                cases.push_back(c);
            }
        }
    }
    return cases;
}

void printCase(const InputCase& c, bool timed)
{
    const CountRange drawn = countRange(c.drawn);
    std::printf("%-5s %5d %4s %5s | %-24s", c.drive, c.depth, c.fill ? "on" : "off", c.shade ? "on" : "off",
        spread(c.ms[0]).c_str());
    for (std::size_t p = 1; p < c.ratio.size(); ++p)
        std::printf(" | %-21s", spread(c.ratio[p]).c_str());
    std::printf(" | %d-%d%s\n", drawn.least, drawn.most, c.missed ? "  (some changes drew no frame)" : "");
    if (timed) {
        std::printf("%-5s %5d %4s %5s | %-24s", "", c.depth, "", "",
            ("faults " + spread(c.faults[0], "%.0f")).c_str());
        for (std::size_t p = 1; p < c.faults.size(); ++p)
            std::printf(" | %-21s", ("faults " + spread(c.faults[p], "%.0f")).c_str());
        std::printf("\n");
    }
    if (!c.ratioToSecond.empty()) {
        std::printf("%-5s %5d %4s %5s | %-24s", "", c.depth, "", "", "over the second floor");
        for (std::size_t p = 1; p < c.ratioToSecond.size(); ++p)
            std::printf(" | %-21s", spread(c.ratioToSecond[p]).c_str());
        std::printf("\n");
    }
    std::fflush(stdout);
}

} // namespace

std::vector<InputCase> measureInput(const InputPlan& plan, std::string* error)
{
    if (plan.keys && QProcess::execute("xdotool", {"version"}) != 0) {
        *error = "xdotool is missing (scripts/install-deps.sh --bench installs it)";
        return {};
    }
    const bool timed = !plan.frameTimer.empty();
    const Launch launch {timed ? plan.frameTimer : plan.slotDriver, timed ? "timer " : "", plan.cpus};
    Probes probes;
    for (const InputSubject& subject : plan.subjects) {
        probes.push_back(std::make_unique<Probe>(subject.name));
        QStringList args;
        for (const std::string& arg : subject.args)
            args << QString::fromStdString(arg);
        if (!probes.back()->start(subject.program, args, launch, error))
            return {};
    }
    std::vector<InputCase> cases = plannedCases(plan);
    // The keys' two cases run together, by turns; every other case alone.
    std::size_t next = 0;
    while (next < cases.size()) {
        std::vector<InputCase*> together = {&cases[next]};
        if (std::string(cases[next].drive) == "keys" && next + 1 < cases.size()
            && std::string(cases[next + 1].drive) == "keys")
            together.push_back(&cases[next + 1]);
        if (!prepare(probes, *together[0], timed)) {
            *error = "a probe took no slot call (is the slot driver preloaded?)";
            return {};
        }
        measureCases(probes, plan.rounds, plan.secondFloor, together);
        for (InputCase* c : together)
            printCase(*c, timed);
        next += together.size();
    }
    return cases;
}

void printInputHeader(const InputPlan& plan)
{
    std::printf("\nThe frame in processes of their own, side by side on one display, each from its glClear "
                "to the swap's return; every subject's frame over the floor's frame of the same round "
                "(medians of the paired ratios, interquartile ranges in brackets). keys: xdotool presses End "
                "or Home in each window in turn (the slider takes them in the program); slots: the slot "
                "driver calls the view's slot in each process in turn. frames: figure frames per change, "
                "over all subjects. The floor: %s.\n",
        plan.subjects[0].name.c_str());
    std::printf("%-5s %5s %4s %5s | %-24s", "drive", "depth", "fill", "shade", "floor ms [IQR]");
    for (std::size_t p = 1; p < plan.subjects.size(); ++p)
        std::printf(" | %-21s", plan.subjects[p].name.substr(0, 21).c_str());
    std::printf(" | frames\n");
    std::fflush(stdout);
}

void printInputTargets(const InputPlan& plan, const std::vector<InputCase>& cases)
{
    std::printf("subjects:");
    for (std::size_t p = 1; p < plan.subjects.size(); ++p) {
        std::printf(" %s = %s", plan.subjects[p].name.c_str(), plan.subjects[p].program.c_str());
        for (const std::string& arg : plan.subjects[p].args)
            std::printf(" %s", arg.c_str());
        std::printf(";");
    }
    std::printf("\n");
    for (int depth : {7, 1}) {
        const double most = depth == 7 ? 1.03 : 1.05;
        std::printf("target: %s over the floor at depth %d at most %.2f:", plan.subjects[1].name.c_str(),
            depth, most);
        for (const InputCase& c : cases) {
            if (c.depth != depth || c.ratio.size() < 2)
                continue;
            std::printf("  %s%s%s %.3f (%s)", c.drive, c.fill ? " filled" : "", c.shade ? " shaded" : "",
                c.ratio[1].median,
                c.ratio[1].n == 0               ? "no frames"
                    : c.ratio[1].median <= most ? "met"
                                                : "missed");
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}
