// The graphics device interface of the Windows interfaces that the system calls: device contexts,
// drawing objects, lines and shapes, text, bitmaps and DIBs, metafiles. Implemented in
// platform/gdi32/ over cairo image surfaces. Stored layouts (bitmap files, metafiles, LOGFONT)
// have their documented sizes.
#pragma once

#include "windef.h"

// ---- colours and small records ------------------------------------------------------------
#define CLR_INVALID 0xFFFFFFFF
// The marker byte 0x01 tells an index from a plain colour, whose top byte is zero: PALETTEINDEX(5)
// is 0x01000005. The WORD cast drops higher bits of the index, so a negative or oversized argument
// cannot disturb the marker.
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
// With the L suffix this is a 64-bit long of value 4294967295 on 64-bit Linux. It equals a DWORD
// with all bits set, but not an int holding -1, which widens to a negative long.
#define GDI_ERROR 0xFFFFFFFFL
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

// Blue comes first, the reverse of COLORREF, where red is the lowest byte. Pure red stored here
// reads as the little-endian DWORD 0x00FF0000, while RGB(255, 0, 0) is 0x000000FF, so convert
// field by field rather than by casting.
typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD is 4 bytes");

typedef struct tagRGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
} RGBTRIPLE;
static_assert(sizeof(RGBTRIPLE) == 3, "RGBTRIPLE is 3 bytes");

// A point maps as x' = x*eM11 + y*eM21 + eDx and y' = x*eM12 + y*eM22 + eDy. With eM11 = eM22 = 2,
// eDx = 10 and the rest zero, (3, 4) becomes (16, 8).
typedef struct tagXFORM {
    FLOAT eM11, eM12, eM21, eM22, eDx, eDy;
} XFORM, *LPXFORM;
static_assert(sizeof(XFORM) == 24, "XFORM is six floats");

// LONG is 32 bits here, so the L forms can be plain aliases: their pointers mix with those of
// SIZE, RECT and POINT without a cast, and they still have the width that metafile headers store.
typedef SIZE SIZEL, *PSIZEL, *LPSIZEL;
typedef RECT RECTL, *PRECTL, *LPRECTL;
typedef POINT POINTL, *PPOINTL;

// ---- stock objects ------------------------------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
// The numbering skips 9, so the stock indices are not a dense range to loop over.
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
// The colour of this brush and of DC_PEN belongs to the device context and is changed with
// SetDCBrushColor and SetDCPenColor, so one shared object can paint in different colours.
#define DC_BRUSH 18
#define DC_PEN 19

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
// A memory device context has its own type, so a test for "is this a device context" has to accept
// more values than OBJ_DC.
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

// ---- pens ---------------------------------------------------------------------------------
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
// A pen style packs four fields, each with its own mask. PS_GEOMETRIC | PS_JOIN_MITER |
// PS_ENDCAP_FLAT | PS_DASH is 0x00012201, and this mask takes out the 1 for the dash.
#define PS_STYLE_MASK 0x0000000F
// Round caps, round joins and the cosmetic type are all zero, so they cannot be tested with a bare
// "&": mask the field first, then compare.
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

// The width is a POINT, but only its x counts; y is ignored. It still has to be there for the
// 16-byte layout.
typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;
static_assert(sizeof(LOGPEN) == 16, "LOGPEN is 16 bytes");

// ---- brushes ------------------------------------------------------------------------------
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
// For this style lbHatch holds a global memory handle to a packed DIB; for BS_DIBPATTERNPT it
// holds the address itself.
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// What lbHatch means depends on lbStyle: an HS_ number, a bitmap handle or a DIB. It must
// therefore be as wide as a pointer, which makes this structure larger than the 12-byte form in
// metafiles; the two cannot be copied onto each other.
typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

// The brush as metafiles store it: the hatch as 32 bits.
typedef struct tagLOGBRUSH32 {
    UINT lbStyle;
    COLORREF lbColor;
    // Too narrow for a 64-bit handle or pointer, so a stored brush can carry a hatch number here,
    // while a DIB pattern travels in a record of its own, EMR_CREATEDIBPATTERNBRUSHPT.
    ULONG lbHatch;
} LOGBRUSH32;
static_assert(sizeof(LOGBRUSH32) == 12, "LOGBRUSH32 is 12 bytes");

// ---- fonts --------------------------------------------------------------------------------
#define LF_FACESIZE 32
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
// ANSI_CHARSET is zero and this is not, so a zero-filled LOGFONT asks for the ANSI character set,
// not for the default one.
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define EASTEUROPE_CHARSET 238
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_STROKE_PRECIS 2
#define CLIP_LH_ANGLES 0x10
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
// The pitch uses the low two bits of lfPitchAndFamily and the FF_ family the high four, so the two
// are combined with "|": FIXED_PITCH | FF_MODERN is 0x31.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
// tmPitchAndFamily bits
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

typedef struct tagLOGFONTA {
    // The sign chooses the measure: a negative height is the character height without internal
    // leading, a positive one the full cell height, and zero asks for a default. Ten points at 96
    // pixels per inch is -MulDiv(10, 96, 72), which is -13.
    LONG lfHeight;
    LONG lfWidth;
    // Angles are in tenths of a degree, counterclockwise: 900 makes the text run straight up.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The terminating zero counts, so a face name has at most 31 characters.
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is 60 bytes");
typedef LOGFONTA LOGFONT;
typedef LPLOGFONTA LPLOGFONT;

typedef struct tagLOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // WCHAR is the 16-bit char16_t. The 4-byte wchar_t usual on Linux would make the name 128
    // bytes instead of 64 and the structure 156 instead of 92, which would no longer match the
    // fonts stored in enhanced metafiles.
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW, *LPLOGFONTW;
static_assert(sizeof(LOGFONTW) == 92, "LOGFONTW is 92 bytes");

// tmHeight is tmAscent + tmDescent and includes the internal leading; the external leading is
// extra space between lines. With ascent 13, descent 3 and internal leading 3, the cell is 16 high
// and the character height, the one a negative lfHeight asks for, is 13. The 53 bytes of fields
// are padded to 56.
typedef struct tagTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    // The low four bits are TMPF_ flags and the high four the FF_ family. TMPF_FIXED_PITCH works
    // against its name: it is set for a variable-pitch font and clear for a fixed-pitch one.
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *PTEXTMETRICA, *LPTEXTMETRICA;
static_assert(sizeof(TEXTMETRICA) == 56, "TEXTMETRICA is 56 bytes");
typedef TEXTMETRICA TEXTMETRIC;
typedef LPTEXTMETRICA LPTEXTMETRIC;

// The advance width is A + B + C. The outer two are signed because a glyph may overhang its cell:
// -1, 8 and 1 give 8. The unsigned B turns a mixed sum unsigned, so convert it to int before
// comparing it with negative values.
typedef struct _ABC {
    int abcA;
    UINT abcB;
    int abcC;
} ABC, *LPABC;

// ---- palettes -----------------------------------------------------------------------------
#define PC_RESERVED 0x01
// With this flag the low word of the entry is an index into the hardware palette, not a colour.
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

// Red comes first here and blue first in RGBQUAD, so copying a DIB colour table into a palette
// must swap the two.
typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;
static_assert(sizeof(PALETTEENTRY) == 4, "PALETTEENTRY is 4 bytes");

// palPalEntry is the start of a run of palNumEntries entries, so allocate by count rather than by
// sizeof: 256 colours need 4 + 256 * 4 = 1028 bytes. palVersion is 0x0300.
typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;
static_assert(sizeof(LOGPALETTE) == 8, "LOGPALETTE header with one entry is 8 bytes");

// ---- bitmaps and DIBs ---------------------------------------------------------------------
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
// Three DWORD masks for red, green and blue then follow the 40-byte header, and have to be counted
// when finding where the pixels of a packed DIB begin.
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
// The colour table then holds 16-bit indices into the palette selected in the device context
// instead of RGBQUADs, so it takes half the space.
#define DIB_PAL_COLORS 1
// Without this flag CreateDIBitmap leaves the new bitmap's pixels unset and does not use the bits.
#define CBM_INIT 0x04

#pragma pack(push, 2)
// Two-byte packing keeps bfSize at offset 2, where bitmap files have it. With normal alignment it
// would move to offset 4 and the header would grow to 16 bytes.
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    // Counted in bytes from the start of this file header, not from the information header after
    // it.
    DWORD bfOffBits;
} BITMAPFILEHEADER, *PBITMAPFILEHEADER, *LPBITMAPFILEHEADER;
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is 14 bytes");

// The older header, told from BITMAPINFOHEADER by its first field: 12 here, 40 there. Its colour
// table is made of RGBTRIPLEs, and its unsigned height cannot express a top-down bitmap.
typedef struct tagBITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
} BITMAPCOREHEADER;
static_assert(sizeof(BITMAPCOREHEADER) == 12, "BITMAPCOREHEADER is 12 bytes");

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // A positive height means the rows are stored bottom-up, a negative one top-down, so size
    // calculations need the absolute value.
    LONG biHeight;
    WORD biPlanes;
    // Each uncompressed row is padded to a multiple of 4 bytes: ((biWidth * biBitCount + 31) / 32)
    // * 4. Five pixels at 24 bits are 15 bytes of data in a 16-byte row.
    WORD biBitCount;
    DWORD biCompression;
    // May be zero for BI_RGB, so the size is then worked out from the row length and the height.
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // Zero means the full table for 8 bits or fewer: 256 entries at 8 bits. Taking zero literally
    // would place the pixels of a packed DIB too early.
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");

// sizeof covers a single colour. A full 8-bit table needs 40 + 256 * 4 = 1064 bytes, so a function
// that fills in the table must be given a larger buffer than this type.
typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;
static_assert(sizeof(BITMAPINFO) == 44, "BITMAPINFO with one colour is 44 bytes");

// The bitmap as GetObject describes it (the bits pointer makes it 32 bytes on 64-bit).
typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // Rows of bitmaps made with CreateBitmap are padded to 2 bytes and those of DIBs to 4: eight
    // pixels at 1 bit take 2 bytes in the first and 4 in the second.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

// It begins with a BITMAP, so a caller that wants only that part can ask GetObject for the smaller
// size. Asking for the whole structure and checking the returned size tells a DIB section from an
// ordinary bitmap.
typedef struct tagDIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION;

// ---- raster operations and modes ----------------------------------------------------------
#define R2_BLACK 1
// Each R2_ value less one is a four-bit truth table, indexed by pen * 2 + destination. R2_COPYPEN
// gives 12, binary 1100: the result is the pen. R2_XORPEN gives 6, binary 0110: set where the two
// differ.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Bits 16 to 23 are a truth table indexed by pattern * 4 + source * 2 + destination. SRCCOPY has
// 0xCC, set exactly where the source is set; SRCAND has 0x88, set only where source and
// destination both are.
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
// This operation and PATINVERT, DSTINVERT, BLACKNESS and WHITENESS do not depend on the source, so
// they suit PatBlt. PATPAINT does need one: its 0xFB changes with the source bit.
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// These modes are plain ints and the families reuse the same numbers: TRANSPARENT, ALTERNATE and
// BLACKONWHITE are all 1. The compiler cannot notice a mode passed to the wrong setter.
#define TRANSPARENT 1
#define OPAQUE 2
#define ALTERNATE 1
#define WINDING 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE
#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2
#define GM_COMPATIBLE 1
// World transforms need this mode: SetWorldTransform fails in a device context still in
// GM_COMPATIBLE.
#define GM_ADVANCED 2
#define MWT_IDENTITY 1
// The given matrix goes to the left of the current one, so it acts on points first and the
// existing transform after it; MWT_RIGHTMULTIPLY is the other order.
#define MWT_LEFTMULTIPLY 2
#define MWT_RIGHTMULTIPLY 3

// ---- mapping modes ------------------------------------------------------------------------
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
// Set the window extent before the viewport extent in this mode, because the viewport is adjusted
// to keep both axes at the same scale.
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// ---- text ---------------------------------------------------------------------------------
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// This value contains the bit of TA_RIGHT, as TA_BASELINE contains that of TA_BOTTOM. Compare the
// whole field, (align & TA_CENTER) == TA_CENTER, since a test for a nonzero result also accepts
// right-aligned text.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_RTLREADING 256
#define TA_MASK (TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING)
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define ETO_GLYPH_INDEX 0x0010

// ---- regions ------------------------------------------------------------------------------
#define ERROR 0
// An empty region is a successful answer; only 0 (ERROR) is failure. Code that asks whether
// anything is left to draw must compare with this value and not just test for nonzero.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The only mode where the order of the operands matters: the result is the first region without
// the second.
#define RGN_DIFF 4
#define RGN_COPY 5
#define RDH_RECTANGLES 1

typedef struct _RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
} RGNDATAHEADER;
static_assert(sizeof(RGNDATAHEADER) == 32, "RGNDATAHEADER is 32 bytes");

// The rectangles follow the header in Buffer, so the full size is 32 + nCount * 16 bytes: three
// rectangles take 80. GetRegionData called with a null buffer answers the size to allocate.
typedef struct _RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
} RGNDATA, *LPRGNDATA;

// ---- device capabilities ------------------------------------------------------------------
#define DRIVERVERSION 0
#define TECHNOLOGY 2
// HORZSIZE and VERTSIZE are in millimetres, HORZRES and VERTRES in pixels.
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
// Pixels per logical inch, the factor for turning point sizes into font heights; it need not agree
// with HORZRES divided by HORZSIZE.
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define RASTERCAPS 38
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define VREFRESH 116
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define DT_PLOTTER 0
// The DT_ values here are answers to GetDeviceCaps(TECHNOLOGY) and share only their prefix with
// the DrawText flags below: this one has the same number as DT_CENTER.
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_METAFILE 5
#define RC_BITBLT 1
#define RC_BITMAP64 8
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// ---- metafiles ----------------------------------------------------------------------------
#define ENHMETA_SIGNATURE 0x464D4520
// The EMR_ numbers are stored in metafiles, so they cannot be renumbered. The list has gaps; a
// record whose type is not named here can still be stepped over by its nSize.
#define EMR_HEADER 1
#define EMR_POLYBEZIER 2
#define EMR_POLYGON 3
#define EMR_POLYLINE 4
#define EMR_POLYBEZIERTO 5
#define EMR_POLYLINETO 6
#define EMR_POLYPOLYLINE 7
#define EMR_POLYPOLYGON 8
#define EMR_SETWINDOWEXTEX 9
#define EMR_SETWINDOWORGEX 10
#define EMR_SETVIEWPORTEXTEX 11
#define EMR_SETVIEWPORTORGEX 12
#define EMR_SETBRUSHORGEX 13
#define EMR_EOF 14
#define EMR_SETPIXELV 15
#define EMR_SETMAPMODE 17
#define EMR_SETBKMODE 18
#define EMR_SETPOLYFILLMODE 19
#define EMR_SETROP2 20
#define EMR_SETSTRETCHBLTMODE 21
#define EMR_SETTEXTALIGN 22
#define EMR_SETTEXTCOLOR 24
#define EMR_SETBKCOLOR 25
#define EMR_OFFSETCLIPRGN 26
#define EMR_MOVETOEX 27
#define EMR_SETMETARGN 28
#define EMR_EXCLUDECLIPRECT 29
#define EMR_INTERSECTCLIPRECT 30
#define EMR_SCALEVIEWPORTEXTEX 31
#define EMR_SCALEWINDOWEXTEX 32
#define EMR_SAVEDC 33
#define EMR_RESTOREDC 34
#define EMR_SETWORLDTRANSFORM 35
#define EMR_MODIFYWORLDTRANSFORM 36
// The record names its object by index into the handle table. An index with the top bit set means
// a stock object instead, with the stock number in the low bits.
#define EMR_SELECTOBJECT 37
#define EMR_CREATEPEN 38
#define EMR_CREATEBRUSHINDIRECT 39
#define EMR_DELETEOBJECT 40
#define EMR_ANGLEARC 41
#define EMR_LINETO 54
#define EMR_ELLIPSE 42
#define EMR_RECTANGLE 43
#define EMR_ROUNDRECT 44
#define EMR_ARC 45
#define EMR_CHORD 46
#define EMR_PIE 47
#define EMR_SELECTPALETTE 48
#define EMR_CREATEPALETTE 49
#define EMR_REALIZEPALETTE 52
#define EMR_SETARCDIRECTION 57
#define EMR_FILLRGN 71
#define EMR_EXTSELECTCLIPRGN 75
#define EMR_BITBLT 76
#define EMR_STRETCHBLT 77
#define EMR_STRETCHDIBITS 81
#define EMR_EXTCREATEFONTINDIRECTW 82
#define EMR_EXTTEXTOUTA 83
#define EMR_EXTTEXTOUTW 84
// The records ending in 16 store points as pairs of 16-bit values (POINTS) rather than 32-bit
// ones, so they cannot be read through a POINT pointer.
#define EMR_POLYGON16 86
#define EMR_POLYLINE16 87
#define EMR_POLYPOLYGON16 91
#define EMR_CREATEDIBPATTERNBRUSHPT 94
#define EMR_EXTCREATEPEN 95

// Older metafiles have a shorter header: 88 bytes end before cbPixelFormat, and 100 end before
// szlMicrometers. Check nSize before reading those later fields.
typedef struct tagENHMETAHEADER {
    DWORD iType;
    DWORD nSize;
    RECTL rclBounds;
    // The frame is in hundredths of a millimetre, while rclBounds is in device units.
    RECTL rclFrame;
    DWORD dSignature;
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    // Includes entry 0, which stands for the metafile itself, so a file with three objects has 4
    // here.
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    SIZEL szlDevice;
    SIZEL szlMillimeters;
    DWORD cbPixelFormat;
    DWORD offPixelFormat;
    DWORD bOpenGL;
    SIZEL szlMicrometers;
} ENHMETAHEADER, *PENHMETAHEADER, *LPENHMETAHEADER;
static_assert(sizeof(ENHMETAHEADER) == 108, "ENHMETAHEADER is 108 bytes");

// nSize is the whole record in bytes, these first two fields included, and a multiple of 4. Adding
// it to the record's address reaches the next one, so a reader must refuse values below 8, which
// would stall or misplace the walk.
typedef struct tagENHMETARECORD {
    DWORD iType;
    DWORD nSize;
    DWORD dParm[1];
} ENHMETARECORD, *PENHMETARECORD, *LPENHMETARECORD;

typedef struct tagHANDLETABLE {
    HGDIOBJ objectHandle[1];
} HANDLETABLE, *PHANDLETABLE, *LPHANDLETABLE;

// Returning zero stops the enumeration. `data` is the pointer given to EnumEnhMetaFile, passed
// through as an integer wide enough to hold it.
typedef int (*ENHMFENUMPROC)(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM data);

// Windows metafiles.
#define META_SETBKCOLOR 0x0201
#define META_SETBKMODE 0x0102
#define META_SETMAPMODE 0x0103
#define META_SETROP2 0x0104
#define META_SETPOLYFILLMODE 0x0106
#define META_SETSTRETCHBLTMODE 0x0107
#define META_SETTEXTCOLOR 0x0209
#define META_SETWINDOWORG 0x020B
#define META_SETWINDOWEXT 0x020C
#define META_SETVIEWPORTORG 0x020D
#define META_SETVIEWPORTEXT 0x020E
// Windows metafile parameters are stored in reverse order of the call: for LineTo, rdParm[0] is y
// and rdParm[1] is x. The high byte of the code, 2 here, is the number of parameter words for
// records of fixed length.
#define META_LINETO 0x0213
#define META_MOVETO 0x0214
#define META_EXCLUDECLIPRECT 0x0415
#define META_INTERSECTCLIPRECT 0x0416
#define META_ARC 0x0817
#define META_ELLIPSE 0x0418
#define META_PIE 0x081A
#define META_RECTANGLE 0x041B
#define META_ROUNDRECT 0x061C
#define META_PATBLT 0x061D
#define META_SAVEDC 0x001E
#define META_SETPIXEL 0x041F
#define META_TEXTOUT 0x0521
#define META_POLYGON 0x0324
#define META_POLYLINE 0x0325
#define META_RESTOREDC 0x0127
#define META_CHORD 0x0830
#define META_EXTTEXTOUT 0x0A32
#define META_POLYPOLYGON 0x0538
#define META_DIBBITBLT 0x0940
#define META_DIBSTRETCHBLT 0x0B41
#define META_STRETCHDIB 0x0F43
#define META_SETTEXTALIGN 0x012E
// Creation records carry no index: a new object takes the lowest free slot of the table, counted
// from 0, and a deleted one frees its slot. A player must follow this rule exactly or later
// selections pick the wrong object.
#define META_SELECTOBJECT 0x012D
#define META_SELECTPALETTE 0x0234
#define META_REALIZEPALETTE 0x0035
#define META_DELETEOBJECT 0x01F0
#define META_CREATEPALETTE 0x00F7
#define META_CREATEPENINDIRECT 0x02FA
#define META_CREATEFONTINDIRECT 0x02FB
#define META_CREATEBRUSHINDIRECT 0x02FC
#define META_EOF 0x0000

#pragma pack(push, 2)
// Sizes here are in 16-bit words, so mtHeaderSize is 9 for these 18 bytes. Packing keeps mtSize at
// offset 6; normal alignment would move it to 8 and make the header 24 bytes.
typedef struct tagMETAHEADER {
    WORD mtType;
    WORD mtHeaderSize;
    WORD mtVersion;
    DWORD mtSize;
    WORD mtNoObjects;
    DWORD mtMaxRecord;
    WORD mtNoParameters;
} METAHEADER, *PMETAHEADER, *LPMETAHEADER;
#pragma pack(pop)
static_assert(sizeof(METAHEADER) == 18, "METAHEADER is 18 bytes");

// rdSize counts 16-bit words and includes its own three-word header: a LineTo record is 3 + 2 = 5
// words, or 10 bytes. The first record starts at offset 18, so rdSize is not always 4-byte
// aligned.
typedef struct tagMETARECORD {
    DWORD rdSize;
    WORD rdFunction;
    WORD rdParm[1];
} METARECORD, *PMETARECORD, *LPMETARECORD;

// The placeable header in front of a Windows metafile file.
#pragma pack(push, 2)
typedef struct tagPLACEABLEMETAHEADER {
    DWORD key;
    WORD hmf;
    SHORT left, top, right, bottom;
    // Logical units per inch: a box 2880 units wide with 1440 here is meant to be 2 inches wide.
    WORD inch;
    DWORD reserved;
    // The exclusive or of the ten 16-bit words in front of it, so it is computed after the other
    // fields are filled in.
    WORD checksum;
} PLACEABLEMETAHEADER;
#pragma pack(pop)
static_assert(sizeof(PLACEABLEMETAHEADER) == 22, "the placeable header is 22 bytes");
#define PLACEABLE_METAFILE_KEY 0x9AC6CDD7

// Under MM_ISOTROPIC and MM_ANISOTROPIC the extents are a suggested size in hundredths of a
// millimetre; in the other modes they are in that mode's own units.
typedef struct tagMETAFILEPICT {
    LONG mm;
    LONG xExt;
    LONG yExt;
    HMETAFILE hMF;
} METAFILEPICT, *LPMETAFILEPICT;

// ---- device contexts (dc.cpp, objects.cpp) -------------------------------------------------
WINPORT_API HDC CreateCompatibleDC(HDC dc);
WINPORT_API HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
WINPORT_API HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
WINPORT_API BOOL DeleteDC(HDC dc);
WINPORT_API int SaveDC(HDC dc);
// A positive number is a level returned by SaveDC, a negative one counts back from the latest, so
// -1 undoes the last save. States saved after the restored one are discarded.
WINPORT_API BOOL RestoreDC(HDC dc, int saved);
WINPORT_API int GetDeviceCaps(HDC dc, int index);
WINPORT_API HGDIOBJ GetCurrentObject(HDC dc, UINT type);
WINPORT_API BOOL GdiFlush(void);
#define CreateDC CreateDCA
#define CreateIC CreateICA

// ---- objects (objects.cpp, pen.cpp, brush.cpp, font.cpp, dc.cpp) ---------------------------
WINPORT_API HGDIOBJ GetStockObject(int index);
// Returns the object it replaces, which the caller keeps and selects back before deleting its own.
// For a region the answer is a complexity code instead, and a bitmap can be selected into one
// memory device context at a time.
WINPORT_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
WINPORT_API BOOL DeleteObject(HGDIOBJ object);
// With a null buffer the answer is the size needed, which is how to handle objects of varying
// length.
WINPORT_API int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
WINPORT_API DWORD GetObjectType(HGDIOBJ object);
// A plain token replacement: it also renames any class member called GetObject, so code that
// declares one and code that calls it must both see this header, or neither. The other A-suffixed
// names work the same way.
#define GetObject GetObjectA

WINPORT_API HPEN CreatePen(int style, int width, COLORREF color);
WINPORT_API HPEN CreatePenIndirect(const LOGPEN* pen);
// The styles array gives dash and gap lengths and is used only with PS_USERSTYLE; otherwise the
// count is 0 and the pointer null. A cosmetic pen must have width 1.
WINPORT_API HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
WINPORT_API HBRUSH CreateSolidBrush(COLORREF color);
WINPORT_API HBRUSH CreateHatchBrush(int hatch, COLORREF color);
WINPORT_API HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
WINPORT_API HBRUSH CreatePatternBrush(HBITMAP bitmap);
// A packed DIB is a BITMAPINFO with the pixels straight after its colour table, without the file
// header of a bitmap file.
WINPORT_API HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage);
WINPORT_API BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old);
WINPORT_API BOOL GetBrushOrgEx(HDC dc, LPPOINT org);
WINPORT_API HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                              DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                              DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
WINPORT_API HFONT CreateFontIndirectA(const LOGFONTA* font);
WINPORT_API HFONT CreateFontIndirectW(const LOGFONTW* font);
#define CreateFont CreateFontA
#define CreateFontIndirect CreateFontIndirectA
WINPORT_API COLORREF SetDCBrushColor(HDC dc, COLORREF color);
WINPORT_API COLORREF SetDCPenColor(HDC dc, COLORREF color);

// ---- regions and clipping (region.cpp, shapes.cpp) -----------------------------------------
WINPORT_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
// Right and bottom edges lie outside: a region from 0 to 10 covers pixels 0 to 9.
WINPORT_API HRGN CreateRectRgnIndirect(const RECT* rect);
WINPORT_API HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
WINPORT_API HRGN CreateEllipticRgnIndirect(const RECT* rect);
WINPORT_API HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
WINPORT_API HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
WINPORT_API HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
// The destination must be an existing region whose contents are replaced; it may be one of the
// sources.
WINPORT_API int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
WINPORT_API BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
WINPORT_API int OffsetRgn(HRGN region, int x, int y);
WINPORT_API int GetRgnBox(HRGN region, LPRECT rect);
WINPORT_API BOOL PtInRegion(HRGN region, int x, int y);
WINPORT_API BOOL RectInRegion(HRGN region, const RECT* rect);
WINPORT_API BOOL EqualRgn(HRGN a, HRGN b);
WINPORT_API DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data);
WINPORT_API HRGN ExtCreateRegion(const XFORM* xform, DWORD size, const RGNDATA* data);
WINPORT_API BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
WINPORT_API BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int w, int h);
WINPORT_API BOOL PaintRgn(HDC dc, HRGN region);
WINPORT_API BOOL InvertRgn(HDC dc, HRGN region);
// The region is copied and taken in device coordinates, so the caller still owns and deletes it. A
// null region removes the clipping.
WINPORT_API int SelectClipRgn(HDC dc, HRGN region);
WINPORT_API int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
// Unlike its neighbours this answers 1 when a clip region was copied, 0 when there is none and -1
// on failure, and it fills a region that must already exist.
WINPORT_API int GetClipRgn(HDC dc, HRGN region);
WINPORT_API int GetClipBox(HDC dc, LPRECT rect);
WINPORT_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
WINPORT_API int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
WINPORT_API int OffsetClipRgn(HDC dc, int x, int y);
WINPORT_API BOOL PtVisible(HDC dc, int x, int y);
WINPORT_API BOOL RectVisible(HDC dc, const RECT* rect);
// Folds the current clip region into the meta region and resets the clip. The meta region can only
// shrink, so undoing this takes a SaveDC before and a RestoreDC after.
WINPORT_API int SetMetaRgn(HDC dc);
WINPORT_API int GetMetaRgn(HDC dc, HRGN region);

// ---- palettes (palette.cpp) ----------------------------------------------------------------
WINPORT_API HPALETTE CreatePalette(const LOGPALETTE* palette);
WINPORT_API HPALETTE CreateHalftonePalette(HDC dc);
WINPORT_API HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
// Works on the palette selected last, so SelectPalette comes first; returns how many entries were
// remapped.
WINPORT_API UINT RealizePalette(HDC dc);
WINPORT_API UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
WINPORT_API UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
WINPORT_API UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
WINPORT_API UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, LPPALETTEENTRY entries);
WINPORT_API COLORREF GetNearestColor(HDC dc, COLORREF color);

// ---- attributes (dc.cpp) -------------------------------------------------------------------
WINPORT_API int SetROP2(HDC dc, int mode);
WINPORT_API int GetROP2(HDC dc);
WINPORT_API int SetBkMode(HDC dc, int mode);
WINPORT_API int GetBkMode(HDC dc);
WINPORT_API COLORREF SetBkColor(HDC dc, COLORREF color);
WINPORT_API COLORREF GetBkColor(HDC dc);
WINPORT_API COLORREF SetTextColor(HDC dc, COLORREF color);
WINPORT_API COLORREF GetTextColor(HDC dc);
// Returns the previous alignment, or GDI_ERROR on failure; zero is a valid answer, meaning left
// and top.
WINPORT_API UINT SetTextAlign(HDC dc, UINT align);
WINPORT_API UINT GetTextAlign(HDC dc);
WINPORT_API int SetPolyFillMode(HDC dc, int mode);
WINPORT_API int GetPolyFillMode(HDC dc);
WINPORT_API int SetStretchBltMode(HDC dc, int mode);
WINPORT_API int GetStretchBltMode(HDC dc);
WINPORT_API int SetArcDirection(HDC dc, int direction);
WINPORT_API int GetArcDirection(HDC dc);
WINPORT_API int SetTextCharacterExtra(HDC dc, int extra);
WINPORT_API int GetTextCharacterExtra(HDC dc);

// ---- coordinate spaces (mapping.cpp, dc.cpp) -----------------------------------------------
WINPORT_API int SetMapMode(HDC dc, int mode);
WINPORT_API int GetMapMode(HDC dc);
WINPORT_API BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old);
WINPORT_API BOOL GetWindowOrgEx(HDC dc, LPPOINT org);
WINPORT_API BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE old);
WINPORT_API BOOL GetWindowExtEx(HDC dc, LPSIZE ext);
WINPORT_API BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old);
WINPORT_API BOOL GetViewportOrgEx(HDC dc, LPPOINT org);
// Only MM_ISOTROPIC and MM_ANISOTROPIC use extents set here. A coordinate maps as (x - window
// origin) * viewport extent / window extent + viewport origin: with origins 0 and 10 and extents
// 500 over 1000, 200 becomes 110.
WINPORT_API BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE old);
WINPORT_API BOOL GetViewportExtEx(HDC dc, LPSIZE ext);
WINPORT_API BOOL OffsetWindowOrgEx(HDC dc, int x, int y, LPPOINT old);
WINPORT_API BOOL OffsetViewportOrgEx(HDC dc, int x, int y, LPPOINT old);
WINPORT_API BOOL ScaleWindowExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old);
WINPORT_API BOOL ScaleViewportExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old);
WINPORT_API BOOL DPtoLP(HDC dc, LPPOINT points, int count);
WINPORT_API BOOL LPtoDP(HDC dc, LPPOINT points, int count);
WINPORT_API int SetGraphicsMode(HDC dc, int mode);
WINPORT_API int GetGraphicsMode(HDC dc);
WINPORT_API BOOL SetWorldTransform(HDC dc, const XFORM* xform);
WINPORT_API BOOL GetWorldTransform(HDC dc, LPXFORM xform);
WINPORT_API BOOL ModifyWorldTransform(HDC dc, const XFORM* xform, DWORD mode);
WINPORT_API BOOL GetDCOrgEx(HDC dc, LPPOINT org);

// ---- lines and shapes (lines.cpp, shapes.cpp, blt.cpp) -------------------------------------
WINPORT_API BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old);
WINPORT_API BOOL GetCurrentPositionEx(HDC dc, LPPOINT pos);
// Draws from the current position up to, but not including, the end point, then moves the position
// there, so connected lines do not paint their joints twice.
WINPORT_API BOOL LineTo(HDC dc, int x, int y);
WINPORT_API BOOL Polyline(HDC dc, const POINT* points, int count);
// Starts at the current position and leaves it at the last point; Polyline does neither.
WINPORT_API BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
WINPORT_API BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
WINPORT_API BOOL Polygon(HDC dc, const POINT* points, int count);
// The polygons are filled as one figure, so the fill mode decides whether overlaps become holes.
// The points lie in one array, and counts tells how many belong to each polygon.
WINPORT_API BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
WINPORT_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
WINPORT_API BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
WINPORT_API BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// The start and end points need not lie on the ellipse: they fix rays from its centre, and the
// curve runs between them in the direction set by SetArcDirection. Equal points draw the whole
// ellipse.
WINPORT_API BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
WINPORT_API BOOL ArcTo(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
WINPORT_API BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
WINPORT_API BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
WINPORT_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
WINPORT_API BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
// Gives CLR_INVALID for a point outside the clip region, so check for it before splitting the
// answer into red, green and blue.
WINPORT_API COLORREF GetPixel(HDC dc, int x, int y);
WINPORT_API BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// ---- text (text.cpp, font.cpp) -------------------------------------------------------------
WINPORT_API BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
// Each dx entry is the distance from one character cell to the next. GetTextExtentExPoint instead
// fills its dx with running totals from the start of the string, so take differences before
// passing them here.
WINPORT_API BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                             const INT* dx);
WINPORT_API BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                             const INT* dx);
WINPORT_API BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
WINPORT_API BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size);
WINPORT_API BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
WINPORT_API BOOL GetTextExtentExPointA(HDC dc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx,
                                       LPSIZE size);
WINPORT_API BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
// `last` is included, so the array needs last - first + 1 entries: 26 for 'A' to 'Z'.
WINPORT_API BOOL GetCharWidthA(HDC dc, UINT first, UINT last, LPINT widths);
WINPORT_API BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, LPINT widths);
WINPORT_API BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, LPABC widths);
WINPORT_API int GetTextFaceA(HDC dc, int size, LPSTR face);
// The table tag has its first letter in the lowest byte: "cmap" is 0x70616D63. Zero asks for the
// whole font file and a null buffer for the size; failure is GDI_FONTDATA_ERROR, not zero.
WINPORT_API DWORD GetFontData(HDC dc, DWORD table, DWORD offset, LPVOID buffer, DWORD size);
#define GDI_FONTDATA_ERROR 0xFFFFFFFF
#define TextOut TextOutA
#define ExtTextOut ExtTextOutA
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextExtentPoint GetTextExtentPointA
#define GetTextExtentExPoint GetTextExtentExPointA
#define GetTextMetrics GetTextMetricsA
#define GetCharWidth GetCharWidthA
#define GetCharWidth32 GetCharWidth32A
#define GetCharABCWidths GetCharABCWidthsA
#define GetTextFace GetTextFaceA

// ---- bitmaps and DIBs (bitmap.cpp, dib.cpp, blt.cpp) ---------------------------------------
WINPORT_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
WINPORT_API HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// Takes its format from the bitmap selected in the device context. A fresh memory device context
// holds a 1 by 1 monochrome bitmap, so pass the original one to get colour.
WINPORT_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
WINPORT_API HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height);
WINPORT_API HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                   const BITMAPINFO* info, UINT usage);
// The pixels belong to the bitmap, and `bits` is no longer valid once it is deleted. Call GdiFlush
// before touching them directly, so that pending drawing is finished.
WINPORT_API HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                     DWORD offset);
// With null bits it only fills in the header, which gives the size to allocate for the second
// call. The bitmap must not be selected into a device context meanwhile.
WINPORT_API int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                          UINT usage);
WINPORT_API int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                          const BITMAPINFO* info, UINT usage);
WINPORT_API int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc,
                                  UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
WINPORT_API int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                              int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
WINPORT_API LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
WINPORT_API LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
WINPORT_API BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size);
WINPORT_API BOOL SetBitmapDimensionEx(HBITMAP bitmap, int width, int height, LPSIZE old);
// Works on the DIB section currently selected in the device context, so the bitmap has to be
// selected first.
WINPORT_API UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
WINPORT_API UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);
WINPORT_API BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
WINPORT_API BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                            int srcWidth, int srcHeight, DWORD rop);
WINPORT_API BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                                int srcWidth, int srcHeight, UINT transparent);

// ---- enhanced metafiles (emf_record.cpp, emf_play.cpp, metafile.cpp, wmf_play.cpp) ---------
WINPORT_API HDC CreateEnhMetaFileA(HDC reference, LPCSTR file, const RECT* frame, LPCSTR description);
// Ends the recording and uses up its device context: the returned handle takes its place and is
// freed with DeleteEnhMetaFile.
WINPORT_API HENHMETAFILE CloseEnhMetaFile(HDC dc);
WINPORT_API BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
WINPORT_API BOOL EnumEnhMetaFile(HDC dc, HENHMETAFILE metafile, ENHMFENUMPROC proc, LPVOID data, const RECT* rect);
WINPORT_API BOOL PlayEnhMetaFileRecord(HDC dc, LPHANDLETABLE table, const ENHMETARECORD* record, UINT objects);
WINPORT_API UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer);
WINPORT_API HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
WINPORT_API UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header);
WINPORT_API HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, LPCSTR file);
WINPORT_API HENHMETAFILE GetEnhMetaFileA(LPCSTR file);
// Frees the handle only; a metafile that lives in a disk file stays there.
WINPORT_API BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
WINPORT_API HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC reference, const METAFILEPICT* picture);
WINPORT_API UINT GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer, INT mapMode, HDC reference);
#define CreateEnhMetaFile CreateEnhMetaFileA
#define CopyEnhMetaFile CopyEnhMetaFileA
#define GetEnhMetaFile GetEnhMetaFileA

// ---- Windows metafiles (emf_record.cpp, wmf_play.cpp, metafile.cpp) ------------------------
WINPORT_API HDC CreateMetaFileA(LPCSTR file);
WINPORT_API HMETAFILE CloseMetaFile(HDC dc);
// There is no target rectangle, unlike PlayEnhMetaFile: size and place come from the mapping mode,
// origins and extents set beforehand.
WINPORT_API BOOL PlayMetaFile(HDC dc, HMETAFILE metafile);
WINPORT_API UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID buffer);
WINPORT_API HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data);
WINPORT_API HMETAFILE GetMetaFileA(LPCSTR file);
WINPORT_API HMETAFILE CopyMetaFileA(HMETAFILE metafile, LPCSTR file);
WINPORT_API BOOL DeleteMetaFile(HMETAFILE metafile);
#define CreateMetaFile CreateMetaFileA
#define GetMetaFile GetMetaFileA
#define CopyMetaFile CopyMetaFileA

// ---- user-interface drawing helpers, implemented by the drawing module (uidraw.cpp, drawtext.cpp, icon.cpp) ----
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// This flag and DT_BOTTOM work only together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures without drawing and writes the result into the rectangle, which is why DrawText takes
// it as non-const.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
// Writes the shortened text back, possibly up to four characters longer than before, so the buffer
// must be writable and have that room although the parameter is a const string.
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_HIDEPREFIX 0x00100000

#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER 0x0003
#define BDR_INNER 0x000C
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
// Shrinks the caller's rectangle to the space inside the drawn edges, ready for drawing the
// contents.
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_DEFAULTSIZE 0x0008

// GetIconInfo creates both bitmaps for the caller, who must delete them. For a monochrome icon
// hbmColor is null and hbmMask is twice the height, with the AND mask in the upper half and the
// XOR mask in the lower.
typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

// Leaves out the right and bottom edges, so adjoining rectangles do not overlap.
WINPORT_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
WINPORT_API int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
WINPORT_API BOOL InvertRect(HDC dc, const RECT* rect);
// Drawn by exclusive or, so a second call with the same rectangle removes it.
WINPORT_API BOOL DrawFocusRect(HDC dc, const RECT* rect);
WINPORT_API BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
WINPORT_API int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
#define DrawText DrawTextA
// Icons are a colour bitmap and a mask: made here, drawn here, loaded from resources by user32.
WINPORT_API HICON CreateIconIndirect(PICONINFO info);
WINPORT_API BOOL GetIconInfo(HICON icon, PICONINFO info);
WINPORT_API BOOL DestroyIcon(HICON icon);
WINPORT_API BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                            HBRUSH flickerFree, UINT flags);
WINPORT_API BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// ---- OpenGL pixel formats and rendering contexts (opengl/pixelformat.cpp, opengl/wgl.cpp) ----
// Rendering goes through Mesa's off-screen renderer into the device context's bitmap or window;
// GL and GLU themselves are Mesa's (<GL/gl.h>, <GL/glu.h>).
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_NEED_PALETTE 0x00000080
#define PFD_NEED_SYSTEM_PALETTE 0x00000100
#define PFD_SWAP_EXCHANGE 0x00000200
#define PFD_SWAP_COPY 0x00000400
#define PFD_GENERIC_ACCELERATED 0x00001000
// The DONTCARE bits are wishes for ChoosePixelFormat and do not describe a format.
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_STEREO_DONTCARE 0x80000000

// Fill in nSize with 40 and nVersion with 1 before use.
typedef struct tagPIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *PPIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");

// The formats are numbered from 1; DescribePixelFormat answers how many there are.
WINPORT_API int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
WINPORT_API int DescribePixelFormat(HDC dc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR description);
// A window's format (and a memory DC's) is set once: setting it again to another format fails.
WINPORT_API BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request);
WINPORT_API int GetPixelFormat(HDC dc);
// The device context needs its pixel format set first, so the order is ChoosePixelFormat,
// SetPixelFormat, this call, then wglMakeCurrent.
WINPORT_API HGLRC wglCreateContext(HDC dc);
WINPORT_API BOOL wglDeleteContext(HGLRC context);
// Makes the context current on this thread, drawing into the DC (null, null: none current).
WINPORT_API BOOL wglMakeCurrent(HDC dc, HGLRC context);
WINPORT_API HGLRC wglGetCurrentContext(void);
WINPORT_API HDC wglGetCurrentDC(void);
// Shows what was drawn: the back buffer of a double-buffered format, or the drawing so far.
WINPORT_API BOOL SwapBuffers(HDC dc);
