// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturefile.cpp: where a picture goes.
#include "picturefile.h"

#include "systemerror.h"
#include "temporaryname.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

// The file is written with the system's own calls rather than QSaveFile, so
// that each failure keeps its errno and is told in the language of the
// message around it, and so that a named pipe can be opened without waiting.

namespace {

bool standardOutputClosed = false;

// An open file, closed when it goes.
class Descriptor
{
public:
    explicit Descriptor(int fd, bool owned = true)
        : fd(fd)
        , owned(owned)
    { }
    ~Descriptor()
    {
        if (owned && fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd; }
    // Closes it now, for the error a network file system or a quota may
    // give only here; 0 or the errno.
    int close()
    {
        const int closed = owned ? ::close(std::exchange(fd, -1)) : 0;
        return closed == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int fd = -1;
    bool owned = true;
};

// Why `picture` could not all be written to `fd`, or an empty string. A
// write cut short says no reason; the next one, for the rest, fails with the
// system's.
QString writeAll(int fd, const QByteArray& picture)
{
    for (qsizetype done = 0; done < picture.size();) {
        const ssize_t written = ::write(fd, picture.constData() + done, size_t(picture.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return systemError(errno);
        if (written == 0)
            return systemError(EIO);
        done += written;
    }
    return {};
}

// Why what was written to `fd` may not have reached its disk, or an empty
// string. Some file systems (NFS, a quota) say so only here; a pipe, a
// terminal or a device has nothing to sync.
QString syncProblem(int fd)
{
    // ENOTSUP and EOPNOTSUPP are one number on Linux, two elsewhere.
    if (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP)
        return {};
    return systemError(errno);
}

// The file `path` names: a symbolic link is written through, to the file it
// points to, as an editor saves through one, and so is a chain of them that
// ends in a name with no file yet. A loop of links names no file: `path`
// itself, which the write then refuses.
QString targetOf(const QString& path)
{
    QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    if (QString target = info.canonicalFilePath(); !target.isEmpty())
        return target;
    // The kernel follows no more than 40 links in a name.
    for (int followed = 0; followed < 40 && info.isSymLink(); ++followed)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? QFileInfo(path).absoluteFilePath() : info.absoluteFilePath();
}

// Whether following `path`'s symbolic links ends in a loop.
bool isLinkLoop(const QString& path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) != 0 && errno == ELOOP;
}

// The permissions a new file gets here: the process's umask, as
// /proc/self/status tells it, since umask() cannot read it without setting
// it for every thread at once.
mode_t newFileMode()
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:"))
                mask = mode_t(std::strtoul(line.mid(6).trimmed().constData(), nullptr, 8));
        }
    }
    return 0666 & ~mask;
}

// Whether `target` is there and may not be written: a file made read-only is
// kept so, not replaced by the rename.
bool isReadOnly(const QString& target)
{
    const QByteArray name = QFile::encodeName(target);
    return ::access(name.constData(), F_OK) == 0 && ::access(name.constData(), W_OK) != 0;
}

// The permissions the file replacing `target` gets: those of the file it
// replaces, or those of a new file.
mode_t modeFor(const QString& target)
{
    struct stat old
    {
    };
    return ::stat(QFile::encodeName(target).constData(), &old) == 0 ? old.st_mode & 0777 : newFileMode();
}

// A new, empty file beside `target`, with the permissions of modeFor(). It is
// made unnamed where the file system can (O_TMPFILE), so that the kernel
// removes it if the process ends before it is linked in, and `name` is left
// empty; elsewhere under a name no other file has, given in `name`. -1, with
// errno set, where none can be made.
int makeBeside(const QString& target, QByteArray* name)
{
    const QByteArray directory = QFile::encodeName(QFileInfo(target).absolutePath());
    const mode_t mode = modeFor(target);
    name->clear();
    int fd = ::open(directory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // EISDIR from kernels before 3.11, EOPNOTSUPP from file systems without it.
    if (fd < 0 && errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL)
        return -1;
    if (fd < 0) {
        *name = directory + "/.hexagram-XXXXXX";
        fd = ::mkostemp(name->data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
    }
    // The mode given to open() passes through the umask; where the file
    // system keeps no permissions, the file keeps those it was made with.
    ::fchmod(fd, mode);
    return fd;
}

// Links the unnamed file `fd` into `directory` under a name no other file
// has, given in `name` and held by `named`; false, with errno set, where it
// cannot. Through /proc, as AT_EMPTY_PATH needs a privilege a user has not.
// The signals that remove a held name wait in this thread until it is held.
bool linkIn(int fd, const QString& directory, TemporaryName* named, QByteArray* name)
{
    const QByteArray open = "/proc/self/fd/" + QByteArray::number(fd);
    static constexpr std::string_view letters
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&ending, signal);
    ::pthread_sigmask(SIG_BLOCK, &ending, &before);
    bool linked = false;
    for (int tries = 0; tries < 100 && !linked; ++tries) {
        QByteArray chosen = QFile::encodeName(directory) + "/.hexagram-";
        for (int i = 0; i < 6; ++i)
            chosen += letters[std::size_t(QRandomGenerator::global()->bounded(int(letters.size())))];
        linked = ::linkat(AT_FDCWD, open.constData(), AT_FDCWD, chosen.constData(), AT_SYMLINK_FOLLOW) == 0;
        if (linked) {
            *name = chosen;
            named->hold(chosen);
        } else if (errno != EEXIST) {
            break;
        }
    }
    const int error = linked ? 0 : errno;
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return linked;
}

QString cannot(const QString& path, const QString& why)
{
    if (path == standardOutputName)
        return QCoreApplication::translate("PictureFile", "cannot write to standard output: %1").arg(why);
    return QCoreApplication::translate("PictureFile", "cannot write '%1': %2").arg(path, why);
}

QString refusedPipe(const QString& path)
{
    return QCoreApplication::translate("PictureFile",
        "cannot write to '%1': it is a named pipe, and writing to it would wait until another "
        "program reads it; choose a file")
        .arg(path);
}

bool isPipe(const QString& path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// A file that is not committed is removed, and the old file stays as it
// was: the new one replaces it by the rename, once it is whole and synced.
// While the new file has a name, SIGTERM, SIGINT and SIGHUP remove it first.
QString writeRegular(const QByteArray& picture, const QString& path)
{
    if (isLinkLoop(path))
        return cannot(path, systemError(ELOOP));
    const QString target = targetOf(path);
    if (isReadOnly(target))
        return cannot(path, systemError(EACCES));
    QByteArray temporary;
    Descriptor file(makeBeside(target, &temporary));
    if (file.get() < 0)
        return cannot(path, systemError(errno));
    TemporaryName named;
    named.hold(temporary);
    const auto dropped = [&](const QString& why) {
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        named.release();
        return cannot(path, why);
    };
    if (const QString why = writeAll(file.get(), picture); !why.isEmpty())
        return dropped(why);
    if (const QString why = syncProblem(file.get()); !why.isEmpty())
        return dropped(why);
    if (temporary.isEmpty() && !linkIn(file.get(), QFileInfo(target).absolutePath(), &named, &temporary))
        return dropped(systemError(errno));
    if (const int error = file.close())
        return dropped(systemError(error));
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        return dropped(systemError(errno));
    named.release();
    return {};
}

// A device, a named pipe or standard output, written as it is. Where the
// write may not wait, a pipe is refused, and the file is opened without
// waiting, so that a pipe put there since it was checked fails at once
// (ENXIO: no reader) or is seen for what it is.
QString writeDirect(const QByteArray& picture, const QString& path, Waiting waiting)
{
    const bool output = path == standardOutputName;
    if (!output && waiting == Waiting::Never && isPipe(path))
        return refusedPipe(path);
    const int flags
        = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_TRUNC | (waiting == Waiting::Never ? O_NONBLOCK : 0);
    Descriptor file(output ? STDOUT_FILENO : ::open(QFile::encodeName(path).constData(), flags), !output);
    if (file.get() < 0)
        return cannot(path, systemError(errno));
    if (!output && waiting == Waiting::Never) {
        struct stat status
        {
        };
        if (::fstat(file.get(), &status) != 0)
            return cannot(path, systemError(errno));
        if (S_ISFIFO(status.st_mode))
            return refusedPipe(path);
        // A device is written as it always is, waiting where it waits.
        ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    }
    if (const QString why = writeAll(file.get(), picture); !why.isEmpty())
        return cannot(path, why);
    if (const QString why = syncProblem(file.get()); !why.isEmpty())
        return cannot(path, why);
    if (const int error = file.close())
        return cannot(path, systemError(error));
    return {};
}

// Why the file system cannot hold a file named as `path`, or an empty string:
// the directory is there (the file made beside it tried that), but the name
// may be longer than the file system takes, which shows only when the new
// file is renamed to it.
QString nameProblem(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    long longest = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    if (longest <= 0)
        longest = NAME_MAX;
    if (name.size() > longest)
        return QCoreApplication::translate("PictureFile", "%1 (%2 bytes, where the file system takes %3)")
            .arg(systemError(ENAMETOOLONG))
            .arg(name.size())
            .arg(longest);
    if (QFile::encodeName(info.absoluteFilePath()).size() >= PATH_MAX)
        return systemError(ENAMETOOLONG);
    return {};
}

} // namespace

void guardStandardStreams()
{
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        if (fd == STDOUT_FILENO)
            standardOutputClosed = true;
        // The lowest free number: this one.
        ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
}

QString outputProblem(const QString& path, Waiting waiting)
{
    if (path == standardOutputName)
        return standardOutputClosed ? cannot(path, QCoreApplication::translate("PictureFile", "it is closed"))
                                    : QString();
    const auto cannotWriteTo = [&](const QString& why) {
        return QCoreApplication::translate("PictureFile", "cannot write to '%1': %2").arg(path, why);
    };
    const QFileInfo info(path);
    if (info.isDir())
        return QCoreApplication::translate("PictureFile", "cannot write to '%1': it is a directory")
            .arg(path);
    if (info.exists() && !info.isFile()) {
        struct stat status
        {
        };
        if (::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode))
            return QCoreApplication::translate(
                "PictureFile", "cannot write to '%1': it is a socket, which takes no file")
                .arg(path);
        if (waiting == Waiting::Never && S_ISFIFO(status.st_mode))
            return refusedPipe(path);
        return info.isWritable() ? QString() : cannotWriteTo(systemError(EACCES));
    }
    if (isReadOnly(targetOf(path)))
        return cannotWriteTo(systemError(EACCES));
    QByteArray trial;
    const int fd = makeBeside(targetOf(path), &trial);
    if (fd < 0)
        return cannotWriteTo(systemError(errno));
    ::close(fd);
    if (!trial.isEmpty())
        ::unlink(trial.constData());
    if (const QString problem = nameProblem(path); !problem.isEmpty())
        return cannotWriteTo(problem);
    return {};
}

QString writePictureFile(const QByteArray& picture, const QString& path, Waiting waiting)
{
    const QFileInfo info(path);
    if (path == standardOutputName || (info.exists() && !info.isFile()))
        return writeDirect(picture, path, waiting);
    return writeRegular(picture, path);
}
