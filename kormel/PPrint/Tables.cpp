// PostScript glyph names of the character codes of the code pages the print job writes, and the
// paper table. Codes without a character in a code page carry "arrowvertex;".
#include "PPrint/PrintBase-private.h"

// Supplies fixed lookup data and the two functions that choose from it by code page. Join combines
// the shared lower half with one page's upper half into a table of 256 names; GetGlyphNames builds
// four such tables on its first call and returns the one for codePage_. GetCharset maps the same
// codePage_ to a Windows character set number, and both fall back to the Western choice for other
// pages. In the paper table the first number of each entry equals its index, followed by the short
// and the long side in whole millimetres, as in {4, 210, 297} for A4.
const PPrintPaper PPRINT_PAPER[45] = {
    {0, 841, 1189},
    {1, 594, 841},
    {2, 420, 594},
    {3, 297, 420},
    {4, 210, 297},
    {5, 148, 210},
    {6, 105, 148},
    {7, 74, 105},
    {8, 52, 74},
    {9, 37, 52},
    {10, 26, 37},
    {11, 1000, 1414},
    {12, 707, 1000},
    {13, 500, 707},
    {14, 353, 500},
    {15, 250, 353},
    {16, 176, 250},
    {17, 125, 176},
    {18, 88, 125},
    {19, 62, 88},
    {20, 44, 62},
    {21, 31, 44},
    {22, 917, 1297},
    {23, 648, 917},
    {24, 458, 648},
    {25, 324, 458},
    {26, 229, 324},
    {27, 162, 229},
    {28, 114, 162},
    {29, 81, 114},
    {30, 57, 81},
    {31, 40, 57},
    {32, 28, 40},
    {33, 860, 1220},
    {34, 610, 860},
    {35, 430, 610},
    {36, 305, 430},
    {37, 215, 305},
    {38, 900, 1280},
    {39, 640, 900},
    {40, 450, 640},
    {41, 320, 450},
    {42, 225, 320},
    {43, 215, 279},
    {44, 215, 355},
};

// Codes 0 to 127, named alike in every code page.
static const char* const kLowGlyphs[128] = {
    ".notdef", "controlSTX", "controlSOT", "controlETX", "controlEOT", "controlENQ", "controlACK", "controlBEL",
    "controlBS", "controlHT", "controlLF", "controlVT", "controlFF", "controlCR", "controlSO", "controlSI",
    "controlDLE", "controlDC1", "controlDC2", "controlDC3", "controlDC4", "controlNAK", "controlSYN", "controlETB",
    "controlCAN", "controlEM", "controlSUB", "controlESC", "controlFS", "controlGS", "controlRS", "controlUS",
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G",
    "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "grave", "a", "b", "c", "d", "e", "f", "g",
    "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w",
    "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", "controlDEL",
};

// Codes 128 to 255 of each code page; 1252 also serves the pages without a table of their own.
static const char* const kGlyphs1252High[128] = {
    "Euro", "arrowvertex;", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", "arrowvertex;", "Zcaron", "arrowvertex;",
    "arrowvertex;", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "tilde", "trademark", "scaron", "guilsinglright", "oe", "arrowvertex;", "zcaron", "Ydieresis",
    "nonbreakingspace", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "softhyphen", "registered", "macron",
    "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered",
    "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters", "questiondown",
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis",
    "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply",
    "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis",
    "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide",
    "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis",
};

// An entry's index is its code minus 128, so position is everything: code 165 is index 37,
// "Aogonek" here but "yen" in the 1252 table. A name added or dropped in the middle shifts the
// codes behind it. If the list were shorter than 128, the compiler would fill the end with null
// pointers instead of reporting it.
static const char* const kGlyphs1250High[128] = {
    "Euro", "arrowvertex;", "quotesinglbase", "arrowvertex;", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "arrowvertex;", "perthousand", "Scaron", "guilsinglleft", "Sacute", "Tcaron", "Zcaron", "Zacute",
    "arrowvertex;", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "arrowvertex;", "trademark", "scaron", "guilsinglright", "sacute", "tcaron", "zcaron", "zacute",
    "nonbreakingspace", "caron", "breve", "Lslash", "currency", "Aogonek", "brokenbar", "section",
    "dieresis", "copyright", "Scedilla", "guillemotleft", "logicalnot", "softhyphen", "registered", "Zdotaccent",
    "degree", "plusminus", "ogonek", "lslash", "acute", "mu", "paragraph", "periodcentered",
    "cedilla", "aogonek", "scedilla", "guillemotright", "Lcaron", "hungarumlaut", "lcaron", "zdotaccent",
    "Racute", "Aacute", "Acircumflex", "Abreve", "Adieresis", "Lacute", "Cacute", "Ccedilla",
    "Ccaron", "Eacute", "Eogonek", "Edieresis", "Ecaron", "Iacute", "Icircumflex", "Dcaron",
    "Dcroat", "Nacute", "Ncaron", "Oacute", "Ocircumflex", "Ohungarumlaut", "Odieresis", "multiply",
    "Rcaron", "Uring", "Uacute", "Uhungarumlaut", "Udieresis", "Yacute", "Tcommaaccent", "germandbls",
    "racute", "aacute", "acircumflex", "abreve", "adieresis", "lacute", "cacute", "ccedilla",
    "ccaron", "eacute", "eogonek", "edieresis", "ecaron", "iacute", "icircumflex", "dcaron",
    "dcroat", "nacute", "ncaron", "oacute", "ocircumflex", "ohungarumlaut", "odieresis", "divide",
    "rcaron", "uring", "uacute", "uhungarumlaut", "udieresis", "yacute", "tcommaaccent", "dotaccent",
};

// The Cyrillic letters carry Adobe's afii names. Codes 192 to 223 run from afii10017 to afii10049
// and codes 224 to 255 from afii10065 to afii10097, but each run skips one number: afii10023 sits
// at code 168 and afii10071 at 184. The names therefore cannot be computed from the code by one
// addition. The Euro is at 136 here, not at 128 as in the other three tables.
static const char* const kGlyphs1251High[128] = {
    "afii10051", "afii10052", "quotesinglbase", "afii10100", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "Euro", "perthousand", "afii10058", "guilsinglleft", "afii10059", "afii10061", "afii10060", "afii10145",
    "afii10099", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "arrowvertex;", "trademark", "afii10106", "guilsinglright", "afii10107", "afii10109", "afii10108", "afii10193",
    "nonbreakingspace", "afii10062", "afii10110", "afii10057", "currency", "afii10050", "brokenbar", "section",
    "afii10023", "copyright", "afii10053", "guillemotleft", "logicalnot", "softhyphen", "registered", "afii10056",
    "degree", "plusminus", "afii10055", "afii10103", "afii10098", "mu", "paragraph", "periodcentered",
    "afii10071", "afii61352", "afii10101", "guillemotright", "afii10105", "afii10054", "afii10102", "afii10104",
    "afii10017", "afii10018", "afii10019", "afii10020", "afii10021", "afii10022", "afii10024", "afii10025",
    "afii10026", "afii10027", "afii10028", "afii10029", "afii10030", "afii10031", "afii10032", "afii10033",
    "afii10034", "afii10035", "afii10036", "afii10037", "afii10038", "afii10039", "afii10040", "afii10041",
    "afii10042", "afii10043", "afii10044", "afii10045", "afii10046", "afii10047", "afii10048", "afii10049",
    "afii10065", "afii10066", "afii10067", "afii10068", "afii10069", "afii10070", "afii10072", "afii10073",
    "afii10074", "afii10075", "afii10076", "afii10077", "afii10078", "afii10079", "afii10080", "afii10081",
    "afii10082", "afii10083", "afii10084", "afii10085", "afii10086", "afii10087", "afii10088", "afii10089",
    "afii10090", "afii10091", "afii10092", "afii10093", "afii10094", "afii10095", "afii10096", "afii10097",
};

// Several accents sit elsewhere than in 1252, because letters take their usual codes: 168 is
// "Oslash" and 184 is "oslash", so "dieresis" and "cedilla" are at 141 and 143. In the same way
// "AE" at 175 moves "macron" to 157. Rows must not be copied from the 1252 table without checking
// these places.
static const char* const kGlyphs1257High[128] = {
    "Euro", "arrowvertex;", "quotesinglbase", "arrowvertex;", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "arrowvertex;", "perthousand", "arrowvertex;", "guilsinglleft", "arrowvertex;", "dieresis", "caron", "cedilla",
    "arrowvertex;", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "arrowvertex;", "trademark", "arrowvertex;", "guilsinglright", "arrowvertex;", "macron", "ogonek", "arrowvertex;",
    "nonbreakingspace", "arrowvertex;", "cent", "sterling", "currency", "arrowvertex;", "brokenbar", "section",
    "Oslash", "copyright", "Rcommaaccent", "guillemotleft", "logicalnot", "softhyphen", "registered", "AE",
    "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered",
    "oslash", "onesuperior", "rcommaaccent", "guillemotright", "onequarter", "onehalf", "threequarters", "ae",
    "Aogonek", "Iogonek", "Amacron", "Cacute", "Adieresis", "Aring", "Eogonek", "Emacron",
    "Ccaron", "Eacute", "Zacute", "Edotaccent", "Gcommaaccent", "Kcommaaccent", "Imacron", "Lcommaaccent",
    "Scaron", "Nacute", "Ncommaaccent", "Oacute", "Omacron", "Otilde", "Odieresis", "multiply",
    "Uogonek", "Lslash", "Sacute", "Umacron", "Udieresis", "Zdotaccent", "Zcaron", "germandbls",
    "aogonek", "iogonek", "amacron", "cacute", "adieresis", "aring", "eogonek", "emacron",
    "ccaron", "eacute", "zacute", "edotaccent", "gcommaaccent", "kcommaaccent", "imacron", "lcommaaccent",
    "scaron", "nacute", "ncommaaccent", "oacute", "omacron", "otilde", "odieresis", "divide",
    "uogonek", "lslash", "sacute", "umacron", "udieresis", "zdotaccent", "zcaron", "dotaccent",
};

// The 256 names of one code page, put together once.
static const char* const* Join(const char* const* high, const char** table) {
    // One pass fills both halves. For page 1250, c = 37 sets entry 37 to "percent" and entry 165
    // to "Aogonek". Just the pointers are copied; the names are string literals that last as long
    // as the program. The caller must pass a table with room for 256 pointers and an upper half of
    // 128.
    for (int c = 0; c < 128; ++c) {
        table[c] = kLowGlyphs[c];
        table[128 + c] = high[c];
    }
    // Returning the table that was passed in lets GetGlyphNames fill it within the initializer of
    // a static pointer.
    return table;
}

const char* const* PPrintBase::GetGlyphNames() const {
    // The tables are static because the caller receives a pointer into them, which has to stay
    // valid after the return. They are shared by all objects of the class and must not be changed
    // once filled.
    static const char* t1250[256];
    static const char* t1251[256];
    static const char* t1252[256];
    static const char* t1257[256];
    // Initializers of local statics run once, when control first passes here, and C++11 makes
    // other threads wait until they are done. All four tables are built then, whatever codePage_
    // is; later calls go straight to the switch.
    static const char* const* g1250 = Join(kGlyphs1250High, t1250);
    static const char* const* g1251 = Join(kGlyphs1251High, t1251);
    static const char* const* g1252 = Join(kGlyphs1252High, t1252);
    static const char* const* g1257 = Join(kGlyphs1257High, t1257);
    // The choice is made anew on each call. A pointer fetched earlier keeps naming the old page
    // after codePage_ changes, so it has to be fetched again.
    switch (codePage_) {
    case 1250: return g1250;
    case 1251: return g1251;
    case 1257: return g1257;
    // Any other value, for example 1254 or 0, gets the 1252 names, so the result is never null.
    default: return g1252;
    }
}

// The numbers are the Windows character set constants that CreateFontA accepts: 204 is Russian,
// 238 Eastern European and 186 Baltic. The cases must match those in GetGlyphNames; a page added
// to just one of the two would get glyph names and a font character set that disagree.
int PPrintBase::GetCharset() const {
    switch (codePage_) {
    case 1251: return 204;
    case 1250: return 238;
    case 1257: return 186;
    // 0 is ANSI_CHARSET, the Western set, and goes with the fallback to the 1252 names. It is not
    // DEFAULT_CHARSET, which is 1 and would let the system locale decide.
    default: return 0;
    }
}
