// Resource scripts through the resource compiler's stages: any bytes as a script beside the
// pictures and the header the platform tests' own script names, preprocessed, compiled and their
// string tables finished. A fault in the script must end in the compiler's error, nothing else.
#include "fuzz_files.h"
#include "rc.h"

#include <filesystem>

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string f = fuzzfiles::Scratch() + "/script";
        std::filesystem::create_directories(f);
        for (const char* name : {"small.ico", "small.bmp", "pointer.cur", "tests_resource.h"})
            std::filesystem::copy_file(std::string(ZEF_RC_FILES) + "/" + name, f + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return f;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const std::string script = Folder() + "/test.rc";
    fuzzfiles::WriteFile(script, data, size);
    try {
        rc::ModuleState state;
        std::vector<rc::Resource> resources;
        std::vector<rc::Token> tokens = rc::Preprocess(script, {Folder()}, {{"ZEF_FUZZ", "1"}}, &state.files);
        rc::Compile(tokens, Folder(), &state, &resources);
        rc::FinishStrings(state, &resources);
    } catch (const rc::Error&) {
    }
    return 0;
}
