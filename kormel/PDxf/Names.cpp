// Names and texts of a DXF drawing: how table names are compared and what a name or a one-line text
// may hold. Every value is one line of the file, so a line break inside it would end the value
// early and turn the rest into groups of its own.
#include "PDxf/Dxf-private.h"

#include "PLib/PDebug.h"

#include <cstring>

namespace kormel::dxf {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

}  // namespace

bool SameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size(); ++i)
        if (b[i] == '\0' || Upper(a[i]) != Upper(b[i])) return false;
    return b[i] == '\0';
}

bool IsTableName(const char* name) {
    if (!name || !*name || !IsOneLine(name, kNameMax)) return false;
    return std::strpbrk(name, "<>/\\\":;?*|=`") == nullptr;
}

bool IsOneLine(const char* text, size_t max) {
    size_t n = 0;
    for (; text[n]; ++n)
        if (n == max || IsControl(text[n])) return false;
    return true;
}

int ReportWrongName(const char* operation, const char* name) {
    const char* shown = name ? name : "";
    PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Wrong name %s Length %d [1..31] \"%s\"", operation,
                                                    static_cast<int>(std::strlen(shown)), shown));
    return PDXF_ERR_NAME;
}

const char* OrDefault(const char* text, const char* fallback) { return text && *text ? text : fallback; }

}  // namespace kormel::dxf
