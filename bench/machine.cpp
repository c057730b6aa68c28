// machine.cpp: the machine description from /proc, uname and the GL strings.
#include "machine.h"

#include <QtGlobal>

#include <GL/gl.h>

#include <fstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// The value of the first "key : value" line of a /proc file that starts with key.
std::string procValue(const char* file, const std::string& key)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const auto start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return "unknown";
}

std::string glString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "unknown";
}

std::string firstLine(const char* file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

std::string machineDescription()
{
    utsname system {};
    uname(&system);
    std::string text;
    text += "cpu: " + procValue("/proc/cpuinfo", "model name") + "\n";
    text += "cores online: " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + "\n";
    text += "memory: " + procValue("/proc/meminfo", "MemTotal") + "\n";
    text += "load average at start: " + firstLine("/proc/loadavg") + "\n";
    text += std::string("kernel: ") + system.sysname + " " + system.release + "\n";
    text += std::string("qt: ") + qVersion() + " (built against " QT_VERSION_STR ")\n";
#ifdef __clang__
    text += "compiler: clang " __clang_version__ "\n";
#else
    text += "compiler: g++ " __VERSION__ "\n";
#endif
    return text;
}

std::string glDescription()
{
    std::string text;
    text += "gl vendor: " + glString(GL_VENDOR) + "\n";
    text += "gl renderer: " + glString(GL_RENDERER) + "\n";
    text += "gl version: " + glString(GL_VERSION) + "\n";
    return text;
}
