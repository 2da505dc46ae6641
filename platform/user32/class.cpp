// Window classes: registration by name (compared without regard to case), class information
// and class data, and the layer's own system classes (the standard controls and dialogs).
#include "user32/user32_internal.h"

#include <cstring>

namespace winport {
namespace user32 {

namespace {

// Guards the class lists and the atom counter. It is not recursive, so code that holds it may call
// FindLocked but not FindClass or Register.
std::mutex classLock;
// Classes live for the process once registered (windows keep pointers to them); an
// unregistered class is only taken out of the list.
std::vector<std::unique_ptr<WindowClass>>& Classes() {
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}
std::vector<std::unique_ptr<WindowClass>>& Retired() {
    static std::vector<std::unique_ptr<WindowClass>> retired;
    return retired;
}
// Counts up with each class that brings no fixed atom; unregistering a class does not give its
// number back.
ATOM nextAtom = 0xC000;

// Needs classLock held by the caller. A name that fits in 16 bits is taken as an atom and compared
// by number, anything else as text.
WindowClass* FindLocked(LPCSTR name) {
    for (auto& c : Classes()) {
        if (IS_INTRESOURCE(name)) {
            if (c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))) return c.get();
        } else if (SameName(c->name, name)) {
            return c.get();
        }
    }
    return nullptr;
}

// The common end of every registration, for system and program classes. Returns the new atom, or 0
// with the last error set. A fixedAtom of 0 means the next free number.
ATOM Register(const WNDCLASSEXA& wc, bool system, ATOM fixedAtom) {
    // A name and a window procedure are required; extra bytes may not be negative, nor exceed 40
    // for the class and 4096 for each window.
    if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 ||
        wc.cbClsExtra > 40 || wc.cbWndExtra > 4096) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> guard(classLock);
    // Checked under the same lock as the insertion below, so two threads cannot both register one
    // name.
    if (FindLocked(wc.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_unique<WindowClass>();
    c->name = IS_INTRESOURCE(wc.lpszClassName) ? NameOf(wc.lpszClassName) : wc.lpszClassName;
    c->atom = fixedAtom ? fixedAtom : nextAtom++;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->clsExtra = wc.cbClsExtra;
    c->wndExtra = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->iconSmall = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    // A menu is given as a resource number or as a name, and only the matching field is filled;
    // GetClassInfoExA uses this to rebuild the original form.
    if (wc.lpszMenuName) {
        if (IS_INTRESOURCE(wc.lpszMenuName))
            c->menuId = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(wc.lpszMenuName));
        else
            c->menuName = wc.lpszMenuName;
    }
    // The class's extra bytes start as zero.
    c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    c->system = system;
    // Read before the move, which leaves c empty.
    ATOM atom = c->atom;
    Classes().push_back(std::move(c));
    return atom;
}

// Widens the older structure so that both forms share Register; the small icon, which it lacks,
// stays null.
WNDCLASSEXA FromPlain(const WNDCLASSA* wc) {
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof ex;
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return ex;
}

}  // namespace

// The system classes are made sure of before the lock is taken, because registering them locks it
// too. The pointer stays usable after the lock is released, as records are never freed by
// unregistering.
WindowClass* FindClass(LPCSTR name) {
    EnsureSystemClasses();
    std::lock_guard<std::mutex> guard(classLock);
    return FindLocked(name);
}

// System classes belong to no instance, are marked global, and cannot be unregistered through
// UnregisterClassA.
ATOM RegisterSystemClass(const char* name, WNDPROC proc, UINT style, int wndExtra, HCURSOR cursor, ATOM atom) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = wndExtra;
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    return Register(wc, true, atom);
}

// Registers the built-in classes on the first call; later calls return at once, and threads that
// arrive meanwhile wait for the end. Nothing called inside may come back here, FindClass included,
// since call_once would wait for itself.
void EnsureSystemClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
        HCURSOR ibeam = LoadCursorA(nullptr, IDC_IBEAM);
        RegisterSystemClass("Button", ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC, 0, arrow, 0);
        RegisterSystemClass("Edit", EditProc, CS_DBLCLKS | CS_PARENTDC, 0, ibeam, 0);
        RegisterSystemClass("Static", StaticProc, CS_DBLCLKS | CS_PARENTDC, 0, arrow, 0);
        RegisterSystemClass("ListBox", ListBoxProc, CS_DBLCLKS | CS_PARENTDC, 0, arrow, 0);
        RegisterSystemClass("ComboBox", ComboProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0, arrow, 0);
        // The drop-down list of a combo box shares the list box procedure but has a class name of
        // its own.
        RegisterSystemClass("ComboLBox", ListBoxProc, CS_DBLCLKS | CS_SAVEBITS, 0, arrow, 0);
        RegisterSystemClass("ScrollBar", ScrollBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC, 0, arrow, 0);
        // The dialog class has the fixed atom 0x8002, which is 32770, the number in its name.
        RegisterSystemClass("#32770", DialogClassProc, CS_SAVEBITS | CS_DBLCLKS, DLGWINDOWEXTRA, arrow, 0x8002);
        RegisterMenuClass();
    });
}

// Compares the class name, not the window procedure, so a class of another name that uses the same
// procedure does not match. A null window gives false.
bool IsClass(const Window* w, const char* className) {
    return w && w->cls && SameName(w->cls->name, className);
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Comes first so that the built-in names are already taken: a program registering "button"
    // gets ERROR_CLASS_ALREADY_EXISTS.
    EnsureSystemClasses();
    WNDCLASSEXA ex = FromPlain(wc);
    return Register(ex, false, 0);
}

WINPORT_API ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    // The size field must match exactly; it shows that the caller filled in this structure and not
    // another.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    EnsureSystemClasses();
    return Register(*wc, false, 0);
}

// A class with live windows cannot be unregistered (ERROR_CLASS_HAS_WINDOWS), nor a system class.
WINPORT_API BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    // FindClass takes classLock itself, so it has to be finished before the guard below is
    // created.
    WindowClass* c = FindClass(className);
    if (!c || c->system) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (ClassInUse(c)) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(classLock);
    auto& list = Classes();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == c) {
            // Moving the unique_ptr keeps the record at its address, so pointers to it hold, while
            // FindLocked no longer finds it and the name can be registered again.
            Retired().push_back(std::move(list[i]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return TRUE;
        }
    }
    // Reached only if another thread took the class out after it was looked up.
    return FALSE;
}

// Finds the class by name or atom alone; the instance is ignored. The menu and class names
// returned point into the class record and are not copies, so the caller must not free them.
WINPORT_API BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, LPWNDCLASSEXA wc) {
    WindowClass* c = FindClass(className);
    if (!c || !wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wc->cbSize = sizeof *wc;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->clsExtra;
    wc->cbWndExtra = c->wndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = c->menuId ? MAKEINTRESOURCEA(c->menuId) : (c->menuName.empty() ? nullptr : c->menuName.c_str());
    wc->lpszClassName = c->name.c_str();
    wc->hIconSm = c->iconSmall;
    // The atom serves as the true result.
    return c->atom;
}

// Fetches the extended form and copies all but the size and the small icon, which the older
// structure lacks. Here success is TRUE and not the atom.
WINPORT_API BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc) {
    WNDCLASSEXA ex;
    if (!wc || !GetClassInfoExA(instance, className, &ex)) return FALSE;
    wc->style = ex.style;
    wc->lpfnWndProc = ex.lpfnWndProc;
    wc->cbClsExtra = ex.cbClsExtra;
    wc->cbWndExtra = ex.cbWndExtra;
    wc->hInstance = ex.hInstance;
    wc->hIcon = ex.hIcon;
    wc->hCursor = ex.hCursor;
    wc->hbrBackground = ex.hbrBackground;
    wc->lpszMenuName = ex.lpszMenuName;
    wc->lpszClassName = ex.lpszClassName;
    return TRUE;
}

WINPORT_API int GetClassNameA(HWND window, LPSTR buffer, int size) {
    Window* w = Checked(window);
    if (!w) return 0;
    return CopyText(w->cls->name, buffer, size);
}

// Negative indexes name fields of the class; from 0 up they are byte offsets into its extra bytes.
// As 0 can also be a stored value, only the last error tells a failure.
WINPORT_API ULONG_PTR GetClassLongPtrA(HWND window, int index) {
    Window* w = Checked(window);
    if (!w) return 0;
    WindowClass* c = w->cls;
    switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c->iconSmall);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c->clsExtra);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_STYLE: return c->style;
    case GCW_ATOM: return c->atom;
    default:
        // The whole value must fit: with 16 extra bytes and 8-byte pointers, offsets 0 to 8 are
        // accepted and 9 is not. The copy uses memcpy because the offset need not be aligned.
        if (index >= 0 && static_cast<size_t>(index) + sizeof(ULONG_PTR) <= c->extra.size()) {
            ULONG_PTR v;
            std::memcpy(&v, c->extra.data() + index, sizeof v);
            return v;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

WINPORT_API DWORD GetClassLongA(HWND window, int index) {
    // Keeps the low 32 bits, which is enough for styles, sizes and the atom; 64-bit handles and
    // pointers need the Ptr form.
    return static_cast<DWORD>(GetClassLongPtrA(window, index));
}

// Changes the class record that its windows share, so the effect is not limited to the window
// given. Returns the previous value.
WINPORT_API ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value) {
    Window* w = Checked(window);
    if (!w) return 0;
    WindowClass* c = w->cls;
    // Read before the switch overwrites it.
    ULONG_PTR old = GetClassLongPtrA(window, index);
    switch (index) {
    case GCLP_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c->icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c->iconSmall = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c->style = static_cast<UINT>(value); break;
    default:
        // The same range rule as for reading. Sizes, instance and atom can be read but not set, so
        // their negative indexes end in the error below.
        if (index >= 0 && static_cast<size_t>(index) + sizeof(ULONG_PTR) <= c->extra.size()) {
            std::memcpy(c->extra.data() + index, &value, sizeof value);
            break;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return old;
}
