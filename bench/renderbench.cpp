// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// renderbench.cpp: the render tools run with fork and exec, timed to their
// exit, their CPU time and peak memory from wait4.
#include "renderbench.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sstream>
#include <sys/resource.h>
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

bool setCpus(const std::string& cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::istringstream list(cpus);
    for (std::string cpu; std::getline(list, cpu, ',');)
        CPU_SET(std::stoi(cpu), &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

double ms(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

Run runOnce(const std::vector<std::string>& args, const std::string& out, const std::string& cpus)
{
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    unlink(out.c_str());
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only the child's own chatter is silenced; a failed run shows in
        // the table.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (!cpus.empty() && !setCpus(cpus))
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Run run;
    if (pid < 0)
        return run;
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
    struct stat written
    {
    };
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && stat(out.c_str(), &written) == 0;
    run.fileBytes = run.ok ? static_cast<long>(written.st_size) : 0;
    return run;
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
            if (!runOnce(expanded(subject.argv, size, svg, out), out, plan.cpus).ok) {
                *error = subject.argv.front() + " failed at " + std::to_string(size) + " pixels";
                return {};
            }

        std::vector<std::vector<double>> wall(n), cpu(n), peak(n), toFirst(n), peakToFirst(n), toRsvg(n);
        std::vector<RenderResult> atSize(n);
        for (int round = 0; round < plan.rounds; ++round) {
            std::vector<Run> inRound(n);
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t s = (static_cast<std::size_t>(round) + k) % n;
                inRound[s] = runOnce(expanded(subjects[s].argv, size, svg, out), out, plan.cpus);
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
    // The targets are set against the other build, where one was given.
    std::string before, smooth;
    for (const RenderSubject& subject : subjects) {
        if (subject.name.find("the other build") != std::string::npos)
            before = subject.name;
        else if (subject.name.find("smooth") != std::string::npos)
            smooth = subject.name;
    }
    const RenderResult* now8192 = find(results, subjects.front().name, 8192);
    const RenderResult* then8192 = before.empty() ? nullptr : find(results, before, 8192);
    const RenderResult* then800 = before.empty() ? nullptr : find(results, before, 800);
    if (now8192) {
        std::printf("target at 8192: wall at most 0.5 x rsvg-convert's: %.3f (%s)\n",
            now8192->wallToRsvg.median, verdict(now8192->wallToRsvg, 0.5));
    }
    if (now8192 && then8192 && then8192->wallToFirst.n > 0) {
        // The other build's ratio to this one, turned round.
        const double wall = 1 / then8192->wallToFirst.median, peak = 1 / then8192->peakToFirst.median;
        std::printf("target at 8192 against %s: wall at most %s x its: %.3f (%s); peak memory at most 0.45 x "
                    "its: %.3f (%s)\n",
            before.c_str(), plan.cpus.empty() ? "0.35" : "0.6", wall,
            wall <= (plan.cpus.empty() ? 0.35 : 0.6) ? "met" : "missed", peak,
            peak <= 0.45 ? "met" : "missed");
    }
    // Smooth edges cost at most twice the aliased picture's time and stay
    // under its peak memory.
    const RenderResult* smooth8192 = smooth.empty() ? nullptr : find(results, smooth, 8192);
    if (smooth8192 && smooth8192->wallToFirst.n > 0)
        std::printf("target at 8192 for %s: wall at most 2 x the aliased PNG's: %.3f (%s); peak memory below "
                    "its: %.3f (%s)\n",
            smooth.c_str(), smooth8192->wallToFirst.median, verdict(smooth8192->wallToFirst, 2),
            smooth8192->peakToFirst.median, smooth8192->peakToFirst.median < 1 ? "met" : "missed");
    if (then800 && then800->wallToFirst.n > 0) {
        const double wall = 1 / then800->wallToFirst.median;
        std::printf("target at 800 against %s: wall at most 1 x its: %.3f (%s)\n", before.c_str(), wall,
            wall <= 1 ? "met" : "missed");
    }
    std::fflush(stdout);
}
