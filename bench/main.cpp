// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// main.cpp: hexagram-bench, the program measured side by side with its floors.
//
//   hexagram-bench [--quick] [--only frames|latency|input|startup|render] [--hexagram PROBE]
//                  [--render OTHER]...  [--cpus LIST] [--rounds N] [output-directory]
//
// Prints the tables and writes frames.csv into the output directory (default:
// the current one) for scripts/plot-bench.sh. --quick measures fewer cases,
// for trying the benchmark itself; --only runs one part (input: the
// program's frame under real key presses, in processes of their own); --hexagram adds the
// start-up probe of another build of the program (its bench/hexagram-probe)
// to the start-up comparison, run in the same rounds; --render adds another
// build's hexagram-render to the render part in the same way (given twice, two builds), and --cpus
// runs that part's programs on the listed cores only (as taskset -c takes
// them); --rounds sets how many rounds (start-up 20, render 5, input 12),
// more to resolve a small difference.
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
#include <QDir>
#include <QOpenGLContext>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options
{
    bool quick = false;
    std::string only;
    std::string otherHexagram;
    std::vector<std::string> otherRenders;
    std::string cpus;
    int rounds = 20;
    bool roundsGiven = false;
    std::string outputDir = ".";

    bool runs(const char* part) const { return only.empty() || only == part; }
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
        else if (std::strcmp(argv[i], "--hexagram") == 0 && i + 1 < argc)
            options->otherHexagram = argv[++i];
        else if (std::strcmp(argv[i], "--render") == 0 && i + 1 < argc)
            options->otherRenders.emplace_back(argv[++i]);
        else if (std::strcmp(argv[i], "--cpus") == 0 && i + 1 < argc)
            options->cpus = argv[++i];
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            options->rounds = std::atoi(argv[++i]);
            options->roundsGiven = true;
        } else if (argv[i][0] == '-' || haveDir)
            return false;
        else {
            options->outputDir = argv[i];
            haveDir = true;
        }
    }
    return options->rounds > 0
        && (options->runs("frames") || options->runs("latency") || options->runs("input")
            || options->runs("startup") || options->runs("render"));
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

void runInput(Subjects& subjects, const Options& options)
{
    InputPlan plan;
    plan.hexagramProbe = HEXAGRAM_PROBE;
    plan.nativeProbe = NATIVE_PROBE;
    plan.rounds = options.quick ? 4 : options.roundsGiven ? options.rounds : 12;
    std::string error;
    const std::vector<InputResult> results = measureInput(subjects, plan, &error);
    if (results.empty())
        fail(error);
    printInput(results);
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

// hexagram-render's PNG, another build's where given, and rsvg-convert of
// the same figure's SVG, one after the other in every round.
void runRender(const Options& options)
{
    const std::vector<std::string> png = {"-d", "7", "-f", "-s", "--size", "SIZE", "-o", "OUT"};
    const auto command = [&](const std::string& program) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), png.begin(), png.end());
        return argv;
    };
    // This build with the display the benchmark runs on, with none, and
    // through the window system, as where EGL cannot draw (glvnd's EGL
    // then finds no driver).
    std::vector<RenderSubject> subjects = {{"hexagram-render PNG", command(HEXAGRAM_RENDER), {}, {}, false}};
    for (std::size_t i = 0; i < options.otherRenders.size(); ++i)
        subjects.push_back({"hexagram-render PNG, other build " + std::to_string(i + 1),
            command(options.otherRenders[i]), {}, {}, true});
    subjects.push_back({"hexagram-render PNG, no display", command(HEXAGRAM_RENDER),
        {"DISPLAY", "WAYLAND_DISPLAY"}, {}, false});
    subjects.push_back({"hexagram-render PNG, window system", command(HEXAGRAM_RENDER), {},
        {"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl-vendor.json"}, false});
    subjects.push_back(
        {"rsvg-convert of hexagram's SVG", {"rsvg-convert", "-o", "OUT", "SVG"}, {}, {}, false});
    RenderPlan plan;
    plan.sizes = options.quick ? std::vector<int> {800, 2048} : std::vector<int> {800, 2048, 4096, 8192};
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

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
            "usage: hexagram-bench [--quick] [--only frames|latency|input|startup|render] [--hexagram PROBE] "
            "[--render OTHER]... [--cpus LIST] [--rounds N] [output-directory]\n");
        return 2;
    }
    // The toolkit would abort without a display; say what to do instead.
    if (!std::getenv("DISPLAY"))
        fail("needs an X display; ./build.sh bench runs it under xvfb-run when there is none");
    QApplication app(argc, argv);

    Subjects subjects;
    const std::string shown
        = options.runs("frames") || options.runs("input") ? subjects.showAll() : subjects.showProgram();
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
    if (options.runs("input"))
        runInput(subjects, options);
    if (options.runs("startup") || options.runs("render"))
        subjects.hideAll();
    if (options.runs("startup"))
        runStartup(options);
    if (options.runs("render"))
        runRender(options);
    return 0;
}
