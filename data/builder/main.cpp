// vddtool: builds a ".vdd" data dictionary from its text form, dumps one back to text, and
// checks a data file against its dictionary (the engine's open, then the independent structure
// check of its bytes), so that a user's damaged file can be diagnosed.
//   vddtool build <source> <output.vdd>
//   vddtool dump <input.vdd> [<output text>] [--password <password>]
//   vddtool check <dictionary.vdd> <data file>
#include "dictsource.h"
#include "formatcheck.h"

#include <vorda.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: vddtool build <source> <output.vdd>\n"
                 "       vddtool dump <input.vdd> [<output text>] [--password <password>]\n"
                 "       vddtool check <dictionary.vdd> <data file>\n");
    return 2;
}

// Prints what is wrong with the data file (the engine's open first, as every user of the file
// would meet it), or that it is sound with its record count: 0 when
// sound, 1 when damaged or unreadable.
int Check(const char* dictionary, const char* dataFile) {
    vdsetwarningmode(0);
    int status = 0;
    vdd_databasehandle db = vdd_opendatabase(dictionary, VDD_MODE_BINARY, nullptr);
    if (db < 0) {
        std::fprintf(stderr, "vddtool: cannot load the dictionary %s (%d)\n", dictionary, db);
        return 1;
    }
    vdfilehandle fh = vdd_initfile(db, dataFile, 0, 0);
    const int16_t opened = fh < 0 ? fh : vdbeginquickread(fh);
    if (opened != 0) {
        char where[128] = "";
        if (fh >= 0) vdgetcorruption(fh, where, sizeof where);
        std::printf("%s: the engine refuses to open it (%d)%s%s\n", dataFile, opened, where[0] ? " at " : "", where);
        status = 1;
    } else {
        vdendquick(fh);
    }
    if (fh >= 0) vdreleasefile(fh);
    vdd_releasedatabase(db);
    // Read after the engine's open, which rolls back a write-back that a crash interrupted.
    std::ifstream in(dataFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vddtool: cannot read %s\n", dataFile);
        return 1;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int records = 0;
    const std::string problem = formatcheck::CheckTree(bytes, &records);
    if (problem.empty()) {
        std::printf("%s: structure sound, %d records\n", dataFile, records);
    } else {
        std::printf("%s: damaged: %s\n", dataFile, problem.c_str());
        status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "build") == 0) {
        std::string error;
        if (!vddtool::BuildDictionary(argv[2], argv[3], &error)) {
            std::fprintf(stderr, "vddtool: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "dump") == 0) {
        const char* password = nullptr;
        const char* output = nullptr;
        bool tooMany = false;
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--password") == 0 && i + 1 < argc) password = argv[++i];
            else if (!output) output = argv[i];
            else tooMany = true;
        }
        if (tooMany) return Usage();
        std::string error;
        bool ok;
        if (output) {
            std::ofstream out(output, std::ios::binary);
            ok = out && vddtool::DumpDictionary(argv[2], password, out, &error);
        } else {
            ok = vddtool::DumpDictionary(argv[2], password, std::cout, &error);
        }
        if (!ok) {
            std::fprintf(stderr, "vddtool: %s\n", error.empty() ? "cannot write the text" : error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "check") == 0) return Check(argv[2], argv[3]);
    return Usage();
}
