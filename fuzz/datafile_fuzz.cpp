// Fuzz target of engine data files: the first byte picks a dictionary (each shipped one, or a
// small in-memory layout of 512-byte pages), the rest is the data file. It is opened with that
// dictionary and with none, walked both ways, looked up by the keys it holds, written in (a
// save with an attachment, a replace, a delete) and opened again. The first byte's higher part
// also picks, for half of its values, a second writer of the same file, as two fuzzing workers
// sharing one file are: during the first walk the file is cut to a length it picks, and
// written whole again when the read batch has ended.
#include "engine_fuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


namespace {

struct Setup {
    std::vector<std::string> dictionaries;
    vdd_databasehandle small = -1;
    std::string file, journal;
    Setup() {
        for (const char* name : {"KTProject.vdd", "KTTechnicalData.vdd", "KTText.vdd", "Kandzrd.vdd"}) {
            const std::string path = std::string(ZEF_BIN_DIR) + "/" + name;
            if (std::filesystem::exists(path)) dictionaries.push_back(path);
        }
        small = vdd_createdatabase("fuzz", 512, 0, 1, 3, 20, 0);
        const std::string folder = enginefuzz::Folder();
        file = folder + "/data.db";
        journal = file + ".vdj";
    }
};

// The other writer: the file cut to `length` bytes at a step of the first walk (none when `step`
// is -1), and written whole (`size` bytes at `whole`) again after the read batch.
struct Cut {
    int step = -1;
    size_t length = 0;
    const char* file = nullptr;
    const uint8_t* whole = nullptr;
    size_t size = 0;
};

void WriteInput(const std::string& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Walks, looks up and writes through an open handle, with the other writer's cut when one is
// given.
void Use(vdfilehandle fh, const Cut& cut = Cut()) {
    if (vdbeginquickread(fh) == 0) {
        struct Key {
            char owner[8], member[64];
        };
        std::vector<Key> keys;
        int steps = 0;
        for (vdrecord rec = vdfirstrec(fh); rec && steps < 3000; ++steps) {
            if (steps == cut.step) std::filesystem::resize_file(cut.file, cut.length);
            Key key = {};
            if (vdgetID(fh, rec, key.owner, key.member) == 0 && keys.size() < 8) keys.push_back(key);
            uint16_t count = 0;
            char buffer[256];
            vdattID id = 0;
            for (void* att = vdcopyfirstatt(fh, rec, &id, &count, buffer, sizeof buffer); att && steps < 3000; ++steps)
                att = vdcopynextatt(fh, rec, &id, &count, buffer, sizeof buffer);
            vdgetahmlen(fh, rec);
            vdrecord next = vdnextrec(fh, nullptr);
            vdreleaserec(rec);
            rec = next;
        }
        char high[64];  // a member past every record: "~~~…" as text, 0x7E7E7E7E as a number
        std::memset(high, '~', sizeof high - 1);
        high[sizeof high - 1] = 0;
        vdseek(fh, "~~~", high);
        steps = 0;
        for (vdrecord rec = vdprevrec(fh, nullptr); rec && steps < 3000; ++steps) {
            vdrecord previous = vdprevrec(fh, nullptr);
            vdreleaserec(rec);
            rec = previous;
        }
        for (const Key& key : keys) {
            vdreleaserec(vdfindrec(fh, key.owner, key.member, 0));
            vdreleaserec(vdfindrec(fh, key.owner, key.member, 1));
            vdreleaserec(vdfirstmember(fh, key.owner));
        }
        vdendquick(fh);
        if (cut.step >= 0) WriteInput(cut.file, cut.whole, cut.size);
    }
    if (vdbeginquickupdate(fh) == 0) {
        const uint32_t number = 77;
        vdrecord rec = vdcreaterec(fh, "clA", vdgetIDtype(fh) == VD_IDTYPE_NUMERIC ? static_cast<const void*>(&number)
                                                                                    : "fuzzprobe");
        if (rec) {
            const int32_t value = 5;
            vdinsertatt(fh, &rec, 1201, &value, 1);
            const uint8_t ahm[40] = {1, 2, 3};
            vdsaverecwithahm(fh, rec, ahm, sizeof ahm);
            vdsaverec(fh, rec);
            char owner[8] = {}, member[64] = {};
            if (vdgetID(fh, rec, owner, member) == 0) vddeleterec(fh, owner, member);
            vdreleaserec(rec);
        }
        vdendquick(fh);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size < 1) return 0;
    WriteInput(setup.file, data + 1, size - 1);
    std::remove(setup.journal.c_str());
    const size_t choices = setup.dictionaries.size() + 1;
    const size_t pick = data[0] % choices;
    // The rest of the first byte: odd values cut the file at a step of the walk, to a part of
    // its length.
    const size_t rest = data[0] / choices;
    Cut cut;
    if (rest % 2 == 1)
        cut = Cut{static_cast<int>(rest / 2 % 4) * 5, (size - 1) * (rest / 8 % 8) / 8, setup.file.c_str(), data + 1,
                  size - 1};
    vdfilehandle fh = pick < setup.dictionaries.size()
                          ? vdopendatabase(setup.dictionaries[pick].c_str(), setup.file.c_str(), 0)
                          : vdd_initfile(setup.small, setup.file.c_str(), 0, 0);
    if (fh >= 0) {
        Use(fh, cut);
        pick < setup.dictionaries.size() ? vdclosedatabase(fh) : vdreleasefile(fh);
    }
    fh = vdopendatabase(nullptr, setup.file.c_str(), 0);
    if (fh >= 0) {
        Use(fh);
        vdclosedatabase(fh);
    }
    if (vdgetnvd() != 0) std::abort();  // every handle released
    return 0;
}
