// The web link's request: one business-logic object per user of the web front end, with its
// number, its log texts and what the link keeps for it between calls; the request list with its
// one lock; the call log's guard; the exception reports. Private to the library.
#pragma once

#include "Bl/BLDll.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

// An array a read handed out inside a record, kept until that record's next read or free, so that
// the record copies check the element asked for.
enum lnkArrayKind { lnkObstacles, lnkDevices, lnkResults };
struct lnkHandedOut {
  const void* record;  // the record whose read handed the array out
  lnkArrayKind kind;
  const void* array;
  int count;
};

struct lnkRequest {
  CRITICAL_SECTION lock;        // made and deleted with the request; not held between calls
  int ReqID;
  C_BLDll* bl;                  // made in web mode
  std::string prefix, suffix;   // written into every log line of the request
  std::string settingsPath;     // empty: the registry
  std::string folder;           // the request's own folder (made at its first use), system form
  int ownTextTable;             // the object's own text handle once the host gave its own, else 0
  std::vector<lnkHandedOut> handedOut;
  // One hold of the list while the request is listed, and one of every call in flight; whoever
  // lets go of the last disposes of the request (a release, or the call a release overtook).
  std::atomic<int> holds;
  lnkRequest* next;             // the request list, in allocation order
};

// Where a report or a log line names its export: the export's name, source module and line.
struct lnkSite {
  const char* function;
  const char* module;
  int line;
};
#define LNK_SITE(function) (lnkSite{function, LNK_MODULE, __LINE__})

// The view code of the plan, in which the exports that take picture coordinates work.
constexpr int lnkPlanView = 5;

// An export of the library: a plain C function by its name (felkarn.h declares them for hosts).
#define LNK_API extern "C" __attribute__((visibility("default")))

// ---- request list (lnkInit.cpp) ----------------------------------------------------------------
void lnkLockList();
void lnkUnlockList();
// The request with that number, held for the call, or null (then "Link not found" is reported at
// the site). lnkEndCall lets go of it again: the call that ends after the request's release
// disposes of it, under the list lock.
lnkRequest* lnkFindRequest(int number, const lnkSite& site);
void lnkEndCall(lnkRequest* request);
// The two exports of the list (felkarn.h gives their contracts).
LNK_API int lnkAllocateRequest(const char* settingsPath, const char* logPrefix, const char* logSuffix);
LNK_API int lnkReleaseRequest(int number);

// The next request number from the counter: one above the last, or -1 when the counter stands at
// the largest number (it then stays there, so that no number is handed out twice).
int lnkDrawRequestNumber(LONG volatile* counter);

// ---- rectangles and pictures a host passes (lnkRectangle.cpp) --------------------------------------
// The rectangle (left, top)-(left + width, top + height) into out; false with a report at the site
// when a corner lies beyond the coordinates' range (a sum that overflows).
bool lnkRectangle(const lnkSite& site, int left, int top, int width, int height, RECT* out);
// Whether a picture of width x height pixels may be drawn: each side from 1 to lnkPictureSideMax,
// at most lnkPicturePixelsMax pixels (felkarn.h gives the same bound); else false with a report.
// A pixel costs about 8 bytes while the picture is drawn and converted.
constexpr int lnkPictureSideMax = 8192;
constexpr long long lnkPicturePixelsMax = 16LL * 1024 * 1024;
bool lnkPictureSize(const lnkSite& site, int width, int height);

// ---- settings file (lnkSettingsPath.cpp) --------------------------------------------------------
// True when the path may receive the settings block: nothing there, an empty file, or a file that
// holds a settings block already.
bool lnkSettingsPathWritable(const std::string& path);

// ---- the request's own folder (lnkFolder.cpp) ---------------------------------------------------
// The request's folder under the temporary folder, made at the first call (system form, with a
// closing backslash); "" when it cannot be made.
const std::string& lnkRequestFolder(lnkRequest& request);
// Where the settings go at release when the request's settings path has come to hold another file.
constexpr char lnkSettingsFallbackName[] = "Settings.dat";
// Removes the files the link and the printout put into the folder, and the folder when it is empty.
void lnkRemoveRequestFolder(lnkRequest& request);

// ---- call log and reports (lnkDllMain.cpp) -------------------------------------------------------
// Writes the entry line at construction and the exit line at End or destruction.
class lnkCallLog {
public:
  lnkCallLog(const lnkRequest& request, const lnkSite& site);
  ~lnkCallLog() { End(); }
  lnkCallLog(const lnkCallLog&) = delete;
  lnkCallLog& operator=(const lnkCallLog&) = delete;
  void End();

private:
  void Write(bool entry);
  const lnkRequest& request_;
  lnkSite site_;
  bool ended_ = false;
};

// Reports the exception being handled as a warning, in the form the site's function uses: with the
// request number when requestNumber is not 0. Call only inside a catch block.
void lnkReportException(const lnkSite& site, int requestNumber);
// Reports an error of the link at the site: "Felkarn: <function>: <text>".
void lnkReportError(const lnkSite& site, const char* text);

// ---- library entry (lnkInit.cpp) ------------------------------------------------------------------
// Process attach: the counter at 1 and the list lock made; detach: the list lock deleted.
void lnkStartList();
void lnkStopList();

// ---- arrays handed out by reads (lnkHandedOut.cpp) ------------------------------------------------
// Forgets what the record's last read handed out (before its next read, and at its free).
void lnkForgetArrays(lnkRequest& request, const void* record);
// Keeps an array the record's read handed out, with its count (nothing for a null array).
void lnkKeepArray(lnkRequest& request, const void* record, lnkArrayKind kind, const void* array, int count);
// Copies element index (of size bytes) of an array of that kind the request handed out into out:
// 0, also for a negative index, which copies nothing; -1 with a report for an array not handed out
// or an index not below its count.
int lnkCopyElement(lnkRequest& request, const lnkSite& site, lnkArrayKind kind, void* out, const void* array, int index,
                   size_t size);
