// Language texts with numbered parameters, values against limits, and the character set of a
// language. A language text is never used as a printf format: its parameters %1 to %9 are
// replaced here by the pieces the caller's own format printed.
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "PLib/PDebug.h"
#include "PText/TextAPI.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kFormatMax = 255;   // the caller's format after the separators are added
constexpr size_t kWorkMax = 4095;    // the printed pieces, and the language text

// The caller's format with a tab before every conversion, so that the printed text is a list
// of pieces separated by tabs. "%%" stays a literal percent sign inside its piece. A format that
// would not fit is cut before the conversion that does not fit, never inside one.
std::string SeparatedFormat(const char* format) {
  std::string out;
  for (const char* p = format; *p; p++) {
    if (p[0] == '%' && p[1] == '%') {
      if (out.size() + 2 > kFormatMax)
        break;
      out += "%%";
      p++;
      continue;
    }
    if (*p == '%') {
      if (out.size() + 2 > kFormatMax)
        break;
      out += '\t';
    } else if (out.size() + 1 > kFormatMax) {
      break;
    }
    out += *p;
  }
  // A conversion cut at its end would leave a dangling '%'.
  const size_t tab = out.rfind('\t');
  if (tab != std::string::npos && out.size() - tab < 2)
    out.erase(tab);
  return out;
}

// Piece n (1-based) of the printed text: the text after the n-th tab up to the next tab.
std::vector<std::string> Pieces(const char* printed) {
  std::vector<std::string> pieces;
  const char* tab = strchr(printed, '\t');
  while (tab) {
    const char* next = strchr(tab + 1, '\t');
    pieces.emplace_back(tab + 1, next ? static_cast<size_t>(next - tab - 1) : strlen(tab + 1));
    tab = next;
  }
  return pieces;
}

}  // namespace

const char* C_BLDll2::GetStrParam(int textId, const char* format, ...) {
  if (format == nullptr)
    return TextAPI_Str(TextTable, textId);

  const std::string separated = SeparatedFormat(format);
  char printed[kWorkMax + 1];
  va_list args;
  va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  vsnprintf(printed, sizeof(printed), separated.c_str(), args);
#pragma GCC diagnostic pop
  va_end(args);
  const std::vector<std::string> pieces = Pieces(printed);

  const char* text = TextAPI_Str(TextTable, textId);
  const size_t textLength = text ? strnlen(text, kWorkMax) : 0;
  size_t n = 0;
  for (size_t i = 0; i < textLength && n < kWorkMax; i++) {
    const char c = text[i];
    if (c == '%' && i + 1 < textLength && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const size_t number = static_cast<size_t>(text[i + 1] - '0');
      if (number > pieces.size()) {
        PDEBUG_REPORT(Error,
                      PDebug::FormatOutputString("C_BLDll2::GetStrParam Missing parameter %%%d", int(number)));
        StrBuffer[0] = '\0';
        return nullptr;
      }
      const std::string& piece = pieces[number - 1];
      const size_t take = std::min(piece.size(), kWorkMax - n);
      memcpy(StrBuffer + n, piece.data(), take);
      n += take;
      i++;
      continue;
    }
    StrBuffer[n++] = c;
  }
  StrBuffer[n] = '\0';
  return StrBuffer;
}

char* C_BLDll2::FormatValueLimits(char* out, int outLength, double first, double second, double third,
                                  double min, double max, int precision, int flags) {
  if (out == nullptr)
    return nullptr;
  if (precision < 0)
    precision = 0;
  if (precision > 15)
    precision = 15;
  const double values[3] = {first, second, third};
  std::string joined;
  for (int i = 0; i < 3; i++) {
    char item[340];
    const double v = values[i];
    if (i > 0 && (flags & 2))
      snprintf(item, sizeof(item), "-");
    else if (!(v > 0))
      snprintf(item, sizeof(item), "-");
    else if (v < min && (flags & 1))
      snprintf(item, sizeof(item), "-");
    else if (v < min)
      snprintf(item, sizeof(item), "<%.*f", precision, min);
    else if (v > max)
      snprintf(item, sizeof(item), ">%.*f", precision, max);
    else
      snprintf(item, sizeof(item), "%.*f", precision, v);
    if (i > 0)
      joined += '/';
    joined += item;
  }
  if (joined.size() > 1023)
    joined.resize(1023);
  if (outLength > 0)
    BL_CopyText(out, static_cast<size_t>(outLength), joined.c_str());
  return out;
}

int C_BLDll2::GetLanguageCharset(int languageId) {
  switch (languageId) {
    case 1518:
    case 1520:
    case 1522:
      return 238;  // east European
    case 1525:
    case 1526:
    case 1527:
      return 186;  // Baltic
    case 1528:
      return 204;  // Cyrillic
    default:
      return 1;  // the default character set
  }
}
