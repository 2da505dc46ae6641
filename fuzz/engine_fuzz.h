// What the engine's fuzz targets share: a folder of their own for the files they write, and the
// engine silenced (no warning boxes).
#pragma once

#include <vorda.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

namespace enginefuzz {

// A new folder in memory (/dev/shm) when the system has one, where the engine's syncs cost
// nothing, else under TMPDIR (or /tmp); the process ends when none can be made. The folder is
// removed with the process.
inline std::string Folder() {
    vdsetwarningmode(0);
    const char* tmp = std::getenv("TMPDIR");
    for (std::string base : {std::string("/dev/shm"), std::string(tmp && tmp[0] ? tmp : "/tmp")}) {
        std::string pattern = base + "/vordafuzz-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        if (!mkdtemp(buffer.data())) continue;
        static std::string made;
        made = buffer.data();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return made;
    }
    std::abort();
}

}  // namespace enginefuzz
