// The register of modeless dialogs served by one message loop (see gwdialog.h).
#include "PLib/gwdialog.h"

namespace {

constexpr int kSlots = 1000;
HWND slots[kSlots] = {};

}  // namespace

int Modeless_Add(HWND window) {
    if (!window) return 0;
    // Slots are not compared with the window, so adding it twice fills two slots and takes two
    // Modeless_Del calls to undo.
    for (HWND& slot : slots)
        if (!slot) {
            slot = window;
            return 1;
        }
    return 0;
}

int Modeless_Del(HWND window) {
    if (!window) return 0;
    for (HWND& slot : slots)
        if (slot == window) {
            slot = nullptr;
            return 1;
        }
    return 0;
}

int Modeless_IsDialogMessage(MSG* msg) {
    if (!msg) return 0;
    // A window destroyed without Modeless_Del is skipped here but keeps its slot.
    for (HWND slot : slots)
        if (slot && IsWindow(slot) && IsDialogMessageA(slot, msg)) return 1;
    return 0;
}
