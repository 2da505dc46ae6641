// The DXF group writer: a group is two lines, its code and its value, the value formatted by the
// range its code falls in. Numbers are formatted here, independently of the process's locale, so a
// decimal comma of the user's locale never reaches the file.
#include "PDxf/Dxf-private.h"

#include "PLib/PDebug.h"
#include "PLib/StorageIO.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

enum class ValueKind { Text, Real, Int16, Int32, Bool, None };

// The kind of value a group code carries; None for a code the format does not know.
ValueKind KindOf(int code) {
    struct Range {
        int first, last;
        ValueKind kind;
    };
    static const Range kRanges[] = {
        {0, 9, ValueKind::Text},        {10, 59, ValueKind::Real},      {60, 79, ValueKind::Int16},
        {90, 99, ValueKind::Int32},     {100, 100, ValueKind::Text},    {102, 102, ValueKind::Text},
        {105, 105, ValueKind::Text},    {110, 149, ValueKind::Real},    {170, 179, ValueKind::Int16},
        {210, 239, ValueKind::Real},    {270, 289, ValueKind::Int16},   {290, 299, ValueKind::Bool},
        {300, 369, ValueKind::Text},    {370, 389, ValueKind::Int16},   {390, 399, ValueKind::Text},
        {400, 409, ValueKind::Int16},   {410, 419, ValueKind::Text},    {420, 429, ValueKind::Int32},
        {430, 439, ValueKind::Text},    {440, 459, ValueKind::Int32},   {460, 469, ValueKind::Real},
        {470, 479, ValueKind::Text},    {999, 999, ValueKind::Text},    {1000, 1009, ValueKind::Text},
        {1010, 1059, ValueKind::Real},  {1060, 1070, ValueKind::Int16}, {1071, 1071, ValueKind::Int32},
    };
    for (const Range& r : kRanges)
        if (code >= r.first && code <= r.last) return r.kind;
    return ValueKind::None;
}

// "%f" of the C locale: six decimals, a point.
int FormatReal(char* buf, size_t size, double value) {
    std::to_chars_result r = std::to_chars(buf, buf + size, value, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? static_cast<int>(r.ptr - buf) : -1;
}

int WriteLine(StorageIO* out, const char* text, int length) {
    if (length < 0 || out->Write(text, static_cast<unsigned>(length)) != length) return -1;
    return out->Puts("");
}

}  // namespace

int DXF_WriteGroup(StorageIO* out, int code, const void* value) {
    if (!out || !value) return -1;
    char buf[400];  // the widest fixed-point double has 309 digits before the point
    int codeLine = WriteLine(out, buf, std::snprintf(buf, sizeof buf, code < 1000 ? "%3d" : "%d", code));
    const char* text = buf;
    int length = -1;
    switch (KindOf(code)) {
        case ValueKind::Text:
            text = static_cast<const char*>(value);
            length = static_cast<int>(std::strlen(text));
            break;
        case ValueKind::Real:
            length = FormatReal(buf, sizeof buf, *static_cast<const double*>(value));
            break;
        case ValueKind::Int16:
            length = std::snprintf(buf, sizeof buf, "%hd", *static_cast<const int16_t*>(value));
            break;
        case ValueKind::Int32:
            length = std::snprintf(buf, sizeof buf, "%" PRId32, *static_cast<const int32_t*>(value));
            break;
        case ValueKind::Bool:
            text = *static_cast<const uint8_t*>(value) == 1 ? "1" : "0";
            length = 1;
            break;
        case ValueKind::None:
            PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Wrong dxf group code \"%i\"", code));
            return PDXF_ERR_GROUPCODE;
    }
    int valueLine = WriteLine(out, text, length);
    return codeLine < 0 ? codeLine : valueLine;
}

namespace kormel::dxf {

void GroupSink::Check(int result) {
    if (result < 0) failed_ = true;
}

void GroupSink::Text(int code, const std::string& text) { Check(DXF_WriteGroup(out_, code, text.c_str())); }

void GroupSink::Real(int code, double value) { Check(DXF_WriteGroup(out_, code, &value)); }

void GroupSink::Short(int code, int16_t value) { Check(DXF_WriteGroup(out_, code, &value)); }

void GroupSink::Point(const DXF_Point& point) {
    Real(10 + point.offset, point.x);
    Real(20 + point.offset, point.y);
    Real(30 + point.offset, point.z);
}

void GroupSink::Extrusion(const DXF_Extrusion& e) {
    if (e.x == 0 && e.y == 0 && e.z == 1) return;
    Real(210, e.x);
    Real(220, e.y);
    Real(230, e.z);
}

void GroupSink::Raw(const std::string& bytes) {
    if (out_->Write(bytes.data(), static_cast<unsigned>(bytes.size())) != static_cast<int>(bytes.size()))
        failed_ = true;
}

}  // namespace kormel::dxf
