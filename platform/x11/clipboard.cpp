// The clipboard's text shared with X through the CLIPBOARD selection. Text the layer puts on its
// clipboard is offered to other X clients (as UTF8_STRING, TEXT and STRING, and the TARGETS
// list); text another client offers is fetched when the layer asks for CF_TEXT. Texts change
// between the layer's ANSI code page with CR LF line ends and UTF-8 (Latin-1 for STRING) with LF.
// Transfers in parts (INCR) are not taken.
#include "x11/presenter.h"

#include "x11/x11_internal.h"

#include <X11/Xatom.h>

#include <poll.h>

#include <chrono>
#include <cstdio>

namespace winport {
namespace x11 {

namespace {

// Calls the converter twice: with no output buffer to learn the length, then to fill a string of
// that size. Lengths are passed explicitly, so embedded zeros are converted too and no terminator
// is counted. A failed conversion yields an empty string.
std::u16string Wide(const std::string& text, UINT codePage) {
    if (text.empty()) return std::u16string();
    int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(std::max(n, 0)), u'\0');
    if (n > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(&wide[0]), n);
    return wide;
}

// The reverse of Wide, by the same two calls. Empty text returns early because the Win32 call
// treats a length of zero as an error.
std::string Narrow(const std::u16string& wide, UINT codePage) {
    if (wide.empty()) return std::string();
    LPCWSTR w = reinterpret_cast<LPCWSTR>(wide.data());
    int n = WideCharToMultiByte(codePage, 0, w, static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
    if (n > 0) WideCharToMultiByte(codePage, 0, w, static_cast<int>(wide.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::string Latin1(const std::string& utf8) {
    std::string out;
    for (char16_t c : Wide(utf8, CP_UTF8)) out += c < 0x100 ? static_cast<char>(c) : '?';
    return out;
}

std::string FromLatin1(const std::string& latin1) {
    std::u16string wide;
    // The step through unsigned char prevents sign extension: where char is signed, E9 would
    // otherwise widen to FFE9 instead of 00E9.
    for (char c : latin1) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    return Narrow(wide, CP_UTF8);
}

// Answers in two steps whose order matters: the data goes into a property on the requestor's
// window, then SelectionNotify names that property, which the requestor reads on receiving the
// event.
void Reply(Connection* c, const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Clients of old name no property: the target's name is used.
    Atom property = request.property != None ? request.property : request.target;
    reply.property = property;
    if (request.target == c->targets) {
        // Xlib takes format 32 data as an array of C longs, which Atom matches, even where a long
        // has 64 bits.
        Atom offered[] = {c->targets, c->utf8String, c->text, XA_STRING};
        XChangeProperty(c->display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered), 4);
    } else if (request.target == c->utf8String || request.target == c->text || request.target == XA_STRING) {
        std::string bytes = request.target == XA_STRING ? Latin1(c->clipboardText) : c->clipboardText;
        // TEXT leaves the encoding to the owner, so the property's type must say which one was
        // used; here it is UTF8_STRING.
        Atom type = request.target == XA_STRING ? XA_STRING : c->utf8String;
        XChangeProperty(c->display, request.requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    } else {
        // A property of None is the refusal, so the requestor need not wait for data.
        reply.property = None;
    }
    XSendEvent(c->display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
}

// Asks the owner for the selection as `target` and waits (up to two seconds) for the answer;
// the text, or false when there is none.
bool Fetch(Connection* c, Atom target, std::string* text) {
    // Removes what an earlier transfer may have left, so that it can't be read as this answer.
    XDeleteProperty(c->display, c->selectionOwner, c->selectionProperty);
    XConvertSelection(c->display, c->clipboard, target, c->selectionProperty, c->selectionOwner, CurrentTime);
    XFlush(c->display);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    XEvent e;
    for (;;) {
        // Takes only this window's SelectionNotify; other events stay queued in their order.
        if (XCheckTypedWindowEvent(c->display, c->selectionOwner, SelectionNotify, &e)) break;
        if (std::chrono::steady_clock::now() > until) {
            std::fprintf(stderr, "winport: the clipboard's owner did not answer\n");
            return false;
        }
        // Sleeps until the connection has data, but at most 20 ms, so the deadline is still
        // checked when nothing arrives.
        pollfd fd{ConnectionNumber(c->display), POLLIN, 0};
        poll(&fd, 1, 20);
    }
    if (e.xselection.property == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 64 MiB is read. True deletes the property once it
    // has been read to its end.
    if (XGetWindowProperty(c->display, c->selectionOwner, c->selectionProperty, 0, 1L << 24, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success)
        return false;
    bool ok = type != c->incr && format == 8;
    if (type == c->incr) std::fprintf(stderr, "winport: the clipboard's text comes in parts, which is not taken\n");
    if (ok) {
        std::string bytes(reinterpret_cast<const char*>(data), count);
        *text = type == XA_STRING ? FromLatin1(bytes) : bytes;
    }
    if (data) XFree(data);
    return ok;
}

}  // namespace

// Drops a CR only when an LF follows: "a\r\nb" becomes "a\nb", and a lone CR stays.
std::string AnsiToUtf8(const std::string& ansi) {
    std::string lf;
    for (size_t i = 0; i < ansi.size(); ++i)
        if (!(ansi[i] == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n')) lf += ansi[i];
    return Narrow(Wide(lf, CP_ACP), CP_UTF8);
}

std::string Utf8ToAnsi(const std::string& utf8) {
    std::string ansi = Narrow(Wide(utf8, CP_UTF8), CP_ACP);
    std::string crlf;
    for (size_t i = 0; i < ansi.size(); ++i) {
        // Looking at the previous input byte keeps existing pairs whole: "a\nb\r\nc" becomes
        // "a\r\nb\r\nc".
        if (ansi[i] == '\n' && (i == 0 || ansi[i - 1] != '\r')) crlf += '\r';
        crlf += ansi[i];
    }
    return crlf;
}

// True means the event is used up here and needs no further handling.
bool HandleSelection(const XEvent& event) {
    Connection* c = Conn();
    if (!c) return false;
    if (event.type == SelectionRequest && event.xselectionrequest.owner == c->selectionOwner) {
        Reply(c, event.xselectionrequest);
        return true;
    }
    if (event.type == SelectionClear && event.xselectionclear.window == c->selectionOwner) {
        // Another client has taken the selection; with the flag down, ClipboardEmptied leaves the
        // new owner alone.
        c->ownsClipboard = false;
        return true;
    }
    return event.type == SelectionNotify;  // an answer that came too late
}

void ClipboardTextSet(const std::string& text) {
    if (!Conn()) return;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    if (!c) return;
    // Stored before ownership is claimed, so a request that follows finds the new text.
    c->clipboardText = AnsiToUtf8(text);
    XSetSelectionOwner(c->display, c->clipboard, c->selectionOwner, CurrentTime);
    // XSetSelectionOwner reports no result, so the server is asked who owns the selection now.
    c->ownsClipboard = XGetSelectionOwner(c->display, c->clipboard) == c->selectionOwner;
    XFlush(c->display);
}

void ClipboardEmptied() {
    if (!Conn()) return;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    // Without ownership there is nothing to give up, and setting the owner to None would clear
    // another client's selection.
    if (!c || !c->ownsClipboard) return;
    XSetSelectionOwner(c->display, c->clipboard, None, CurrentTime);
    c->ownsClipboard = false;
    c->clipboardText.clear();
    XFlush(c->display);
}

bool ClipboardTextOffered() {
    if (!Conn()) return false;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    if (!c) return false;
    ::Window owner = XGetSelectionOwner(c->display, c->clipboard);
    // Our own selection doesn't count: Fetch answers no requests while it waits, so asking
    // ourselves would only run into its time limit.
    return owner != None && owner != c->selectionOwner;
}

bool ClipboardTextFromX(std::string* text) {
    if (!Conn()) return false;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    if (!c) return false;
    std::string utf8;
    // UTF8_STRING comes first because STRING carries only Latin-1. Each try has its own two
    // seconds, so a silent owner can hold the caller, and the lock, for about four. On failure the
    // caller's text is left unchanged.
    if (!Fetch(c, c->utf8String, &utf8) && !Fetch(c, XA_STRING, &utf8)) return false;
    *text = Utf8ToAnsi(utf8);
    return true;
}

}  // namespace x11
}  // namespace winport
