// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// machine.cpp: the machine description from /proc, uname and the GL strings.
#include "machine.h"

#include <QtGlobal>

#include <GL/gl.h>

#include <fstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// The value of the first line of a /proc file that starts with key, after
// its colon; the whole first line for an empty key.
std::string procValue(const char* file, const std::string& key = {})
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (key.empty())
            return line;
        if (line.compare(0, key.size(), key) == 0 && line.find(':') != std::string::npos)
            return line.substr(line.find_first_not_of(" \t", line.find(':') + 1));
    }
    return "unknown";
}

std::string glString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "unknown";
}

} // namespace

std::string machineDescription()
{
    utsname system {};
    uname(&system);
#ifdef __clang__
    const std::string compiler = "clang " __clang_version__;
#else
    const std::string compiler = "g++ " __VERSION__;
#endif
    return "cpu: " + procValue("/proc/cpuinfo", "model name")
        + "\ncores online: " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN))
        + "\nmemory: " + procValue("/proc/meminfo", "MemTotal")
        + "\nload average at start: " + procValue("/proc/loadavg") + "\nkernel: " + system.sysname + " "
        + system.release + "\nqt: " + qVersion() + "\ncompiler: " + compiler
        + "\ngl renderer: " + glString(GL_RENDERER) + "\ngl version: " + glString(GL_VERSION) + "\n";
}
