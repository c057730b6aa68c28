// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturefile.cpp: where a picture goes.
#include "picturefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

// Unbuffered, so that each write reaches the system at once and fails with
// the system's own reason. The device comes back closed if it could not be
// opened.
std::unique_ptr<QFileDevice> openOutput(const QString& path)
{
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (path == standardOutputName) {
        auto out = std::make_unique<QFile>();
        out->open(STDOUT_FILENO, mode, QFileDevice::DontCloseHandle);
        return out;
    }
    const QFileInfo info(path);
    std::unique_ptr<QFileDevice> file;
    if (info.exists() && !info.isFile())
        file = std::make_unique<QFile>(path);
    else
        file = std::make_unique<QSaveFile>(path);
    file->open(mode);
    return file;
}

// Why what was written to `file` may not have reached its disk, or an empty
// string. Some file systems (NFS, a quota) say so only here; a pipe, a
// terminal or a device has nothing to sync.
QString syncProblem(const QFileDevice& file)
{
    // ENOTSUP and EOPNOTSUPP are one number on Linux, two elsewhere.
    if (::fsync(file.handle()) == 0 || errno == EINVAL || errno == ENOTSUP)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why the file system cannot hold a file named as `path`, or an empty string:
// the directory is there (the save file tried that), but the name may be
// longer than the file system takes, which shows only when the save file is
// renamed to it.
QString nameProblem(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    long longest = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    if (longest <= 0)
        longest = NAME_MAX;
    if (name.size() > longest)
        return QStringLiteral("%1 (%2 bytes, where the file system takes %3)")
            .arg(QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)))
            .arg(name.size())
            .arg(longest);
    if (QFile::encodeName(info.absoluteFilePath()).size() >= PATH_MAX)
        return QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
    return {};
}

} // namespace

QString outputProblem(const QString& path)
{
    if (path == standardOutputName)
        return {};
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("cannot write to '%1': it is a directory").arg(path);
    if (info.exists() && !info.isFile())
        return info.isWritable() ? QString()
                                 : QStringLiteral("cannot write to '%1': permission denied").arg(path);
    QSaveFile trial(path);
    if (!trial.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write to '%1': %2").arg(path, trial.errorString());
    trial.cancelWriting();
    if (const QString problem = nameProblem(path); !problem.isEmpty())
        return QStringLiteral("cannot write to '%1': %2").arg(path, problem);
    return {};
}

// A save file that is not committed is removed, and the old file stays as
// it was. Qt's own commit() flushes, syncs and renames, but renames even
// where the flush failed, and says nothing of a failed sync: each step is
// checked here first.
QString writePictureFile(const QByteArray& picture, const QString& path)
{
    const std::unique_ptr<QFileDevice> file = openOutput(path);
    const auto cannot = [&](const QString& why) {
        if (path == standardOutputName)
            return QStringLiteral("cannot write to standard output: %1").arg(why);
        return QStringLiteral("cannot write '%1': %2").arg(path, why);
    };
    if (!file->isOpen())
        return cannot(file->errorString());
    // A write cut short says no reason; the next one, for the rest, fails
    // with the system's.
    for (qint64 done = 0; done < picture.size();) {
        const qint64 written = file->write(picture.constData() + done, picture.size() - done);
        if (written <= 0)
            return cannot(file->errorString());
        done += written;
    }
    if (!file->flush())
        return cannot(file->errorString());
    if (const QString problem = syncProblem(*file); !problem.isEmpty())
        return cannot(problem);
    if (auto* save = qobject_cast<QSaveFile*>(file.get()); save && !save->commit())
        return cannot(save->errorString());
    return {};
}
