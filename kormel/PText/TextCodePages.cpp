// The code pages of the text languages and the conversions between a language's texts and
// UTF-16, through the layer's code-page conversions.
#include "PText/TextAPI.h"

#include <windows.h>

namespace {

struct LanguagePage {
    short language;
    UINT codePage;
};

// Languages not listed here are written in 1252.
const LanguagePage kPages[] = {
    {1518, 1250}, {1520, 1250}, {1522, 1250}, {1530, 1250}, {1532, 1250}, {1533, 1250}, {1534, 1250},
    {1535, 1250}, {1525, 1257}, {1526, 1257}, {1527, 1257}, {1528, 1251}, {1531, 1251}, {1536, 1256},
    {1537, 932},  {1538, 1254},
};

}  // namespace

extern "C" ZEF_EXPORT UINT TextAPI_GetCodePage(short language) {
    for (const LanguagePage& entry : kPages)
        if (entry.language == language) return entry.codePage;
    return 1252;
}

extern "C" ZEF_EXPORT int utilToUnicode(short language, const char* text, WCHAR* out, int outLen) {
    if (!text || !out || outLen <= 0) return 0;
    const int written = MultiByteToWideChar(TextAPI_GetCodePage(language), MB_PRECOMPOSED, text, -1, out, outLen);
    if (written <= 0) out[0] = 0;
    return written > 0 ? written : 0;
}

extern "C" ZEF_EXPORT int utilFromUnicode(short language, const WCHAR* text, char* out, int outLen) {
    if (!text || !out || outLen <= 0) return 0;
    const int written =
        WideCharToMultiByte(TextAPI_GetCodePage(language), 0, text, -1, out, outLen, nullptr, nullptr);
    if (written <= 0) out[0] = 0;
    return written > 0 ? written : 0;
}
