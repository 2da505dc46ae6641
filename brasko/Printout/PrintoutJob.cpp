// The printout job: the entry CreatePrintout, the output file and its name, the removal of old
// temporary files, the order of rooms and pages, the page limit and the end of the job.
#include "Printout/BLPrintout.h"

#include "Bl/BLDll.h"
#include "Bl/BLText.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "ImgConv.h"
#include "PLib/PDebug.h"
#include "PLib/StorageIO.h"
#include "PPrint.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t kHalf = 1024;  // each half of a name block
constexpr char kOutputName[] = "ZeforaWebPrintout";
constexpr int kExtensionLength = 4;  // ".pdf", ".rtf"
// Pages a printout into a caller's folder may hold before it is stopped.
constexpr int kPageLimit = 50;

// 100-nanosecond steps of a FILETIME as one number.
ULONGLONG Ticks(const FILETIME& time) { return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

}  // namespace

C_BLPrintout::~C_BLPrintout() {
  // End has released the job and the stream; the owner is not ours.
  Output = nullptr;
  Job = nullptr;
  Owner = nullptr;
}

int C_BLPrintout::CreatePrintout(char* nameBuffer, const char* caption, DLG_PRINTOUT_OPTIONS options) {
  // The pictures drawn for the printout are only placed into its document.
  const ImgConvDocumentPictures documentPictures;
  if (const int result = Begin(nameBuffer, caption); result != 0) {
    End();
    return result;
  }
  if (options.deviceOnly > 0)
    nameBuffer[0] = '\0';

  DB_Project* project = Owner->Project;
  const bool projectPrintout = options.productCode[0] == '\0';
  std::vector<int32_t> rooms;
  if (projectPrintout) {
    if (GetRoomsToPrint(rooms) == 0) {
      End();
      return -1;
    }
  } else {
    rooms.push_back(0);  // one pass over the current room
  }
  if (ContentsFlags == 0) {
    End();
    return -2;
  }
  const DB_Room* current = project ? project->GetCurrentRoom() : nullptr;
  RememberedRoom = current ? current->GetId() : 0;

  for (const int32_t room : rooms) {
    if (projectPrintout)
      Owner->SetCurrentRoom(room);
    if ((ContentsFlags & PRINTOUT_ROOM_PAGES) || !projectPrintout) {
      Job->NewPage();
      PrintRoom(options);
    }
    if (Stop || !projectPrintout)
      break;
    if (ContentsFlags & PRINTOUT_TECHNICAL_PAGES) {
      Job->NewPage();
      const int result = PrintTechnicalPages();
      if (Stop)
        break;
      if (result < 0) {
        End();
        return -3;
      }
    }
  }
  if (projectPrintout && (ContentsFlags & PRINTOUT_SUMMARY_PAGES) && !Stop) {
    Job->NewPage();
    bool first = true;
    for (const int32_t room : rooms) {
      Owner->SetCurrentRoom(room);
      PrintSummaryPage(first);
      first = false;
      if (Stop)
        break;
    }
  }
  // Any failure of the writing is the caller's to know, not only the output stream's: the
  // document takes its name's place only when the stream closes whole.
  const int written = Job->Print();
  const int closed = Output->Close();
  End();
  return written < 0 ? written : closed < 0 ? PPRINT_ERR_OUTPUT : 0;
}

int C_BLPrintout::Begin(char* nameBuffer, const char* caption) {
  PictureCounter = 1;
  Stop = 0;
  ModifiedBefore = Owner->Project ? Owner->Project->Modified : 0;
  CleanTempFiles(1);
  if (MakeFileName(nameBuffer) < 0)
    return -3;
  SetExtension();
  memcpy(nameBuffer, NameBuffer, sizeof(NameBuffer));
  if (const int result = Open(caption); result != 0)
    return result;
  Job->SetUserParam(this);
  FillHeaderTexts(caption);
  GetFooterTexts();
  Job->SetHeader(PrintoutHeaderCallback);
  Job->SetFooter(PrintoutFooterCallback);
  return 0;
}

int C_BLPrintout::End() {
  PictureCounter = 1;
  if (RememberedRoom > 0)
    Owner->SetCurrentRoom(RememberedRoom);
  RememberedRoom = 0;
  delete Job;
  Job = nullptr;
  delete Output;
  Output = nullptr;
  OutputKind = 0;
  // Making rooms current marks the project; a printout changes nothing in it.
  if (Owner->Project)
    Owner->Project->Modified = ModifiedBefore;
  return 0;
}

int C_BLPrintout::MakeFileName(char* nameBuffer) {
  if (nameBuffer == nullptr)
    return -3;
  char* name = nameBuffer;
  char* folder = nameBuffer + kHalf;
  name[kHalf - 1] = '\0';
  folder[kHalf - 1] = '\0';
  // The base name, whichever separator the path was written with.
  const char* base = name;
  for (const char* c = name; *c; c++)
    if (*c == '\\' || *c == '/')
      base = c + 1;
  memmove(name, base, strlen(base) + 1);
  TempFolder = folder[0] == '\0';
  if (TempFolder) {
    const DWORD length = GetTempPathA(static_cast<DWORD>(kHalf), folder);
    if (length == 0 || length >= kHalf)
      return -3;
  } else if (const size_t length = strlen(folder); folder[length - 1] != '\\' && folder[length - 1] != '/') {
    // The file goes into the folder named, also when its last separator was left off.
    if (length + 1 >= kHalf)
      return -3;
    strcat(folder, "\\");
  }
  // The whole output path, extension included, stays within the system's path length; a folder
  // too long for it is refused rather than the name cut short.
  if (strlen(folder) + strlen(kOutputName) + kExtensionLength > MAX_PATH) {
    PDEBUG_REPORT(Error, PDebug::FormatOutputString("Brasko: the printout folder is too long: %s", folder));
    return -3;
  }
  strcat(folder, kOutputName);
  memcpy(NameBuffer, nameBuffer, sizeof(NameBuffer));
  return 0;
}

int C_BLPrintout::SetExtension() {
  char* path = NameBuffer + kHalf;
  for (const char* extension : {".pdf", ".rtf"})
    if (char* at = strstr(path, extension))
      *at = '\0';
  strcat(path, Owner->Project && Owner->Project->OutputKind == PPRINTER_RTF ? ".rtf" : ".pdf");
  return 0;
}

int C_BLPrintout::Open(const char*) {
  Fonts[0] = Fonts[1] = Fonts[2] = Fonts[3] = Fonts[4] = Fonts[5] = 0;
  ContentsFlags = ViewFlags = 0;
  memset(TabTable, 0, sizeof(TabTable));
  PrintLanguage = PreviousLanguage = 0;
  RememberedRoom = 0;
  BL_CopyText(OutputPath, NameBuffer + kHalf);

  // Only PDF and RTF have a job; another kind ends the printout before any file is made.
  const int kind = Owner->Project ? Owner->Project->OutputKind : 0;
  if (kind != PPRINTER_PDF && kind != PPRINTER_RTF) {
    PDEBUG_REPORT(Error, PDebug::FormatOutputString("Brasko: no printout of output kind %d", kind));
    return -3;
  }
  Output = StorageIO::Get(STORAGE_IO_FILEBUF);
  if (Output == nullptr || Output->Open(OutputPath, STORAGE_IO_WRITE) != 0)
    return -4;
  Job = PPrint::Get(static_cast<PPrinterType>(kind), Output);
  if (Job == nullptr)
    return -3;
  OutputKind = kind;
  PageSetup();
  CreateFonts();
  LoadChoices();
  for (int i = 0; i < kPrintoutTabs; i++)
    TabTable[i] = kPrintoutTabWidth * i;
  Job->SetTabTable(TabTable, kPrintoutTabs);
  return 0;
}

int C_BLPrintout::LoadChoices() {
  ContentsFlags = Owner->Project ? Owner->Project->PrintContents : 0;
  ViewFlags = Owner->Project ? Owner->Project->PrintViews : 0;
  return 0;
}

std::string C_BLPrintout::OwnTempFolder() {
  char temp[kHalf];
  const DWORD length = GetTempPathA(sizeof(temp), temp);
  return length == 0 || length >= sizeof(temp) ? std::string() : std::string(temp) + "ZeforaWeb\\";
}

int C_BLPrintout::CleanTempFiles(int hours) {
  // Only this system's own temporary files: those with its prefix in its own subfolder of the
  // temporary folder, never another program's or another user's.
  const std::string folder = OwnTempFolder();
  if (folder.empty())
    return -1;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + kTempFilePrefix + "*.*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE)
    return -1;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const ULONGLONG limit = static_cast<ULONGLONG>(hours) * 3600ULL * 10000000ULL;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      continue;
    const ULONGLONG created = Ticks(found.ftCreationTime);
    if (Ticks(now) >= created && Ticks(now) - created >= limit)
      DeleteFileA((folder + found.cFileName).c_str());
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return 0;
}

int C_BLPrintout::GetRoomsToPrint(std::vector<int32_t>& ids) {
  ids.clear();
  if (Owner->Project)
    for (const DB_Room* room : Owner->Project->Rooms)
      if (room->PrintSelected > 0)
        ids.push_back(room->GetId());
  return static_cast<int>(ids.size());
}

int C_BLPrintout::CheckPageLimit() {
  if (TempFolder)
    return 0;
  if (Stop)
    return 1;
  if (Job->GetPageCount() <= kPageLimit)
    return 0;
  Job->NewPage();
  Job->NewLine(1);
  PrintLine(Owner->GetStrParam(30105, "%i", kPageLimit), 0);
  Job->NewLine(1);
  PrintLine(TextOf(30106), 0);
  Stop = 1;
  return 1;
}
