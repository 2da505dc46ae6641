// Inside the library: an information box with the application name as caption, for the few
// functions below the message-box layer that must tell the user something. It stands in for
// gwmsg until the library's own message boxes exist; their callers then call gwmsg.
#pragma once

#include <windows.h>

// Shows text with an OK button (task-modal without an owner); returns the answer.
int PLib_InfoBox(HWND owner, const char* text);
