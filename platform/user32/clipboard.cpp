// The clipboard of this process: opened by one thread at a time, data handles (global memory;
// bitmaps and metafiles for their formats) owned by the clipboard once set, and registered
// formats from 0xC000 up. With a display its text (CF_TEXT) is shared with the other programs
// there: text set here is offered to them, and text one of them offers is what CF_TEXT gives.
#include "user32/user32_internal.h"

#include "x11/presenter.h"

#include <wingdi.h>

#include <algorithm>
#include <cstring>

namespace winport {
namespace user32 {

namespace {

// Declared ahead because the destructor of Clipboard below already calls it.
void Release(UINT format, HANDLE h);

// What is left on the clipboard is freed when the process ends.
struct Clipboard {
    ~Clipboard() {
        for (auto& entry : data) Release(entry.first, entry.second);
    }
    // Guards the other fields. It is not recursive, so code that holds it must not call a function
    // that takes it again; handles are freed and the display is called after it is let go.
    std::mutex lock;
    bool open = false;
    // Has a meaning only while open is true.
    DWORD thread = 0;
    // The window named in the latest OpenClipboard; EmptyClipboard makes it the owner. Closing
    // leaves it as it is.
    HWND openedBy = nullptr;
    HWND owner = nullptr;
    // Holds one entry per format at most, since a format set again replaces its handle in place
    // and keeps its position.
    std::vector<std::pair<UINT, HANDLE>> data;  // in the order the formats were set
    // The index is the format's number, so names must not be removed or reordered.
    std::vector<std::string> names;             // registered formats, 0xC000 + index
};

Clipboard& Board() {
    static Clipboard board;
    return board;
}

// The format decides how a handle is freed, so it must be the one the handle was set under. Null
// entries can occur, as SetClipboardData stores null data too.
void Release(UINT format, HANDLE h) {
    if (!h) return;
    if (format == CF_BITMAP) DeleteObject(h);
    else if (format == CF_ENHMETAFILE) DeleteEnhMetaFile(static_cast<HENHMETAFILE>(h));
    else GlobalFree(h);
}

// The caller must hold b.lock. On false the last error is already set.
bool OpenByMe(Clipboard& b) {
    if (b.open && b.thread == GetCurrentThreadId()) return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

// The text of a CF_TEXT handle (up to its terminating zero).
std::string TextOf(HANDLE h) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    if (!p) return std::string();
    // The block's size bounds the search, so a text without a terminating zero is not read past
    // its end.
    std::string text(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
    return text;
}

// Text another program of the display offers becomes this clipboard's CF_TEXT.
void TakeTextFromDisplay(Clipboard& b) {
    std::string text;
    if (!winport::x11::ClipboardTextOffered() || !winport::x11::ClipboardTextFromX(&text)) return;
    // One byte more than the text for its zero: "abc" takes 4 bytes.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char* p = static_cast<char*>(GlobalLock(h));
    if (!p) {
        if (h) GlobalFree(h);
        return;
    }
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    HANDLE old = nullptr;
    {
        std::lock_guard<std::mutex> guard(b.lock);
        auto it = std::find_if(b.data.begin(), b.data.end(), [](const std::pair<UINT, HANDLE>& e) { return e.first == CF_TEXT; });
        if (it != b.data.end()) {
            old = it->second;
            it->second = h;
        } else {
            b.data.push_back({CF_TEXT, h});
        }
    }
    Release(CF_TEXT, old);
}

}  // namespace

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API BOOL OpenClipboard(HWND owner) {
    Clipboard& b = Board();
    std::lock_guard<std::mutex> guard(b.lock);
    // The same thread may open it again. Opens are not counted, so one CloseClipboard ends them
    // all.
    if (b.open && b.thread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    b.open = true;
    b.thread = GetCurrentThreadId();
    b.openedBy = owner;
    return TRUE;
}

WINPORT_API BOOL CloseClipboard(void) {
    Clipboard& b = Board();
    std::lock_guard<std::mutex> guard(b.lock);
    if (!OpenByMe(b)) return FALSE;
    b.open = false;
    b.thread = 0;
    return TRUE;
}

WINPORT_API BOOL EmptyClipboard(void) {
    Clipboard& b = Board();
    std::vector<std::pair<UINT, HANDLE>> old;
    {
        std::lock_guard<std::mutex> guard(b.lock);
        if (!OpenByMe(b)) return FALSE;
        // The entries move to a local list, so that their handles can be freed outside the lock.
        old.swap(b.data);
        b.owner = b.openedBy;
    }
    for (auto& entry : old) Release(entry.first, entry.second);
    winport::x11::ClipboardEmptied();
    return TRUE;
}

WINPORT_API HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& b = Board();
    HANDLE old = nullptr;
    {
        std::lock_guard<std::mutex> guard(b.lock);
        // Format 0 is refused because EnumClipboardFormats uses 0 as its start and its end.
        if (!OpenByMe(b) || format == 0) return nullptr;
        auto it = std::find_if(b.data.begin(), b.data.end(), [format](const std::pair<UINT, HANDLE>& e) { return e.first == format; });
        if (it != b.data.end()) {
            old = it->second;
            it->second = data;
        } else {
            b.data.push_back({format, data});
        }
    }
    // Setting the same handle again must not free it, as it is still the one stored.
    if (old && old != data) Release(format, old);
    if (format == CF_TEXT && data) winport::x11::ClipboardTextSet(TextOf(data));
    return data;
}

WINPORT_API HANDLE GetClipboardData(UINT format) {
    Clipboard& b = Board();
    if (format == CF_TEXT) {
        bool mine;
        {
            std::lock_guard<std::mutex> guard(b.lock);
            // The lock ends with this block because TakeTextFromDisplay takes it itself.
            mine = OpenByMe(b);
        }
        if (mine) TakeTextFromDisplay(b);
    }
    std::lock_guard<std::mutex> guard(b.lock);
    // Asked again, since the lock was free while the text was fetched. The handle returned stays
    // the clipboard's.
    if (!OpenByMe(b)) return nullptr;
    for (auto& entry : b.data)
        if (entry.first == format) return entry.second;
    return nullptr;
}

WINPORT_API BOOL IsClipboardFormatAvailable(UINT format) {
    if (format == CF_TEXT && winport::x11::ClipboardTextOffered()) return TRUE;
    Clipboard& b = Board();
    std::lock_guard<std::mutex> guard(b.lock);
    for (auto& entry : b.data)
        if (entry.first == format) return TRUE;
    return FALSE;
}

WINPORT_API UINT EnumClipboardFormats(UINT format) {
    Clipboard& b = Board();
    std::lock_guard<std::mutex> guard(b.lock);
    if (!OpenByMe(b)) return 0;
    // Clears the error so that a caller can tell the end of the list from a failure, both of which
    // return 0.
    SetLastError(ERROR_SUCCESS);
    if (format == 0) return b.data.empty() ? 0 : b.data.front().first;
    // With CF_TEXT and CF_BITMAP set in that order, 0 gives CF_TEXT, CF_TEXT gives CF_BITMAP and
    // CF_BITMAP gives 0. A format that is not there gives 0 too.
    for (size_t i = 0; i + 1 < b.data.size(); ++i)
        if (b.data[i].first == format) return b.data[i + 1].first;
    return 0;
}

WINPORT_API int CountClipboardFormats(void) {
    Clipboard& b = Board();
    std::lock_guard<std::mutex> guard(b.lock);
    return static_cast<int>(b.data.size());
}

WINPORT_API UINT RegisterClipboardFormatA(LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Clipboard& b = Board();
    std::lock_guard<std::mutex> guard(b.lock);
    for (size_t i = 0; i < b.names.size(); ++i)
        if (SameName(b.names[i], name)) return static_cast<UINT>(0xC000 + i);
    // The last number given out is thus 0xC000 + 0x3FFE = 0xFFFE.
    if (b.names.size() >= 0x3FFF) return 0;
    b.names.push_back(name);
    return static_cast<UINT>(0xC000 + b.names.size() - 1);
}

WINPORT_API int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size) {
    Clipboard& b = Board();
    std::lock_guard<std::mutex> guard(b.lock);
    // Predefined formats lie below 0xC000 and have no name here; testing that first keeps the
    // unsigned subtraction from wrapping.
    if (format < 0xC000 || format - 0xC000 >= b.names.size()) return 0;
    return CopyText(b.names[format - 0xC000], buffer, size);
}

WINPORT_API HWND GetClipboardOwner(void) {
    Clipboard& b = Board();
    std::lock_guard<std::mutex> guard(b.lock);
    return b.owner;
}
