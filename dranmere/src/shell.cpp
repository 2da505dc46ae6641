// The application shell: the library's entry, start-up, the message loop and shutdown.
#include "dranmere.h"

extern "C" int WINAPI mainWinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return 1;
}
