// Code pages: GetACP and the conversions between the system's single- and double-byte Windows
// texts (code pages 932, 1250, 1251, 1252, 1254, 1256, 1257, and UTF-8) and UTF-16, through iconv.
// Each thread keeps its own iconv descriptors, since a descriptor holds conversion state.
//
// Bytes that a single-byte code page leaves undefined (0x81 in 1252 ...) stand for U+0080..U+00FF
// of the same number and back, as on Windows, so every byte of a text survives a round trip.
#include "kernel32/kernel32_internal.h"

#include <bitset>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <string>

namespace {

using winport::kernel32::Fail;

// WideCharToMultiByte flags of the Windows interface (only WC_NO_BEST_FIT_CHARS is in winbase.h).
const DWORD kWcDiscardNs = 0x0010;
const DWORD kWcSepChars = 0x0020;
const DWORD kWcDefaultChar = 0x0040;
const DWORD kWcErrInvalidChars = 0x0080;
const DWORD kWcCompositeCheck = 0x0200;
const DWORD kMbComposite = 0x0002;
const DWORD kMbUseGlyphChars = 0x0004;

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
const char kWideName[] = "UTF-16LE";
#else
const char kWideName[] = "UTF-16BE";
#endif

enum class Kind { SingleByte, DoubleByte, Utf8 };

struct Page {
    UINT number;
    const char* iconvName;
    Kind kind;
};

const Page kPages[] = {
    {932, "CP932", Kind::DoubleByte},   {1250, "CP1250", Kind::SingleByte}, {1251, "CP1251", Kind::SingleByte},
    {1252, "CP1252", Kind::SingleByte}, {1254, "CP1254", Kind::SingleByte}, {1256, "CP1256", Kind::SingleByte},
    {1257, "CP1257", Kind::SingleByte}, {CP_UTF8, "UTF-8", Kind::Utf8},
};

const Page* FindPage(UINT number) {
    if (number == CP_ACP) number = GetACP();
    for (const Page& p : kPages)
        if (p.number == number) return &p;
    return nullptr;
}

// The iconv descriptors of this thread, opened on first use and closed when the thread ends.
class Descriptors {
public:
    ~Descriptors() {
        for (auto& entry : open_) iconv_close(entry.second);
    }
    // The descriptor from the page to UTF-16 (toWide) or back; (iconv_t)-1 when iconv lacks it.
    iconv_t Get(const Page& page, bool toWide) {
        auto key = std::make_pair(page.number, toWide);
        auto it = open_.find(key);
        if (it != open_.end()) return it->second;
        iconv_t cd = toWide ? iconv_open(kWideName, page.iconvName) : iconv_open(page.iconvName, kWideName);
        if (cd != reinterpret_cast<iconv_t>(-1)) open_[key] = cd;
        return cd;
    }
    // The bytes that a single-byte page leaves undefined.
    const std::bitset<256>& Holes(const Page& page) {
        auto it = holes_.find(page.number);
        if (it != holes_.end()) return it->second;
        std::bitset<256>& holes = holes_[page.number];
        iconv_t cd = Get(page, true);
        for (int b = 0x80; b < 0x100 && cd != reinterpret_cast<iconv_t>(-1); ++b) {
            char byte = static_cast<char>(b);
            char16_t wide[2];
            char* in = &byte;
            size_t inLeft = 1;
            char* out = reinterpret_cast<char*>(wide);
            size_t outLeft = sizeof wide;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) holes.set(static_cast<size_t>(b));
        }
        return holes;
    }

private:
    std::map<std::pair<UINT, bool>, iconv_t> open_;
    std::map<UINT, std::bitset<256>> holes_;
};

thread_local Descriptors descriptors;

bool IsLeadByte932(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Converts count bytes to UTF-16. An invalid sequence fails with ERROR_NO_UNICODE_TRANSLATION when
// failInvalid is set, else becomes U+FFFD (UTF-8) or U+30FB (932, the page's own default).
DWORD ToWide(const Page& page, bool failInvalid, const char* text, size_t count, std::u16string* out) {
    iconv_t cd = descriptors.Get(page, true);
    if (cd == reinterpret_cast<iconv_t>(-1)) return ERROR_INVALID_PARAMETER;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    size_t inLeft = count;
    char16_t chunk[512];
    while (inLeft > 0) {
        char* outp = reinterpret_cast<char*>(chunk);
        size_t outLeft = sizeof chunk;
        size_t rc = iconv(cd, &in, &inLeft, &outp, &outLeft);
        out->append(chunk, (sizeof chunk - outLeft) / sizeof(char16_t));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
        if (errno != EILSEQ && errno != EINVAL) return ERROR_INVALID_PARAMETER;
        unsigned char bad = static_cast<unsigned char>(*in);
        if (page.kind == Kind::SingleByte) {
            out->push_back(static_cast<char16_t>(bad));
        } else if (failInvalid) {
            return ERROR_NO_UNICODE_TRANSLATION;
        } else {
            out->push_back(page.kind == Kind::Utf8 ? u'\xFFFD' : u'\x30FB');
        }
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return ERROR_SUCCESS;
}

// Converts count UTF-16 units to the page. A character the page lacks becomes defaultChar (and
// sets *usedDefault); in UTF-8 an unpaired surrogate becomes U+FFFD, or fails with
// ERROR_NO_UNICODE_TRANSLATION when failInvalid is set.
DWORD FromWide(const Page& page, bool failInvalid, const char16_t* text, size_t count, const std::string& defaultChar,
               std::string* out, bool* usedDefault) {
    iconv_t cd = descriptors.Get(page, false);
    if (cd == reinterpret_cast<iconv_t>(-1)) return ERROR_INVALID_PARAMETER;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text));
    size_t inLeft = count * sizeof(char16_t);
    char chunk[1024];
    while (inLeft > 0) {
        char* outp = chunk;
        size_t outLeft = sizeof chunk;
        size_t rc = iconv(cd, &in, &inLeft, &outp, &outLeft);
        out->append(chunk, sizeof chunk - outLeft);
        if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
        if (errno != EILSEQ && errno != EINVAL) return ERROR_INVALID_PARAMETER;
        char16_t unit, next = 0;
        std::memcpy(&unit, in, sizeof unit);
        if (inLeft >= 2 * sizeof(char16_t)) std::memcpy(&next, in + sizeof unit, sizeof next);
        size_t units = 1;
        if (page.kind == Kind::SingleByte && unit >= 0x80 && unit < 0x100 && descriptors.Holes(page).test(unit)) {
            out->push_back(static_cast<char>(unit));
        } else if (page.kind == Kind::Utf8) {
            if (failInvalid) return ERROR_NO_UNICODE_TRANSLATION;
            out->append("\xEF\xBF\xBD");
        } else {
            // One default character for one character, a surrogate pair included.
            if (unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000) units = 2;
            out->append(defaultChar);
            *usedDefault = true;
        }
        in += units * sizeof(char16_t);
        inLeft -= units * sizeof(char16_t);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return ERROR_SUCCESS;
}

}  // namespace

WINPORT_API UINT GetACP(void) { return 1252; }

WINPORT_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount, LPWSTR wide,
                                    int wideCount) {
    const Page* page = FindPage(codePage);
    if (!page || !multiByte || multiByteCount == 0 || multiByteCount < -1 || wideCount < 0 ||
        (wideCount > 0 && !wide))
        return Fail(ERROR_INVALID_PARAMETER);
    const DWORD known = MB_PRECOMPOSED | kMbComposite | kMbUseGlyphChars | MB_ERR_INVALID_CHARS;
    if ((flags & ~known) || ((flags & MB_PRECOMPOSED) && (flags & kMbComposite)) ||
        (page->kind == Kind::Utf8 && (flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS))))
        return Fail(ERROR_INVALID_FLAGS);
    size_t count = multiByteCount == -1 ? std::strlen(multiByte) + 1 : static_cast<size_t>(multiByteCount);
    std::u16string out;
    DWORD error = ToWide(*page, (flags & MB_ERR_INVALID_CHARS) != 0, multiByte, count, &out);
    if (error != ERROR_SUCCESS) return Fail(error);
    if (wideCount == 0) return static_cast<int>(out.size());
    if (out.size() > static_cast<size_t>(wideCount)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(wide, out.data(), out.size() * sizeof(char16_t));
    return static_cast<int>(out.size());
}

WINPORT_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multiByte,
                                    int multiByteCount, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
    const Page* page = FindPage(codePage);
    if (!page || !wide || wideCount == 0 || wideCount < -1 || multiByteCount < 0 ||
        (multiByteCount > 0 && !multiByte))
        return Fail(ERROR_INVALID_PARAMETER);
    if (page->kind == Kind::Utf8) {
        if (flags & ~kWcErrInvalidChars) return Fail(ERROR_INVALID_FLAGS);
        if (defaultChar || usedDefaultChar) return Fail(ERROR_INVALID_PARAMETER);
    } else {
        const DWORD known = kWcDiscardNs | kWcSepChars | kWcDefaultChar | kWcCompositeCheck | WC_NO_BEST_FIT_CHARS;
        if (flags & ~known) return Fail(ERROR_INVALID_FLAGS);
    }
    std::string fallback = "?";
    if (defaultChar && defaultChar[0]) {
        bool pair = page->kind == Kind::DoubleByte && IsLeadByte932(static_cast<unsigned char>(defaultChar[0])) &&
                    defaultChar[1];
        fallback.assign(defaultChar, pair ? 2 : 1);
    }
    size_t count = 0;
    if (wideCount == -1)
        while (wide[count]) ++count;
    count = wideCount == -1 ? count + 1 : static_cast<size_t>(wideCount);
    std::string out;
    bool used = false;
    DWORD error = FromWide(*page, (flags & kWcErrInvalidChars) != 0, wide, count, fallback, &out, &used);
    if (error != ERROR_SUCCESS) return Fail(error);
    if (usedDefaultChar) *usedDefaultChar = used ? TRUE : FALSE;
    if (multiByteCount == 0) return static_cast<int>(out.size());
    if (out.size() > static_cast<size_t>(multiByteCount)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(multiByte, out.data(), out.size());
    return static_cast<int>(out.size());
}
