// Dialog captions without mnemonic marks.
#include "captions.h"

#include "shell.h"

#include "Bl/BLDll.h"

#include <string>

void dialogSetCaption(HWND dialog, LONG textNumber) {
  const char* text = mainBusinessLogic->GetStrParam(textNumber, nullptr);
  std::string caption;
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '&' && c[1] != '&') continue;
    if (*c == '&') ++c;
    caption += *c;
  }
  SetWindowTextA(dialog, caption.c_str());
}
