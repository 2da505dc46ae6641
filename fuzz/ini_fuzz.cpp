// Fuzz target of profile (INI) files: the input is the file. Every section, key and value is
// listed and read (also into buffers too small for them), then keys are written and removed:
// what is written reads back, and a removed section is no longer listed.
#include "fuzz_files.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The names of a list result: texts ended by a zero, the list by one more.
std::vector<std::string> Names(const char* list, DWORD length) {
    std::vector<std::string> names;
    for (DWORD i = 0; i < length;) {
        std::string name(list + i);
        i += static_cast<DWORD>(name.size()) + 1;
        names.push_back(name);
    }
    return names;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (lstrcmpiA(n.c_str(), name.c_str()) == 0) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzzfiles::Scratch() + "/input.ini";
    fuzzfiles::WriteFile(file, data, size);
    const char* f = file.c_str();

    static char list[1 << 16];
    char value[256];
    const DWORD sectionsLength = GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, f);
    const std::vector<std::string> sections = Names(list, sectionsLength);
    for (DWORD small : {1u, 2u, 3u}) GetPrivateProfileStringA(nullptr, nullptr, "", value, small, f);
    for (size_t s = 0; s < sections.size() && s < 16; ++s) {
        static char keyList[1 << 16];
        const DWORD keysLength = GetPrivateProfileStringA(sections[s].c_str(), nullptr, "", keyList, sizeof keyList, f);
        const std::vector<std::string> keys = Names(keyList, keysLength);
        for (size_t k = 0; k < keys.size() && k < 32; ++k) {
            const DWORD got = GetPrivateProfileStringA(sections[s].c_str(), keys[k].c_str(), "-", value, sizeof value, f);
            fuzzfiles::Require(got < sizeof value && value[got] == '\0', "a value fits its buffer, terminated");
            GetPrivateProfileStringA(sections[s].c_str(), keys[k].c_str(), "-", value, 2, f);
            GetPrivateProfileIntA(sections[s].c_str(), keys[k].c_str(), 7, f);
        }
    }

    // Writes read back, wherever they land in the file.
    const std::string section = sections.empty() ? std::string("Fuzz") : sections[0];
    const bool plain = !section.empty() && section.find_first_of("\r\n]") == std::string::npos;
    const char* target = plain ? section.c_str() : "Fuzz";
    fuzzfiles::Require(WritePrivateProfileStringA(target, "FuzzKey", "written value", f) == TRUE, "a key is written");
    GetPrivateProfileStringA(target, "FuzzKey", "", value, sizeof value, f);
    fuzzfiles::Require(std::strcmp(value, "written value") == 0, "a written key reads back");
    fuzzfiles::Require(WritePrivateProfileStringA(target, "FuzzKey", nullptr, f) == TRUE, "a key is removed");
    GetPrivateProfileStringA(target, "FuzzKey", "gone", value, sizeof value, f);
    fuzzfiles::Require(std::strcmp(value, "gone") == 0, "a removed key is gone");
    // Names holding a zero byte come out of a list cut at it (lists are zero-separated), so a
    // removed section is looked for only in files without one.
    if (plain && !std::memchr(data, 0, size)) {
        fuzzfiles::Require(WritePrivateProfileStringA(target, nullptr, nullptr, f) == TRUE, "a section is removed");
        const DWORD after = GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, f);
        fuzzfiles::Require(!Listed(Names(list, after), section), "a removed section is not listed");
    }
    return 0;
}
