// The request's text database handle: read, and replaced by one of the host's. The object keeps
// its own handle aside and closes that one at release; the host's stays the host's.
#include "internal/lnkForward.h"

#define LNK_MODULE "lnkPTextDll"

LNK_API int utilGetPTextHandle(int request) {
  return lnkCall<int>(request, LNK_SITE("utilGetPTextHandle"), [](lnkRequest& r) { return r.bl ? r.bl->TextTable : 0; },
                      0);
}

LNK_API int utilSetPTextHandle(int request, int textHandle) {
  return lnkCall<int>(
      request, LNK_SITE("utilSetPTextHandle"),
      [textHandle](lnkRequest& r) {
        if (r.bl) {
          if (r.ownTextTable == 0)
            r.ownTextTable = r.bl->TextTable;
          r.bl->TextTable = textHandle;
        }
        return 0;
      },
      0);
}
