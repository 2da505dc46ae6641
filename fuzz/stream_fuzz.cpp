// Fuzz target of engine object streams: the input is a stream, read into a new virtual data
// file from memory and from a file, and into an open file of a fixed layout; what was read is
// walked and written out as a stream again.
#include "engine_fuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>


namespace {

struct Setup {
    std::string file;
    vdd_databasehandle layout = -1;
    Setup() {
        const std::string folder = enginefuzz::Folder();
        file = folder + "/stream.vos";
        layout = vdd_createdatabase("fuzz", 512, 0, 1, 3, 20, 0);
    }
};

void UseAndRelease(vdfilehandle fh) {
    int steps = 0;
    for (vdrecord rec = vdfirstrec(fh); rec && steps < 5000; ++steps) {
        int32_t ahmLength = 0;
        void* ahm = vdgetahm(fh, rec, &ahmLength);
        if (ahm) vdreleaseahm(ahm);
        vdrecord next = vdnextrec(fh, nullptr);
        vdreleaserec(rec);
        rec = next;
    }
    int32_t length = 0;
    void* again = vdcreatestreambuf(fh, &length);
    if (again) vdreleasestreambuf(again);
    vdreleasefile(fh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size > 0x7FFFFFFF) return 0;
    vdfilehandle fh = vdreadstreambuf(data, static_cast<int32_t>(size));
    if (fh >= 0) UseAndRelease(fh);
    {
        std::ofstream out(setup.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fh = vdreadstream(setup.file.c_str());
    if (fh >= 0) UseAndRelease(fh);
    vdfilehandle into = vdd_initfile(setup.layout, nullptr, 0, 0);
    if (into >= 0 && vdcreatefile(into) == 0) {
        vdreadstreamto(into, setup.file.c_str());
        UseAndRelease(into);
    } else if (into >= 0) {
        vdreleasefile(into);
    }
    if (vdgetnvd() != 0) std::abort();  // every handle released
    return 0;
}
