// Whether a request's settings path may receive the 632-byte settings block: the business logic
// writes the block there at construction (when it read none) and at release, replacing whatever
// the file held; so a path is taken only when nothing is there, the file is empty, or it holds a
// settings block already (the block's size and its marker 0.4 in front).
#include "internal/lnkRequest.h"

#include "Bl/BLSettings.h"

bool lnkSettingsPathWritable(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    return false;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  bool writable = high == 0 && size == 0;
  if (high == 0 && size == C_BLSettings::kSize) {
    double marker = 0;
    DWORD got = 0;
    writable = ReadFile(file, &marker, sizeof marker, &got, nullptr) && got == sizeof marker &&
               marker == C_BLSettings::kMarker;
  }
  CloseHandle(file);
  return writable;
}
