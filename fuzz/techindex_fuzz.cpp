// Fuzz target of the technical database's name index: the input is the index file beside a small
// technical database, given the data file's write time, so it is taken as current and read as it
// stands (damaged ones are refused and built again from the data); then names are looked up
// through it.
#include "fuzz_files.h"

#include "PLib/PDebug.h"
#include "PTech/PTech.h"

#include <vorda.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

char* C(const char* s) { return const_cast<char*>(s); }

struct Database {
    std::string data, index, dictionary;
};

const Database& Files() {
    static const Database db = [] {
        PDebug::Settings->FatalMode = PDebug::Settings->ErrorMode = LOGMODE_SILENT;
        PDebug::Settings->WarningMode = PDebug::Settings->MessageMode = LOGMODE_SILENT;
        vdsetwarningmode(0);
        Database d;
        d.dictionary = fuzzfiles::BuildData("KTTechnicalData.vdd");
        d.data = fuzzfiles::Scratch() + "/tech.db";
        d.index = fuzzfiles::Scratch() + "/tech.ndx";
        std::filesystem::copy_file(fuzzfiles::BuildData("testdata/PTechTest.db"), d.data,
                                   std::filesystem::copy_options::overwrite_existing);
        // The data file dates from long ago; an index given that time is current.
        const struct timespec old[2] = {{1000000, 0}, {1000000, 0}};
        utimensat(AT_FDCWD, d.data.c_str(), old, 0);
        TechDb h = 0;
        fuzzfiles::Require(Tech_OpenDb(&h, d.dictionary.c_str(), d.data.c_str(), 0, 1, 0, 0) == 0, "the test database");
        Tech_CloseDb(h);
        return d;
    }();
    return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Database& db = Files();
    fuzzfiles::WriteFile(db.index, data, size);
    const struct timespec old[2] = {{1000000, 0}, {1000000, 0}};
    utimensat(AT_FDCWD, db.index.c_str(), old, 0);
    TechDb h = 0;
    if (Tech_OpenDb(&h, db.dictionary.c_str(), db.data.c_str(), 0, 1, 0, 0) != 0) return 0;
    Tech_SetFieldSeparators(h, C(" -"));
    for (const char* name : {"ABC-100", "ABC-200", "ABC-1", "XYZ 7 100", "QQQ-1", "", "*", "ABC-"}) {
        for (int attid : {1410, 1411, 1401, 1201, 1504}) Tech_GetFloatAtt(h, C(name), attid, -1.0);
        Tech_GetIntAtt(h, C(name), 1201, 0);
        Tech_GetStringAtt(h, C(name), 1504, C("-"));
    }
    Tech_CloseDb(h);
    return 0;
}
