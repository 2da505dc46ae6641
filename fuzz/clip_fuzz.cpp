// Fuzz target of the clipboard's named records as another program may place them: the input is
// the clipboard block of the library's record format, pasted with name buffers of several sizes.
// The stated name length and data size must be checked against the block: nothing may be read
// past it, and a pasted copy holds exactly the size reported.
#include <cstdint>
#include <cstring>

#include <windows.h>

#include "PLib.h"
#include "fuzz_diagnostics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzdiagnostics::Silence();
  static const char* kFormat = "Zefora web fuzz record";
  if (size == 0) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return 0;
  std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(block);
    return 0;
  }
  EmptyClipboard();
  SetClipboardData(RegisterClipboardFormatA(kFormat), block);
  CloseClipboard();
  for (int nameSize : {0, 1, 4, 300}) {
    char name[300];
    int stored = -1;
    void* copy = gwclip_paste(nullptr, kFormat, nameSize ? name : nullptr, nameSize, &stored);
    if (nameSize && std::strlen(name) >= static_cast<size_t>(nameSize)) __builtin_trap();
    if (copy) {
      if (stored < 1 || static_cast<size_t>(stored) + 6 > size) __builtin_trap();
      volatile uint8_t last = static_cast<uint8_t*>(copy)[stored - 1];
      (void)last;
      gwGfree(copy);
    }
  }
  return 0;
}
