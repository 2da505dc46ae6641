// Fuzz target of the engine's journals: a small data file is written by an update batch whose
// pages reach the file before the batch ends, and its journal and file are kept as a crash would
// leave them; the journal is then replaced according to the first byte (0: the rest is the whole
// journal; 1: the real head, then the rest; 2: the real journal, cut and written over by the
// rest), the file opened, walked and written, as the next program would.
#include "engine_fuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Setup {
    vdd_databasehandle dictionary = vdd_createdatabase("fuzz", 512, 0, 1, 3, 20, 0);
    std::string file = enginefuzz::Folder() + "/data.db";
    std::string journal = file + ".vdj";
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes over the file's content in place (the same file, as a crash leaves it).
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Save(vdfilehandle fh, int n) {
    char member[32];
    std::snprintf(member, sizeof member, "m%05d", n * 7919 % 1000);
    vdrecord rec = vdcreaterec(fh, "clA", member);
    if (!rec) return;
    const std::string text(40 + n % 5 * 60, static_cast<char>('a' + n % 26));
    vdinsertatt(fh, &rec, 1501, text.c_str(), static_cast<uint16_t>(text.size() + 1));
    vdsaverec(fh, rec);
    vdreleaserec(rec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);

    // The file, and the state a crash in the middle of a batch leaves.
    std::remove(setup.journal.c_str());
    vdfilehandle fh = vdd_initfile(setup.dictionary, setup.file.c_str(), 0, 0);
    vdcreatefile(fh);
    vdbeginquickupdate(fh);
    for (int n = 0; n < 30; ++n) Save(fh, n);
    vdendquick(fh);
    vdbeginquickupdate(fh);
    for (int n = 30; n < 60; ++n) Save(fh, n);
    vdflush(fh);
    const std::string torn = Read(setup.file), journal = Read(setup.journal);
    vdreleasefile(fh);

    std::string replaced;
    switch (data[0] % 3) {
    case 0: replaced = rest; break;
    case 1: replaced = journal.substr(0, 64) + rest; break;
    default: {
        const size_t cut = rest.empty() ? journal.size() : static_cast<uint8_t>(rest[0]) * journal.size() / 255;
        replaced = journal.substr(0, cut);
        const size_t at = rest.size() > 1 ? static_cast<uint8_t>(rest[1]) * 37 % (replaced.size() + 1) : 0;
        if (rest.size() > 2) replaced.replace(at, std::min(rest.size() - 2, replaced.size() - at), rest.substr(2));
    }
    }
    Write(setup.file, torn);
    Write(setup.journal, replaced);

    fh = vdd_initfile(setup.dictionary, setup.file.c_str(), 0, 0);
    if (vdbeginquickread(fh) == 0) {
        int steps = 0;
        for (vdrecord rec = vdfirstrec(fh); rec && steps < 3000; ++steps) {
            vdrecord next = vdnextrec(fh, nullptr);
            vdreleaserec(rec);
            rec = next;
        }
        vdendquick(fh);
    }
    Save(fh, 61);
    vdreleasefile(fh);
    std::remove((setup.journal + ".stale").c_str());
    if (vdgetnvd() != 0) std::abort();  // every handle released
    return 0;
}
