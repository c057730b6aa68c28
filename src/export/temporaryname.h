// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// temporaryname.h: the name of a file that is not whole yet, removed if
// SIGTERM, SIGINT or SIGHUP ends the process while it has it, so that a
// stopped write leaves nothing beside the file it was to replace.
#pragma once

#include <QByteArray>

// One at a time in the process: the signals' handlers know one name. A
// signal ignored when the name is taken stays ignored; any other goes on to
// what it did before, the default ending the process with the signal's
// status, once the file is removed.
class TemporaryName
{
public:
    TemporaryName() = default;
    ~TemporaryName();
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;

    // From now on, the signals remove the file `name`.
    void hold(const QByteArray& name);
    // The file no longer has the name: it was renamed or removed.
    void release();

private:
    bool held = false;
};
