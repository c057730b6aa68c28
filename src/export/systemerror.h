// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// systemerror.h: the system's reason for a failed call, in the language of
// the program's other messages.
#pragma once

#include <QString>

// What `number`, an errno value, means: "No space left on device". The text
// passes through the translation lookup (context "SystemError"), so that a
// program with a translation installed says it in the same language as the
// message around it, whatever the locale says; without one it is the C
// library's English text. An error no file write meets is named by its
// symbol: "system error EHWPOISON".
QString systemError(int number);
