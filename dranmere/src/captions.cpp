// Captions, titles and messages from language texts without mnemonic marks.
#include "captions.h"

#include "shell.h"

#include "Bl/BLDll.h"

// A null text gives an empty string.
std::string textWithoutMnemonic(LONG textNumber) {
  const char* text = mainBusinessLogic->GetStrParam(textNumber, nullptr);
  std::string shown;
  for (const char* c = text ? text : ""; *c; ++c) {
    // "&Cut && Paste" becomes "Cut & Paste"; a lone mark at the end is dropped too, as the
    // terminator follows it.
    if (*c == '&' && c[1] != '&') continue;
    if (*c == '&') ++c;
    shown += *c;
  }
  return shown;
}

void dialogSetCaption(HWND dialog, LONG textNumber) { SetWindowTextA(dialog, textWithoutMnemonic(textNumber).c_str()); }
