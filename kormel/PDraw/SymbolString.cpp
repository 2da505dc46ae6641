// Symbol strings: a small drawing language in the x-y plane of the current coordinate system.
// "M x y" moves the pen, "L x y" draws a line to the point, "C r" draws a circle around the pen,
// "S" sign r a circle with a minus or plus sign; numbers are hundredths of half the symbol size.
#include <cctype>

#include "PDraw.h"

namespace {

// Reads the next number at *s: skips to a digit or minus sign, then reads the run of digits and
// minus signs (any minus in the run makes it negative). The value is the integer over 100.
double ReadNumber(const char*& s) {
  while (*s && !std::isdigit(static_cast<unsigned char>(*s)) && *s != '-') ++s;
  long value = 0;
  bool negative = false;
  for (; *s && (std::isdigit(static_cast<unsigned char>(*s)) || *s == '-'); ++s) {
    if (*s == '-') negative = true;
    else if (value < 100000000) value = value * 10 + (*s - '0');
  }
  return (negative ? -value : value) / 100.0;
}

}  // namespace

int PDraw::DrawSymbolString(const double p[3], const double size[2], const char* text) {
  if (!p || !size || !text) return 0;
  const double hw = size[0] / 2, hh = size[1] / 2;
  Cgm_point pen;
  for (const char* s = text; *s;) {
    const char command = *s++;
    switch (command) {
      case ' ':
      case '\t':
        break;
      case 'M':
      case 'L': {
        const double x = ReadNumber(s);
        const double y = ReadNumber(s);
        Cgm_point to(p[0] + x * hw, p[1] + y * hh, 0.0);
        if (command == 'L') DrawLine(pen.data(), to.data());
        pen = to;
        break;
      }
      case 'C':
        DrawCircle(pen.data(), ReadNumber(s) * hh);
        break;
      case 'S': {
        const char sign = *s ? *s++ : 0;
        const double r = ReadNumber(s) * hh;
        const double radius = r < 0.8 * hw ? r : 0.8 * hw;
        DrawCircle(pen.data(), radius);
        const Cgm_point left(pen.x - 0.7 * radius, pen.y, pen.z), right(pen.x + 0.7 * radius, pen.y, pen.z);
        DrawLine(left.data(), right.data());
        if (sign == '+') {
          const Cgm_point low(pen.x, pen.y - 0.7 * radius, pen.z), high(pen.x, pen.y + 0.7 * radius, pen.z);
          DrawLine(low.data(), high.data());
        }
        break;
      }
      default:
        return static_cast<unsigned char>(command);
    }
  }
  return 0;
}
