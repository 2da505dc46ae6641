// Fonts: CreateFont and CreateFontIndirect, the face names of the system mapped through
// fontconfig onto metric-compatible faces, fonts realised at a pixel size with FreeType, the
// font metrics calls (GetTextMetrics, GetCharWidth, GetCharABCWidths, GetTextFace) and
// GetFontData (the face's TrueType file or one of its tables).
#include "gdi32/gdi32_internal.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>

namespace winport {
namespace gdi32 {

// One opened face of one font file, with its metrics in font units. OpenFace fills it completely
// before it can be found in Faces(). After that only `file` changes, once, through File(); `face`
// itself is used by Look for characters outside the tables.
struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;
    // Ours for the metrics: read when the face is opened, and for characters outside the
    // tables below under `lock`. Text is drawn through a face of each thread's own (ThreadCairo),
    // since an FreeType face serves one thread at a time and cairo holds no lock while its face
    // is used for the hinted shifts.
    FT_Face face = nullptr;
    // Glyph indices and advances (font units) of the characters text mostly uses, found once when
    // the face is opened so that threads measure text without a lock.
    struct Range {
        uint32_t first, end;
    };
    // Half-open ranges laid end to end in the tables: 1280, 768 and 256 slots, 2304 in all. Slot
    // and Fill both walk this array, so a range added here needs no change in either, apart from
    // the array's length.
    static constexpr Range kRanges[3] = {{0, 0x500}, {0x2000, 0x2300}, {0xF000, 0xF100}};
    std::vector<uint32_t> glyphs;
    std::vector<int32_t> advances;
    std::mutex lock;
    // The font file's bytes, read at the first GetFontData (a printout embeds each font it makes).
    std::once_flag fileRead;
    std::vector<BYTE> file;
    // call_once lets several threads ask at the same time while one of them reads. A file that
    // can't be opened leaves the vector empty, and GetFontData reports that as an error.
    const std::vector<BYTE>& File() {
        std::call_once(fileRead, [this] {
            std::ifstream in(path, std::ios::binary);
            if (in) file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        });
        return file;
    }
    // The slot of a character in the tables, or -1.
    static int Slot(uint32_t ch) {
        // `base` is the number of slots taken by the ranges already passed. For 0x2010 the first
        // range adds 1280 and the second gives 1280 + 0x10 = 1296; 0x0600 falls between ranges and
        // gives -1.
        int base = 0;
        for (const Range& r : kRanges) {
            if (ch >= r.first && ch < r.end) return base + (int)(ch - r.first);
            base += (int)(r.end - r.first);
        }
        return -1;
    }
    // Pushes in the order Slot counts, so position and slot agree. It must run once, after the
    // character map is selected, because FT_Get_Char_Index looks in the map that is current. A
    // character without a glyph is stored as glyph 0 with that glyph's advance.
    void Fill() {
        for (const Range& r : kRanges)
            for (uint32_t ch = r.first; ch < r.end; ++ch) {
                FT_UInt gi = FT_Get_Char_Index(face, ch);
                FT_Fixed adv = 0;
                // FT_LOAD_NO_SCALE gives font units, so no pixel size has to be set and one table
                // serves every size.
                FT_Get_Advance(face, gi, FT_LOAD_NO_SCALE, &adv);
                glyphs.push_back(gi);
                advances.push_back((int32_t)adv);
            }
    }
    // Characters in the tables need no lock because the vectors don't change after Fill. The
    // others go to the shared FreeType face, which only one thread may use at a time, so they wait
    // for `lock`.
    void Look(uint32_t ch, unsigned* glyph, int32_t* advance) {
        int slot = Slot(ch);
        if (slot >= 0) {
            *glyph = glyphs[(size_t)slot];
            *advance = advances[(size_t)slot];
            return;
        }
        std::lock_guard<std::mutex> hold(lock);
        FT_UInt gi = FT_Get_Char_Index(face, ch);
        FT_Fixed adv = 0;
        FT_Get_Advance(face, gi, FT_LOAD_NO_SCALE, &adv);
        *glyph = gi;
        *advance = (int32_t)adv;
    }
    bool symbolMap = false;  // the face has a symbol character map (U+F0xx)
    // Font units throughout. winDescent counts downwards as a positive number, while underlinePos
    // keeps FreeType's sign, where below the baseline is negative. Realize turns them into pixels.
    int upem = 2048, winAscent = 0, winDescent = 0, lineGap = 0, avgWidth = 0, maxWidth = 0;
    int underlinePos = 0, underlineThickness = 0, strikePos = 0;
    bool fixed = false;
};

namespace {

FT_Library Library() {
    // Initialised at the first call, once even with several threads. OpenFace tests the result for
    // null before using it.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

// FreeType makes and frees the faces of its one library under this lock.
std::mutex& LibraryLock() {
    static std::mutex* m = new std::mutex;  // lives until exit: threads free their faces late
    return *m;
}

// The cairo faces of this thread, one for each face file it drew text with; each over an
// FreeType face of its own, freed when cairo lets go of it.
struct ThreadFaces {
    // Keyed by address, which works because Faces() never drops a FaceFile, so an address can't be
    // reused for another face. Each entry holds one cairo reference, given back when the thread
    // ends.
    std::map<const FaceFile*, cairo_font_face_t*> faces;
    ~ThreadFaces() {
        for (auto& e : faces) cairo_font_face_destroy(e.second);
    }
};

// Only the address matters: cairo uses it to tell this user data from any other.
const cairo_user_data_key_t kFreeTypeFace{};

// Cairo calls this when the last reference to a font face goes, which may be later than the end of
// the thread that made it. It takes LibraryLock itself, so that lock must not be held where a
// cairo face might be released.
void FreeFace(void* face) {
    std::lock_guard<std::mutex> hold(LibraryLock());
    FT_Done_Face(static_cast<FT_Face>(face));
}

}  // namespace

// The result is borrowed: the thread's ThreadFaces owns it, so a caller must not destroy it or
// hand it to another thread. Returns null if the file can't be opened; that failure isn't
// remembered, and the next call tries again.
cairo_font_face_t* ThreadCairo(const FaceFile& f) {
    static thread_local ThreadFaces mine;
    auto known = mine.faces.find(&f);
    if (known != mine.faces.end()) return known->second;
    FT_Face face = nullptr;
    {
        std::lock_guard<std::mutex> hold(LibraryLock());
        if (FT_New_Face(Library(), f.path.c_str(), f.index, &face) != 0) return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    cairo_font_face_t* c = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Ties the FreeType face's life to the cairo face, which uses it without owning it. If the tie
    // fails, FreeFace won't be called by cairo, so both are released by hand, the cairo face first
    // because it refers to the other.
    if (cairo_font_face_set_user_data(c, &kFreeTypeFace, face, FreeFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(c);
        FreeFace(face);
        return nullptr;
    }
    mine.faces[&f] = c;
    return c;
}

namespace {

// Never destroyed and never erased from, so a FaceFile lives until the process ends. It has no
// lock of its own: it is reached through ResolveFace, which holds fontCacheLock.
std::map<std::string, std::shared_ptr<FaceFile>>& Faces() {
    static auto* faces = new std::map<std::string, std::shared_ptr<FaceFile>>;
    return *faces;
}

// The key joins path and index because one collection file can hold several faces. Different
// requests that lead to the same file and index share one FaceFile, and with it the tables and the
// file bytes.
std::shared_ptr<FaceFile> OpenFace(const std::string& path, int index) {
    std::string key = path + "#" + std::to_string(index);
    auto it = Faces().find(key);
    if (it != Faces().end()) return it->second;
    auto f = std::make_shared<FaceFile>();
    f->path = path;
    f->index = index;
    {
        // Taken while fontCacheLock is already held. Code that needs both must keep this order, or
        // two threads could wait for each other.
        std::lock_guard<std::mutex> hold(LibraryLock());
        if (!Library() || FT_New_Face(Library(), path.c_str(), index, &f->face) != 0) return nullptr;
    }
    f->family = f->face->family_name ? f->face->family_name : "";
    // Noted for ToUnicode, which then sends symbol text to U+F000 plus the byte instead of
    // translating it to Greek letters.
    for (int i = 0; i < f->face->num_charmaps; ++i)
        if (f->face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) f->symbolMap = true;
    FT_Select_Charmap(f->face, FT_ENCODING_UNICODE);
    f->Fill();
    // Sizes are divided by upem in Realize and Advance, so a face that reports 0 gets 2048
    // instead.
    f->upem = f->face->units_per_EM ? f->face->units_per_EM : 2048;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_OS2));
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_HHEA));
    // FreeType marks a missing OS/2 table with version 0xFFFF. The other branch then estimates
    // from the general face metrics; the descender is negated because FreeType gives it as
    // negative below the baseline.
    if (os2 && os2->version != 0xFFFF) {
        f->winAscent = os2->usWinAscent;
        f->winDescent = os2->usWinDescent;
        f->avgWidth = os2->xAvgCharWidth;
        f->strikePos = os2->yStrikeoutPosition;
    } else {
        f->winAscent = f->face->ascender;
        f->winDescent = -f->face->descender;
        f->avgWidth = f->upem / 2;
        f->strikePos = f->upem / 4;
    }
    if (hhea) f->lineGap = hhea->Line_Gap;
    f->maxWidth = (int)(f->face->bbox.xMax - f->face->bbox.xMin);
    f->underlinePos = f->face->underline_position;
    f->underlineThickness = std::max<int>(1, f->face->underline_thickness);
    f->fixed = FT_IS_FIXED_WIDTH(f->face);
    // Entered last, so a face found in the map is complete and one that failed to open is never in
    // it.
    Faces()[key] = f;
    return f;
}

// Face names the system uses, on the faces that have their metrics.
const char* Substitute(const char* name) {
    // Whole names compared without regard to case. Null means the name isn't listed, and the
    // caller then passes it to fontconfig as it stands.
    static const struct { const char* from; const char* to; } table[] = {
        {"arial", "Liberation Sans"},         {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"}, {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"}, {"microsoft sans serif", "Liberation Sans"},
        {"system", "Liberation Sans"},        {"tahoma", "Liberation Sans"},
        {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},     {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},       {"terminal", "Liberation Mono"},
        {"fixedsys", "Liberation Mono"},      {"lucida console", "Liberation Mono"},
    };
    for (auto& e : table)
        if (strcasecmp(name, e.from) == 0) return e.to;
    return nullptr;
}

// The lock of the font cache (the faces opened and the answers of fontconfig); FreeType's
// library also makes its faces under it.
std::mutex fontCacheLock;

// The face fontconfig gives a family, weight class and slant; each asked once (under the font
// cache's lock), since a printout creates the same few fonts thousands of times.
std::shared_ptr<FaceFile> Match(const char* family, int weight, bool italic) {
    // Three classes are enough for the cache: 700 becomes bold, 200 light, 500 regular. Weight 0,
    // meaning no preference, is regular too, hence the test for greater than 0.
    const int fcWeight = weight >= 600 ? FC_WEIGHT_BOLD : weight > 0 && weight <= 300 ? FC_WEIGHT_LIGHT : FC_WEIGHT_REGULAR;
    // The key holds all that the answer depends on: lower-case family, weight class and slant.
    // "Liberation Sans" at 700 in italic and at 800 in italic share one entry.
    std::string key = family;
    for (char& c : key) c = (char)tolower((unsigned char)c);
    key += "|" + std::to_string(fcWeight) + (italic ? "|i" : "|r");
    static auto* matched = new std::map<std::string, std::shared_ptr<FaceFile>>;
    auto known = matched->find(key);
    if (known != matched->end()) return known->second;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pat, FC_WEIGHT, fcWeight);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: the first applies the configured rules and
    // aliases, the second fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    // Fontconfig answers with the nearest font it has, so the face may belong to another family
    // than the one asked for. ResolveFace checks with FamilyIs where that matters.
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::shared_ptr<FaceFile> face;
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        // `file` points into `match`, so the face has to be opened before the pattern is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            face = OpenFace(reinterpret_cast<const char*>(file), index);
        }
        FcPatternDestroy(match);
    }
    // The result is stored even when it is null, so a request that failed is not put to fontconfig
    // again.
    FcPatternDestroy(pat);
    (*matched)[key] = face;
    return face;
}

bool FamilyIs(const std::shared_ptr<FaceFile>& f, const char* family) {
    return f && strcasecmp(f->family.c_str(), family) == 0;
}

}  // namespace

// Holds fontCacheLock throughout, as Match and OpenFace rely on it; neither may lock it again,
// since the mutex isn't recursive. The result is null only if the Liberation Sans request fails as
// well.
std::shared_ptr<FaceFile> ResolveFace(const LOGFONTA& lf) {
    std::lock_guard<std::mutex> hold(fontCacheLock);
    // One byte longer than the field, so a face name that fills all of lfFaceName is still
    // terminated.
    char name[LF_FACESIZE + 1] = {};
    memcpy(name, lf.lfFaceName, LF_FACESIZE);
    const char* family = name;
    bool italic = lf.lfItalic != 0;
    // Symbol text is turned into Greek and mathematical characters, so DejaVu Sans is asked for
    // first. If fontconfig answers with some other family, that answer is dropped for Liberation
    // Sans.
    if (strcasecmp(name, "symbol") == 0 || (!name[0] && lf.lfCharSet == SYMBOL_CHARSET)) {
        auto f = Match("DejaVu Sans", lf.lfWeight, italic);
        if (FamilyIs(f, "DejaVu Sans")) return f;
        return Match("Liberation Sans", lf.lfWeight, italic);
    }
    if (const char* s = Substitute(name)) family = s;
    // With no name given, the family bits (the high four) decide first, then the pitch (the low
    // two). A roman family wins even if fixed pitch is asked for.
    if (!family[0]) {
        int fam = lf.lfPitchAndFamily & 0xF0;
        if (fam == FF_ROMAN) family = "Liberation Serif";
        else if (fam == FF_MODERN || (lf.lfPitchAndFamily & 3) == FIXED_PITCH) family = "Liberation Mono";
        else family = "Liberation Sans";
    }
    auto f = Match(family, lf.lfWeight, italic);
    if (!f) f = Match("Liberation Sans", lf.lfWeight, italic);
    return f;
}

unsigned RealFont::GlyphIndex(uint32_t ch) const {
    if (!face) return 0;
    unsigned glyph;
    int32_t advance;
    face->Look(ch, &glyph, &advance);
    return glyph;
}

// Font units to device pixels, rounded for each character: advance 1139 at em 32, xScale 1 and
// upem 2048 is 17.8, so 18. A run summed from these values can differ from the same run scaled as
// a whole.
int RealFont::Advance(uint32_t ch) const {
    if (!face) return 0;
    unsigned glyph;
    int32_t advance;
    face->Look(ch, &glyph, &advance);
    return (int)std::lround(advance * em * xScale / face->upem);
}

cairo_font_face_t* RealFont::CairoFace() const { return face ? ThreadCairo(*face) : nullptr; }

// Turns the DC's font into device pixels under its present mapping, so the result is out of date
// once font or mapping changes. The caller must hold the DC's lock. Without a font or face it
// returns early with `face` null, which callers test before using the numbers.
RealFont Realize(const DC& dc) {
    assert(dc.lock.HeldHere());
    RealFont r;
    if (!dc.s.font) return r;
    const LOGFONTA& lf = dc.s.font->lf;
    r.lf = lf;
    r.face = dc.s.font->face;
    if (!r.face) return r;
    const FaceFile& f = *r.face;
    Affine m = dc.ToDevice();
    // Lengths rather than single coefficients, so a rotated or mirrored mapping still gives a
    // positive scale: a = 0, b = 1, c = -1, d = 0 gives 1 for both.
    double sy = std::sqrt(m.b * m.b + m.d * m.d), sx = std::sqrt(m.a * m.a + m.c * m.c);
    if (sy == 0) sy = 1;
    if (sx == 0) sx = 1;
    double cellUnits = f.winAscent + f.winDescent;
    if (cellUnits <= 0) cellUnits = f.upem;
    // A negative height is the em, a positive one the whole cell of ascent plus descent. With
    // winAscent 1854, winDescent 434 and upem 2048, height 20 at scale 1 gives em 20 * 2048 / 2288
    // = 17.9, then ascent 16, descent 4 and internal leading 2. Height 0 means a cell of 16 device
    // pixels, whatever the mapping.
    if (lf.lfHeight < 0)
        r.em = -(double)lf.lfHeight * sy;
    else if (lf.lfHeight > 0)
        r.em = lf.lfHeight * sy * f.upem / cellUnits;
    else
        r.em = 16.0 * f.upem / cellUnits;
    // Fonts far larger than any surface are drawn at the largest size, so that the metrics and
    // advances derived from the size stay in the int range.
    const double maxEm = 32768;
    r.em = std::isnan(r.em) ? 0 : std::min(r.em, maxEm);  // NaN: a mapping of NaNs
    r.ascent = (int)std::lround(f.winAscent * r.em / f.upem);
    r.descent = (int)std::lround(f.winDescent * r.em / f.upem);
    r.internalLeading = std::max(0, r.ascent + r.descent - (int)std::lround(r.em));
    // The line gap counts only as far as it exceeds what the cell already adds to the em. With a
    // cell of 2288 over an em of 2048, a gap of 67 gives 0 and one of 300 leaves 60 units.
    r.externalLeading = (int)std::lround(std::max(0, f.lineGap - (int)(cellUnits - f.upem)) * r.em / f.upem);
    int ave = (int)std::lround(f.avgWidth * r.em / f.upem);
    // lfWidth asks for an average character width, so the stretch is its ratio to the natural
    // average: 12 wanted against 8 gives 1.5. The cap keeps em * xScale within 65536, and
    // max(r.em, 1.0) avoids dividing by zero.
    if (lf.lfWidth != 0 && ave > 0) r.xScale = std::min(std::fabs(lf.lfWidth * sx) / ave, 2 * maxEm / std::max(r.em, 1.0));
    if (std::isnan(r.xScale)) r.xScale = 1;
    r.aveWidth = (int)std::lround(ave * r.xScale);
    r.maxWidth = (int)std::lround(f.maxWidth * r.em * r.xScale / f.upem);
    // lfEscapement is in tenths of a degree: 900 is 90 degrees, or pi / 2.
    r.angle = lf.lfEscapement / 10.0 * M_PI / 180.0;
    // The sign is turned so that a positive value lies below the baseline. strikePos keeps its
    // sign and is positive above it.
    r.underlinePos = (int)std::lround(-f.underlinePos * r.em / f.upem);
    r.underlineThickness = std::max(1, (int)std::lround(f.underlineThickness * r.em / f.upem));
    r.strikePos = (int)std::lround(f.strikePos * r.em / f.upem);
    switch (lf.lfCharSet) {
    case EASTEUROPE_CHARSET: r.codePage = 1250; break;
    case RUSSIAN_CHARSET: r.codePage = 1251; break;
    case TURKISH_CHARSET: r.codePage = 1254; break;
    case ARABIC_CHARSET: r.codePage = 1256; break;
    case BALTIC_CHARSET: r.codePage = 1257; break;
    case SHIFTJIS_CHARSET: r.codePage = 932; break;
    case SYMBOL_CHARSET: r.codePage = 42; break;
    default: r.codePage = 1252; break;
    }
    char face[LF_FACESIZE + 1] = {};
    memcpy(face, lf.lfFaceName, LF_FACESIZE);
    // The name overrides the character set, so a font called Symbol takes the symbol path in
    // ToUnicode even when it was created with another charset.
    if (strcasecmp(face, "symbol") == 0) r.codePage = 42;
    return r;
}

// The Symbol font's letters as Unicode (Greek alphabet and a few signs).
static uint32_t SymbolToUnicode(unsigned char c) {
    // Indexed by the Latin letter that holds the place in the Symbol font, not in Greek order: 'C'
    // is chi (0x3A7) and 'W' is omega (0x3A9). Codes without an entry here or in the switch pass
    // unchanged, as digits do.
    static const char16_t upper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                       0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                       0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
    static const char16_t lower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                       0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                       0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};
    if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
    if (c >= 'a' && c <= 'z') return lower[c - 'a'];
    switch (c) {
    case 0xA3: return 0x2264;
    case 0xA5: return 0x221E;
    case 0xB0: return 0x00B0;
    case 0xB1: return 0x00B1;
    case 0xB3: return 0x2265;
    case 0xB4: return 0x00D7;
    case 0xB8: return 0x00F7;
    case 0xB9: return 0x2260;
    case 0xBB: return 0x2248;
    case 0xD6: return 0x221A;
    case 0xE5: return 0x2211;
    default: return c;
    }
}

// Gives one element per character, the form GlyphIndex and Advance take. Null text or a count of 0
// or less gives an empty string.
std::u32string ToUnicode(const RealFont& f, const char* text, int count) {
    std::u32string out;
    if (!text || count <= 0) return out;
    if (f.codePage == 42) {
        for (int i = 0; i < count; ++i) {
            unsigned char c = (unsigned char)text[i];
            // With a symbol map 'A' (0x41) becomes 0xF041, which lies in the third range of the
            // tables and so is measured without a lock.
            out.push_back(f.face && f.face->symbolMap ? 0xF000 + c : SymbolToUnicode(c));
        }
        return out;
    }
    std::vector<WCHAR> wide((size_t)count * 2 + 2);
    int n = MultiByteToWideChar(f.codePage, 0, text, count, wide.data(), (int)wide.size());
    // If the conversion fails, for instance because the code page isn't available, the bytes are
    // read as 1252 so that the text isn't lost.
    if (n <= 0) n = MultiByteToWideChar(1252, 0, text, count, wide.data(), (int)wide.size());
    for (int i = 0; i < n; ++i) {
        uint32_t c = wide[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n) {
            // Joins a surrogate pair into one character: 0xD83D and 0xDE00 give 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

// The other creation calls end here. The face is chosen once, at creation, while the size waits
// for Realize because it depends on the DC. If no face is found no font is registered and the
// result is null.
HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf) return nullptr;
    auto f = std::make_shared<Font>();
    f->lf = *lf;
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    f->face = ResolveFace(f->lf);
    if (!f->face) return nullptr;
    return (HFONT)Register(f);
}

HFONT CreateFontIndirectW(const LOGFONTW* lw) {
    if (!lw) return nullptr;
    LOGFONTA la;
    // The two structures agree up to the face name, so that part is copied as it is and only the
    // name is converted. The limit of LF_FACESIZE - 1 leaves the last zero byte in place.
    memcpy(&la, lw, offsetof(LOGFONTA, lfFaceName));
    memset(la.lfFaceName, 0, sizeof la.lfFaceName);
    WideCharToMultiByte(1252, 0, lw->lfFaceName, -1, la.lfFaceName, LF_FACESIZE - 1, nullptr, nullptr);
    return CreateFontIndirectA(&la);
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face) {
    // Zeroed first, so the name stays terminated after strncpy and a null `face` leaves it empty;
    // ResolveFace then picks by pitch and family.
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = (BYTE)italic;
    lf.lfUnderline = (BYTE)underline;
    lf.lfStrikeOut = (BYTE)strikeOut;
    lf.lfCharSet = (BYTE)charSet;
    lf.lfOutPrecision = (BYTE)outPrecision;
    lf.lfClipPrecision = (BYTE)clipPrecision;
    lf.lfQuality = (BYTE)quality;
    lf.lfPitchAndFamily = (BYTE)pitchAndFamily;
    if (face) strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// Device pixels to logical units along y (heights) and x (widths).
static double ScaleY(const DC& dc) {
    // Must give the same scale as Realize, including 1 in place of 0, because the metrics calls
    // divide by it to undo that scaling.
    Affine m = dc.ToDevice();
    double s = std::sqrt(m.b * m.b + m.d * m.d);
    return s ? s : 1;
}
static double ScaleX(const DC& dc) {
    Affine m = dc.ToDevice();
    double s = std::sqrt(m.a * m.a + m.c * m.c);
    return s ? s : 1;
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
    auto dc = GetDC(hdc);
    if (!dc || !tm) return FALSE;
    RealFont f = Realize(*dc);
    if (!f.face) return FALSE;
    double sy = ScaleY(*dc), sx = ScaleX(*dc);
    memset(tm, 0, sizeof *tm);
    tm->tmAscent = ToLong(f.ascent / sy);
    tm->tmDescent = ToLong(f.descent / sy);
    // Added from the two converted values rather than converted from the pixel sum, so that height
    // equals ascent plus descent after rounding.
    tm->tmHeight = ToLong((double)tm->tmAscent + tm->tmDescent);
    tm->tmInternalLeading = ToLong(f.internalLeading / sy);
    tm->tmExternalLeading = ToLong(f.externalLeading / sy);
    tm->tmAveCharWidth = ToLong(f.aveWidth / sx);
    tm->tmMaxCharWidth = ToLong(f.maxWidth / sx);
    // Weight, slant, underline and strikeout are reported as requested, not as the face found has
    // them; a weight of 0 is given as FW_NORMAL.
    tm->tmWeight = f.lf.lfWeight ? f.lf.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = kScreenDpi;
    tm->tmDigitizedAspectY = kScreenDpi;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = f.lf.lfItalic ? 0xFF : 0;
    tm->tmUnderlined = f.lf.lfUnderline ? 0xFF : 0;
    tm->tmStruckOut = f.lf.lfStrikeOut ? 0xFF : 0;
    // The "fixed pitch" bit is set for variable-pitch fonts, as documented.
    tm->tmPitchAndFamily = (BYTE)((f.face->fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                  (f.lf.lfPitchAndFamily & 0xF0));
    tm->tmCharSet = f.lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : f.lf.lfCharSet;
    return TRUE;
}

// Serves both width calls, each passing null for the array it doesn't want. `last` is included, so
// the caller's array needs last - first + 1 entries.
static BOOL Widths(HDC hdc, UINT first, UINT last, LPINT widths, LPABC abc) {
    auto dc = GetDC(hdc);
    if (!dc || first > last || last - first > 0xFFFF) return FALSE;
    RealFont f = Realize(*dc);
    if (!f.face) return FALSE;
    double sx = ScaleX(*dc);
    for (UINT c = first; c <= last; ++c) {
        uint32_t u = c;
        // Codes below 256 are bytes in the font's code page: 0xC0 in a Russian font is measured as
        // U+0410. Larger codes are taken as Unicode directly.
        if (c < 256) {
            char ch = (char)c;
            std::u32string s = ToUnicode(f, &ch, 1);
            if (!s.empty()) u = s[0];
        }
        int w = ToLong(f.Advance(u) / sx);
        if (widths) widths[c - first] = w;
        // The side bearings are given as 0 and the whole advance as the B width, so the three
        // still add up to the advance.
        if (abc) abc[c - first] = ABC{0, (UINT)w, 0};
    }
    return TRUE;
}

BOOL GetCharWidthA(HDC hdc, UINT first, UINT last, LPINT widths) {
    return widths ? Widths(hdc, first, last, widths, nullptr) : FALSE;
}
BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths) { return GetCharWidthA(hdc, first, last, widths); }
BOOL GetCharABCWidthsA(HDC hdc, UINT first, UINT last, LPABC abc) {
    return abc ? Widths(hdc, first, last, nullptr, abc) : FALSE;
}

// Gives the name the font was created with, even when another face stands in for it; only an empty
// name is replaced by the face's own family. For "Arial" a null buffer returns 6, counting the
// final zero, while a buffer of 4 receives "Ari" and returns 3.
int GetTextFaceA(HDC hdc, int size, LPSTR face) {
    auto dc = GetDC(hdc);
    if (!dc || !dc->s.font) return 0;
    char name[LF_FACESIZE + 1] = {};
    memcpy(name, dc->s.font->lf.lfFaceName, LF_FACESIZE);
    std::string n = name[0] ? name : (dc->s.font->face ? dc->s.font->face->family : "");
    if (!face) return (int)n.size() + 1;
    if (size <= 0) return 0;
    size_t k = std::min(n.size(), (size_t)size - 1);
    memcpy(face, n.data(), k);
    face[k] = 0;
    return (int)k;
}

// The whole font file (table 0) or one table of its directory, from an offset.
DWORD GetFontData(HDC hdc, DWORD table, DWORD offset, LPVOID buffer, DWORD size) {
    auto dc = GetDC(hdc);
    if (!dc || !dc->s.font || !dc->s.font->face) return GDI_FONTDATA_ERROR;
    const std::vector<BYTE>& file = dc->s.font->face->File();
    if (file.empty()) return GDI_FONTDATA_ERROR;
    size_t start = 0, length = file.size();
    if (table != 0) {
        // The table directory: tag in the file's byte order, as Windows takes it.
        if (file.size() < 12) return GDI_FONTDATA_ERROR;
        // Numbers in a TrueType file are big-endian, so they are put together byte by byte.
        auto be32 = [&](size_t o) {
            return (DWORD)file[o] << 24 | (DWORD)file[o + 1] << 16 | (DWORD)file[o + 2] << 8 | file[o + 3];
        };
        size_t n = (size_t)file[4] << 8 | file[5];
        // Callers pass the tag with its first letter in the low byte, so it is turned round to
        // match be32: "head" arrives as 0x64616568 and becomes 0x68656164.
        DWORD tag = (table & 0xFF) << 24 | ((table >> 8) & 0xFF) << 16 | ((table >> 16) & 0xFF) << 8 | (table >> 24);
        bool found = false;
        // Records of 16 bytes follow a 12-byte header. The second condition stops at the last
        // record that lies wholly in the file, whatever count the header claims.
        for (size_t i = 0; i < n && 12 + 16 * (i + 1) <= file.size(); ++i) {
            size_t e = 12 + 16 * i;
            if (be32(e) == tag) {
                start = be32(e + 8);
                length = be32(e + 12);
                found = true;
                break;
            }
        }
        // `start` is checked first so that the subtraction can't wrap round; a table reaching past
        // the end of the file is refused.
        if (!found || start > file.size() || length > file.size() - start) return GDI_FONTDATA_ERROR;
    }
    if (offset > length) return GDI_FONTDATA_ERROR;
    DWORD avail = (DWORD)(length - offset);
    // Without a buffer or size the call tells how many bytes remain from the offset. Otherwise it
    // copies what fits: of a 54-byte table, offset 50 and size 10 give 4 bytes. An offset equal to
    // the length gives 0, not an error.
    if (!buffer || size == 0) return avail;
    DWORD n = std::min(avail, size);
    memcpy(buffer, file.data() + start + offset, n);
    return n;
}
