// What the engine's fuzz targets share: a folder of their own under TMPDIR for the files they
// write, and the engine silenced (no warning boxes).
#pragma once

#include <vorda.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <stdlib.h>

namespace enginefuzz {

// A new folder under TMPDIR (or /tmp); the process ends when it cannot be made.
inline std::string Folder() {
    vdsetwarningmode(0);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/vordafuzz-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (!mkdtemp(buffer.data())) std::abort();
    return buffer.data();
}

}  // namespace enginefuzz
