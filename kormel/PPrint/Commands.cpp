// Construction and release of the recorded commands that own texts or picture data.
#include "PPrint/PrintBase-private.h"

#include <cstring>

// Null and empty text both become null, so whoever reads Text or Name must accept a null pointer.
// Other text is copied with new[], which the destructors below match with delete[].
static char* CopyText(const char* text) {
    if (!text || !*text) return nullptr;
    size_t n = strlen(text) + 1;
    char* copy = new char[n];
    memcpy(copy, text, n);
    return copy;
}

PPrint_Text::PPrint_Text(const char* text, int tab, int flags)
    : PPrint_Command(PPRINT_TEXT), Text(CopyText(text)), Tab(tab), Flags(flags) {}
PPrint_Text::~PPrint_Text() { delete[] Text; }

PPrint_Text_XY::PPrint_Text_XY(const char* text, int x, int y, int flags, int angle)
    : PPrint_Command(PPRINT_TEXT_XY), Text(CopyText(text)), X(x), Y(y), Flags(flags), Angle(angle) {}
PPrint_Text_XY::~PPrint_Text_XY() { delete[] Text; }

// The picture bytes are moved into Data instead of being copied again, so Name is the only member
// the destructor has to release by hand.
PPrint_Image::PPrint_Image(std::vector<uint8_t> data, int width, int height, int bits, int components,
                           bool gray, int kind, const char* name)
    : PPrint_Command(PPRINT_IMAGE), Data(std::move(data)), Width(width), Height(height),
      BitsPerComponent(bits), Components(components), Gray(gray), Kind(kind), Name(CopyText(name)) {}
PPrint_Image::~PPrint_Image() { delete[] Name; }

// Either pointer may be null when the constructor could not load the font; delete[] ignores null.
PPrint_Font::~PPrint_Font() {
    delete[] Face;
    delete[] Program;
}
