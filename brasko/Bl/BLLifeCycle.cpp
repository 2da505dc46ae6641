// The interface object's life: Create with its construction steps, Init, and the destruction
// that closes the databases and writes the settings. Several instances may live at once on
// several threads (the web link makes one per request): every file is opened by its full path
// from the program folder, the current folder is never changed, and the process-wide registry
// connection is counted so that only the last instance closes it.
#include "Bl/internal/BLDll2.h"

#include "Bl/BLError.h"
#include "Bl/BLText.h"
#include "Bl/internal/BLDataFolder.h"
#include "Classes/DBProject.h"
#include "Classes/BLLimits.h"
#include "Classes/ObjFactory.h"
#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"
#include "PLib/Registry.h"
#include "PLib/gwstate.h"
#include "PProj/PProj.h"
#include "PTech/PTech.h"
#include "PText/TextAPI.h"
#include "vorda.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Log modes of the business logic: fatal errors and errors to the log file with source file
// and line, warnings and messages silent.
constexpr unsigned kLogErrors = LOGMODE_FILELINE | LOGMODE_FILE | 0x0001u;
constexpr unsigned kLogSilent = LOGMODE_SILENT;
static_assert(kLogErrors == 4225 && kLogSilent == 64, "log mode words");

// Default of the bubble colours read from the technical database.
constexpr int kBubbleColorDefault = 0xFF8200;

std::mutex dataFolderLock;
std::string dataFolderForTests;

// The registry connection of the base library is one per process; the first user opens it,
// the last one closes it.
std::mutex registryLock;
int registryUsers = 0;

void AcquireRegistry() {
  std::lock_guard<std::mutex> guard(registryLock);
  if (registryUsers++ == 0)
    Reg_Init("Tarsel", "Zefora web", BL_VERSION);
}

void ReleaseRegistry() {
  std::lock_guard<std::mutex> guard(registryLock);
  if (--registryUsers == 0)
    Reg_Close();
}

// What every construction sets for the whole process, done once: the engine's warning boxes
// off, the log modes, and the gw library's application name emptied.
void SetUpProcess() {
  static std::once_flag once;
  std::call_once(once, [] {
    vdsetwarningmode(0);
    PDebug::SetLogMode(kLogErrors, kLogErrors, kLogSilent, kLogSilent);
    gw_szAppname = "";
  });
}

}  // namespace

std::string BL_DataFolder(const char* programDir) {
  std::lock_guard<std::mutex> guard(dataFolderLock);
  return dataFolderForTests.empty() ? std::string(programDir) : dataFolderForTests;
}

void BL_SetDataFolderForTests(const std::string& folder) {
  std::lock_guard<std::mutex> guard(dataFolderLock);
  dataFolderForTests = folder;
}

void* C_BLDll2::operator new(size_t size, const std::nothrow_t&) noexcept {
  return MT_Alloc(static_cast<DWORD>(size), __FILE__, __LINE__);
}

void C_BLDll2::operator delete(void* block, const std::nothrow_t&) noexcept { MT_Free(block, __FILE__, __LINE__); }

void C_BLDll2::operator delete(void* block) noexcept { MT_Free(block, __FILE__, __LINE__); }

C_BLDll* C_BLDll::Create(int mode, const char* settingsFile) {
  // A failing step raises through here; the allocator's own delete releases the block.
  try {
    return new (std::nothrow) C_BLDll2(mode, settingsFile);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

C_BLDll2::C_BLDll2(int mode, const char* settingsFile)
    : C_BLDll(mode, settingsFile), StrBuffer(), ErrorCount(0), ErrorItems(nullptr), ErrorListEnabled(0) {
  Printout = &PrintoutBuilder;
  PrintoutBuilder.Owner = this;
  SetUpProcess();
  AcquireRegistry();
  try {
    Factory = new CDB_ObjFactory;
    Limits = new C_BLLimits;
    Limits->SetOwner(this);
    settingsDefaulted_ = Settings.Load(SettingsFile) != 0;

    const std::string folder = BL_DataFolder(Settings.ProgramDir);
    const auto inFolder = [&folder](const char* name) { return folder + "\\" + name; };
    TextTable = TextAPI_Init(inFolder("KTText.db").c_str(), inFolder("KTText.vdd").c_str());
    if (TextTable == 0)
      throw C_BLError("Fatal error: Can't initialize TextAPI");
    TextAPI_SetLng(TextTable, static_cast<short>(Settings.LanguageId));
    TextAPI_SetPrinterLng(TextTable, static_cast<short>(Settings.LanguageId));
    const char* help = GetStrParam(3, nullptr);
    BL_CopyText(HelpFile, (std::string(Settings.ProgramDir) + "\\" + (help ? help : "")).c_str());
    TextAPI_SetMode(TextTable, TEXTAPI_MODE_MISSING, 2);
    TextAPI_SetMode(TextTable, TEXTAPI_MODE_FALLBACK, 3);

    if (Proj_CreateDb(&ProjectDb, inFolder("KTProject.vdd").c_str(), 0) != 0)
      throw C_BLError("Fatal error: Cannot init project database.");

    if (Tech_OpenDb(&TechDb, inFolder("KTTechnicalData.vdd").c_str(), inFolder("KTTechnicalData.db").c_str(), 0, 0,
                    0, 0) != 0)
      throw C_BLError("Cannot init technical database.");
    Tech_SetFieldSeparators(TechDb, const_cast<char*>(" -"));
    Tech_UseIndex(TechDb, false, nullptr, 0);

    if (Tech_OpenDb(&KandoriDb, inFolder("Kandzrd.vdd").c_str(), inFolder("Tarsel_06c.zrd").c_str(), 0, 0, 0, 0) != 0)
      throw C_BLError("Cannot init Kandori technical database.");
    Tech_SetFieldSeparators(KandoriDb, const_cast<char*>(" -"));
    Tech_UseIndex(KandoriDb, false, nullptr, 0);

    if (settingsDefaulted_) {
      char cls[] = "clB", first[] = "PEN_BUBBLE1", second[] = "PEN_BUBBLE2";
      Settings.BubbleColor1 = static_cast<int32_t>(Tech_GetFloatAtt(TechDb, cls, first, 1403, kBubbleColorDefault));
      Settings.BubbleColor2 = static_cast<int32_t>(Tech_GetFloatAtt(TechDb, cls, second, 1403, kBubbleColorDefault));
    }

    const char* name = GetStrParam(1, nullptr);
    std::string caption = std::string(name ? name : "") + " - ";
    const char* product = GetStrParam(2, nullptr);
    caption += std::string(product ? product : "") + " " + BL_VERSION;
    BL_CopyText(Caption, caption.c_str());
  } catch (...) {
    CloseDatabases();
    ReleaseRegistry();
    ReleaseModel();
    throw;
  }
}

C_BLDll2::~C_BLDll2() {
  ErrorList_Clear();
  CloseProject();
  Project = nullptr;
  // Every model object goes while the databases it reads are still open.
  ReleaseModel();
  CloseDatabases();
  Settings.Save(SettingsFile);
  ReleaseRegistry();
}

void C_BLDll2::ReleaseModel() {
  delete Factory;
  Factory = nullptr;
  delete Limits;
  Limits = nullptr;
}

void C_BLDll2::CloseDatabases() {
  if (ProjectDb > 0)
    Proj_ReleaseDb(ProjectDb);
  ProjectDb = 0;
  if (TextTable != 0)
    TextAPI_Close(TextTable);
  TextTable = 0;
  if (TechDb != 0)
    Tech_CloseDb(TechDb);
  TechDb = 0;
  if (KandoriDb != 0)
    Tech_CloseDb(KandoriDb);
  KandoriDb = 0;
}

int C_BLDll2::Init() {
  if (NewProject() != 0 || Project == nullptr)
    throw C_BLError("Fatal error: Cannot create project.");
  Project->Modified = 0;
  ErrorList_Clear();
  ErrorListEnabled = 1;
  return 0;
}
