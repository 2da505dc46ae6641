// The library's own gw information box: application-modal when it has no owner. The library never
// names the application, so its boxes carry the system's default caption.
#include "gw.h"

namespace zrd114 {

int gwmsg(HWND owner, const char* text) {
    return MessageBoxA(owner, text, nullptr, MB_OK | MB_ICONINFORMATION | MB_APPLMODAL);
}

}  // namespace zrd114
