// The library's start, its version handshake and its process-wide calculation settings (warning
// switch with its owner window, room damping). Loading does no work but keep the module handle.
#include "calc.h"
#include "gw.h"

#include <atomic>
#include <cmath>

namespace zrd114 {
namespace {

std::atomic<HWND> owner{nullptr};
std::atomic<int16_t> warningMode{0};
std::atomic<float> roomDamping{4.0f};
HMODULE module = nullptr;

__attribute__((constructor)) void LoadLibrary() {
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&zrd114_version_nmb), &module);
}

}  // namespace

float RoomDamping() { return roomDamping.load(); }
HMODULE ModuleHandle() { return module; }

double Lg(double x) { return x > 0 ? std::log10(x) : 0.0; }

}  // namespace zrd114

ZRAPI int32_t zrd114_version_nmb(int32_t version) {
    return version == ZRD114_VERSION ? ZRD114_VERSION : -ZRD114_VERSION;
}

ZRAPI void zrca_setwarningmode(HWND ownerWindow, int16_t mode) {
    zrd114::owner = ownerWindow;
    zrd114::warningMode = mode;
}

ZRAPI int zrca_msg(const char* text) {
    if (zrd114::warningMode.load() == 0) return 0;
    return zrd114::gwmsg(zrd114::owner.load(), text ? text : "");
}

ZRAPI void zrca_setroomdamp(float damping) { zrd114::roomDamping = damping; }
