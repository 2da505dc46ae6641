// Tooltips: tools (a window, or a rectangle of one) registered with TTM_ADDTOOL, watched through
// the mouse messages relayed to the tooltip (TTM_RELAYEVENT, or by subclassing the tool window
// with TTF_SUBCLASS). When the mouse rests on a tool for the initial delay of the layer's clock
// the tip asks its text (a text, a string resource, or LPSTR_TEXTCALLBACK: TTN_GETDISPINFO to the
// tool's owner), shows it below the cursor (TTN_SHOW) and hides it after the pop-up delay, on a
// click or when the mouse leaves (TTN_POP). Unless the tip has TTS_ALWAYSTIP, it shows only while
// its owner window is active.
#include "comctl32/comctl32_internal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace winport {
namespace comctl32 {
namespace {

// Drives one small state machine per tooltip window from relayed mouse messages and two timers. A
// mouse move picks an index into the tool list and starts the show timer; its tick calls Show,
// which fetches the text, sizes and places the window and starts the pop timer, and Hide undoes
// both. All of this state sits in TooltipData, reached from the window through DataOf. Show sends
// messages to the tool's owner, whose handler may destroy the tip, so it fetches that state again
// before going on.
struct Tool {
    UINT flags = 0;
    HWND owner = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE instance = nullptr;
    std::string text;
    bool callback = false;
    UINT_PTR resource = 0;  // a string resource number (with instance)
    LPARAM param = 0;
    HWND Watched() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : owner; }
};

struct TooltipData : user32::ControlData {
    // The order counts: ToolAt returns the first match, so of two overlapping rectangles the one
    // added earlier wins.
    std::vector<Tool> tools;
    bool active = true;
    // An index into tools, or -1 for none. Removing a tool shifts the later ones, so TTM_DELTOOLA
    // has to correct it.
    int current = -1;  // the tool under the mouse
    bool shown = false;
    // The text as fetched when the tip was shown, so that repainting does not ask the owner again.
    std::string shownText;
    // Milliseconds, in the same proportions that TTDT_AUTOMATIC derives from 500: ten times as
    // long for autopop, a fifth for reshow.
    UINT initial = 500, autopop = 5000, reshow = 100;
    // Above 0 the text is broken into lines of this width; -1 or 0 means a single line.
    int maxWidth = -1;
    COLORREF background = CLR_DEFAULT, textColour = CLR_DEFAULT;
    HFONT font = nullptr;
};

enum : UINT_PTR { kShowTimer = 1, kPopTimer = 2 };

// The subclass of a tool window: the tooltips that watch it, and its own procedure.
struct Watch {
    // The procedure found when the first tip subclassed the window; WatchedProc passes the
    // messages on to it.
    WNDPROC original = nullptr;
    std::vector<HWND> tips;
};
const char kWatchProp[] = "zef.tooltip.watch";

LRESULT CALLBACK WatchedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* watch = static_cast<Watch*>(GetPropA(window, kWatchProp));
    if (!watch) return DefWindowProcA(window, message, wParam, lParam);
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE) {
        // The message is rebuilt as a MSG because Relay needs the window it came to as well as its
        // coordinates.
        MSG msg{window, message, wParam, lParam, GetMessageTime(), {}};
        GetCursorPos(&msg.pt);
        // Loops over a copy, since relaying can notify the tool's owner, and its handler may
        // register another tip here and grow the list.
        for (HWND tip : std::vector<HWND>(watch->tips)) SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    // Taken out before the block below frees the Watch, as WM_NCDESTROY itself must still reach
    // the original procedure.
    WNDPROC original = watch->original;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropA(window, kWatchProp);
        delete watch;
    }
    return CallWindowProcA(original, window, message, wParam, lParam);
}

void Subclass(HWND tip, HWND window) {
    if (!IsWindow(window)) return;
    auto* watch = static_cast<Watch*>(GetPropA(window, kWatchProp));
    // Only the first tip installs the procedure. Doing it twice would store WatchedProc as its own
    // original and recurse without end.
    if (!watch) {
        watch = new Watch;
        watch->original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
        // The property is set before the procedure is swapped, because WatchedProc without a Watch
        // goes straight to DefWindowProcA and bypasses the window's own procedure.
        SetPropA(window, kWatchProp, watch);
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchedProc));
    }
    if (std::find(watch->tips.begin(), watch->tips.end(), tip) == watch->tips.end()) watch->tips.push_back(tip);
}

// A tool is identified by owner and id together; flags and rectangle play no part. TTM_ADDTOOL
// accepts duplicates, and then the first one is found.
int FindTool(TooltipData* d, const TTTOOLINFOA* info) {
    if (!info) return -1;
    for (size_t i = 0; i < d->tools.size(); ++i)
        if (d->tools[i].owner == info->hwnd && d->tools[i].id == info->uId) return static_cast<int>(i);
    return -1;
}

// The tool under a point of the screen, over the window the mouse message came to.
int ToolAt(TooltipData* d, HWND window, POINT screen) {
    for (size_t i = 0; i < d->tools.size(); ++i) {
        const Tool& t = d->tools[i];
        if (t.flags & TTF_IDISHWND) {
            // A tool that is a whole window matches by handle alone, and its rectangle is not
            // looked at.
            if (reinterpret_cast<HWND>(t.id) == window) return static_cast<int>(i);
            continue;
        }
        if (t.owner != window) continue;
        POINT pt = screen;
        // The rectangle is in client coordinates of the owner. PtInRect leaves out the right and
        // bottom edges: with left 0 and right 10, x = 9 hits and x = 10 does not.
        ScreenToClient(window, &pt);
        if (PtInRect(&t.rect, pt)) return static_cast<int>(i);
    }
    return -1;
}

// Cancels a pending show as well as a visible tip, which is why both timers go before the test of
// shown. It leaves current alone: the notification needs it, and the callers decide whether it
// changes.
void Hide(HWND tip, TooltipData* d) {
    KillTimer(tip, kShowTimer);
    KillTimer(tip, kPopTimer);
    if (!d->shown) return;
    // Cleared before TTN_POP is sent, so that a handler that causes another Hide does not get a
    // second TTN_POP.
    d->shown = false;
    ShowWindow(tip, SW_HIDE);
    if (d->current >= 0 && d->current < static_cast<int>(d->tools.size())) {
        NMHDR nm{tip, d->tools[d->current].id, TTN_POP};
        SendMessageA(d->tools[d->current].owner, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
    }
}

// The tool's text: asked of its owner for LPSTR_TEXTCALLBACK.
std::string TextOf(HWND tip, const Tool& t) {
    if (t.resource) {
        // Starts empty, so a load that writes nothing gives an empty string, which Show takes as
        // nothing to display.
        char buffer[512] = "";
        LoadStringA(t.instance, static_cast<UINT>(t.resource), buffer, sizeof buffer);
        return buffer;
    }
    if (!t.callback) return t.text;
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = tip;
    info.hdr.idFrom = t.id;
    info.hdr.code = TTN_GETDISPINFOA;
    info.uFlags = t.flags;
    info.lParam = t.param;
    // Points at the buffer inside the structure, so the owner can either fill szText or put a
    // pointer of its own here.
    info.lpszText = info.szText;
    SendMessageA(t.owner, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&info));
    if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACKA) return std::string();
    // With an instance given, a pointer value that fits in 16 bits is a string resource number and
    // must not be read as text.
    if (info.hinst && IS_INTRESOURCE(info.lpszText)) {
        char buffer[512] = "";
        LoadStringA(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)), buffer, sizeof buffer);
        return buffer;
    }
    // The length is bounded because the owner may fill szText to its last byte and leave no
    // terminator.
    if (info.lpszText == info.szText) return std::string(info.szText, strnlen(info.szText, sizeof info.szText));
    return info.lpszText;
}

// Without TTS_ALWAYSTIP a tip shows only while its owner window is the active window (or a
// window inside it).
bool OwnerActive(HWND tip) {
    if (GetWindowLongA(tip, GWL_STYLE) & TTS_ALWAYSTIP) return true;
    // A tip created without an owner window fails the test below, so it needs TTS_ALWAYSTIP to
    // show.
    HWND owner = GetWindow(tip, GW_OWNER), active = GetActiveWindow();
    return owner && active && (owner == active || IsChild(active, owner));
}

void Show(HWND tip, TooltipData* d) {
    // A window timer repeats until killed; this makes the show timer fire once.
    KillTimer(tip, kShowTimer);
    if (d->current < 0 || d->current >= static_cast<int>(d->tools.size()) || !d->active || !OwnerActive(tip)) return;
    // A copy, because TextOf and TTN_SHOW run the owner's code, which may add or delete tools and
    // move the vector's elements.
    Tool tool = d->tools[d->current];
    std::string text = TextOf(tip, tool);
    if (!(d = DataOf<TooltipData>(tip)) || text.empty()) return;
    d->shownText = text;
    NMHDR nm{tip, tool.id, TTN_SHOW};
    // A nonzero answer means the owner has placed the tip itself, so measuring and positioning are
    // skipped.
    if (SendMessageA(tool.owner, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm)) == 0) {
        HDC dc = GetDC(tip);
        HGDIOBJ old = SelectObject(dc, FontOr(d->font));
        // DT_CALCRECT replaces right and bottom with the size of the text. The 10000 is just ample
        // room for a single line.
        RECT r{0, 0, d->maxWidth > 0 ? d->maxWidth : 10000, 0};
        UINT format = DT_CALCRECT | ((GetWindowLongA(tip, GWL_STYLE) & TTS_NOPREFIX) ? DT_NOPREFIX : 0) |
                      (d->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
        DrawTextA(dc, text.c_str(), -1, &r, format);
        SelectObject(dc, old);
        ReleaseDC(tip, dc);
        POINT cursor;
        GetCursorPos(&cursor);
        // The 8 and 4 are the margins Paint takes off again, 4 at each side and 2 above and below:
        // text of 100 by 13 gets a window of 108 by 17. SWP_NOACTIVATE keeps the owner active,
        // which OwnerActive depends on.
        SetWindowPos(tip, HWND_TOPMOST, cursor.x, cursor.y + 20, r.right + 8, r.bottom + 4, SWP_NOACTIVATE);
    }
    if (!(d = DataOf<TooltipData>(tip))) return;
    d->shown = true;
    ShowWindow(tip, SW_SHOWNOACTIVATE);
    InvalidateRect(tip, nullptr, TRUE);
    SetTimer(tip, kPopTimer, d->autopop, nullptr);
}

void Relay(HWND tip, TooltipData* d, const MSG* msg) {
    if (!msg || !d->active) return;
    switch (msg->message) {
    case WM_MOUSEMOVE: {
        // The macros keep the sign, which matters for negative coordinates, such as those of a
        // captured mouse left of the window.
        POINT screen{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        ClientToScreen(msg->hwnd, &screen);
        // While the owner is inactive the mouse counts as being over no tool, so a visible tip
        // goes away by the same path as when the mouse leaves.
        int tool = OwnerActive(tip) ? ToolAt(d, msg->hwnd, screen) : -1;
        // Moving about within one tool does not restart its delay.
        if (tool == d->current) return;
        // Read before Hide clears it: going from a visible tip straight to another tool waits only
        // reshow (100 by default) instead of initial (500).
        bool wasShown = d->shown;
        Hide(tip, d);
        // Set after Hide, whose TTN_POP has to name the old tool.
        d->current = tool;
        if (tool >= 0) SetTimer(tip, kShowTimer, wasShown ? d->reshow : d->initial, nullptr);
        return;
    }
    case WM_MOUSELEAVE:
        Hide(tip, d);
        d->current = -1;
        return;
    // A click keeps current, so later moves over the same tool return early above and the tip
    // stays away until the mouse has been elsewhere.
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
        Hide(tip, d);
        return;
    default: return;
    }
}

void Paint(HWND tip, TooltipData* d) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(tip, &ps);
    RECT r;
    GetClientRect(tip, &r);
    HBRUSH back = CreateSolidBrush(d->background == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : d->background);
    FillRect(dc, &r, back);
    DeleteObject(back);
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HGDIOBJ old = SelectObject(dc, FontOr(d->font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, d->textColour == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : d->textColour);
    InflateRect(&r, -4, -2);
    // These flags must agree with those Show measured with, or the text would not fit the window.
    UINT format = ((GetWindowLongA(tip, GWL_STYLE) & TTS_NOPREFIX) ? DT_NOPREFIX : 0) |
                  (d->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
    DrawTextA(dc, d->shownText.c_str(), -1, &r, format);
    SelectObject(dc, old);
    EndPaint(tip, &ps);
}

void Store(Tool& t, const TTTOOLINFOA* info) {
    t.flags = info->uFlags;
    t.owner = info->hwnd;
    t.id = info->uId;
    t.rect = info->rect;
    t.instance = info->hinst;
    t.callback = info->lpszText == LPSTR_TEXTCALLBACKA;
    // A null text is excluded, so that it does not pass for resource number 0. At most one of
    // callback, resource and text is in use afterwards.
    t.resource = info->hinst && IS_INTRESOURCE(info->lpszText) && info->lpszText ? reinterpret_cast<UINT_PTR>(info->lpszText) : 0;
    t.text = t.callback || t.resource ? std::string() : TextIn(info->lpszText);
    // Callers with the shorter V1 structure have no lParam field; reading it would go past the end
    // of their memory.
    if (info->cbSize >= TTTOOLINFOA_V2_SIZE) t.param = info->lParam;
}

void Fill(const Tool& t, TTTOOLINFOA* info) {
    info->uFlags = t.flags;
    info->hwnd = t.owner;
    info->uId = t.id;
    info->rect = t.rect;
    info->hinst = t.instance;
    // A callback or resource is reported as the marker itself in the pointer; only real text is
    // copied into the caller's buffer, with a limit of 80.
    if (t.callback) info->lpszText = LPSTR_TEXTCALLBACKA;
    else if (t.resource) info->lpszText = reinterpret_cast<LPSTR>(t.resource);
    else if (info->lpszText) CopyOut(t.text, info->lpszText, 80);
    if (info->cbSize >= TTTOOLINFOA_V2_SIZE) info->lParam = t.param;
}

}  // namespace

LRESULT CALLBACK TooltipProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam) {
    TooltipData* d = DataOf<TooltipData>(tip);
    if (!d) return 0;
    auto* info = reinterpret_cast<TTTOOLINFOA*>(lParam);  // for the tool messages
    // A lambda, so that cbSize is read only in the cases where lParam really points to a tool
    // structure.
    auto infoOk = [info] { return info && info->cbSize >= TTTOOLINFOA_V1_SIZE; };
    switch (message) {
    case WM_PAINT: Paint(tip, d); return 0;
    // Paint fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    // Lets the mouse through to the window below; otherwise the tip would take the mouse from the
    // tool it describes.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETFONT: d->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d->font);
    case WM_TIMER:
        if (wParam == kShowTimer) {
            // Only while the mouse is still over the tool's window.
            POINT cursor;
            GetCursorPos(&cursor);
            HWND under = WindowFromPoint(cursor);
            if (d->current >= 0 && d->current < static_cast<int>(d->tools.size()) &&
                under != d->tools[d->current].Watched()) {
                KillTimer(tip, kShowTimer);
                // Forgetting the tool makes a return to it count as new and start the delay again.
                d->current = -1;
                return 0;
            }
            Show(tip, d);
        }
        if (wParam == kPopTimer) Hide(tip, d);
        return 0;
    case TTM_RELAYEVENT: Relay(tip, d, reinterpret_cast<const MSG*>(lParam)); return 0;
    case TTM_ACTIVATE:
        d->active = wParam != 0;
        if (!d->active) Hide(tip, d);
        return 0;
    case TTM_ADDTOOLA: {
        if (!infoOk()) return FALSE;
        Tool t;
        Store(t, info);
        d->tools.push_back(t);
        if (t.flags & TTF_SUBCLASS) Subclass(tip, t.Watched());
        return TRUE;
    }
    case TTM_DELTOOLA: {
        int i = infoOk() ? FindTool(d, info) : -1;
        if (i < 0) return 0;
        // Hide comes before the erase because TTN_POP reads the tool at current. When an earlier
        // tool goes, current moves down with its tool: with current 3, deleting tool 1 makes it 2.
        if (i == d->current) Hide(tip, d), d->current = -1;
        else if (i < d->current) --d->current;
        d->tools.erase(d->tools.begin() + i);
        return 0;
    }
    case TTM_GETTOOLINFOA:
    case TTM_SETTOOLINFOA:
    case TTM_NEWTOOLRECTA:
    case TTM_UPDATETIPTEXTA:
    case TTM_GETTEXTA: {
        int i = infoOk() ? FindTool(d, info) : -1;
        if (i < 0) return FALSE;
        Tool& t = d->tools[i];
        if (message == TTM_GETTOOLINFOA) Fill(t, info);
        if (message == TTM_SETTOOLINFOA) Store(t, info);
        if (message == TTM_NEWTOOLRECTA) t.rect = info->rect;
        if (message == TTM_UPDATETIPTEXTA) {
            // Storing into a copy picks out the text fields; the flags, rectangle and lParam in
            // the caller's structure are ignored.
            Tool updated = t;
            Store(updated, info);
            t.text = updated.text, t.callback = updated.callback, t.resource = updated.resource, t.instance = updated.instance;
            if (i == d->current && d->shown) d->shownText = TextOf(tip, t), InvalidateRect(tip, nullptr, TRUE);
        }
        if (message == TTM_GETTEXTA && info->lpszText) {
            // For a callback tool this yields an empty string instead of asking the owner. wParam
            // is the buffer size, with 0 standing for 80.
            std::string text = t.callback ? std::string() : t.resource ? TextOf(tip, t) : t.text;
            CopyOut(text, info->lpszText, wParam ? static_cast<int>(wParam) : 80);
        }
        return TRUE;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(d->tools.size());
    case TTM_GETCURRENTTOOLA:
        if (!d->shown || d->current < 0) return FALSE;
        if (infoOk()) Fill(d->tools[d->current], info);
        return TRUE;
    case TTM_HITTESTA: {
        auto* hit = reinterpret_cast<TTHITTESTINFOA*>(lParam);
        if (!hit) return FALSE;
        POINT screen = hit->pt;
        ClientToScreen(hit->hwnd, &screen);
        int i = ToolAt(d, hit->hwnd, screen);
        if (i < 0) return FALSE;
        if (hit->ti.cbSize >= TTTOOLINFOA_V1_SIZE) Fill(d->tools[i], &hit->ti);
        return TRUE;
    }
    case TTM_SETDELAYTIME: {
        // Read as signed 16 bits, so a low word of 0xFFFF is -1 and restores the default.
        int ms = static_cast<short>(LOWORD(lParam));
        UINT initial = ms < 0 ? 500 : static_cast<UINT>(ms);
        switch (wParam) {
        // For example 200 gives initial 200, autopop 2000 and reshow 40; a negative value gives
        // 500, 5000 and 100.
        case TTDT_AUTOMATIC: d->initial = initial, d->autopop = initial * 10, d->reshow = initial / 5; break;
        case TTDT_INITIAL: d->initial = initial; break;
        case TTDT_AUTOPOP: d->autopop = ms < 0 ? 5000 : static_cast<UINT>(ms); break;
        case TTDT_RESHOW: d->reshow = ms < 0 ? 100 : static_cast<UINT>(ms); break;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        switch (wParam) {
        case TTDT_INITIAL: return d->initial;
        case TTDT_AUTOPOP: return d->autopop;
        case TTDT_RESHOW: return d->reshow;
        default: return 0;
        }
    case TTM_SETMAXTIPWIDTH: {
        int old = d->maxWidth;
        d->maxWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_SETTIPBKCOLOR: d->background = static_cast<COLORREF>(wParam); return 0;
    case TTM_SETTIPTEXTCOLOR: d->textColour = static_cast<COLORREF>(wParam); return 0;
    case TTM_POP: Hide(tip, d); return 0;
    default: return DefWindowProcA(tip, message, wParam, lParam);
    }
}

}  // namespace comctl32
}  // namespace winport
