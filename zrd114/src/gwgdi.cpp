// The library's own gw GDI helpers: fonts by character height and face, and selecting or deleting
// objects that may be missing.
#include "gw.h"

#include <cstring>

namespace zrd114 {

HFONT gwfont(int height, int weight, bool italic, bool underline, const char* face) {
    LOGFONTA lf{};
    lf.lfHeight = -height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (face) std::strncpy(lf.lfFaceName, face, 31);
    return CreateFontIndirectA(&lf);
}

HGDIOBJ gwselectobject(HDC dc, HGDIOBJ object) { return object ? SelectObject(dc, object) : nullptr; }

void gwdeleteobject(HGDIOBJ object) {
    if (object) DeleteObject(object);
}

}  // namespace zrd114
