// Fuzz target of the technical database's name index: the input is the index file's tables beside
// a small technical database, behind the header of an index the system built for that data file,
// so they are read as they stand (damaged ones are refused and built again from the data); then
// names are looked up through it.
#include "fuzz_files.h"

#include "PLib/PDebug.h"
#include "PTech/PTech.h"

#include <vorda.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

char* C(const char* s) { return const_cast<char*>(s); }

struct Database {
    std::string data, index, dictionary;
    std::string header;  // an index file's header naming the data file as it is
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
        // The data file dates from long ago, so every index written now is current.
        const struct timespec old[2] = {{1000000, 0}, {1000000, 0}};
        utimensat(AT_FDCWD, d.data.c_str(), old, 0);
        TechDb h = 0;
        fuzzfiles::Require(Tech_OpenDb(&h, d.dictionary.c_str(), d.data.c_str(), 0, 1, 0, 0) == 0, "the test database");
        Tech_CloseDb(h);
        std::ifstream built(d.index, std::ios::binary);
        d.header.resize(24);
        fuzzfiles::Require(static_cast<bool>(built.read(&d.header[0], 24)), "the index header");
        return d;
    }();
    return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Database& db = Files();
    std::string file = db.header;
    file.append(reinterpret_cast<const char*>(data), size);
    fuzzfiles::WriteFile(db.index, reinterpret_cast<const uint8_t*>(file.data()), file.size());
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
