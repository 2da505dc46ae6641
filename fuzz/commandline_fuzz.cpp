// Fuzz target of the desktop program's command line: the input is the line (cut at its first
// zero byte). Taking it apart never reads or writes past the line or the 256-character buffer: a
// line over 255 characters is refused whole, and an accepted one gives a path no longer than the
// line, with the plug-in switch only where the line begins with it.
#include "shell.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    MainCommandLine parsed;
    const bool accepted = mainParseCommandLine(line.c_str(), &parsed);
    if (accepted != (line.size() <= 255)) std::abort();
    if (!accepted) return 0;
    const size_t length = strnlen(parsed.path, sizeof parsed.path);
    if (length >= sizeof parsed.path || length > line.size()) std::abort();
    if (parsed.plugIn != (line.compare(0, 14, "/KandoriPlugIn") == 0)) std::abort();
    if (!parsed.plugIn && line.find(parsed.path) == std::string::npos) std::abort();
    return 0;
}
