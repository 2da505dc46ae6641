// The DXF writer object: making a drawing, the header's settings, the active viewport, unique
// names, and writing the whole drawing onto a stream.
#include "PDxf/Dxf-private.h"

#include "PLib/StorageIO.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

// Any bad_alloc thrown while the drawing and its default entries are built ends here as null, so
// callers test the pointer instead of catching. Other exceptions pass through.
PDxf* PDxf::Get() {
    try {
        return new kormel::dxf::Dxf();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

PDxf::~PDxf() = default;

namespace kormel::dxf {

namespace {

const char kActiveView[] = "*ACTIVE";

}  // namespace

// The local time is read once per writer, so names from one object share the stamp and differ by
// the counter.
Dxf::Dxf() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::snprintf(dateStamp_, sizeof dateStamp_, "_%04d%02d%02d%02d%02d%02d_", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
}

int Dxf::Write(StorageIO* out) {
    if (!out) return PDXF_ERR_LIST;
    DXF_VportTable& vports = drawing_.tables.vports;
    // A view set through SetActiveView wins. Otherwise the centre is half the maximum extents, so
    // (200, 100) gives (100, 50). The entry stays in the table, and a second Write reuses it.
    if (!vports.FindByName(kActiveView)) {
        const DXF_Point& max = drawing_.header.extMax;
        vports.Append(std::make_unique<DXF_Vport>(kActiveView, max.x / 2, max.y / 2, 5000.0, 1.857142857142856));
    }
    GroupSink sink(out);
    drawing_.Write(sink);
    // Writing runs to the end even after a failed line, so both the sink's memory and the stream's
    // own error are asked.
    return sink.Failed() || out->GetError() != 0 ? PDXF_ERR_LIST : 0;
}

int Dxf::MakeUniqueName(const char* prefix, char* buffer, int size) {
    if (!buffer || size < 1) return PDXF_ERR_UNIQUENAME;
    char number[24];
    std::snprintf(number, sizeof number, "%" PRId64, ++nameCounter_);
    std::string name = std::string(prefix ? prefix : "") + dateStamp_ + number;
    // The limit n counts the terminator, so at most 30 characters are kept. Prefix "BLOCK" gives 5
    // + 16 + 1 = 22 and fits; a longer name is cut, still terminated, and reported as an error.
    size_t n = std::min<size_t>(static_cast<size_t>(size), kNameMax);
    size_t kept = std::min(name.size(), n - 1);
    std::memcpy(buffer, name.data(), kept);
    buffer[kept] = '\0';
    return name.size() < n ? 0 : PDXF_ERR_UNIQUENAME;
}

int Dxf::SetExtents(double minX, double minY, double minZ, double maxX, double maxY, double maxZ) {
    drawing_.header.extMin = DXF_Point{0, minX, minY, minZ};
    drawing_.header.extMax = DXF_Point{0, maxX, maxY, maxZ};
    return 0;
}

int Dxf::SetActiveView(double centerX, double centerY, double height, double aspect) {
    DXF_VportTable& vports = drawing_.tables.vports;
    // Removing first keeps a single active entry, since FindByName would go on returning the older
    // one.
    vports.Remove(vports.FindByName(kActiveView));
    return vports.Append(std::make_unique<DXF_Vport>(kActiveView, centerX, centerY, height, aspect));
}

int Dxf::SetLtScale(double scale) {
    drawing_.header.ltScale = scale;
    return 0;
}

DXF_Objects_List& Dxf::Container() {
    // Innermost first: a polyline opened inside a block must get the vertices before the block
    // does.
    if (openPolyline_) return *openPolyline_;
    if (openBlock_) return *openBlock_;
    return drawing_.entities;
}

}  // namespace kormel::dxf
