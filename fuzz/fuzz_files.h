// What the fuzz targets that read files share: the build's data files found beside the fuzz
// programs, a private scratch folder, writing an input into a file, and a check that stops the
// run when an invariant of the code under test does not hold.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fuzzfiles {

// A file of the build's output folder (bin/, beside the folder of the fuzz programs).
inline std::string BuildData(const std::string& name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / name).string();
}

// A folder of this process, made on first use and removed at exit: in memory (/dev/shm) where
// there is such a folder, since the code under test syncs what it writes, else under the
// temporary folder.
inline const std::string& Scratch() {
    // Never destroyed: the removal at exit still needs it.
    static const std::string& folder = *new std::string([] {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : tmp && *tmp ? tmp : "/tmp";
        std::string pattern = base + "/zeffuzzXXXXXX";
        if (!mkdtemp(&pattern[0])) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return pattern;
    }());
    return folder;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Stops the run (libFuzzer keeps the input) when an invariant is broken.
inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: invariant broken: %s\n", what);
    std::abort();
}

}  // namespace fuzzfiles
