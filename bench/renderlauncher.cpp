// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// renderlauncher.cpp: runs one render as a child of its own and prints how
// it went, for the benchmark's render part.
//
//   render-launcher [-c CPUS] [-u NAME]... [-e NAME=VALUE]... -- PROGRAM [ARGUMENT...]
//
// A child's peak resident size counts what it held at the fork: forked
// from the benchmark, which has grown to hundreds of MiB by the time it
// renders, every child would read as large. The benchmark instead execs
// this small program, which forks the render from its own few pages, so
// that each render's peak is its own. -c runs the render on the CPUs
// listed ("0,1"), -u takes NAME out of its environment, -e sets NAME to
// VALUE there. Prints one line,
// "STATUS WALL_MS CPU_MS PEAK_KIB", STATUS being the exit status, or -1
// where the render did not exit normally; the render's own output goes to
// /dev/null.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool setCpus(const char* cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::string list(cpus);
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        CPU_SET(std::atoi(list.substr(at, comma - at).c_str()), &set);
        at = comma + 1;
    }
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

double ms(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

int usage()
{
    std::fputs("usage: render-launcher [-c CPUS] [-u NAME]... [-e NAME=VALUE]... -- PROGRAM [ARGUMENT...]\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    const char* cpus = nullptr;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "-c") == 0 && i + 1 < argc)
            cpus = argv[++i];
        else if (std::strcmp(argv[i], "-u") == 0 && i + 1 < argc)
            unsetenv(argv[++i]);
        else if (std::strcmp(argv[i], "-e") == 0 && i + 1 < argc && std::strchr(argv[i + 1], '='))
            putenv(argv[++i]);
        else
            return usage();
    }
    if (i + 1 >= argc)
        return usage();
    char** command = argv + i + 1;

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (cpus && !setCpus(cpus))
            _exit(126);
        execvp(command[0], command);
        _exit(127);
    }
    if (pid < 0)
        return 1;
    int status = 0;
    rusage used {};
    if (wait4(pid, &status, 0, &used) != pid)
        return 1;
    const double wall
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d %.3f %.3f %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, wall,
        ms(used.ru_utime) + ms(used.ru_stime), used.ru_maxrss);
    return 0;
}
