// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// failingcalls.cpp: loaded into a program under test (LD_PRELOAD), makes
// one system call fail as a disk or a file system can, where no real one
// can be made to fail on demand: HEXAGRAM_FAILING_CALL names it.
//
//   fsync   fsync() and fdatasync() fail with EIO, as on a disk that lost
//           the data it had taken (or NFS, or a quota, that tells only then)
//   rename  rename() and renameat() fail with EIO, as where the directory
//           cannot be written at the last moment
//   deflate zlib cannot start a stream (deflateInit2_ says Z_MEM_ERROR), as
//           where memory runs out
//
// Every other call, and these where the variable names another, go on to
// the C library's own.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <zlib.h>

namespace {

bool failing(const char* call)
{
    const char* chosen = std::getenv("HEXAGRAM_FAILING_CALL");
    return chosen && std::strcmp(chosen, call) == 0;
}

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd)
{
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
