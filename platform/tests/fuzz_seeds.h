// Seeds for the fuzz targets: when ZEF_FUZZ_SEEDS names a folder, the tests' writers also leave
// the bytes they made there, as <folder>/<format>/<name>, to be copied into fuzz/corpus/.
// Without it nothing is written.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

template <typename Byte>
void WriteFuzzSeed(const char* format, const std::string& name, const std::vector<Byte>& bytes) {
    static_assert(sizeof(Byte) == 1, "seeds are bytes");
    const char* root = getenv("ZEF_FUZZ_SEEDS");
    if (!root || !*root) return;
    std::filesystem::path folder = std::filesystem::path(root) / format;
    std::filesystem::create_directories(folder);
    if (FILE* f = fopen((folder / name).c_str(), "wb")) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
}
