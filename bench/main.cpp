// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// main.cpp: hexagram-bench, the program measured side by side with its floors.
//
//   hexagram-bench [--quick] [--only frames|latency|input|floor|startup|render|saves] [--hexagram PROBE]
//                  [--render OTHER]... [--save-probe OTHER]... [--step PROGRAM]... [--cpus LIST] [--rounds N]
//                  [--sizes LIST] [--variants]
//                  [output-directory]
//
// Prints the tables and writes frames.csv into the output directory (default:
// the current one) for scripts/plot-bench.sh. --quick measures fewer cases,
// for trying the benchmark itself; --only runs one part (input: the
// program's frame in a process of its own, under real key presses and slot
// calls, beside the native floor; the only part on a Wayland display);
// --hexagram adds the probe of another build of the program (its
// bench/hexagram-probe) to the start-up comparison and to the input part,
// run in the same rounds; --variants adds the floor with the viewport set
// every frame and with its context made early to the input part; --render adds another
// build's hexagram-render to the render part in the same way (given twice,
// two builds); --save-probe adds another build's bench/save-probe to the
// saves part (the window's memory over saves at mixed sizes); --cpus
// runs that part's programs on the listed cores only (as taskset -c takes
// them); --sizes the render part's sizes, each N or WxH (default
// 800,1920x1080,4096,8192; past
// 32767 without rsvg-convert, whose cairo surfaces stop there); --rounds
// sets how many rounds (start-up 20, render 5, input 12),
// more to resolve a small difference.
//
// The floor part (X11 only) sets the program's frame
// beside the bare floor's (bench/barefloor.cpp), a second copy of the bare
// floor as the method's control and floor-probe, each in a process of its
// own under real End and Home keys, all timed alike by the preloaded frame
// timer (bench/frametimer.cpp), 48 rounds unless --rounds says otherwise;
// --step adds another program to the same rounds ("PROGRAM ARG..." in one
// argument; it takes Qt's -geometry), for taking one apart, and --cpus runs
// every subject on the listed cores.
#include "framecost.h"
#include "inputbench.h"
#include "latency.h"
#include "machine.h"
#include "renderbench.h"
#include "report.h"
#include "startup.h"
#include "subjects.h"
#include "wgl.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QOpenGLContext>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options
{
    bool quick = false;
    std::string only;
    std::string otherHexagram;
    std::vector<std::string> otherRenders;
    std::vector<std::string> otherSaveProbes;
    std::vector<std::string> steps;
    std::string cpus;
    int rounds = 20;
    bool roundsGiven = false;
    // As --size takes them: "800", "1920x1080".
    std::vector<std::string> sizes;
    bool variants = false;
    std::string outputDir = ".";

    bool runs(const char* part) const { return only.empty() || only == part; }
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "hexagram-bench: %s\n", message.c_str());
    std::exit(1);
}

// The options through Qt's own parser, read before the toolkit starts, so
// that a mistyped one needs no display. False, with `error` saying why
// where the parser can, on anything it does not take.
bool parseOptions(int argc, char** argv, Options* options, QString* error)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QCommandLineOption quick(QStringLiteral("quick"));
    const QCommandLineOption only(QStringLiteral("only"), QString(), QStringLiteral("part"));
    const QCommandLineOption variants(QStringLiteral("variants"));
    const QCommandLineOption hexagram(QStringLiteral("hexagram"), QString(), QStringLiteral("probe"));
    const QCommandLineOption render(QStringLiteral("render"), QString(), QStringLiteral("other"));
    const QCommandLineOption saveProbe(QStringLiteral("save-probe"), QString(), QStringLiteral("other"));
    const QCommandLineOption step(QStringLiteral("step"), QString(), QStringLiteral("program"));
    const QCommandLineOption cpus(QStringLiteral("cpus"), QString(), QStringLiteral("list"));
    const QCommandLineOption rounds(QStringLiteral("rounds"), QString(), QStringLiteral("n"));
    const QCommandLineOption sizes(QStringLiteral("sizes"), QString(), QStringLiteral("list"));
    QCommandLineParser parser;
    parser.addOptions({quick, only, variants, hexagram, render, saveProbe, step, cpus, rounds, sizes});
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return false;
    options->quick = parser.isSet(quick);
    options->only = parser.value(only).toStdString();
    options->variants = parser.isSet(variants);
    options->otherHexagram = parser.value(hexagram).toStdString();
    for (const QString& other : parser.values(render))
        options->otherRenders.push_back(other.toStdString());
    for (const QString& other : parser.values(saveProbe))
        options->otherSaveProbes.push_back(other.toStdString());
    for (const QString& program : parser.values(step))
        options->steps.push_back(program.toStdString());
    options->cpus = parser.value(cpus).toStdString();
    if (parser.isSet(rounds)) {
        bool whole = false;
        options->rounds = parser.value(rounds).toInt(&whole);
        options->roundsGiven = true;
        if (!whole)
            return false;
    }
    if (parser.isSet(sizes)) {
        for (const QString& each : parser.value(sizes).split(QLatin1Char(','))) {
            const QStringList sides = each.split(QLatin1Char('x'));
            for (const QString& side : sides) {
                bool whole = false;
                const int pixels = side.toInt(&whole);
                if (sides.size() > 2 || !whole || pixels < 16 || pixels > 65535)
                    return false;
            }
            options->sizes.push_back(each.toStdString());
        }
    }
    if (!positional.isEmpty())
        options->outputDir = positional.constFirst().toStdString();
    return options->rounds > 0
        && (options->runs("frames") || options->runs("latency") || options->runs("input")
            || options->runs("floor") || options->runs("startup") || options->runs("render")
            || options->runs("saves"));
}

// The longer side of a size as --size takes it ("800", "1920x1080").
int longestSide(const std::string& size)
{
    int longest = 0;
    for (const QString& side : QString::fromStdString(size).split(QLatin1Char('x')))
        longest = std::max(longest, side.toInt());
    return longest;
}

void runFrameCost(Subjects& subjects, const Options& options)
{
    printFrameCostHeader();
    const std::vector<Case> cases = measureFrameCost(subjects.all(), options.quick, printCase);
    printFrameTargets(cases);
    const std::string csv = options.outputDir + "/frames.csv";
    if (!QDir().mkpath(QString::fromStdString(options.outputDir)) || !writeCsv(csv, cases, subjects.all()))
        fail("cannot write " + csv);
    std::printf("wrote %s\n", csv.c_str());
}

// Each window a place of its own on the screen (on Wayland the compositor
// places them); the program's window through Qt's -geometry option, which
// another build takes too.
void runInput(const Options& options, bool x11)
{
    InputPlan plan;
    plan.slotDriver = SLOT_DRIVER;
    plan.rounds = options.quick ? 4 : options.roundsGiven ? options.rounds : 12;
    plan.keys = x11;
    plan.fewSlotCases = options.quick;
    int x = 0;
    const auto at = [&x](std::vector<std::string> args) {
        args.push_back(std::to_string(x));
        args.emplace_back("0");
        x += 1010;
        return args;
    };
    const auto geometry = [&x] {
        const std::string place = "+" + std::to_string(x) + "+0";
        x += 1010;
        return std::vector<std::string> {"--frames", "-geometry", place};
    };
    plan.subjects.push_back({"the floor", FLOOR_PROBE, at({})});
    plan.subjects.push_back({"hexagram", HEXAGRAM_PROBE, geometry()});
    if (!options.otherHexagram.empty())
        plan.subjects.push_back({"hexagram, other build", options.otherHexagram, geometry()});
    plan.subjects.push_back({"the floor, 2nd copy", FLOOR_PROBE, at({})});
    plan.subjects.push_back({"native-probe", NATIVE_PROBE, at({})});
    if (options.variants) {
        plan.subjects.push_back({"floor, viewport always", FLOOR_PROBE, at({"--viewport"})});
        plan.subjects.push_back({"floor, context early", FLOOR_PROBE, at({"--early"})});
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (x11 && screen.width() < x - 10)
        fail("the " + std::to_string(screen.width())
            + " px wide screen cannot show the probes' windows side by "
              "side ("
            + std::to_string(x - 10) + " px needed)");
    printInputHeader(plan);
    std::string error;
    const std::vector<InputCase> cases = measureInput(plan, &error);
    if (cases.empty())
        fail(error);
    printInputTargets(plan, cases);
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> all;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        all.push_back(word);
    return all;
}

// The program and floor-probe beside the bare floor and its second copy,
// every frame timed by the frame timer.
void runFloor(const Options& options)
{
    InputPlan plan;
    plan.frameTimer = FRAME_TIMER;
    plan.cpus = options.cpus;
    plan.rounds = options.quick ? 4 : options.roundsGiven ? options.rounds : 48;
    int x = 0;
    const auto geometry = [&x](std::vector<std::string> args) {
        args.emplace_back("-geometry");
        args.push_back("+" + std::to_string(x) + "+0");
        x += 1010;
        return args;
    };
    plan.subjects.push_back({"the bare floor", BARE_FLOOR, geometry({})});
    // The program as main.cpp builds it, its slider focused for the keys.
    plan.subjects.push_back({"hexagram", HEXAGRAM_PROBE, geometry({"--frames"})});
    plan.subjects.push_back({"the bare floor, 2nd copy", BARE_FLOOR, geometry({})});
    plan.subjects.push_back({"floor-probe", FLOOR_PROBE, {std::to_string(x), "0"}});
    x += 1010;
    // The bare floor draws into the viewport its context was first made
    // current with, the GL window's size before its container gave it its
    // own: 100 x 100 pixels in the lower left corner. This one sets the
    // viewport over its whole window once, at its first frame, as the
    // program's view does, and draws the program's picture.
    plan.secondFloor = plan.subjects.size();
    plan.subjects.push_back({"the floor, whole window", FLOOR_STEPS, geometry({"--viewport"})});
    plan.subjects.push_back({"the floor, whole window, 2nd copy", FLOOR_STEPS, geometry({"--viewport"})});
    for (const std::string& step : options.steps) {
        std::vector<std::string> command = words(step);
        if (command.empty())
            fail("--step takes a program");
        const std::string program = command.front();
        command.erase(command.begin());
        // Named by its words without their directories, to fit the table.
        std::string name;
        for (const std::string& word : words(step))
            name += (name.empty() ? "" : " ") + word.substr(word.rfind('/') + 1);
        plan.subjects.push_back({name, program, geometry(command)});
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (screen.width() < x - 10)
        fail("the " + std::to_string(screen.width())
            + " px wide screen cannot show the subjects' windows side by side (" + std::to_string(x - 10)
            + " px needed)");
    std::printf("\nThe bare floor part; subjects on cores %s.\n",
        options.cpus.empty() ? "any" : options.cpus.c_str());
    printInputHeader(plan);
    std::string error;
    const std::vector<InputCase> cases = measureInput(plan, &error);
    if (cases.empty())
        fail(error);
    printInputTargets(plan, cases);
    const auto control = [](const char* name, int depth, const Summary& ratio) {
        const bool within = ratio.n > 0 && ratio.median >= 0.97 && ratio.median <= 1.03;
        std::printf("%s at depth %d: %.3f (%s)\n", name, depth, ratio.median,
            within ? "within 0.97-1.03" : "outside 0.97-1.03: the run is too noisy to tell");
    };
    for (const InputCase& c : cases) {
        control("control", c.depth, c.ratio[2]);
        const double most = c.depth == 7 ? 1.03 : 1.05;
        const Summary& program = c.ratioToSecond[1];
        std::printf("hexagram over the floor, whole window at depth %d: %.3f (at most %.2f: %s)\n", c.depth,
            program.median, most,
            program.n == 0               ? "no frames"
                : program.median <= most ? "met"
                                         : "missed");
        control("its control", c.depth, c.ratioToSecond[plan.secondFloor + 1]);
    }
}

void runStartup(const Options& options)
{
    const int runs = options.quick ? 4 : options.rounds;
    std::vector<Program> programs = {{"hexagram", {HEXAGRAM_PROBE}},
        {"least faithful program", {LEAST_PROBE, "--faithful"}}, {"least program", {LEAST_PROBE}}};
    if (!options.otherHexagram.empty())
        programs.insert(programs.begin() + 1, {"hexagram, the other build", {options.otherHexagram}});
    const std::size_t reference = options.otherHexagram.empty() ? 1 : 2;
    std::string error;
    const std::vector<StartupResult> results = measureStartup(programs, reference, runs, &error);
    if (results.empty())
        fail(error + "; --hexagram takes another build's bench/hexagram-probe");
    printStartup(results, programs[reference].name, runs);
    if (!options.otherHexagram.empty())
        std::printf("the other build: %s\n", options.otherHexagram.c_str());
}

// hexagram-render's PNG, aliased and smooth, another build's where given,
// and rsvg-convert of the same figure's SVG, one after the other in every
// round.
void runRender(const Options& options)
{
    const std::vector<std::string> png = {"-d", "7", "-f", "-s", "--size", "SIZE", "-o", "OUT"};
    const auto command = [&](const std::string& program) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), png.begin(), png.end());
        return argv;
    };
    // This build, aliased and smooth, with the display the benchmark runs
    // on, with none, and with no GL driver to be found; each other build,
    // aliased and smooth.
    std::vector<std::string> smooth = command(HEXAGRAM_RENDER);
    smooth.insert(smooth.begin() + 1, "--smooth");
    std::vector<RenderSubject> subjects
        = {{"hexagram-render PNG", command(HEXAGRAM_RENDER), {}, {}, false, {}},
            {"hexagram-render PNG, smooth", smooth, {}, {}, false, "smooth"}};
    for (std::size_t i = 0; i < options.otherRenders.size(); ++i) {
        const std::string name = "hexagram-render PNG, other build " + std::to_string(i + 1);
        std::vector<std::string> otherSmooth = command(options.otherRenders[i]);
        otherSmooth.insert(otherSmooth.begin() + 1, "--smooth");
        subjects.push_back({name, command(options.otherRenders[i]), {}, {}, true, {}});
        subjects.push_back({name + ", smooth", otherSmooth, {}, {}, true, "smooth"});
    }
    subjects.push_back({"hexagram-render PNG, no display", command(HEXAGRAM_RENDER),
        {"DISPLAY", "WAYLAND_DISPLAY"}, {}, false, {}});
    subjects.push_back({"hexagram-render PNG, no GL driver", command(HEXAGRAM_RENDER), {},
        {"LIBGL_DRIVERS_PATH=/nonexistent", "__EGL_VENDOR_LIBRARY_DIRS=/nonexistent"}, false, {}});
    RenderPlan plan;
    plan.sizes = !options.sizes.empty() ? options.sizes
        : options.quick                 ? std::vector<std::string> {"800", "1920x1080"}
                                        : std::vector<std::string> {"800", "1920x1080", "4096", "8192"};
    constexpr int cairoSide = 32767;
    if (std::all_of(plan.sizes.begin(), plan.sizes.end(),
            [](const std::string& size) { return longestSide(size) <= cairoSide; }))
        subjects.push_back(
            {"rsvg-convert of hexagram's SVG", {"rsvg-convert", "-o", "OUT", "SVG"}, {}, {}, false, {}});
    plan.rounds = options.roundsGiven ? options.rounds : options.quick ? 2 : 5;
    plan.cpus = options.cpus;
    std::string error;
    const std::vector<RenderResult> results = measureRender(subjects, HEXAGRAM_RENDER, plan, &error);
    if (results.empty())
        fail(error + "; --render takes another build's hexagram-render");
    printRender(results, subjects, plan);
    for (std::size_t i = 0; i < options.otherRenders.size(); ++i)
        std::printf("other build %zu: %s\n", i + 1, options.otherRenders[i].c_str());
}

// The window's resident memory over 70 saves at mixed sizes, 16 to 8192
// pixels, aliased and smooth: after the first save, the highest, the last.
// This build's probe, then each other build's, each in a process of its own.
void runSaves(const Options& options)
{
    std::vector<std::pair<std::string, std::string>> probes = {{"this build", SAVE_PROBE}};
    for (std::size_t i = 0; i < options.otherSaveProbes.size(); ++i)
        probes.emplace_back("other build " + std::to_string(i + 1), options.otherSaveProbes[i]);
    const QTemporaryDir scratch;
    std::printf("\nSaves: the window saving its depth 7 figure 70 times at mixed sizes (16 to 8192, "
                "aliased and smooth in turn); resident memory in MiB\n");
    std::printf("%-16s | %16s | %8s | %8s | %20s\n", "build", "after the first", "highest", "last",
        "highest - first");
    for (const auto& [name, probe] : probes) {
        QProcess run;
        run.start(QString::fromStdString(probe), {QStringLiteral("70"), scratch.path()});
        if (!run.waitForFinished(600000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            fail(probe + " failed: " + run.readAllStandardError().toStdString());
        double first = 0, highest = 0, last = 0;
        for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 4)
                continue;
            last = fields[3].toDouble();
            if (first == 0)
                first = last;
            highest = std::max(highest, last);
        }
        std::printf(
            "%-16s | %16.0f | %8.0f | %8.0f | %20.0f\n", name.c_str(), first, highest, last, highest - first);
        if (name == "this build")
            std::printf("target, this build: within 50 MiB of after the first save: %.0f (%s)\n",
                highest - first, highest - first <= 50 ? "met" : "missed");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    QString error;
    if (!parseOptions(argc, argv, &options, &error)) {
        if (!error.isEmpty())
            std::fprintf(stderr, "hexagram-bench: %s\n", qPrintable(error));
        std::fprintf(stderr,
            "usage: hexagram-bench [--quick] [--only frames|latency|input|floor|startup|render|saves] "
            "[--hexagram PROBE] [--render OTHER]... [--save-probe OTHER]... [--step PROGRAM]... [--cpus "
            "LIST] "
            "[--rounds N] [--sizes LIST] [--variants] "
            "[output-directory]\n");
        return 2;
    }
    // The toolkit would abort without a display; say what to do instead.
    // Under Wayland (no X display) only the frame in processes of its own
    // is measured, by slot calls.
    const bool x11 = std::getenv("DISPLAY") != nullptr;
    if (!x11 && !(std::getenv("WAYLAND_DISPLAY") && options.only == "input"))
        fail("needs an X display, or a Wayland display with --only input; ./build.sh bench runs it under "
             "xvfb-run when there is none");
    QApplication app(argc, argv);

    Subjects subjects;
    const std::string shown = options.runs("frames") ? subjects.showAll() : subjects.showProgram();
    if (!shown.empty())
        fail(shown);
    wGL* view = subjects.view();
    view->context()->makeCurrent(view);
    const std::string machine = machineDescription();
    view->context()->doneCurrent();

    std::string command = "hexagram-bench";
    for (int i = 1; i < argc; ++i)
        command += std::string(" ") + argv[i];
    std::printf("%s\n%s", command.c_str(), machine.c_str());
    if (options.runs("frames"))
        runFrameCost(subjects, options);
    if (options.runs("latency")) {
        const auto results
            = measureLatency(subjects.programWindow(), view, subjects.all()[View].meter, options.quick);
        if (results.empty())
            fail("the panel's controls are missing");
        printLatency(results);
    }
    if (options.runs("input") || options.runs("floor") || options.runs("startup") || options.runs("render"))
        subjects.hideAll();
    if (options.runs("input"))
        runInput(options, x11);
    if (options.runs("floor") && x11)
        runFloor(options);
    if (options.runs("startup"))
        runStartup(options);
    if (options.runs("render"))
        runRender(options);
    if (options.runs("saves"))
        runSaves(options);
    return 0;
}
