// Fuzz target of project files: the input is a project file, opened for reading and for writing;
// what opens is walked (pages, parts, typed attributes, texts in UTF-16), saved under another
// name, and the saved file must open again with as many pages.
#include "fuzz_files.h"

#include "PLib/PDebug.h"
#include "PProj/PProj.h"

#include <vorda.h>

#include <cstdint>
#include <string>

namespace {

int Project() {
    static int h = [] {
        PDebug::Settings->FatalMode = PDebug::Settings->ErrorMode = LOGMODE_SILENT;
        PDebug::Settings->WarningMode = PDebug::Settings->MessageMode = LOGMODE_SILENT;
        vdsetwarningmode(0);
        int handle = 0;
        fuzzfiles::Require(Proj_CreateDb(&handle, fuzzfiles::BuildData("KTProject.vdd").c_str(), 0) == 0,
                           "the project dictionary opens");
        return handle;
    }();
    return h;
}

void Walk(int h) {
    PROJ_HLIST pages;
    const int count = Proj_GetPages(h, &pages);
    for (int i = 0; i < count && i < 20; ++i) {
        const int page = pages[i];
        Proj_GetStringAtt(h, page, 1501, "");
        Proj_GetFloatAtt(h, page, 1404, 0);
        PROJ_HLIST parts;
        const int n = Proj_GetParts(h, &parts, page);
        for (int k = 0; k < n && k < 50; ++k) {
            const int part = parts[k];
            char cls[4] = {};
            Proj_GetClass(h, part, cls);
            Proj_GetIntAtt(h, part, 1100, 0);
            Proj_GetIntAtt(h, part, 1203, 0);
            Proj_GetStringAtt(h, part, 1508, "");
            Proj_IsAccessory(h, part);
            double sizes[8];
            Proj_GetFloatAtt_Vector(h, part, 1404, 8, sizes);
            WCHAR wide[64];
            Proj_GetStringAttUnicode(h, 1537, part, 1508, wide, 64);
        }
    }
    Proj_GetStringAtt(h, 0, 1501, "");
    Proj_CmpAccess(h, 0, "ED", 0, "ED");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int h = Project();
    const std::string file = fuzzfiles::Scratch() + "/input.ktp";
    const std::string copy = fuzzfiles::Scratch() + "/copy.ktp";
    fuzzfiles::WriteFile(file, data, size);
    Proj_FileInUse(h, file.c_str());
    if (Proj_OpenFile(h, file.c_str(), PROJ_MODE_READ) == 0) {
        Walk(h);
        const int pages = Proj_NPage(h);
        fuzzfiles::Require(Proj_SaveAsFile(h, copy.c_str()) == 0, "an opened project can be saved");
        Proj_CloseFile(h, false);
        fuzzfiles::Require(Proj_OpenFile(h, copy.c_str(), PROJ_MODE_RDWR) == 0, "a saved project opens again");
        fuzzfiles::Require(Proj_NPage(h) == pages, "a saved project keeps its pages");
        Proj_CloseFile(h, false);
        // Opened for writing, the file itself is marked in place.
        if (Proj_OpenFile(h, file.c_str(), PROJ_MODE_RDWR) == 0) Proj_CloseFile(h, false);
    }
    Proj_CloseFile(h, false);
    return 0;
}
