// startup.cpp: child processes with posix_spawn, their report read from a
// pipe, their peak memory from /proc.
#include "startup.h"

#include <QElapsedTimer>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int probeTimeoutMs = 30000;

struct Child
{
    pid_t pid = -1;
    int output = -1;
};

Child spawn(const std::string& path, std::string* error)
{
    Child child;
    std::array<int, 2> pipeEnds {};
    if (pipe(pipeEnds.data()) != 0) {
        *error = std::strerror(errno);
        return child;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    // The toolkit's start-up chatter would drown the table; a failed run is
    // reported, and running the probe by hand shows why.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::array<char*, 2> argv = {const_cast<char*>(path.c_str()), nullptr};
    const int failed = posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed != 0) {
        *error = path + ": " + std::strerror(failed);
        close(pipeEnds[0]);
        child.pid = -1;
        return child;
    }
    child.output = pipeEnds[0];
    return child;
}

// Reads one line, or returns false at end of output or after the timeout.
bool readLine(int fd, std::string* line, const QElapsedTimer& since)
{
    line->clear();
    char c = 0;
    for (;;) {
        pollfd ready {fd, POLLIN, 0};
        const int left = probeTimeoutMs - static_cast<int>(since.elapsed());
        if (left <= 0 || poll(&ready, 1, left) <= 0)
            return false;
        if (read(fd, &c, 1) != 1)
            return false;
        if (c == '\n')
            return true;
        *line += c;
    }
}

// VmHWM of a running process; wait4's ru_maxrss cannot tell the child's peak
// from ours, since posix_spawn's child begins in our address space.
long peakRssKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

} // namespace

StartupRun runProbe(const std::string& path)
{
    StartupRun run;
    QElapsedTimer clock;
    clock.start();
    const Child child = spawn(path, &run.error);
    if (child.pid < 0)
        return run;

    std::string line;
    bool sawFirst = readLine(child.output, &line, clock) && line == "first-frame";
    run.firstFrameMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    bool sawCounts = sawFirst && readLine(child.output, &line, clock)
        && std::sscanf(line.c_str(), "drawn %d composed %d paint-events %d peak-rss-kib %ld", &run.drawn,
               &run.composed, &run.paintEvents, &run.maxRssKiB)
            == 4;
    if (!sawCounts)
        kill(child.pid, SIGKILL);
    close(child.output);

    int status = 0;
    waitpid(child.pid, &status, 0);
    run.ok = sawCounts && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok)
        run.error = path + ": no start-up report (run it by hand to see its messages)";
    return run;
}

StartupRun runFor(const std::string& path, int ms)
{
    StartupRun run;
    const Child child = spawn(path, &run.error);
    if (child.pid < 0)
        return run;
    usleep(static_cast<useconds_t>(ms) * 1000);
    run.maxRssKiB = peakRssKiB(child.pid);
    kill(child.pid, SIGTERM);
    close(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    run.ok = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    if (!run.ok)
        run.error = path + ": ended before it was stopped";
    return run;
}
