// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// machine.h: what the benchmark ran on.
#pragma once

#include <string>

// Processor, cores, memory, load, kernel, toolkit, compiler and, with a GL
// context current, the OpenGL driver: one "key: value" per line.
std::string machineDescription();
