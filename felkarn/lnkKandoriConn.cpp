// The exchange documents of the CAD product through the web link; the texts handed out are
// released by FreeKandori_XML.
#include "internal/lnkForward.h"

#define LNK_MODULE "lnkKandoriConn"

LNK_API int FromKandori_XML(int request, const char* xml, int sessionId, char** answer) {
  return lnkForward<int>(request, LNK_SITE("FromKandori_XML"), &C_BLDll::FromKandori_XML, xml, sessionId, answer);
}

LNK_API int ToKandori_XML(int request, char** text) {
  return lnkForward<int>(request, LNK_SITE("ToKandori_XML"), &C_BLDll::ToKandori_XML, text);
}

LNK_API int FreeKandori_XML(int request, char* text) {
  return lnkForward<int>(request, LNK_SITE("FreeKandori_XML"), &C_BLDll::FreeKandori_XML, text);
}
