// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// renderbench.cpp: the render tools run through the launcher, timed to their
// exit, their CPU time and peak memory from wait4.
#include "renderbench.h"

#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A run counts only when ok is set, which runOnce does last, after every check. A program that
// exits with an error can leave its times filled in here, so readers test ok before they use the
// figures.
struct Run
{
    bool ok = false;
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
    long fileBytes = 0;
};

// Replaces only arguments that are exactly SIZE, SVG or OUT, so an option such as --size passes
// unchanged. At size 800, {"rsvg-convert", "-o", "OUT", "SVG"} names out.png and figure-800.svg in
// the scratch directory.
std::vector<std::string> expanded(const std::vector<std::string>& argv, const std::string& size,
    const std::string& svg, const std::string& out)
{
    std::vector<std::string> args;
    args.reserve(argv.size());
    for (const std::string& arg : argv)
        args.push_back(arg == "SIZE" ? size : arg == "SVG" ? svg : arg == "OUT" ? out : arg);
    return args;
}

// Through the launcher, so that the run's peak memory is its own and not
// what the benchmark held when it forked.
Run runOnce(const std::vector<std::string>& args, const std::string& out, const std::string& cpus,
    const std::vector<std::string>& unset = {}, const std::vector<std::string>& set = {})
{
    // The launcher's own options come first and "--" ends them, which keeps the measured program's
    // -d, -s or -o from being read as the launcher's.
    std::vector<std::string> line = {RENDER_LAUNCHER};
    if (!cpus.empty())
        line.insert(line.end(), {"-c", cpus});
    for (const std::string& name : unset)
        line.insert(line.end(), {"-u", name});
    for (const std::string& setting : set)
        line.insert(line.end(), {"-e", setting});
    line.emplace_back("--");
    line.insert(line.end(), args.begin(), args.end());
    // These pointers reach into the strings of line, so line must not change from here until
    // execv. Building the array before the fork leaves the child nothing to allocate.
    std::vector<char*> argv;
    argv.reserve(line.size() + 1);
    for (const std::string& arg : line)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Subjects share one output path, so the previous file has to go first: otherwise the stat
    // below could find an earlier subject's image and count this run as a success.
    unlink(out.c_str());
    Run run;
    std::array<int, 2> report {};
    if (pipe(report.data()) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        // The launcher reports on its standard output, which becomes the pipe. execv returns only
        // on failure, and _exit then ends the child without flushing the stdio buffers it copied
        // from the benchmark.
        dup2(report[1], STDOUT_FILENO);
        close(report[0]);
        close(report[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent's write end must be closed before the loop, or read would never see the end of
    // the pipe. Reading to the end before waitpid also means a child with much to write cannot
    // block on a full pipe.
    close(report[1]);
    std::string text;
    std::array<char, 256> buffer {};
    for (ssize_t got; (got = read(report[0], buffer.data(), buffer.size())) > 0;)
        text.append(buffer.data(), static_cast<std::size_t>(got));
    close(report[0]);
    int status = 0;
    // A failed fork stops at the first test, so waitpid is not called with -1. The status checked
    // here is the launcher's own; the measured program's arrives as the first field of the text.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    int exitStatus = -1;
    long peakKiB = 0;
    std::istringstream fields(text);
    // The report is four fields in this order: exit status, wall ms, CPU ms and peak KiB. A peak
    // of 153600 KiB becomes 150 MiB.
    if (!(fields >> exitStatus >> run.wallMs >> run.cpuMs >> peakKiB))
        return run;
    run.peakMiB = static_cast<double>(peakKiB) / 1024;
    struct stat written
    {
    };
    run.ok = exitStatus == 0 && stat(out.c_str(), &written) == 0;
    run.fileBytes = run.ok ? static_cast<long>(written.st_size) : 0;
    return run;
}

// The output path goes in twice: once to fill OUT in the arguments, once for runOnce to remove
// beforehand and look for afterwards.
Run runSubject(const RenderSubject& subject, const std::string& size, const std::string& svg,
    const std::string& out, const std::string& cpus)
{
    return runOnce(expanded(subject.argv, size, svg, out), out, cpus, subject.unset, subject.set);
}

// Returns subjects.size() when rsvg-convert is not among the subjects, so callers compare the
// index with the size before using it.
std::size_t rsvgIndex(const std::vector<RenderSubject>& subjects)
{
    for (std::size_t i = 0; i < subjects.size(); ++i)
        if (subjects[i].argv.front() == "rsvg-convert")
            return i;
    return subjects.size();
}

} // namespace

// Returns one result per size and subject, sizes in the plan's order and subjects in theirs. A
// failure before the measured rounds sets error and returns nothing, even if earlier sizes were
// finished; a failure within them is only counted. There must be at least one subject, since the
// rotation divides by their number and subject 0 is the reference for the ratios.
std::vector<RenderResult> measureRender(const std::vector<RenderSubject>& subjects,
    const std::string& svgMaker, const RenderPlan& plan, std::string* error)
{
    const QTemporaryDir scratch;
    const std::string dir = scratch.path().toStdString();
    const std::string out = dir + "/out.png";
    const std::size_t n = subjects.size(), rsvg = rsvgIndex(subjects);

    std::vector<RenderResult> results;
    for (const std::string& size : plan.sizes) {
        // The same figure as the PNG, from the same program, drawn by rsvg.
        std::string svg = dir;
        svg.append("/figure-").append(size).append(".svg");
        // Made once per size, outside the timed rounds and without the core list, so
        // rsvg-convert's time does not include writing the SVG.
        const Run made = runOnce({svgMaker, "-d", "7", "-f", "-s", "--size", size, "-o", svg}, svg, {});
        if (!made.ok) {
            *error = svgMaker + " could not write the SVG";
            return {};
        }
        // One run of each first, unmeasured: the file cache then holds them
        // all, and a subject that cannot run at all is named.
        for (const RenderSubject& subject : subjects)
            if (!runSubject(subject, size, svg, out, plan.cpus).ok) {
                *error = subject.argv.front() + " failed at " + size + " pixels";
                return {};
            }

        // Failed runs add no sample, so these lists can differ in length between subjects.
        std::vector<std::vector<double>> wall(n), cpu(n), peak(n), toFirst(n), peakToFirst(n), toRsvg(n);
        std::vector<RenderResult> atSize(n);
        for (int round = 0; round < plan.rounds; ++round) {
            std::vector<Run> inRound(n);
            for (std::size_t k = 0; k < n; ++k) {
                // Each round starts one subject later: with three, round 0 runs 0, 1, 2 and round
                // 1 runs 1, 2, 0. Results are stored by subject, not by turn.
                const std::size_t s = (static_cast<std::size_t>(round) + k) % n;
                inRound[s] = runSubject(subjects[s], size, svg, out, plan.cpus);
            }
            // Ratios wait until the round is complete, because the rotation can run subject 0 or
            // rsvg-convert after the subject compared with it.
            for (std::size_t s = 0; s < n; ++s) {
                const Run& r = inRound[s];
                if (!r.ok) {
                    ++atSize[s].failed;
                    continue;
                }
                wall[s].push_back(r.wallMs);
                cpu[s].push_back(r.cpuMs);
                peak[s].push_back(r.peakMiB);
                atSize[s].fileBytes = r.fileBytes;
                // A pair needs both runs of the same round: 300 ms against 200 ms gives 1.5, and a
                // round where the reference failed gives no ratio.
                if (inRound[0].ok) {
                    toFirst[s].push_back(r.wallMs / inRound[0].wallMs);
                    peakToFirst[s].push_back(r.peakMiB / inRound[0].peakMiB);
                }
                if (rsvg < n && inRound[rsvg].ok)
                    toRsvg[s].push_back(r.wallMs / inRound[rsvg].wallMs);
            }
        }
        // A subject that failed in every round still gets a row, with its failure count and
        // summaries of empty lists.
        for (std::size_t s = 0; s < n; ++s) {
            RenderResult& r = atSize[s];
            r.name = subjects[s].name;
            r.size = size;
            r.wallMs = summarize(wall[s]);
            r.cpuMs = summarize(cpu[s]);
            r.peakMiB = summarize(peak[s]);
            r.wallToFirst = summarize(toFirst[s]);
            r.peakToFirst = summarize(peakToFirst[s]);
            r.wallToRsvg = summarize(toRsvg[s]);
            results.push_back(r);
        }
    }
    return results;
}

namespace {

// A target met or not, from the paired median.
const char* verdict(const Summary& ratio, double most)
{
    // The empty case is tested first, so a ratio without samples is not judged; a median equal to
    // the limit is met.
    return ratio.n == 0 ? "not measured" : ratio.median <= most ? "met" : "missed";
}

// The pointer is into results and lasts only as long as that vector is unchanged. Null is an
// ordinary answer, as for 8192 in a --quick run with the default sizes.
const RenderResult* find(
    const std::vector<RenderResult>& results, const std::string& name, const std::string& size)
{
    for (const RenderResult& r : results)
        if (r.name == name && r.size == size)
            return &r;
    return nullptr;
}

// The cores a CPU list as taskset takes it names ("0,1", "0-3"); 0 for
// none given.
int cpuCount(const std::string& cpus)
{
    // "0,2-5" gives 1 + (5 - 2 + 1) = 5. std::stoi throws when a range's end is not a number.
    int count = 0;
    std::istringstream list(cpus);
    for (std::string item; std::getline(list, item, ',');) {
        const std::size_t dash = item.find('-');
        count += dash == std::string::npos
            ? 1
            : std::stoi(item.substr(dash + 1)) - std::stoi(item.substr(0, dash)) + 1;
    }
    return count;
}

// A smooth PNG no slower and no larger in memory than the other build's,
// medians side by side.
void printNoWorse(const RenderResult* now, const RenderResult* before)
{
    // Prints nothing when either row is absent or has no samples, so callers can ask for sizes
    // that were not run.
    if (!now || !before || now->wallMs.n == 0 || before->wallMs.n == 0)
        return;
    // The wall median is held against the other build's upper quartile and the peak against its
    // median plus 2%: with quartile 210 ms and peak 100 MiB, 208 ms and 102 MiB are met.
    std::printf(
        "target at %s, %s: no slower and no larger than %s: wall %.0f ms against %.0f [IQR %.0f], peak %.0f "
        "MiB against %.0f (%s)\n",
        now->size.c_str(), now->name.c_str(), before->name.c_str(), now->wallMs.median, before->wallMs.median,
        before->wallMs.p75 - before->wallMs.p25, now->peakMiB.median, before->peakMiB.median,
        now->wallMs.median <= before->wallMs.p75 && now->peakMiB.median <= before->peakMiB.median * 1.02
            ? "met"
            : "missed");
}

} // namespace

// Takes the same subjects and plan that measureRender was given: targets look rows up by subject
// name and size, and the heading names the first subject as the reference.
void printRender(const std::vector<RenderResult>& results, const std::vector<RenderSubject>& subjects,
    const RenderPlan& plan)
{
    std::printf("\nRender: depth 7, filled and shaded, as a child process from spawn to exit; CPU time and "
                "peak memory from wait4; %d rounds, the order rotating%s%s. Ratios are paired with the "
                "run in the same round: \"/ first\" with %s.\n",
        plan.rounds, plan.cpus.empty() ? "" : ", on CPUs ", plan.cpus.c_str(), subjects.front().name.c_str());
    std::printf("%-38s %9s | %-24s | %-24s | %-20s | %-20s | %-20s | %-20s | %9s\n", "subject", "size",
        "wall ms [IQR]", "cpu ms [IQR]", "peak MiB [IQR]", "wall / first [IQR]", "peak / first [IQR]",
        "wall / rsvg [IQR]", "bytes");
    for (const RenderResult& r : results)
        std::printf("%-38s %9s | %-24s | %-24s | %-20s | %-20s | %-20s | %-20s | %9ld%s\n", r.name.c_str(),
            r.size.c_str(), spread(r.wallMs, "%.0f").c_str(), spread(r.cpuMs, "%.0f").c_str(),
            spread(r.peakMiB, "%.0f").c_str(), spread(r.wallToFirst).c_str(), spread(r.peakToFirst).c_str(),
            spread(r.wallToRsvg).c_str(), r.fileBytes, r.failed ? "  (some runs failed)" : "");
    // This build's aliased PNG against rsvg-convert, its peak memory at the
    // largest size, and its smooth PNG against the other build's.
    const double most8192 = cpuCount(plan.cpus) == 2 ? 0.4 : 0.2;
    for (const RenderSubject& subject : subjects) {
        // Other builds and rsvg-convert serve only as references and have no targets of their own.
        if (subject.otherBuild || subject.argv.front() == "rsvg-convert")
            continue;
        // A smooth subject is set against every other build's subject with the same smoothOf, then
        // skips the rsvg-convert and memory targets below, which are for aliased output.
        if (!subject.smoothOf.empty()) {
            for (const RenderSubject& other : subjects)
                if (other.otherBuild && other.smoothOf == subject.smoothOf)
                    for (const std::string& size : {std::string("800"), std::string("8192")})
                        printNoWorse(find(results, subject.name, size), find(results, other.name, size));
            continue;
        }
        // The limit at 8192 is 0.4 when the list names exactly two cores and 0.2 otherwise, also
        // with no list. Where rsvg-convert was left out, the verdict is "not measured".
        for (const auto& [size, most] :
            {std::pair<std::string, double>("800", 0.5), {"1920x1080", 0.5}, {"8192", most8192}})
            if (const RenderResult* r = find(results, subject.name, size))
                std::printf("target at %s, %s: wall at most %.1f x rsvg-convert's: %.3f (%s)\n", size.c_str(),
                    subject.name.c_str(), most, r->wallToRsvg.median, verdict(r->wallToRsvg, most));
        if (const RenderResult* r = find(results, subject.name, "8192"); r && r->peakMiB.n > 0)
            std::printf("target at 8192, %s: peak memory at most 150 MiB: %.0f MiB (%s)\n",
                subject.name.c_str(), r->peakMiB.median, r->peakMiB.median <= 150 ? "met" : "missed");
    }
    std::fflush(stdout);
}
