// machine.h: what the benchmark ran on.
#pragma once

#include <string>

// Processor, cores, memory, kernel, toolkit and compiler, one "key: value"
// per line. The GL lines need the view's context current.
std::string machineDescription();
std::string glDescription();
