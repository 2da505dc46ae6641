// Loading the web link through the platform layer's LoadLibrary, then every export by its name,
// the two decorated ones by theirs.
#include "felkarn_host.h"

#include <windows.h>

namespace felkarnhost {

namespace {

// The base library's diagnostics mode words: written to the log file with file and line, or
// silent; 0 keeps a severity's word.
constexpr unsigned kLogToFile = 0x1081, kLogSilent = 0x40;
constexpr char kSetLogMode[] = "_ZN6PDebug10SetLogModeEjjjj";
// The base library, which the web link loads and which holds the diagnostics.
constexpr char kBaseLibrary[] = "libkormel133_71.so";

}  // namespace

Library::Library(const std::string& path) {
  handle_ = LoadLibraryA(path.c_str());
  if (!handle_) {
    error_ = "cannot load " + path + ": error " + std::to_string(GetLastError());
    return;
  }
  TakeExports(
      [](void* module, const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
      },
      handle_);
}

Library::Library(void* (*resolve)(const char* name)) {
  TakeExports([](void* context, const char* name) { return reinterpret_cast<void* (*)(const char*)>(context)(name); },
              reinterpret_cast<void*>(resolve));
}

void Library::TakeExports(void* (*resolve)(void* context, const char* name), void* context) {
  const auto take = [&](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(resolve(context, name));
    if (!slot)
      error_ += std::string(error_.empty() ? "" : ", ") + "no export " + name;
  };
#define FELKARN_HOST_TAKE(name) take(api_.name, #name);
  FELKARN_HOST_EXPORTS(FELKARN_HOST_TAKE)
#undef FELKARN_HOST_TAKE
  take(api_.DevicesHeight_ReadVar, FELKARN_DEVICESHEIGHT_READVAR_SYMBOL);
  take(api_.DevicesHeight_WriteVar, FELKARN_DEVICESHEIGHT_WRITEVAR_SYMBOL);
}

void* Library::Symbol(const char* name) const {
  return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}

bool Library::SetReportsLogged(bool logged) const {
  using SetLogMode = void (*)(unsigned, unsigned, unsigned, unsigned);
  HMODULE base = handle_ ? GetModuleHandleA(kBaseLibrary) : nullptr;
  void* address = base ? reinterpret_cast<void*>(GetProcAddress(base, kSetLogMode)) : nullptr;
  auto set = reinterpret_cast<SetLogMode>(address);
  if (!set)
    return false;
  const unsigned mode = logged ? kLogToFile : kLogSilent;
  set(0, 0, mode, mode);
  return true;
}

}  // namespace felkarnhost
