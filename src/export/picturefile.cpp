// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturefile.cpp: where a picture goes.
#include "picturefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

namespace {

// The device comes back closed if it could not be opened.
std::unique_ptr<QFileDevice> openOutput(const QString& path)
{
    if (path == standardOutputName) {
        auto out = std::make_unique<QFile>();
        out->open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
        return out;
    }
    const QFileInfo info(path);
    std::unique_ptr<QFileDevice> file;
    if (info.exists() && !info.isFile())
        file = std::make_unique<QFile>(path);
    else
        file = std::make_unique<QSaveFile>(path);
    file->open(QIODevice::WriteOnly);
    return file;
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
    return {};
}

QString writePictureFile(const QByteArray& picture, const QString& path)
{
    const std::unique_ptr<QFileDevice> file = openOutput(path);
    const auto cannot = [&] {
        if (path == standardOutputName)
            return QStringLiteral("cannot write to standard output: %1").arg(file->errorString());
        return QStringLiteral("cannot write '%1': %2").arg(path, file->errorString());
    };
    if (!file->isOpen())
        return cannot();
    if (file->write(picture) != picture.size())
        return cannot();
    if (auto* save = qobject_cast<QSaveFile*>(file.get()); save ? !save->commit() : !file->flush())
        return cannot();
    return {};
}
