// The log objects' defaults, copies and text forms.
#include "PDiagrams/PLogObject.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "PDiagrams/internal/Report.h"
#include "PLib/gwstring.h"

namespace {

// Turns pens, brushes, fonts, grids, texts and byte blocks into strings and back. The field-list
// classes write with Format and read through ReadFields, whose callback stores a field by its
// index, so the order in a class's ToString must match the indices in its FromString. They reset
// themselves before reading, so fields that the text lacks keep their defaults. The text and the
// byte block bypass this scheme and take the string whole.
const char kSource[] = ".\\PDiagrams\\PLogObject";
// Face names and step lists must be free of this character, or reading would split them and shift
// the fields that follow.
constexpr char kSep = '!';
constexpr int kFieldSize = 128;  // a field is cut to 127 characters

// Whole numbers are read like atol and narrowed to 32 bits; overflow saturates before narrowing.
int32_t Whole(const char* s) { return static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(s, nullptr, 10))); }
// Both strtod and the %f in Format follow the C locale's decimal separator, so a text has to be
// read under the same numeric locale it was written in.
float Real(const char* s) { return static_cast<float>(std::strtod(s, nullptr)); }

// Walks the fields of a "!"-separated text, hands each to store(index, field) while index is
// below count, warns of every further field, and answers 0 when exactly count fields were found.
int ReadFields(const char* cls, const char* text, int count, const std::function<void(int, const char*)>& store) {
  // The callers reset their object before coming here, so a null text leaves it at its defaults.
  if (!text) return -1;
  char field[kFieldSize];
  int n = 0;
  // Each call takes the field at the front and answers the start of the next one; a text that
  // ends (also just after a "!") has no further field.
  for (char* at = const_cast<char*>(text); (at = gwgetsubstring(field, at, kSep, 0, kFieldSize)); ++n) {
    // Surplus fields are still counted, so a text that is too long fills the whole object and yet
    // gives -1.
    if (n < count)
      store(n, field);
    else
      PDIAGRAMS_REPORT(kSource, Warning, "%s::FromString ( const char *_str ) wrong parameter #%i in string \"%s\"",
                       cls, n + 1, text);
  }
  // A pen text "1!5!0" yields three fields instead of four: style and width are stored, the colour
  // stays 0 and the answer is -1.
  return n == count ? 0 : -1;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats in two passes: the first measures the length with a null buffer, the second writes into
// a string of exactly that size. A failed measurement gives an empty string.
std::string Format(const char* format, ...) {
  va_list a, b;
  va_start(a, format);
  // The first vsnprintf uses up its argument list, so the second pass needs a copy taken
  // beforehand.
  va_copy(b, a);
  int n = std::vsnprintf(nullptr, 0, format, a);
  va_end(a);
  std::string s(n > 0 ? n : 0, '\0');
  // The extra byte lets vsnprintf write its terminator onto the string's own closing null.
  std::vsnprintf(s.data(), s.size() + 1, format, b);
  va_end(b);
  return s;
}

}  // namespace

PLogObject::~PLogObject() = default;

// ---- pen ----

PLogPen::PLogPen() : LOGPEN() { Reset(); }
PLogPen::PLogPen(const PLogPen& other) : PLogObject(), LOGPEN() {
  Reset();
  *this = other;
}
PLogPen& PLogPen::operator=(const PLogPen& other) {
  // The cast selects the plain record's assignment; without it the operator would call itself
  // endlessly.
  if (this != &other) static_cast<LOGPEN&>(*this) = other;
  return *this;
}
// Assigning an empty record clears only the LOGPEN part. Clearing the whole object as raw memory
// would also destroy its virtual table pointer.
void PLogPen::Reset() { static_cast<LOGPEN&>(*this) = LOGPEN(); }

int PLogPen::FromLOGPEN(const LOGPEN* lp) {
  if (!lp) return -1;
  static_cast<LOGPEN&>(*this) = *lp;
  return 0;
}

// A pen of style 0, width 5 by 0 and colour 255 becomes "0!5!0!255".
std::string PLogPen::ToString() const {
  return Format("%d%c%ld%c%ld%c%d", static_cast<int>(lopnStyle), kSep, static_cast<long>(lopnWidth.x), kSep,
                static_cast<long>(lopnWidth.y), kSep, static_cast<int>(lopnColor));
}

int PLogPen::FromString(const char* text) {
  Reset();
  return ReadFields("PLogPen", text, 4, [this](int i, const char* f) {
    switch (i) {
      case 0: lopnStyle = static_cast<UINT>(Whole(f)); break;
      case 1: lopnWidth.x = Whole(f); break;
      case 2: lopnWidth.y = Whole(f); break;
      // Only index 3 arrives here, since ReadFields does not pass on fields from its count
      // upwards.
      default: lopnColor = static_cast<COLORREF>(Whole(f)); break;
    }
  });
}

// ---- brush ----

PLogBrush::PLogBrush() : LOGBRUSH() { Reset(); }
PLogBrush::PLogBrush(const PLogBrush& other) : PLogObject(), LOGBRUSH() {
  Reset();
  *this = other;
}
PLogBrush& PLogBrush::operator=(const PLogBrush& other) {
  if (this != &other) static_cast<LOGBRUSH&>(*this) = other;
  return *this;
}
void PLogBrush::Reset() { static_cast<LOGBRUSH&>(*this) = LOGBRUSH(); }

int PLogBrush::FromLOGBRUSH(const LOGBRUSH* lb) {
  if (!lb) return -1;
  static_cast<LOGBRUSH&>(*this) = *lb;
  return 0;
}

std::string PLogBrush::ToString() const {
  // The colour is written as a signed number: 0xFF000000 becomes -16777216, and Whole with the
  // cast to COLORREF restores the same 32 bits.
  return Format("%d%c%ld%c%d", static_cast<int>(lbStyle), kSep, static_cast<long>(static_cast<int32_t>(lbColor)),
                kSep, static_cast<int>(lbHatch));
}

int PLogBrush::FromString(const char* text) {
  Reset();
  return ReadFields("PLogBrush", text, 3, [this](int i, const char* f) {
    switch (i) {
      case 0: lbStyle = static_cast<UINT>(Whole(f)); break;
      case 1: lbColor = static_cast<COLORREF>(Whole(f)); break;
      // The hatch passes through 32 bits both ways, written signed and read back unsigned, so
      // 0x80000000 survives as "-2147483648".
      default: lbHatch = static_cast<uint32_t>(Whole(f)); break;
    }
  });
}

// ---- font ----

PLogFont::PLogFont() : LOGFONTA() { Reset(); }
PLogFont::PLogFont(const PLogFont& other) : PLogObject(), LOGFONTA() {
  Reset();
  *this = other;
}
PLogFont& PLogFont::operator=(const PLogFont& other) {
  if (this == &other) return *this;
  // This covers the GDI record only; the three fields added by this class have to be copied one by
  // one.
  static_cast<LOGFONTA&>(*this) = other;
  text_color = other.text_color;
  bk_color = other.bk_color;
  transparent = other.transparent;
  return *this;
}
void PLogFont::Reset() {
  static_cast<LOGFONTA&>(*this) = LOGFONTA();
  text_color = 0;
  bk_color = 0xFFFFFF;
  transparent = true;
}

int PLogFont::FromLOGFONT(const LOGFONTA* lf, unsigned long text, unsigned long bk, bool transp) {
  if (lf) static_cast<LOGFONTA&>(*this) = *lf;
  text_color = static_cast<COLORREF>(text);
  bk_color = static_cast<COLORREF>(bk);
  transparent = transp;
  return lf ? 0 : -1;
}

std::string PLogFont::ToString() const {
  // The face name may fill its array without a terminator, so a copy is closed by force before %s
  // reads it.
  char face[LF_FACESIZE];
  std::memcpy(face, lfFaceName, sizeof face);
  face[LF_FACESIZE - 1] = '\0';
  return Format("%ld%c%ld%c%ld%c%ld%c%ld%c%d%c%d%c%d%c%d%c%d%c%d%c%d%c%d%c%s%c%ld%c%ld%c%d", long{lfHeight}, kSep,
                long{lfWidth}, kSep, long{lfEscapement}, kSep, long{lfOrientation}, kSep, long{lfWeight}, kSep,
                lfItalic, kSep, lfUnderline, kSep, lfStrikeOut, kSep, lfCharSet, kSep, lfOutPrecision, kSep,
                lfClipPrecision, kSep, lfQuality, kSep, lfPitchAndFamily, kSep, face, kSep,
                static_cast<long>(static_cast<int32_t>(text_color)), kSep,
                static_cast<long>(static_cast<int32_t>(bk_color)), kSep, transparent ? 1 : 0);
}

int PLogFont::FromString(const char* text) {
  Reset();
  return ReadFields("PLogFont", text, 17, [this](int i, const char* f) {
    // The order must follow ToString: fields 5 to 12 map to entries 0 to 7, so field 8 sets
    // lfCharSet.
    BYTE* bytes[] = {&lfItalic, &lfUnderline, &lfStrikeOut, &lfCharSet, &lfOutPrecision, &lfClipPrecision,
                     &lfQuality, &lfPitchAndFamily};
    LONG* longs[] = {&lfHeight, &lfWidth, &lfEscapement, &lfOrientation, &lfWeight};
    if (i < 5) {
      *longs[i] = Whole(f);
    } else if (i < 13) {
      *bytes[i - 5] = static_cast<BYTE>(Whole(f));
    } else if (i == 13) {
      // Clearing first and copying at most LF_FACESIZE - 1 characters leaves the name terminated,
      // however long the field is.
      std::memset(lfFaceName, 0, sizeof lfFaceName);
      std::strncpy(lfFaceName, f, LF_FACESIZE - 1);
    } else if (i == 14) {
      text_color = static_cast<COLORREF>(Whole(f));
    } else if (i == 15) {
      bk_color = static_cast<COLORREF>(Whole(f));
    } else {
      transparent = Whole(f) != 0;
    }
  });
}

// ---- grid ----

PLogGrid::PLogGrid() { Reset(); }

// Takes the values as given, without range checks. Null step lists become empty strings, because a
// std::string must not be built from a null pointer.
PLogGrid::PLogGrid(PDIAGRAM_GRID_AXIS ax, PDIAGRAM_GRID_POSITION pos, PDIAGRAM_GRID_SCALE sc, float fac, float lo,
                   float hi, const char* st, int tl, int tg, const char* alt, unsigned ta, unsigned lg, int ex)
    : axis(ax), position(pos), scale(sc), factor(fac), min_val(lo), max_val(hi), steps(st ? st : ""),
      tick_len(tl), tick_gap(tg), alt_steps(alt ? alt : ""), text_align(ta), label_gap(lg), extra(ex) {}

PLogGrid::PLogGrid(const char* text) {
  Reset();
  // During construction the virtual call resolves to PLogGrid's own version, even when a derived
  // object is being built.
  FromString(text);
}

PLogGrid::PLogGrid(const PLogGrid& other) : PLogObject() {
  Reset();
  *this = other;
}

// Copies field by field, so a new field must be added here as well as in Reset, ToString and
// FromString, together with the field count given to ReadFields.
PLogGrid& PLogGrid::operator=(const PLogGrid& o) {
  if (this == &o) return *this;
  axis = o.axis;
  position = o.position;
  scale = o.scale;
  factor = o.factor;
  min_val = o.min_val;
  max_val = o.max_val;
  steps = o.steps;
  tick_len = o.tick_len;
  tick_gap = o.tick_gap;
  alt_steps = o.alt_steps;
  text_align = o.text_align;
  label_gap = o.label_gap;
  extra = o.extra;
  return *this;
}

void PLogGrid::Reset() {
  axis = GRID_AXIS_X;
  position = GRID_POSITION_BOTTOM;
  scale = GRID_SCALE_LINEAR;
  factor = 1.0f;
  min_val = 0.0f;
  max_val = 1000.0f;
  steps.clear();
  // At 0.01 mm a unit, 100 makes a tick of 1 mm.
  tick_len = 100;
  tick_gap = 100;
  alt_steps.clear();
  text_align = 6;
  label_gap = 100;
  extra = 0;
}

// A grid fresh from Reset gives "0!1!0!0.000000!1000.000000!!100!100!!6!100!0!1.000000". Empty
// step lists still occupy their place between two separators, and the factor closes the line
// although it is declared fourth.
std::string PLogGrid::ToString() const {
  return Format("%d%c%d%c%d%c%f%c%f%c%s%c%d%c%d%c%s%c%d%c%d%c%d%c%f", axis, kSep, position, kSep, scale, kSep,
                double{min_val}, kSep, double{max_val}, kSep, steps.c_str(), kSep, tick_len, kSep, tick_gap, kSep,
                alt_steps.c_str(), kSep, static_cast<int>(text_align), kSep, static_cast<int>(label_gap), kSep,
                extra, kSep, double{factor});
}

int PLogGrid::FromString(const char* text) {
  Reset();
  return ReadFields("PLogGrid", text, 13, [this](int i, const char* f) {
    switch (i) {
      // The enums have a fixed 32-bit base, so a number outside the listed values can be stored;
      // nothing here rejects it.
      case 0: axis = static_cast<PDIAGRAM_GRID_AXIS>(Whole(f)); break;
      case 1: position = static_cast<PDIAGRAM_GRID_POSITION>(Whole(f)); break;
      case 2: scale = static_cast<PDIAGRAM_GRID_SCALE>(Whole(f)); break;
      case 3: min_val = Real(f); break;
      case 4: max_val = Real(f); break;
      case 5: steps = f; break;
      case 6: tick_len = Whole(f); break;
      case 7: tick_gap = Whole(f); break;
      case 8: alt_steps = f; break;
      case 9: text_align = static_cast<uint32_t>(Whole(f)); break;
      case 10: label_gap = static_cast<uint32_t>(Whole(f)); break;
      case 11: extra = Whole(f); break;
      default: factor = Real(f); break;
    }
  });
}

// ---- text ----

PLogText::PLogText() = default;
PLogText::PLogText(const char* t) : text(t ? t : "") {}
PLogText::PLogText(const PLogText& other) : PLogObject(), text(other.text) {}
PLogText& PLogText::operator=(const PLogText& other) {
  if (this != &other) text = other.text;
  return *this;
}
void PLogText::Reset() { text.clear(); }
std::string PLogText::ToString() const { return text; }

// Takes the string whole, with no field splitting and no length limit, so a "!" is ordinary text
// here and an empty string is accepted.
int PLogText::FromString(const char* t) {
  if (!t) {
    PDIAGRAMS_REPORT(kSource, Error, "PLogText::FromString() : _str == NULL");
    return -1;
  }
  text = t;
  return 0;
}

// ---- data ----

PLogData::PLogData() : data(nullptr), size(0) {}
PLogData::PLogData(const void* d, unsigned n) : data(d), size(n) {}
PLogData::PLogData(const PLogData& other) : PLogObject(), data(other.data), size(other.size) {}
PLogData& PLogData::operator=(const PLogData& other) {
  if (this != &other) {
    data = other.data;
    size = other.size;
  }
  return *this;
}
void PLogData::Reset() {
  data = nullptr;
  size = 0;
}

// Writes the high half of each byte first: the bytes 10 and 255 become "0aff". A null buffer gives
// an empty string.
std::string PLogData::ToString() const {
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  if (!data) return s;
  const auto* b = static_cast<const unsigned char*>(data);
  // The size is widened before doubling, so where size_t has 64 bits a size of 0x80000000 or more
  // does not wrap.
  s.reserve(2 * size_t{size});
  for (uint32_t i = 0; i < size; ++i) {
    s += kHex[b[i] >> 4];
    s += kHex[b[i] & 15];
  }
  return s;
}

namespace {
// Accepts both letter cases, although ToString writes lower case only; any other character gives
// -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

// Decodes two digits a byte into the buffer given at construction, without allocating or changing
// size.
int PLogData::FromString(const char* text) {
  if (!text) {
    PDIAGRAMS_REPORT(kSource, Error, "PLogData::FromString() : _str == NULL");
    return -1;
  }
  // With no buffer to fill, the text is ignored and this counts as success.
  if (!data || size == 0) return 0;
  // The bytes are the caller's buffer, which this object refers to for writing.
  auto* b = static_cast<unsigned char*>(const_cast<void*>(data));
  // Stops at whichever ends first, buffer or text. Bytes beyond a short text keep their old
  // contents, and surplus digits are ignored.
  for (uint32_t i = 0; i < size && *text; ++i) {
    int hi = HexDigit(*text++);
    // A lone last digit is dropped and its byte set to 0: "abc" read into three bytes gives 0xAB,
    // then 0, and leaves the third as it was.
    if (!*text) {
      b[i] = 0;
      break;
    }
    int lo = HexDigit(*text++);
    b[i] = static_cast<unsigned char>((16 * hi + lo) & 0xFF);
  }
  return 0;
}
