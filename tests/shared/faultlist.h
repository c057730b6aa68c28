// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// faultlist.h: what a picture check found wrong: a count, and the first few
// faults for the message.
#pragma once

#include <QString>
#include <QStringList>

class FaultList
{
public:
    void add(const QString& fault)
    {
        if (++count <= maxShown)
            shown << fault;
    }
    // Empty when nothing was found.
    QString text() const
    {
        if (count == 0)
            return {};
        return QStringLiteral("%1 faults, first: %2").arg(count).arg(shown.join(QStringLiteral("; ")));
    }

private:
    static constexpr int maxShown = 5;

    int count = 0;
    QStringList shown;
};
