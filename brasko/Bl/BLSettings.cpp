// The settings record: its defaults, its validation, and its raw 632-byte block in a settings
// file or in the registry value "General\Settings".
#include "Bl/BLSettings.h"

#include "Bl/BLText.h"
#include "Bl/internal/BLPaths.h"
#include "PLib/Files.h"
#include "PLib/Registry.h"

#include <windows.h>
#include <winport.h>

#include <cstring>
#include <string>

namespace {

const char kRegistryValue[] = "General\\Settings";
const char kRegistryLanguage[] = "General\\InterfaceLng";

// Default throw-bubble colours (COLORREF) and the window placement of a first start.
constexpr int32_t kBubbleColor1 = 0xFF8200;
constexpr int32_t kBubbleColor2 = 0xA50000;
constexpr int32_t kDefaultLanguage = 1512;

bool IsLanguage(int32_t id) { return id >= 1500 && id <= 1599; }

// A stored text is usable when it ends within its field and holds no control character.
bool IsText(const char* field, size_t size) {
  const size_t n = strnlen(field, size);
  if (n == size)
    return false;
  for (size_t i = 0; i < n; i++)
    if (static_cast<unsigned char>(field[i]) < 0x20)
      return false;
  return true;
}

// A settings file is written only inside an existing folder, by a plain name, never through a
// ".." step out of it and never over something that is not a file.
bool IsWritableSettingsPath(const char* path) {
  std::string p(path);
  for (char& c : p)
    if (c == '\\')
      c = '/';
  if (p.empty() || p.back() == '/' || BL_PathClimbs(path))
    return false;
  const size_t slash = p.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : p.substr(0, slash == 0 ? 1 : slash);
  return DirExists(folder) && !DirExists(p);
}

}  // namespace

bool BL_PathClimbs(const char* path) {
  std::string step;
  for (const char* p = path;; p++) {
    if (*p == '/' || *p == '\\' || *p == '\0') {
      if (step == "..")
        return true;
      if (*p == '\0')
        return false;
      step.clear();
    } else {
      step += *p;
    }
  }
}

C_BLSettings::C_BLSettings() {
  memset(static_cast<void*>(this), 0, sizeof(*this));
  SetDefaults();
}

void C_BLSettings::SetDefaults() {
  GetProgramDirectory(nullptr, ProgramDir, sizeof(ProgramDir));
  Marker = kMarker;
  if (!IsLanguage(LanguageId))
    LanguageId = kDefaultLanguage;
  PrintContents = 0;
  PrintViews = 1;
  PrintOutput = 1;
  memset(PrintFont, 0, sizeof(PrintFont));
  BL_CopyText(PrintFont, "Arial");
  SoundFilter = BL_FILTER_DBA;
  FlowUnit = BL_UNIT_LS;
  TemperatureUnit = BL_UNIT_DEGC;
  LengthUnit = BL_UNIT_M;
  PressureUnit = BL_UNIT_PA;
  BubbleColor1 = kBubbleColor1;
  BubbleColor2 = kBubbleColor2;
  BubblePattern1 = 3;
  BubblePattern2 = 4;
  WindowPlacement = BL_WINDOWPLACEMENT{0, 0, 800, 600, 10};
}

int C_BLSettings::Validate() {
  // The folder of the file dialogs is kept by the defaults, so a damaged one is emptied here.
  const bool folderValid = IsText(FileDialogDir, sizeof(FileDialogDir));
  if (!folderValid)
    memset(FileDialogDir, 0, sizeof(FileDialogDir));
  const bool valid =
      folderValid && Marker == kMarker && IsLanguage(LanguageId) && (PrintOutput == 1 || PrintOutput == 2) &&
      PrintFont[0] != '\0' && IsText(PrintFont, sizeof(PrintFont)) &&
      (SoundFilter == BL_FILTER_DBA || SoundFilter == BL_FILTER_NR || SoundFilter == BL_FILTER_NC ||
       SoundFilter == BL_FILTER_RC || SoundFilter == BL_FILTER_DBC) &&
      (FlowUnit == BL_UNIT_LS || FlowUnit == BL_UNIT_M3H || FlowUnit == BL_UNIT_CFM) &&
      (TemperatureUnit == BL_UNIT_DEGC || TemperatureUnit == BL_UNIT_DEGF) &&
      (LengthUnit == BL_UNIT_M || LengthUnit == BL_UNIT_FT) &&
      (PressureUnit == BL_UNIT_PA || PressureUnit == BL_UNIT_INWG) && BubblePattern1 >= 1 && BubblePattern1 <= 6 &&
      BubblePattern2 >= 1 && BubblePattern2 <= 6;
  if (valid)
    return 0;
  SetDefaults();
  return 1;
}

int C_BLSettings::Load(const char* path) {
  const bool registry = path == nullptr || path[0] == '\0';
  bool read = false;
  if (registry) {
    unsigned char block[kSize];
    int size = 0;
    if (Reg_GetAtt(nullptr, kRegistryValue, &size, block, sizeof(block)) != nullptr) {
      // A shorter value counts as read, but the record keeps what it held.
      read = true;
      if (size == static_cast<int>(kSize))
        memcpy(static_cast<void*>(this), block, kSize);
    }
    if (!read || size != static_cast<int>(kSize)) {
      const int language = Reg_GetIntAtt(nullptr, kRegistryLanguage, 0);
      if (language != 0)
        LanguageId = language;
    }
  } else {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      unsigned char block[kSize];
      DWORD got = 0;
      if (ReadFile(file, block, sizeof(block), &got, nullptr)) {
        // The bytes of a shorter file are taken too and validated like a whole block.
        memcpy(static_cast<void*>(this), block, got);
        read = got == kSize;
      }
      CloseHandle(file);
    }
  }
  memset(ProgramDir, 0, sizeof(ProgramDir));
  GetProgramDirectory(nullptr, ProgramDir, sizeof(ProgramDir));
  const bool invalid = Validate() != 0;
  if (!read || invalid) {
    Save(path);
    return 1;
  }
  return 0;
}

// True when the file holds exactly the block's bytes already.
static bool FileHolds(const char* path, const void* block, size_t size) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  unsigned char current[C_BLSettings::kSize + 1];
  DWORD got = 0;
  const bool read = ReadFile(file, current, sizeof(current), &got, nullptr);
  CloseHandle(file);
  return read && got == size && memcmp(current, block, size) == 0;
}

int C_BLSettings::Save(const char* path) const {
  if (path == nullptr || path[0] == '\0')
    return Reg_SetAtt(nullptr, kRegistryValue, static_cast<int>(kSize), this) ? 0 : -1;
  if (!IsWritableSettingsPath(path))
    return -1;
  // A file that holds these bytes already is left as it is: nothing would change but its time.
  if (FileHolds(path, this, kSize))
    return 0;
  return winport::ReplaceFileContents(winport::NativePath(path), this, kSize) == 0 ? 0 : -1;
}

int C_BLSettings::GetAreaUnitText() const { return LengthUnit == BL_UNIT_FT ? 30052 : 30055; }
int C_BLSettings::GetVolumeUnitText() const { return LengthUnit == BL_UNIT_FT ? 30057 : 30056; }
int C_BLSettings::GetGradientUnitText() const { return TemperatureUnit == BL_UNIT_DEGF ? 30036 : 30025; }
int C_BLSettings::GetPowerPerAreaUnitText() const { return LengthUnit == BL_UNIT_FT ? 30037 : 30026; }
int C_BLSettings::GetFlowPerAreaUnitText() const {
  if (FlowUnit == BL_UNIT_M3H)
    return 30060;
  if (FlowUnit == BL_UNIT_CFM)
    return 30061;
  return 30027;
}
