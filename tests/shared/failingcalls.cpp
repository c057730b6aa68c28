// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// failingcalls.cpp: loaded into a program under test (LD_PRELOAD), makes
// one system call fail as a disk or a file system can, where no real one
// can be made to fail on demand: HEXAGRAM_FAILING_CALL names it, or several
// with commas between them.
//
//   fsync   fsync() and fdatasync() fail with EIO, as on a disk that lost
//           the data it had taken (or NFS, or a quota, that tells only then)
//   rename  rename() and renameat() fail with EIO, as where the directory
//           cannot be written at the last moment
//   deflate zlib cannot start a stream (deflateInit2_ says Z_MEM_ERROR), as
//           where memory runs out
//   fsync-wait
//           fsync() makes the file HEXAGRAM_FSYNC_WAITING names, then waits
//           a minute, as a slow disk can, for a test to send a signal then
//   tmpfile open() cannot make an unnamed file (O_TMPFILE fails with
//           EOPNOTSUPP), as on a file system without them
//   close   close() of a regular file open for writing fails with EIO, as
//           NFS or a quota can tell a lost write only then
//   pipe-at-open
//           open() for writing of the name HEXAGRAM_PIPE_AT gives puts a
//           named pipe there first, with a reader, as another program can
//           between a check of the name and its opening
//
// Every other call, and these where the variable names another, go on to
// the C library's own.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <cstdarg>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// HEXAGRAM_FAILING_CALL may name several, with commas between.
bool failing(const char* call)
{
    const char* chosen = std::getenv("HEXAGRAM_FAILING_CALL");
    const std::size_t length = std::strlen(call);
    for (const char* at = chosen; at && *at; at = std::strchr(at, ',') ? std::strchr(at, ',') + 1 : nullptr) {
        if (std::strncmp(at, call, length) == 0 && (at[length] == ',' || at[length] == '\0'))
            return true;
    }
    return false;
}

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Makes the file the test waits for, then waits, woken early only by a
// signal whose handler returns.
void waitForSignal()
{
    if (const char* mark = std::getenv("HEXAGRAM_FSYNC_WAITING"))
        next<int (*)(int)>("close")(creat(mark, 0600));
    sleep(60);
}

// The pipe, and its reader, which stays open.
template <typename Open> void putPipeAt(const char* name, const char* path, int flags)
{
    const char* at = std::getenv("HEXAGRAM_PIPE_AT");
    if (!failing("pipe-at-open") || !at || std::strcmp(at, path) != 0 || (flags & O_ACCMODE) != O_WRONLY)
        return;
    unlink(path);
    mkfifo(path, 0600);
    next<Open>(name)(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
}

template <typename Open> int opened(const char* name, const char* path, int flags, va_list arguments)
{
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
    if ((flags & O_TMPFILE) == O_TMPFILE && failing("tmpfile")) {
        errno = EOPNOTSUPP;
        return -1;
    }
    putPipeAt<Open>(name, path, flags);
    return next<Open>(name)(path, flags, mode);
}

} // namespace

extern "C" {

int open(const char* file, int oflag, ...)
{
    va_list arguments;
    va_start(arguments, oflag);
    const int fd = opened<int (*)(const char*, int, ...)>("open", file, oflag, arguments);
    va_end(arguments);
    return fd;
}

int open64(const char* file, int oflag, ...)
{
    va_list arguments;
    va_start(arguments, oflag);
    const int fd = opened<int (*)(const char*, int, ...)>("open64", file, oflag, arguments);
    va_end(arguments);
    return fd;
}

// What open() calls without a mode where the program is built with
// _FORTIFY_SOURCE.
int __open_2(const char* path, int oflag)
{
    putPipeAt<int (*)(const char*, int, ...)>("open", path, oflag);
    return next<int (*)(const char*, int)>("__open_2")(path, oflag);
}

int __open64_2(const char* path, int oflag)
{
    putPipeAt<int (*)(const char*, int, ...)>("open64", path, oflag);
    return next<int (*)(const char*, int)>("__open64_2")(path, oflag);
}

int close(int fd)
{
    struct stat status
    {
    };
    if (failing("close") && fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
        && (fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY) {
        next<int (*)(int)>("close")(fd);
        errno = EIO;
        return -1;
    }
    return next<int (*)(int)>("close")(fd);
}

int fsync(int fd)
{
    if (failing("fsync-wait"))
        waitForSignal();
    if (failing("fsync")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fildes)
{
    if (failing("fsync")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int)>("fdatasync")(fildes);
}

int rename(const char* from, const char* to)
{
    if (failing("rename")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    if (failing("rename")) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int deflateInit2_(z_streamp stream, int level, int method, int windowBits, int memLevel, int strategy,
    const char* version, int size)
{
    if (failing("deflate"))
        return Z_MEM_ERROR;
    return next<int (*)(z_streamp, int, int, int, int, int, const char*, int)>("deflateInit2_")(
        stream, level, method, windowBits, memLevel, strategy, version, size);
}

} // extern "C"
