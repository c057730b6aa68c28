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

struct Run
{
    bool ok = false;
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
    long fileBytes = 0;
};

std::vector<std::string> expanded(
    const std::vector<std::string>& argv, int size, const std::string& svg, const std::string& out)
{
    std::vector<std::string> args;
    args.reserve(argv.size());
    for (const std::string& arg : argv)
        args.push_back(arg == "SIZE" ? std::to_string(size) : arg == "SVG" ? svg : arg == "OUT" ? out : arg);
    return args;
}

// Through the launcher, so that the run's peak memory is its own and not
// what the benchmark held when it forked.
Run runOnce(const std::vector<std::string>& args, const std::string& out, const std::string& cpus,
    const std::vector<std::string>& unset = {}, const std::vector<std::string>& set = {})
{
    std::vector<std::string> line = {RENDER_LAUNCHER};
    if (!cpus.empty())
        line.insert(line.end(), {"-c", cpus});
    for (const std::string& name : unset)
        line.insert(line.end(), {"-u", name});
    for (const std::string& setting : set)
        line.insert(line.end(), {"-e", setting});
    line.emplace_back("--");
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(line.size() + 1);
    for (const std::string& arg : line)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    unlink(out.c_str());
    Run run;
    std::array<int, 2> report {};
    if (pipe(report.data()) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(report[1], STDOUT_FILENO);
        close(report[0]);
        close(report[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(report[1]);
    std::string text;
    std::array<char, 256> buffer {};
    for (ssize_t got; (got = read(report[0], buffer.data(), buffer.size())) > 0;)
        text.append(buffer.data(), static_cast<std::size_t>(got));
    close(report[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    int exitStatus = -1;
    long peakKiB = 0;
    std::istringstream fields(text);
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

Run runSubject(const RenderSubject& subject, int size, const std::string& svg, const std::string& out,
    const std::string& cpus)
{
    return runOnce(expanded(subject.argv, size, svg, out), out, cpus, subject.unset, subject.set);
}

std::size_t rsvgIndex(const std::vector<RenderSubject>& subjects)
{
    for (std::size_t i = 0; i < subjects.size(); ++i)
        if (subjects[i].argv.front() == "rsvg-convert")
            return i;
    return subjects.size();
}

} // namespace

std::vector<RenderResult> measureRender(const std::vector<RenderSubject>& subjects,
    const std::string& svgMaker, const RenderPlan& plan, std::string* error)
{
    const QTemporaryDir scratch;
    const std::string dir = scratch.path().toStdString();
    const std::string out = dir + "/out.png";
    const std::size_t n = subjects.size(), rsvg = rsvgIndex(subjects);

    std::vector<RenderResult> results;
    for (int size : plan.sizes) {
        // The same figure as the PNG, from the same program, drawn by rsvg.
        const std::string svg = dir + "/figure-" + std::to_string(size) + ".svg";
        const Run made
            = runOnce({svgMaker, "-d", "7", "-f", "-s", "--size", std::to_string(size), "-o", svg}, svg, {});
        if (!made.ok) {
            *error = svgMaker + " could not write the SVG";
            return {};
        }
        // One run of each first, unmeasured: the file cache then holds them
        // all, and a subject that cannot run at all is named.
        for (const RenderSubject& subject : subjects)
            if (!runSubject(subject, size, svg, out, plan.cpus).ok) {
                *error = subject.argv.front() + " failed at " + std::to_string(size) + " pixels";
                return {};
            }

        std::vector<std::vector<double>> wall(n), cpu(n), peak(n), toFirst(n), peakToFirst(n), toRsvg(n);
        std::vector<RenderResult> atSize(n);
        for (int round = 0; round < plan.rounds; ++round) {
            std::vector<Run> inRound(n);
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t s = (static_cast<std::size_t>(round) + k) % n;
                inRound[s] = runSubject(subjects[s], size, svg, out, plan.cpus);
            }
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
                if (inRound[0].ok) {
                    toFirst[s].push_back(r.wallMs / inRound[0].wallMs);
                    peakToFirst[s].push_back(r.peakMiB / inRound[0].peakMiB);
                }
                if (rsvg < n && inRound[rsvg].ok)
                    toRsvg[s].push_back(r.wallMs / inRound[rsvg].wallMs);
            }
        }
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
    return ratio.n == 0 ? "not measured" : ratio.median <= most ? "met" : "missed";
}

const RenderResult* find(const std::vector<RenderResult>& results, const std::string& name, int size)
{
    for (const RenderResult& r : results)
        if (r.name == name && r.size == size)
            return &r;
    return nullptr;
}

} // namespace

void printRender(const std::vector<RenderResult>& results, const std::vector<RenderSubject>& subjects,
    const RenderPlan& plan)
{
    std::printf("\nRender: depth 7, filled and shaded, as a child process from spawn to exit; CPU time and "
                "peak memory from wait4; %d rounds, the order rotating%s%s. Ratios are paired with the "
                "run in the same round: \"/ first\" with %s.\n",
        plan.rounds, plan.cpus.empty() ? "" : ", on CPUs ", plan.cpus.c_str(), subjects.front().name.c_str());
    std::printf("%-38s %5s | %-24s | %-24s | %-20s | %-20s | %-20s | %-20s | %9s\n", "subject", "size",
        "wall ms [IQR]", "cpu ms [IQR]", "peak MiB [IQR]", "wall / first [IQR]", "peak / first [IQR]",
        "wall / rsvg [IQR]", "bytes");
    for (const RenderResult& r : results)
        std::printf("%-38s %5d | %-24s | %-24s | %-20s | %-20s | %-20s | %-20s | %9ld%s\n", r.name.c_str(),
            r.size, spread(r.wallMs, "%.0f").c_str(), spread(r.cpuMs, "%.0f").c_str(),
            spread(r.peakMiB, "%.0f").c_str(), spread(r.wallToFirst).c_str(), spread(r.peakToFirst).c_str(),
            spread(r.wallToRsvg).c_str(), r.fileBytes, r.failed ? "  (some runs failed)" : "");
    // This build's subjects against rsvg-convert, and against the other
    // build's peak memory, where one was given.
    const RenderSubject* other = nullptr;
    for (const RenderSubject& subject : subjects)
        if (subject.otherBuild && !other)
            other = &subject;
    for (const RenderSubject& subject : subjects) {
        if (subject.otherBuild || subject.argv.front() == "rsvg-convert")
            continue;
        if (const RenderResult* at800 = find(results, subject.name, 800))
            std::printf("target at 800, %s: wall at most 1 x rsvg-convert's: %.3f (%s)\n",
                subject.name.c_str(), at800->wallToRsvg.median, verdict(at800->wallToRsvg, 1));
        const RenderResult* at8192 = find(results, subject.name, 8192);
        if (!at8192)
            continue;
        std::printf("target at 8192, %s: wall at most 0.35 x rsvg-convert's: %.3f (%s)\n",
            subject.name.c_str(), at8192->wallToRsvg.median, verdict(at8192->wallToRsvg, 0.35));
        const RenderResult* before = other ? find(results, other->name, 8192) : nullptr;
        if (before && before->peakMiB.n > 0 && at8192->peakMiB.n > 0)
            std::printf("target at 8192, %s: peak memory at most %s's: %.0f MiB against %.0f (%s)\n",
                subject.name.c_str(), other->name.c_str(), at8192->peakMiB.median, before->peakMiB.median,
                at8192->peakMiB.median <= before->peakMiB.median ? "met" : "missed");
    }
    // Smooth edges cost at most twice the aliased picture's time and stay
    // under its peak memory.
    for (const RenderSubject& subject : subjects) {
        if (subject.name.find("smooth") == std::string::npos)
            continue;
        const RenderResult* at8192 = find(results, subject.name, 8192);
        if (!at8192 || at8192->wallToFirst.n == 0)
            continue;
        std::printf(
            "target at 8192, %s: wall at most 2 x %s's: %.3f (%s); peak memory below its: %.3f (%s)\n",
            subject.name.c_str(), subjects.front().name.c_str(), at8192->wallToFirst.median,
            verdict(at8192->wallToFirst, 2), at8192->peakToFirst.median,
            at8192->peakToFirst.median < 1 ? "met" : "missed");
    }
    std::fflush(stdout);
}
