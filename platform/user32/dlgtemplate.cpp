// Reading dialog templates in their standard binary layouts: DLGTEMPLATE with DLGITEMTEMPLATE
// items, and the extended form (DLGTEMPLATEEX, DLGITEMTEMPLATEEX) that begins with the words 1
// and 0xFFFF. Elements are a 0 word (none), 0xFFFF and a number, or a terminated WCHAR text;
// items start on 4-byte boundaries counted from the template's start.
#include "user32/user32_internal.h"

#include <cstring>

namespace winport {
namespace user32 {

namespace {

// A cursor over the template bytes with a bound. Each read checks the limit first and either
// delivers the whole value and advances, or returns false and stays where it is. The bytes are
// borrowed, so they must outlive the reader.
class Reader {
public:
    Reader(const BYTE* base, size_t limit) : base_(base), limit_(limit) {}
    bool Word(WORD* out) { return Bytes(out, 2); }
    bool Dword(DWORD* out) { return Bytes(out, 4); }
    bool Short(short* out) { return Bytes(out, 2); }
    bool Byte(BYTE* out) { return Bytes(out, 1); }
    // Rounds up to a multiple of n: with n = 4, position 30 becomes 32 and 32 stays. The limit is
    // not tested here; a position past it makes the next read fail.
    void Align(size_t n) { pos_ = (pos_ + n - 1) / n * n; }
    bool Skip(size_t n) {
        if (pos_ + n > limit_) return false;
        pos_ += n;
        return true;
    }
    const BYTE* Here() const { return base_ + pos_; }
    // A name or number element; `number` is set for the 0xFFFF form.
    bool Element(std::string* text, WORD* number, bool* isNumber) {
        WORD first;
        if (!Word(&first)) return false;
        if (isNumber) *isNumber = false;
        if (number) *number = 0;
        // For an empty element, `text` keeps what the caller had in it; the number form leaves it
        // alone too.
        if (first == 0) return true;
        if (first == 0xFFFF) {
            WORD n;
            if (!Word(&n)) return false;
            if (number) *number = n;
            if (isNumber) *isNumber = true;
            return true;
        }
        // The first word was already consumed as the test for the two special forms, so it has to
        // start the string.
        std::u16string s(1, static_cast<char16_t>(first));
        for (;;) {
            WORD c;
            if (!Word(&c)) return false;
            if (c == 0) break;
            s.push_back(static_cast<char16_t>(c));
        }
        if (text) *text = NarrowText(reinterpret_cast<const WCHAR*>(s.data()), s.size());
        return true;
    }
    // Unlike Element, this has no number form: the face name is plain text, and a leading 0 word
    // gives an empty string.
    bool Text(std::string* text) {
        std::u16string s;
        for (;;) {
            WORD c;
            if (!Word(&c)) return false;
            if (c == 0) break;
            s.push_back(static_cast<char16_t>(c));
        }
        *text = NarrowText(reinterpret_cast<const WCHAR*>(s.data()), s.size());
        return true;
    }

private:
    // Copied with memcpy because a field may lie at an address that is not aligned for its type.
    bool Bytes(void* out, size_t n) {
        if (pos_ + n > limit_) return false;
        std::memcpy(out, base_ + pos_, n);
        pos_ += n;
        return true;
    }
    const BYTE* base_;
    size_t limit_;
    size_t pos_ = 0;
};

const char* PredefinedClass(WORD atom) {
    switch (atom) {
    case 0x0080: return "Button";
    case 0x0081: return "Edit";
    case 0x0082: return "Static";
    case 0x0083: return "ListBox";
    case 0x0084: return "ScrollBar";
    case 0x0085: return "ComboBox";
    default: return nullptr;
    }
}

}  // namespace

// Everything is collected in a local template and moved to `out` at the very end, so a truncated
// template returns false and leaves `out` as it was.
bool ParseDialogTemplate(const void* data, size_t limit, DialogTemplate* out) {
    if (!data || !out) return false;
    Reader r(static_cast<const BYTE*>(data), limit);
    DialogTemplate t;
    WORD version = 0, signature = 0;
    {
        // A second reader looks ahead, so `r` still stands at the start. In the plain form these
        // four bytes are the style and have to be read again as such.
        Reader peek(static_cast<const BYTE*>(data), limit);
        if (!peek.Word(&version) || !peek.Word(&signature)) return false;
    }
    WORD count = 0;
    t.extended = version == 1 && signature == 0xFFFF;
    if (t.extended) {
        // Skips the version and signature words. The extended form stores the extended style
        // before the style, the plain form the other way round.
        if (!r.Skip(4) || !r.Dword(&t.helpId) || !r.Dword(&t.exStyle) || !r.Dword(&t.style)) return false;
    } else {
        if (!r.Dword(&t.style) || !r.Dword(&t.exStyle)) return false;
    }
    if (!r.Word(&count) || !r.Short(&t.x) || !r.Short(&t.y) || !r.Short(&t.cx) || !r.Short(&t.cy)) return false;
    bool menuIsNumber = false, classIsNumber = false;
    WORD classAtom = 0;
    if (!r.Element(&t.menuName, &t.menuId, &menuIsNumber)) return false;
    if (!r.Element(&t.className, &classAtom, &classIsNumber)) return false;
    if (classIsNumber) t.className = classAtom == 0x8002 ? "#32770" : NameOf(MAKEINTRESOURCEA(classAtom));
    if (!r.Element(&t.title, nullptr, nullptr)) return false;
    // The font fields are present only with DS_SETFONT. Reading them without it would take the
    // first item's bytes for a font.
    if (t.style & DS_SETFONT) {
        if (!r.Word(&t.pointSize)) return false;
        if (t.extended && (!r.Word(&t.weight) || !r.Byte(&t.italic) || !r.Byte(&t.charset))) return false;
        if (!r.Text(&t.face)) return false;
    }
    for (WORD i = 0; i < count; ++i) {
        DialogItem item;
        // Needed before the first item too, since the texts of the header can end on any even
        // offset.
        r.Align(4);
        if (t.extended) {
            if (!r.Dword(&item.helpId) || !r.Dword(&item.exStyle) || !r.Dword(&item.style)) return false;
        } else {
            if (!r.Dword(&item.style) || !r.Dword(&item.exStyle)) return false;
        }
        if (!r.Short(&item.x) || !r.Short(&item.y) || !r.Short(&item.cx) || !r.Short(&item.cy)) return false;
        if (t.extended) {
            // The id is 32 bits wide in the extended form and 16 in the plain one, where it is
            // widened.
            if (!r.Dword(&item.id)) return false;
        } else {
            WORD id;
            if (!r.Word(&id)) return false;
            item.id = id;
        }
        bool atom = false;
        WORD atomValue = 0;
        if (!r.Element(&item.className, &atomValue, &atom)) return false;
        if (atom) {
            const char* name = PredefinedClass(atomValue);
            // Atoms outside the six predefined ones are looked up by number through NameOf.
            item.className = name ? name : NameOf(MAKEINTRESOURCEA(atomValue));
        }
        if (!r.Element(&item.title, &item.titleOrdinal, &item.titleIsOrdinal)) return false;
        WORD extra;
        if (!r.Word(&extra)) return false;
        // A size word of 6 means 4 bytes of data in the plain form and 6 in the extended one. The
        // stored creationData leaves the size word out in both.
        if (extra) {
            // The plain form counts the size word itself; the extended form does not.
            size_t bytes = t.extended ? extra : (extra >= 2 ? extra - 2u : 0u);
            // The start is noted before Skip moves the cursor, and the bytes are read only once
            // Skip has confirmed that they lie within the limit.
            const BYTE* from = r.Here();
            if (!r.Skip(bytes)) return false;
            item.creationData.assign(from, from + bytes);
        }
        t.items.push_back(std::move(item));
    }
    *out = std::move(t);
    return true;
}

// Adding 4 before dividing by 8 rounds to the nearest pixel: 9 points give (54 + 4) / 8 = 7 by
// (117 + 4) / 8 = 15. The face name has no influence on the result.
void FontBaseUnits(WORD pointSize, const std::string&, int* baseX, int* baseY) {
    if (pointSize == 0) {
        *baseX = 8;
        *baseY = 16;
        return;
    }
    // Average character width and height of the dialog font at 96 dots per inch: 6 by 13 for
    // 8 points, in proportion for other sizes.
    *baseX = std::max(1, (pointSize * 6 + 4) / 8);
    *baseY = std::max(1, (pointSize * 13 + 4) / 8);
}

}  // namespace user32
}  // namespace winport
