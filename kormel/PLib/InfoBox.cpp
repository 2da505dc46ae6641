// The information box of the functions below the message-box layer (see internal/InfoBox.h).
#include "PLib/internal/InfoBox.h"

#include "PLib/gwstate.h"

int PLib_InfoBox(HWND owner, const char* text) {
    UINT type = MB_OK | MB_ICONINFORMATION | (owner ? 0 : MB_TASKMODAL);
    return MessageBoxA(owner, text, gw_szAppname ? gw_szAppname : "", type);
}
