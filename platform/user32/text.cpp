// Text helpers the windowing files share: copying into callers' buffers, names compared without
// regard to case, numbered names, mnemonics, and the conversion between ANSI texts and 16-bit
// characters.
#include "user32/user32_internal.h"

#include <cctype>
#include <cstring>

namespace winport {
namespace user32 {

// Offers small string helpers for the windowing code, independent of any window. Names are
// compared and raised by ASCII letters alone, while conversions to and from 16-bit text use the
// ANSI code page. CopyText keeps one place for the terminator: "scroll" into a buffer of 5 gives
// "scro" and returns 4.
int CopyText(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Does not depend on the locale; bytes outside a to z, accented letters included, stay as they
// are.
static char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

std::string UpperName(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = Upper(c);
    return out;
}

bool HasMnemonic(const std::string& text, char c) {
    // Stops one short of the end, so text[k + 1] exists and a trailing '&' is ignored.
    for (size_t k = 0; k + 1 < text.size(); ++k) {
        if (text[k] != '&') continue;
        // A doubled '&' is a literal one and both are skipped: in "A&&B&C" the mnemonic is C.
        if (text[k + 1] == '&') {
            ++k;
            continue;
        }
        // The casts are needed because tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(text[k + 1])) == std::tolower(static_cast<unsigned char>(c));
    }
    return false;
}

std::string NameOf(LPCSTR nameOrAtom) {
    if (!nameOrAtom) return std::string();
    if (IS_INTRESOURCE(nameOrAtom)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(nameOrAtom));
    return nameOrAtom;
}

std::string NarrowText(const WCHAR* text, size_t length) {
    if (!text || length == 0) return std::string();
    // The first call only measures and the second converts. With an explicit length no terminator
    // is counted, so n is exactly the size of the result.
    int n = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), &out[0], n, nullptr, nullptr);
    return out;
}

std::u16string WideText(const std::string& text) {
    if (text.empty()) return std::u16string();
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return std::u16string();
    std::u16string out(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

}  // namespace user32
}  // namespace winport
