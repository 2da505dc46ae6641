// Small functions over TinyXML for the exchange documents.
#include "Bl/internal/BLXml.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

// Scans the raw text once, counting only open elements: <a><b/></a> reaches depth 1 and returns to
// 0. Tag names are not matched, so true does not mean well-formed.
bool BL_XmlWithinLimits(const char* text, size_t size) {
  if (text == nullptr || size > kBLXmlMaxSize)
    return false;
  const char* p = text;
  const char* end = text + size;
  // Skips to just past the terminator; false when the text ends first.
  const auto skipPast = [&](const char* terminator) {
    const size_t n = strlen(terminator);
    for (; p + n <= end; p++)
      if (memcmp(p, terminator, n) == 0) {
        p += n;
        return true;
      }
    // An unclosed section puts p at the end, which also stops the outer loop.
    p = end;
    return false;
  };
  int depth = 0;
  while (p < end) {
    if (*p != '<') {
      p++;
      continue;
    }
    // Comments and CDATA sections are tried before the general '!' case because both may contain
    // '<' and '>' that are not markup.
    if (end - p >= 4 && memcmp(p, "<!--", 4) == 0) {
      skipPast("-->");
    } else if (end - p >= 9 && memcmp(p, "<![CDATA[", 9) == 0) {
      skipPast("]]>");
    } else if (end - p >= 2 && (p[1] == '?' || p[1] == '!')) {
      skipPast(">");
    } else if (end - p >= 2 && p[1] == '/') {
      // Stops at 0, so stray end tags cannot make room for later start tags to nest beyond the
      // limit.
      if (depth > 0)
        depth--;
      skipPast(">");
    } else {
      // A start tag: to its end, past quoted values; "/>" closes it at once.
      char quote = 0;
      bool empty = false;
      for (p++; p < end; p++) {
        if (quote) {
          if (*p == quote)
            quote = 0;
        } else if (*p == '"' || *p == '\'') {
          quote = *p;
        } else if (*p == '>') {
          empty = p[-1] == '/';
          p++;
          break;
        }
      }
      // An empty element is not counted, since no end tag will take it off again. A depth equal to
      // kBLXmlMaxDepth still passes.
      if (!empty && ++depth > kBLXmlMaxDepth)
        return false;
    }
  }
  return true;
}

// Takes the whole trimmed text or nothing, and writes *value only on success. "1,5" fails the
// character test; "1.5-2" leaves characters unread and fails the eof() test.
bool BL_XmlParseDouble(const std::string& text, double* value) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  size_t last = text.find_last_not_of(" \t\r\n");
  if (begin == std::string::npos)
    return false;
  // Trailing blanks must go, because extraction would stop before them and eof() would be false.
  const std::string number = text.substr(begin, last - begin + 1);
  // Only the characters of a decimal number; the stream then reads it in the C locale.
  if (number.find_first_not_of("+-0123456789.eE") != std::string::npos)
    return false;
  std::istringstream in(number);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  if (in.fail() || !in.eof() || !std::isfinite(v))
    return false;
  *value = v;
  return true;
}

// Looks only at the first child, which must be a text node; otherwise def is returned. def must
// not be null, as a std::string is built from it.
std::string BL_XmlGetText(TiXmlHandle handle, const char* def) {
  const TiXmlText* text = handle.FirstChild().Text();
  return text ? std::string(text->Value()) : std::string(def);
}

std::string BL_XmlGetAttribute(TiXmlHandle handle, const char* name, const char* def) {
  const TiXmlElement* element = handle.Element();
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? std::string(value) : std::string(def);
}

// Absent text is a success with def, while unreadable text answers false and leaves *value alone,
// so callers can tell the two apart.
bool BL_XmlGetTextDouble(TiXmlHandle handle, double def, double* value) {
  const TiXmlText* text = handle.FirstChild().Text();
  if (text == nullptr) {
    *value = def;
    return true;
  }
  return BL_XmlParseDouble(text->Value(), value);
}

// A missing attribute gives def, but an empty one is present and fails the parse.
bool BL_XmlGetAttributeDouble(TiXmlHandle handle, const char* name, double def, double* value) {
  const TiXmlElement* element = handle.Element();
  const char* text = element ? element->Attribute(name) : nullptr;
  if (text == nullptr) {
    *value = def;
    return true;
  }
  return BL_XmlParseDouble(text, value);
}

namespace {

// A decimal integer as the exchange documents write it: optional blanks and sign, digits, within
// int; nothing else.
bool ParseInt(const std::string& text, int* value) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos)
    return false;
  const std::string number = text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
  const size_t digits = number[0] == '+' || number[0] == '-' ? 1 : 0;
  // The size test catches a lone sign; the search catches a second sign, inner blanks and "1.0".
  if (number.size() == digits || number.find_first_not_of("0123456789", digits) != std::string::npos)
    return false;
  // strtoll does not clear errno on success, so an old error would reject a good number. The wider
  // type lets the range test refuse 2147483648 before it is narrowed.
  errno = 0;
  const long long v = std::strtoll(number.c_str(), nullptr, 10);
  if (errno != 0 || v < INT_MIN || v > INT_MAX)
    return false;
  *value = static_cast<int>(v);
  return true;
}

}  // namespace

bool BL_XmlGetTextInt(TiXmlHandle handle, int def, int* value) {
  const TiXmlText* text = handle.FirstChild().Text();
  if (text == nullptr) {
    *value = def;
    return true;
  }
  return ParseInt(text->Value(), value);
}

bool BL_XmlGetAttributeInt(TiXmlHandle handle, const char* name, int def, int* value) {
  const TiXmlElement* element = handle.Element();
  const char* text = element ? element->Attribute(name) : nullptr;
  if (text == nullptr) {
    *value = def;
    return true;
  }
  return ParseInt(text, value);
}

// Decodes in one pass: "&amp;lt;" becomes "&lt;" and no further, because i jumps to the semicolon.
// "&#65;" and "&#x41;" both give 'A'.
std::string BL_XmlDecodeEntities(const std::string& text) {
  static const struct {
    const char* name;
    char character;
  } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); i++) {
    const size_t end = text[i] == '&' ? text.find(';', i) : std::string::npos;
    // At most 9 characters fit between '&' and ';', so a number has at most 8 digits and strtol
    // cannot overflow even a 32-bit long.
    if (end == std::string::npos || end - i > 10) {
      out += text[i];
      continue;
    }
    const std::string entity = text.substr(i + 1, end - i - 1);
    int character = -1;
    for (const auto& n : named)
      if (entity == n.name)
        character = static_cast<unsigned char>(n.character);
    if (character < 0 && entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x' || entity[1] == 'X';
      const std::string digits = entity.substr(hex ? 2 : 1);
      if (!digits.empty() && digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") ==
                                 std::string::npos) {
        const long v = std::strtol(digits.c_str(), nullptr, hex ? 16 : 10);
        // A reference becomes a single byte, so 0 and codes above 255 stay as written.
        if (v > 0 && v <= 255)
          character = static_cast<int>(v);
      }
    }
    if (character < 0) {
      // Only the '&' is copied here; the loop then takes the rest as ordinary characters.
      out += text[i];
      continue;
    }
    out += static_cast<char>(character);
    i = end;
  }
  return out;
}

// The tree owns the new element once it is linked, so the caller must not delete the returned
// pointer.
TiXmlElement* BL_XmlAddElement(TiXmlNode* node, const char* name) {
  if (node == nullptr)
    return nullptr;
  TiXmlNode* child = node->LinkEndChild(new TiXmlElement(name));
  return child ? child->ToElement() : nullptr;
}

TiXmlElement* BL_XmlAddText(TiXmlNode* node, const char* name, const char* text) {
  TiXmlElement* element = BL_XmlAddElement(node, name);
  if (element)
    element->LinkEndChild(new TiXmlText(text ? text : ""));
  return element;
}

TiXmlElement* BL_XmlAddTextF(TiXmlNode* node, const char* name, const char* format, ...) {
  char text[10240];
  va_list arguments;
  va_start(arguments, format);
  // A longer result is cut to 10239 characters and still added; only a formatting error gives
  // empty text.
  const int n = vsnprintf(text, sizeof(text), format ? format : "", arguments);
  va_end(arguments);
  if (n < 0)
    text[0] = '\0';
  return BL_XmlAddText(node, name, text);
}

std::string BL_XmlPrint(const TiXmlDocument& document) {
  std::string out;
  for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
    // A printer gathers all it has visited, so sharing one would repeat the earlier nodes in each
    // Str().
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    node->Accept(&printer);
    out += printer.Str();
    out += '\n';
  }
  return out;
}
