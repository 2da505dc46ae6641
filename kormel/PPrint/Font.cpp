// A print job's font: the face's TrueType program read through GDI, its metrics and the advance
// widths of the 256 codes of the job's code page found by glyph name with FreeType.
#include "PPrint/PrintBase-private.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_ADVANCES_H

#include <cstring>
#include <string>

// Fills widths and metrics from the program; false when FreeType cannot read it as TrueType.
static bool ReadMetrics(PPrint_Font* font, const char* const* glyphNames) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) return false;
    bool ok = false;
    FT_Module truetype = FT_Get_Module(library, "truetype");
    FT_Face face = nullptr;
    if (truetype && !FT_New_Memory_Face(library, font->Program, (FT_Long)font->ProgramSize, 0, &face)) {
        // Only a face opened by the TrueType driver counts. A zero units_per_EM is refused too,
        // because text measuring divides by it.
        if (face->driver == reinterpret_cast<FT_Driver>(truetype) && face->units_per_EM) {
            font->UnitsPerEm = face->units_per_EM;
            font->Ascender = face->ascender;
            font->LineAdvance = face->max_advance_height;
            std::vector<std::string> names(face->num_glyphs);
            std::vector<FT_Fixed> advances(face->num_glyphs);
            ok = true;
            for (FT_Long i = 0; i < face->num_glyphs && ok; ++i) {
                char name[32] = {};
                // A glyph name that cannot be read rejects the whole font, while an unreadable
                // advance below merely counts as 0.
                if (FT_HAS_GLYPH_NAMES(face) && FT_Get_Glyph_Name(face, (FT_UInt)i, name, sizeof name)) ok = false;
                names[i] = name;
                // Unscaled advances are in design units, and the layout scales them by point size:
                // 1000 units of a 2048-unit font at 10 points give about 17.2 tenths of a
                // millimetre.
                if (FT_Get_Advance(face, (FT_UInt)i, FT_LOAD_NO_SCALE, &advances[i])) advances[i] = 0;
            }
            // The first glyph bearing the code's name supplies its width; a code without a match
            // is left for the constructor's fallback.
            for (int c = 0; c < 256 && ok; ++c)
                for (FT_Long i = 0; i < face->num_glyphs; ++i)
                    if (names[i] == glyphNames[c]) {
                        font->Widths[c] = (double)advances[i];
                        break;
                    }
        }
        FT_Done_Face(face);
    }
    if (truetype) FT_Remove_Module(library, truetype);
    FT_Done_FreeType(library);
    return ok;
}

// Program tells whether loading worked: it is null after every failure, whereas Face stays set
// when GDI delivered no program.
PPrint_Font::PPrint_Font(const char* face, int size, const char* const* glyphNames, int charset, int style)
    : PPrint_Command(PPRINT_FONT), Size(size), Style(style) {
    if (face && *face) {
        size_t n = strlen(face) + 1;
        Face = new char[n];
        memcpy(Face, face, n);
        HDC dc = GetDC(nullptr);
        // Style bit 1 selects bold and bit 2 italic, so 3 is both. The height can stay 0 because
        // the font program read below does not depend on size.
        HFONT gdiFont = CreateFontA(0, 0, 0, 0, (style & 1) ? 700 : 400, (style & 2) ? TRUE : FALSE, FALSE, FALSE,
                                    (DWORD)charset, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH, face);
        HGDIOBJ old = (dc && gdiFont) ? SelectObject(dc, gdiFont) : nullptr;
        if (old) {
            // The first call, without a buffer, asks for the size of the whole font file; a second
            // call returning any other count discards the buffer.
            DWORD bytes = GetFontData(dc, 0, 0, nullptr, 0);
            if (bytes != 0 && bytes != GDI_ERROR) {
                Program = new uint8_t[bytes];
                if (GetFontData(dc, 0, 0, Program, bytes) == bytes) {
                    ProgramSize = bytes;
                } else {
                    delete[] Program;
                    Program = nullptr;
                }
            }
            // The font must leave the device context before it can be deleted.
            SelectObject(dc, old);
        }
        if (gdiFont) DeleteObject(gdiFont);
        if (dc) ReleaseDC(nullptr, dc);
        if (Program && !ReadMetrics(this, glyphNames)) {
            delete[] Face;
            delete[] Program;
            Face = nullptr;
            Program = nullptr;
            ProgramSize = 0;
        }
    }
    // Codes with no width of their own take that of code 0, which may itself be 0.
    for (double& width : Widths)
        if (width == 0) width = Widths[0];
}
