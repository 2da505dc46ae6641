// A folder of the request's own under the temporary folder, made at its first use: a printout made
// without a folder goes there instead of the temporary folder itself, so that two requests
// printing at once never write the same file. It goes with the request.
#include "internal/lnkRequest.h"

#include <cstdio>

namespace {

// What the link and the printout put into a request's folder.
const char* const kFolderFiles[] = {"ZeforaWebPrintout.pdf", "ZeforaWebPrintout.rtf", lnkSettingsFallbackName};

}  // namespace

const std::string& lnkRequestFolder(lnkRequest& request) {
  if (!request.folder.empty())
    return request.folder;
  char temp[MAX_PATH];
  const DWORD length = GetTempPathA(sizeof temp, temp);
  if (length == 0 || length >= sizeof temp)
    return request.folder;
  // Unique on the machine: the process and the request number, and a count past any folder a
  // process of the same number left behind.
  for (int attempt = 0; attempt < 1000; attempt++) {
    char name[64];
    snprintf(name, sizeof name, "ZeforaWebRequest%lu-%d-%d", static_cast<unsigned long>(GetCurrentProcessId()),
             request.ReqID, attempt);
    const std::string folder = std::string(temp) + name;
    if (CreateDirectoryA(folder.c_str(), nullptr)) {
      request.folder = folder + "\\";
      break;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS)
      break;
  }
  return request.folder;
}

void lnkRemoveRequestFolder(lnkRequest& request) {
  if (request.folder.empty())
    return;
  for (const char* name : kFolderFiles)
    DeleteFileA((request.folder + name).c_str());
  RemoveDirectoryA(request.folder.c_str());
  request.folder.clear();
}
