// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// rendertool.h: hexagram-render as its tests run it, as from a desktop
// session, writing into a scratch directory of each case's own. The tests
// that use it are built with HEXAGRAM_RENDER, the tool's path. Where
// HEXAGRAM_TEST_WITHOUT_DISPLAY is 1, as for the second run of the render
// tests, the tool runs as on a build server instead: with no display of
// any kind.
#pragma once

#include "childprocess.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

// The bytes of the file at `path`; none where it cannot be read.
inline QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RenderTool
{
public:
    // A session's private runtime directory: without one Qt warns on every
    // start.
    RenderTool()
    {
        QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        if (qEnvironmentVariable("HEXAGRAM_TEST_WITHOUT_DISPLAY") == QLatin1String("1"))
            env = withoutDisplay(env);
    }

    // Whether the tool runs with no display, as set at the start.
    bool runsWithoutDisplay() const { return withoutDisplay(env) == env; }
    // Whether this test itself has a display the tool can be given.
    static bool hasDisplay()
    {
        return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    }

    // Empty when the tool can be run, else why not.
    QString setupError() const
    {
        if (!QFile::exists(program()))
            return program() + QStringLiteral(" is not there");
        return runtimeDir.isValid() ? QString() : QStringLiteral("no runtime directory");
    }

    // A new, empty scratch directory for the next case; false where none can
    // be made.
    bool startCase()
    {
        scratch = std::make_unique<QTemporaryDir>();
        return scratch->isValid();
    }
    QString scratchDir() const { return scratch->path(); }
    QString path(const QString& name) const { return scratch->filePath(name); }

    static QString program() { return QStringLiteral(HEXAGRAM_RENDER); }
    QProcessEnvironment environment() const { return env; }

    // `memoryLimit`, where not 0, limits the tool's address space to so many
    // mebibytes.
    Run run(const QStringList& arguments, qint64 memoryLimit = 0) const
    {
        return runProgram(program(), arguments, env, memoryLimit);
    }

    // Run by the shell, which first runs `prelude` (such as "ulimit -f 4"),
    // and hands the tool `arguments` byte for byte: text as QProcess hands it
    // on cannot hold bytes that are not UTF-8. `redirect`, where given, is
    // the shell's redirection of the tool's output, such as "> FILE".
    Run runInShell(
        const QString& prelude, const QList<QByteArray>& arguments, const QString& redirect = {}) const
    {
        // Each argument as printf's octal escapes; command substitution
        // drops trailing newlines, so each ends in an x that is then cut.
        QString script = prelude + QStringLiteral("\nset --");
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            QString escaped;
            for (const char byte : arguments[i])
                escaped += QStringLiteral("\\0%1").arg(static_cast<uchar>(byte), 3, 8, QLatin1Char('0'));
            script.prepend(QStringLiteral("a%1=$(printf '%bx' '%2'); a%1=${a%1%x}\n").arg(i).arg(escaped));
            script += QStringLiteral(" \"$a%1\"").arg(i);
        }
        script += QStringLiteral("\nexec \"$0\" \"$@\" ") + redirect;
        return runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, program()}, env);
    }

    // With no display of any kind: no X, no Wayland, no Qt platform named;
    // `extra` set besides.
    Run runWithoutDisplay(const QStringList& arguments, const QProcessEnvironment& extra = {}) const
    {
        return runProgram(program(), arguments, withExtra(withoutDisplay(env), extra));
    }
    // On this test's own display, whatever the run's setting; `extra` set
    // besides.
    Run runWithDisplay(const QStringList& arguments, const QProcessEnvironment& extra = {}) const
    {
        QProcessEnvironment shown = QProcessEnvironment::systemEnvironment();
        shown.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        return runProgram(program(), arguments, withExtra(shown, extra));
    }

private:
    static QProcessEnvironment withoutDisplay(QProcessEnvironment bare)
    {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            bare.remove(QLatin1String(name));
        return bare;
    }
    static QProcessEnvironment withExtra(QProcessEnvironment base, const QProcessEnvironment& extra)
    {
        for (const QString& name : extra.keys())
            base.insert(name, extra.value(name));
        return base;
    }

    QTemporaryDir runtimeDir;
    std::unique_ptr<QTemporaryDir> scratch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};
