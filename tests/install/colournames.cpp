// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// colournames.cpp: the colour names Qt knows, one a line, that --color
// takes, for the completion check to hold the completions' lists to.
#include <QColor>
#include <QStringList>

#include <cstdio>

int main()
{
    for (const QString& name : QColor::colorNames())
        if (name != QLatin1String("transparent"))
            std::printf("%s\n", qPrintable(name));
    return 0;
}
