// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// main.cpp: the entry point.
#include "program.h"

int main(int argc, char* argv[])
{
    return runProgram(argc, argv);
}
