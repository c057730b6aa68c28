// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturefile.cpp: where a picture goes.
#include "picturefile.h"

#include "systemerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The file is written with the system's own calls rather than QSaveFile, so
// that each failure keeps its errno and is told in the language of the
// message around it, and so that a named pipe can be opened without waiting.

namespace {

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
// points to, as an editor saves through one.
QString targetOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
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

// A new, empty file beside `target`, under a name no other file has, with
// the permissions of the file it is to replace, or those of a new file; its
// name in `name`. -1, with errno set, where none can be made.
int makeBeside(const QString& target, QByteArray* name)
{
    *name = QFile::encodeName(QFileInfo(target).absolutePath()) + "/.hexagram-XXXXXX";
    const int fd = ::mkostemp(name->data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat old
    {
    };
    const mode_t mode
        = ::stat(QFile::encodeName(target).constData(), &old) == 0 ? old.st_mode & 0777 : newFileMode();
    // Where the file system keeps no permissions, the file keeps mkostemp's
    // own, for its owner only.
    ::fchmod(fd, mode);
    return fd;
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
QString writeRegular(const QByteArray& picture, const QString& path)
{
    if (isReadOnly(targetOf(path)))
        return cannot(path, systemError(EACCES));
    QByteArray temporary;
    Descriptor file(makeBeside(targetOf(path), &temporary));
    if (file.get() < 0)
        return cannot(path, systemError(errno));
    const auto dropped = [&](const QString& why) {
        ::unlink(temporary.constData());
        return cannot(path, why);
    };
    if (const QString why = writeAll(file.get(), picture); !why.isEmpty())
        return dropped(why);
    if (const QString why = syncProblem(file.get()); !why.isEmpty())
        return dropped(why);
    if (const int error = file.close())
        return dropped(systemError(error));
    if (::rename(temporary.constData(), QFile::encodeName(targetOf(path)).constData()) != 0)
        return dropped(systemError(errno));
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

QString outputProblem(const QString& path, Waiting waiting)
{
    if (path == standardOutputName)
        return {};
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
