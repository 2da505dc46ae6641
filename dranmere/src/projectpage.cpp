// The Project page, the first tab: the six free texts that describe the project (name, building,
// city, who calculated it, date and notes). The record is written only when the person changed
// something since the page read it, so leaving an untouched page never marks the project changed.
#include "pages.h"

#include "documents.h"
#include "mainwindow.h"
#include "pagecycle.h"
#include "pageprotocol.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PText/TextAPI.h"
#include "PText/TextDialog.h"

#include <cstring>

namespace {

#define IDC_PROJECT_NAME 101
#define IDC_PROJECT_HOUSE 102
#define IDC_PROJECT_CITY 103
#define IDC_PROJECT_MADEBY 104
#define IDC_PROJECT_DATE 105
#define IDC_PROJECT_NOTES 106

const TEXTTABLE projectTexts[] = {
    {401, 81001, nullptr}, {402, 82742, nullptr}, {403, 80210, nullptr}, {404, 81005, nullptr},
    {405, 80214, nullptr}, {406, 80215, nullptr}, {0, 0, nullptr},
};
const TEXTTABLE projectTips[] = {
    {IDC_PROJECT_NAME, 81001, nullptr}, {IDC_PROJECT_HOUSE, 82742, nullptr}, {IDC_PROJECT_CITY, 80210, nullptr},
    {IDC_PROJECT_MADEBY, 81005, nullptr}, {IDC_PROJECT_DATE, 80214, nullptr}, {IDC_PROJECT_NOTES, 80215, nullptr},
    {0, 0, nullptr},
};

// The record as the page read it: a write happens only when the record differs from it.
DLG_PROJECT_INFORMATION projectRead;

void ProjectToControls(HWND page, const DLG_PROJECT_INFORMATION& r, const DLG_PROJECT_INFORMATION* shown) {
  const int single[] = {IDC_PROJECT_NAME, IDC_PROJECT_HOUSE, IDC_PROJECT_CITY, IDC_PROJECT_MADEBY, IDC_PROJECT_DATE};
  const char* texts[] = {r.projectName, r.house, r.city, r.madeBy, r.date};
  const char* before[] = {shown ? shown->projectName : nullptr, shown ? shown->house : nullptr,
                          shown ? shown->city : nullptr, shown ? shown->madeBy : nullptr,
                          shown ? shown->date : nullptr};
  for (int i = 0; i < 5; ++i) {
    SendDlgItemMessageA(page, single[i], EM_LIMITTEXT, sizeof r.projectName, 0);
    cycleTextToControl(page, single[i], texts[i], before[i]);
  }
  SendDlgItemMessageA(page, IDC_PROJECT_NOTES, EM_LIMITTEXT, sizeof r.notes, 0);
  cycleTextToControl(page, IDC_PROJECT_NOTES, r.notes, shown ? shown->notes : nullptr);
}

// Each text cut to its field less the terminator: 127 characters, the notes 8191.
void ProjectFromControls(HWND, DLG_PROJECT_INFORMATION& r, FieldReader& reader) {
  reader.Text(IDC_PROJECT_NAME, r.projectName, sizeof r.projectName);
  reader.Text(IDC_PROJECT_HOUSE, r.house, sizeof r.house);
  reader.Text(IDC_PROJECT_CITY, r.city, sizeof r.city);
  reader.Text(IDC_PROJECT_MADEBY, r.madeBy, sizeof r.madeBy);
  reader.Text(IDC_PROJECT_DATE, r.date, sizeof r.date);
  reader.Text(IDC_PROJECT_NOTES, r.notes, sizeof r.notes);
}

int ProjectRead(C_BLDll* bl, DLG_PROJECT_INFORMATION* r) {
  const int result = bl->ProjectInformation_ReadVar(r);
  projectRead = *r;
  return result;
}

int ProjectWrite(C_BLDll* bl, DLG_PROJECT_INFORMATION* r) {
  if (std::memcmp(r, &projectRead, sizeof *r) == 0) return 0;
  projectRead = *r;
  return bl->ProjectInformation_WriteVar(r);
}

// A positive result of the check is the text number of its error.
const char* ProjectError(C_BLDll* bl, const DLG_PROJECT_INFORMATION&, int result) {
  return result > 0 ? TextAPI_Str(bl->TextTable, result) : nullptr;
}

const RecordBinding<DLG_PROJECT_INFORMATION> projectBinding = {
    ProjectRead,
    [](C_BLDll* bl, DLG_PROJECT_INFORMATION* r) { return bl->ProjectInformation_UpdateVar(r); },
    ProjectWrite,
    nullptr,
    ProjectError,
    ProjectToControls,
    ProjectFromControls,
};

RecordCycle<DLG_PROJECT_INFORMATION>* projectCycle = nullptr;

BOOL OnInit(HWND page) {
  mainRedrawMenuBar();
  projectCycle = new RecordCycle<DLG_PROJECT_INFORMATION>(projectBinding);
  projectCycle->Attach(page, mainBusinessLogic);
  projectCycle->Load();
  TextAPI_DialogTexts(mainBusinessLogic->TextTable, page, projectTexts);
  SetFocus(GetDlgItem(page, IDC_PROJECT_NAME));
  return FALSE;
}

void OnDestroy() {
  delete projectCycle;
  projectCycle = nullptr;
}

}  // namespace

INT_PTR CALLBACK projectPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolTip_HandleMsg(page, message, wParam, lParam, mainBusinessLogic->TextTable, projectTips);
  switch (message) {
  case WM_INITDIALOG: return OnInit(page);
  case WM_DESTROY: OnDestroy(); return FALSE;
  case WM_NOTIFY:
    return projectCycle && pageHandleNotification(page, lParam, *projectCycle, mainBusinessLogic->TextTable,
                                                  projectTexts, true);
  case WM_HELP: helpOpenContext(page, HELP_PROJECT_PAGE); return TRUE;
  case WM_COMMAND: pageSelectAllOnFocus(wParam, lParam); return FALSE;
  default: return FALSE;
  }
}
