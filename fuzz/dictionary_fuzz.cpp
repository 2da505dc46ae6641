// Fuzz target of engine dictionary files: the input is a dictionary file, loaded in binary, edit
// and attributes-only mode; its definitions are queried, a virtual data file is made from it
// and written in, and a dictionary loaded for edit is saved and loaded again.
#include "engine_fuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>


namespace {

struct Setup {
    std::string file, saved;
    Setup() {
        const std::string folder = enginefuzz::Folder();
        file = folder + "/dict.vdd";
        saved = folder + "/saved.vdd";
    }
};

void Query(vdd_databasehandle db) {
    char symbol[64];
    int16_t type, size, length, flag;
    for (int16_t id : {1100, 1201, 1401, 1501, 1651, 600, 2000}) {
        vdd_getattinfo(db, id, symbol, &type, &size, &length, &flag);
        vdd_getrecmemberinfo(db, id, 1, symbol, &type, &size, &length, &flag);
        vdd_attitemsize(db, id);
    }
    vdd_classIDtosymbol(db, "clA", symbol);
    vdfilehandle fh = vdd_initfile(db, nullptr, 0, 0);
    if (fh < 0) return;
    if (vdcreatefile(fh) == 0) {
        const uint32_t number = 3;
        vdrecord rec = vdcreaterec(fh, "clA", vdgetIDtype(fh) == VD_IDTYPE_NUMERIC ? static_cast<const void*>(&number)
                                                                                    : "probe");
        if (rec) {
            const int32_t value = 9;
            vdinsertatt(fh, &rec, 1201, &value, 1);
            vdinsertatt(fh, &rec, 1501, "text", 4);
            vdsaverec(fh, rec);
            vdreleaserec(rec);
        }
        vdreleaserec(vdfirstrec(fh));
    }
    vdreleasefile(fh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    {
        std::ofstream out(setup.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (int16_t mode : {VDD_MODE_BINARY, VDD_MODE_EDIT, static_cast<int16_t>(2)}) {
        vdd_databasehandle db = vdd_opendatabase(setup.file.c_str(), mode, nullptr);
        if (db < 0) continue;
        Query(db);
        if (mode == VDD_MODE_EDIT && vdd_savedatabase(db, setup.saved.c_str()) == 0) {
            vdd_databasehandle again = vdd_opendatabase(setup.saved.c_str(), VDD_MODE_BINARY, nullptr);
            if (again >= 0) vdd_releasedatabase(again);
        }
        vdd_releasedatabase(db);
    }
    return 0;
}
