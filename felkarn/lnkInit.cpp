// The request list and its one lock, and the two exports that allocate and release requests. The
// list lock is held for the whole of an allocation (the business-logic object opens its databases
// meanwhile) and of a release, and for the search of every lookup; the calls themselves run
// outside it. A request's number is drawn before its construction and never handed out again.
// A release never waits: a request released while a call of it still runs leaves the list at
// once, and the call disposes of it as it ends, under the list lock as a release would.
#include "internal/lnkRequest.h"

#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"

#include <cstdio>
#include <cstring>
#include <new>

#define LNK_MODULE "lnkInit"

namespace {

CRITICAL_SECTION listLock;
LONG volatile requestCounter = 1;  // the last number handed out: the first request gets 2
lnkRequest* listHead = nullptr;
lnkRequest* listTail = nullptr;

// Where the settings of a request go at release: its own path, unless that has come to hold
// another file meanwhile; then into the request's folder, which goes with it.
void KeepSettingsPath(lnkRequest& request, const lnkSite& site) {
  if (request.settingsPath.empty() || lnkSettingsPathWritable(request.settingsPath))
    return;
  lnkReportError(site, PDebug::FormatOutputString("the settings file %s holds another file; the settings are not "
                                                  "written there",
                                                  request.settingsPath.c_str()));
  const std::string fallback = lnkRequestFolder(request) + lnkSettingsFallbackName;
  char* target = request.bl->SettingsFile;
  const size_t size = sizeof request.bl->SettingsFile;
  if (!request.folder.empty() && fallback.size() < size) {
    memcpy(target, fallback.c_str(), fallback.size() + 1);
  } else {
    // No folder of its own: a name that ends in a separator names no file, so nothing is written.
    snprintf(target, size, "%s\\", request.folder.empty() ? "." : request.folder.c_str());
  }
}

// Disposes of the request's business-logic object (which closes the project unsaved and writes
// the settings), deletes its lock and frees it.
void DestroyRequest(lnkRequest* request, const lnkSite& site) {
  if (request->bl) {
    // The object closes its own text database, never one the host lent it.
    if (request->ownTextTable != 0)
      request->bl->TextTable = request->ownTextTable;
    KeepSettingsPath(*request, site);
    C_BLDll::Dispose(request->bl);
    request->bl = nullptr;
  }
  lnkRemoveRequestFolder(*request);
  DeleteCriticalSection(&request->lock);
  request->~lnkRequest();
  MT_Free(request, __FILE__, __LINE__);
}

// A constructed request with that number, its lock made and its texts copied; null without memory.
lnkRequest* NewRequest(int number, const char* settingsPath, const char* prefix, const char* suffix) {
  void* block = MT_Alloc(sizeof(lnkRequest), __FILE__, __LINE__);
  if (block == nullptr)
    return nullptr;
  lnkRequest* request = new (block) lnkRequest();
  request->ReqID = number;
  InitializeCriticalSection(&request->lock);
  request->bl = nullptr;
  request->prefix = prefix ? prefix : "";
  request->suffix = suffix ? suffix : "";
  request->settingsPath = settingsPath ? settingsPath : "";
  request->ownTextTable = 0;
  request->holds = 1;  // the list's, once it is listed
  request->next = nullptr;
  return request;
}

}  // namespace

void lnkStartList() { InitializeCriticalSection(&listLock); }
void lnkStopList() { DeleteCriticalSection(&listLock); }
void lnkLockList() { EnterCriticalSection(&listLock); }
void lnkUnlockList() { LeaveCriticalSection(&listLock); }

lnkRequest* lnkFindRequest(int number, const lnkSite& site) {
  lnkRequest* found = nullptr;
  lnkLockList();
  try {
    for (lnkRequest* request = listHead; request; request = request->next)
      if (request->ReqID == number) {
        found = request;
        found->holds++;
        break;
      }
  } catch (...) {
    PDebug::SetFileLine(LNK_MODULE, __LINE__);
    PDebug::Warning(PDebug::FormatOutputString("Unknown exception in function '%s' %s#%d", "lnkFindRequest",
                                               LNK_MODULE, __LINE__));
  }
  lnkUnlockList();
  if (found == nullptr) {
    PDebug::SetFileLine(site.module, site.line);
    PDebug::Message(PDebug::FormatOutputString("Link not found ReqID=%d %s#%d", number, site.module, site.line));
  }
  return found;
}

void lnkEndCall(lnkRequest* request) {
  if (--request->holds != 0)
    return;
  // The request was released while this call ran: its disposal falls to the call.
  const lnkSite site = LNK_SITE("lnkReleaseRequest");
  lnkLockList();
  try {
    DestroyRequest(request, site);
  } catch (...) {
    lnkReportException(site, 0);
  }
  lnkUnlockList();
}

LNK_API int lnkAllocateRequest(const char* settingsPath, const char* logPrefix, const char* logSuffix) {
  const lnkSite site = LNK_SITE("lnkAllocateRequest");
  lnkLockList();
  int result = -1;
  lnkRequest* request = nullptr;
  try {
    const int number = lnkDrawRequestNumber(&requestCounter);
    if (number < 0) {
      lnkReportError(site, "every request number has been handed out; no request is allocated");
    } else if ((request = NewRequest(number, settingsPath, logPrefix, logSuffix)) == nullptr) {
      lnkReportError(site, "out of memory");
    } else if (!request->settingsPath.empty() && !lnkSettingsPathWritable(request->settingsPath)) {
      lnkReportError(site, PDebug::FormatOutputString("the settings file %s holds another file; it is not "
                                                      "overwritten",
                                                      request->settingsPath.c_str()));
    } else {
      // An empty settings path counts as none: the settings of the registry.
      request->bl = C_BLDll::Create(BL_MODE_WEB, request->settingsPath.empty() ? nullptr : request->settingsPath.c_str());
      if (request->bl == nullptr) {
        lnkReportError(site, "out of memory for the business logic");
      } else if (request->bl->Init() == 0) {
        if (listTail)
          listTail->next = request;
        else
          listHead = request;
        listTail = request;
        result = number;
        request = nullptr;
      }
    }
  } catch (...) {
    lnkReportException(site, 0);
  }
  if (request) {
    try {
      DestroyRequest(request, site);
    } catch (...) {
      lnkReportException(site, 0);
    }
  }
  lnkUnlockList();
  return result;
}

LNK_API int lnkReleaseRequest(int number) {
  const lnkSite site = LNK_SITE("lnkReleaseRequest");
  lnkLockList();
  int result = -1;
  try {
    lnkRequest* previous = nullptr;
    lnkRequest* request = listHead;
    while (request && request->ReqID != number) {
      previous = request;
      request = request->next;
    }
    if (request) {
      (previous ? previous->next : listHead) = request->next;
      if (listTail == request)
        listTail = previous;
      // A call still running for the request (a host's fault) holds it: that call disposes of it.
      if (--request->holds == 0)
        DestroyRequest(request, site);
      result = 0;
    }
  } catch (...) {
    lnkReportException(site, 0);
  }
  lnkUnlockList();
  return result;
}
