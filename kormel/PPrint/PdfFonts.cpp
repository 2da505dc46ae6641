// Fonts of the PDF writer: one of the 14 standard fonts by name under code page 1252, otherwise a
// TrueType font with its widths, descriptor and encoding, its program embedded outside 1252.
#include "PPrint/PrintPDF-private.h"
#include "PPrint/FontPrograms-private.h"

#include "PLib/PDebug.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>
#include <string>

// Writes a PDF font object for each font command in the body list, so a list without fonts yields
// none. A face among the standard fonts under code page 1252 needs only its name and encoding;
// other faces go through FreeType, which supplies the names and metrics for a descriptor and,
// outside 1252, accompanies an embedded program. When FreeType can't open a face, the object
// already reserved for it is filled with Helvetica instead, so its number stays valid.
void PPrintPDF::WriteFonts() {
    for (PPrint_Command* command : BodyList()) {
        if (command->Type != PPRINT_FONT) continue;
        auto* font = static_cast<PPrint_Font*>(command);
        PPrintPDF_Object* object = NewObject(font);
        bool standard = IsBase14Font(font->Face) && CodePage() == 1252;
        // The call runs only for fonts that aren't standard, and on success it has already written
        // the object.
        bool replaced = !standard && !WriteTrueTypeFont(font, object);
        if (replaced) {
            // The texts stay readable in a standard font; the caller learns of it from Print.
            PDEBUG_REPORT(Error, PDebug::FormatOutputString("PPrint: Can't create font \"%s\"", font->Face));
            fontReplaced_ = true;
        }
        if (standard || replaced) {
            PPrintPDF_ObjectWriter writer(this, object);
            WriteFormat("<</Type/Font\n/Subtype/Type1\n/BaseFont/%s\n", standard ? font->Face : "Helvetica");
            WriteEncoding();
            WriteFormat(">>\n");
        }
    }
}

void PPrintPDF::WriteEncoding() {
    if (CodePage() == 1252) {
        WriteFormat("/Encoding/WinAnsiEncoding\n");
        return;
    }
    // Outside 1252 the codes are mapped by glyph name: the array starts at code 32 and gives one
    // name for each code up to 255, eight to a line.
    const char* const* names = GetGlyphNames();
    WriteFormat("/Encoding <<\n/Differences [32 ");
    for (int c = 32; c < 256; ++c) WriteFormat("%s/%s%s", c == 32 ? "" : " ", names[c], (c + 1) % 8 == 0 ? "\n" : "");
    WriteFormat("]\n/Type /Encoding\n>>\n");
}

// A name usable after "/" in PDF: the PostScript name's characters that PDF names allow.
static std::string PdfName(const char* name) {
    // Dropping characters turns "Foo Bar" into "FooBar"; a null name, or one with nothing left,
    // becomes "Font".
    std::string out;
    for (const char* p = name; p && *p; ++p)
        if (*p > 32 && *p < 127 && !strchr("()<>[]{}/%#", *p)) out += *p;
    return out.empty() ? "Font" : out;
}

// False is returned only before anything is written or a further object is created, so the caller
// can still fill the object itself.
bool PPrintPDF::WriteTrueTypeFont(PPrint_Font* font, PPrintPDF_Object* object) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library)) return false;
    FT_Module truetype = FT_Get_Module(library, "truetype");
    // FreeType reads the program in place, so its bytes must outlive the face.
    if (!truetype || FT_New_Memory_Face(library, font->Program, (FT_Long)font->ProgramSize, 0, &face)) {
        if (truetype) FT_Remove_Module(library, truetype);
        FT_Done_FreeType(library);
        return false;
    }
    const char* ps = FT_Get_Postscript_Name(face);
    std::string name = PdfName(ps ? ps : face->family_name);
    bool embed = CodePage() != 1252;
    // Reserved now because the font dictionary refers to the descriptor by number before it is
    // written.
    PPrintPDF_Object* descriptor = NewObject(nullptr);

    {
        PPrintPDF_ObjectWriter writer(this, object);
        WriteFormat("<</Type/Font\n/Subtype/TrueType\n/BaseFont/%s\n/FirstChar 0\n/LastChar 255\n/Widths[\n",
                    name.c_str());
        // PDF widths are thousandths of the em: 1139 units at 2048 per em give 556, the fraction
        // cut.
        for (int c = 0; c < 256; ++c)
            WriteFormat(" %i%s", (int)(font->Widths[c] * 1000 / font->UnitsPerEm), (c + 1) % 16 == 0 ? "\n" : "");
        WriteFormat("]\n/FontDescriptor %i 0 R\n", descriptor->Number);
        WriteEncoding();
        WriteFormat(">>\n");
    }

    double units = face->units_per_EM ? face->units_per_EM : 1000;
    auto scaled = [&](double v) { return (int)(v * 1000 / units); };
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    // The angle is 16.16 fixed point, so -819200 (-12.5 degrees) becomes -12.
    int italic = post ? (int)(post->italicAngle / 65536) : 0;
    int flags = (post && post->isFixedPitch) ? 1 : 0;
    // Symbolic (4) and nonsymbolic (32) exclude each other, so exactly one is set, by the first
    // character map.
    flags += (face->num_charmaps > 0 && face->charmaps[0]->encoding == FT_ENCODING_MS_SYMBOL) ? 4 : 32;
    // Tests the raw value, so a slant under one degree still sets the italic flag though the angle
    // is written as 0.
    if (post && post->italicAngle < 0) flags += 64;
    size_t n = name.size();
    if (name.find("Caps") != std::string::npos || (n >= 2 && name.compare(n - 2, 2, "SC") == 0)) flags += 0x20000;
    if (name.find("Bold") != std::string::npos) flags += 0x40000;
    // The stem width is estimated from the weight: 400 gives 87 and 700 gives 165.
    float q = os2 ? os2->usWeightClass / 65.0f : 400 / 65.0f;
    int capHeight = os2 && os2->sCapHeight ? scaled(os2->sCapHeight) : 650;

    PPrintPDF_Object* file = embed ? NewObject(nullptr) : nullptr;
    {
        PPrintPDF_ObjectWriter writer(this, descriptor);
        WriteFormat(
            "<</Type/FontDescriptor\n/Ascent %i\n/CapHeight %i\n/Descent %i\n/Flags %i\n/FontBBox[%i %i %i %i]\n"
            "/FontName/%s\n/ItalicAngle %i\n/StemV %i\n",
            os2 ? scaled(os2->sTypoAscender) : scaled(face->ascender), capHeight,
            os2 ? scaled(os2->sTypoDescender) : scaled(face->descender), flags, scaled(face->bbox.xMin),
            scaled(face->bbox.yMin), scaled(face->bbox.xMax), scaled(face->bbox.yMax), name.c_str(), italic,
            (int)(50 + q * q));
        if (file) WriteFormat("/FontFile2 %i 0 R\n", file->Number);
        WriteFormat(">>\n");
    }

    if (file) {
        // The stream's length is known only once it is written, so it gets an object of its own,
        // filled in after the stream's writer has closed.
        PPrintPDF_Object* length = NewObject(nullptr);
        int bytes;
        {
            PPrintPDF_ObjectWriter writer(this, file);
            char extra[32];
            // Length1 is the size of the program before compression.
            snprintf(extra, sizeof extra, "/Length1 %u\n", font->ProgramSize);
            // Compressed once for the process; compressed here when memory for keeping it is short.
            if (auto packed = PackFontProgram(font->Program, font->ProgramSize)) {
                bytes = WriteStream(length, packed->Data, packed->Compressed, extra);
            } else {
                BeginBuffer();
                WriteBytes(font->Program, font->ProgramSize);
                bytes = WriteCompressedStream(length, extra);
            }
        }
        WriteLength(length, bytes);
    }
    // The face belongs to the module's driver, so it is released before the module and the
    // library.
    FT_Done_Face(face);
    FT_Remove_Module(library, truetype);
    FT_Done_FreeType(library);
    return true;
}
