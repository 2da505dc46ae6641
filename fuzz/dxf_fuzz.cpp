// Fuzz target of the DXF writer: the input is a script of writer operations whose names, texts,
// numbers and flags are taken from the bytes; the drawing is then written onto a memory stream and
// the file must still be whole groups: a code line holding a known number, then one value line.
// Raw texts (dumps, the first text of extended data) are the caller's own groups and stay out.
#include "fuzz_diagnostics.h"
#include "PDxf.h"
#include "PLib/StorageIO.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

class Script {
public:
    Script(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool done() const { return p_ == end_; }
    uint8_t byte() { return p_ == end_ ? 0 : *p_++; }
    int16_t small() { return static_cast<int16_t>(static_cast<int8_t>(byte()) * (byte() % 4 + 1)); }
    double real() {
        switch (byte() % 8) {
            case 0: return 0;
            case 1: return 1;
            case 2: return -1.5;
            default: return (static_cast<int>(byte()) - 128) * 12.5 + byte() / 256.0;
        }
    }
    // A name the drawing may already have, or new bytes of any kind and length up to 40.
    std::string name() {
        static const char* const pool[] = {"0", "WALLS", "walls", "DASHED", "BLK", "CONTINUOUS", "ZEFORA", ""};
        uint8_t pick = byte();
        if (pick < 200) return pool[pick % 8];
        return text(40);
    }
    std::string text(size_t max) {
        size_t n = byte() % (max + 1);
        std::string s;
        for (size_t i = 0; i < n && !done(); ++i) {
            uint8_t c = byte();
            s += c ? static_cast<char>(c) : 'x';  // a zero byte would end the text early
        }
        return s;
    }
    const char* maybe(const std::string& s) { return byte() % 5 == 0 ? nullptr : s.c_str(); }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

void Run(PDxf& dxf, Script& in) {
    while (!in.done()) {
        std::string a = in.name(), b = in.name(), t = in.text(300);
        const char* layer = in.maybe(a);
        const char* lineType = in.maybe(b);
        double x = in.real(), y = in.real(), z = in.real(), r = in.real();
        int16_t colour = in.small(), flags = in.small();
        switch (in.byte() % 24) {
            case 0: dxf.SetExtents(x, y, z, r, y, x); break;
            case 1: dxf.SetActiveView(x, y, r, 1.5); break;
            case 2: dxf.SetLtScale(r); break;
            case 3: {
                double pattern[12];
                for (double& e : pattern) e = in.real();
                dxf.Add_LineType(layer, in.maybe(t), in.byte() % 14 - 1, pattern);
                break;
            }
            case 4: dxf.Add_Layer(layer, colour, lineType); break;
            case 5: dxf.Begin_Block(layer, lineType); break;
            case 6: dxf.End_Block(); break;
            case 7: dxf.Begin_Polyline(layer, flags & 1, r, x, y, 0, 0, 1, lineType, colour); break;
            case 8: dxf.End_Polyline(); break;
            case 9: dxf.Add_Vertex(layer, x, y, z, r, 0, lineType, colour); break;
            case 10: dxf.Add_Line(layer, x, y, z, r, y, x, 0, 0, flags & 1 ? -1 : 1, lineType, colour, r); break;
            case 11: dxf.Add_Circle(layer, x, y, z, r, 0, 0, 1, lineType, colour, 0); break;
            case 12: dxf.Add_Arc(layer, x, y, z, r, x, y, 0, 0, 1, lineType, colour, 0); break;
            case 13: dxf.Add_3DFace(layer, x, y, z, y, z, x, z, x, y, r, r, r, flags, lineType, colour); break;
            case 14: dxf.Add_Solid(layer, x, y, z, y, z, x, z, x, y, r, r, r, 0, 0, 1, lineType, colour, 0); break;
            case 15:
                dxf.Add_Text(layer, x, y, z, r, in.maybe(t), flags % 7, x, y, z, colour % 5, flags % 6, 0, 0, 1,
                             lineType, colour, 0, r, x, flags);
                break;
            case 16: dxf.Add_Attdef(layer, x, y, z, in.maybe(t), lineType, in.maybe(a), r, flags); break;
            case 17:
                dxf.Add_Insert(layer, lineType, x, y, z, 0, 0, 1, r, r, r, x, flags, colour, y, z, nullptr, 0);
                break;
            case 18: dxf.Add_Dump("999\nfuzz\n"); break;
            case 19: dxf.XDataBegin(layer, nullptr); break;
            case 20: dxf.XDataAdd(1000 + in.byte() % 80, in.maybe(t)); break;
            case 21: dxf.XDataEnd(); break;
            case 22: {
                char buffer[40];
                dxf.MakeUniqueName(layer, buffer, in.byte() % 41);
                break;
            }
            case 23: dxf.XDataAdd(1002, in.byte() & 1 ? "{" : "}"); break;
        }
    }
}

// Whether every code line is a number and the line count is even.
bool WholeGroups(const std::string& file) {
    size_t lines = 0, start = 0;
    while (start < file.size()) {
        size_t end = file.find('\n', start);
        if (end == std::string::npos) return false;  // the file ends with a line end
        std::string line = file.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lines % 2 == 0) {
            char* rest = nullptr;
            std::strtol(line.c_str(), &rest, 10);
            if (line.empty() || *rest != '\0') return false;
        }
        ++lines;
        start = end + 1;
    }
    return lines % 2 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdiagnostics::Silence();
    std::unique_ptr<PDxf> dxf(PDxf::Get());
    Script script(data, size);
    Run(*dxf, script);
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    if (out->Open("dxf-fuzz-never-flushed.dxf", STORAGE_IO_WRITE) != 0) return 0;
    if (dxf->Write(out.get()) != 0) abort();
    std::string file(static_cast<size_t>(out->Size()), '\0');
    out->GetData(&file[0], static_cast<DWORD>(file.size()));
    out->Close();
    if (!WholeGroups(file)) abort();
    return 0;
}
