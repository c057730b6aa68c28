// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// commandoptions.h: hexagram-render's options, one row each, from which its
// command line, its help and every picture's record are made.
#pragma once

#include "animationoptions.h"
#include "figureparameters.h"
#include "pictureoptions.h"

#include <QString>
#include <QStringList>

#include <vector>

struct CommandOption
{
    // The short name, if any, then the long one.
    QStringList names;
    // The value's name in the help; empty for a switch.
    QString valueName;
    // The value where the option is not given.
    QString defaultValue;
    // What a value must be, as a message says it: "a whole number from 1
    // to 7". Empty where any value is taken as it is.
    QString expected;
    QString help;
    // The option as the record of `figure` and `picture` writes it, one
    // word ("--depth=6", "--fill"); empty where the record leaves it out,
    // as a switch that is off. An animation, where there is one, grows from
    // the figure's depth. Null for an option no record writes.
    QString (*recorded)(
        const FigureParameters& figure, const PictureOptions& picture, const AnimationOptions* animation)
        = nullptr;

    QString longName() const { return names.constLast(); }
};

// Every option but help and the version, in the order of the help and of
// the record's command.
const std::vector<CommandOption>& commandOptionTable();
// The option of this long name; null if there is none.
const CommandOption* commandOption(const QString& longName);
