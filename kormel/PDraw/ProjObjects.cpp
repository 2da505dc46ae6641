// Persistent drawing objects: parts of class "PPA" on the first page of a project database of
// the drawing's own ("PDraw.vdd"), made on first use and released with the drawing object.
#include "PDraw.h"
#include "PDraw/Draw-private.h"
#include "PLib/PDebug.h"
#include "PProj/PProj.h"

namespace {

// Keeps the persistent objects behind one handle, projectHandle, which CheckOrInit_PProj fills on
// first use and the other methods call for before they touch the database. Handles from
// DR_FIRST_PERSISTENT upward belong to this store, and the attribute methods use that limit to
// tell them from in-memory objects.
void ReportLabel(int line, const char* label, const char* what, int value) {
  DrawReport(PDRAW_SRC_PROJOBJECT, line, PDebug::FormatOutputString("PDraw: %s : %s = %i", label, what, value));
}

}  // namespace

int PDraw::CheckOrInit_PProj() {
  if (projectHandle) return 0;
  if (Proj_CreateDb(&projectHandle, "PDraw.vdd", 0) != 0) {
    ReportLabel(__LINE__, "CheckOrInit_PProj", "hPrj", projectHandle);
    // The handle is cleared after it has been reported, so that the next call tries to create the
    // database again instead of taking the early return above.
    projectHandle = 0;
    return -1000;
  }
  if (Proj_CreatePage(projectHandle, true, 0) < 0) {
    ReportLabel(__LINE__, "CheckOrInit_PProj", "hPrj", projectHandle);
    return -1010;
  }
  return 0;
}

int PDraw::createProjObj() {
  if (CheckOrInit_PProj() != 0) return 1;
  int h = Proj_CreatePart(projectHandle, "PPA", -1, 0);
  // This catches error codes and also handles below the limit, which SetAtt and GetAtt would take
  // for in-memory objects.
  if (h < DR_FIRST_PERSISTENT) {
    ReportLabel(__LINE__, "Dr_CreateObj", "hPrj", projectHandle);
    return -1006;
  }
  return h;
}

int PDraw::deleteProjObj(int h) {
  if (CheckOrInit_PProj() != 0) return 1;
  if (Proj_DeletePart(projectHandle, h, false) != 0) {
    ReportLabel(__LINE__, "Dr_DeleteObj", "hObj", h);
    return -1007;
  }
  return 0;
}

int PDraw::deleteAllProjObj() {
  if (CheckOrInit_PProj() != 0) return 1;
  if (Proj_DeletePage(projectHandle, -1) != 0) {
    ReportLabel(__LINE__, "Dr_DeleteAllObj", "hPrj", projectHandle);
    return -1007;
  }
  // Parts need a page, and CheckOrInit_PProj makes none once the handle is set, so the deleted
  // page is replaced here.
  if (Proj_CreatePage(projectHandle, true, 0) < 0) {
    ReportLabel(__LINE__, "Dr_DeleteAllObj", "hPrj", projectHandle);
    return -1010;
  }
  return 0;
}

int PDraw::getProjObjList(Pvector<int, 32>* list) {
  if (CheckOrInit_PProj() != 0) return 11;
  // A null list is refused before Proj_GetParts is called and shares its error code.
  if (!list || Proj_GetParts(projectHandle, list, -1) < 0) {
    ReportLabel(__LINE__, "Dr_GetObjList", "hPrj", projectHandle);
    return -1009;
  }
  return list->Count();
}

int PDraw::SetAtt(long h, int a, short type, void* value) {
  if (h < DR_FIRST_PERSISTENT) {
    ReportLabel(__LINE__, "Dr_SetAtt()", "hObj", static_cast<int>(h));
    return DR_ERR_INMEMORY;
  }
  // Without a database the second test is skipped, and both failures end in the same report and
  // -1.
  if (CheckOrInit_PProj() != 0 || Proj_SetAtt(projectHandle, static_cast<int>(h), a, type, value) != 0) {
    DrawReport(PDRAW_SRC_PROJOBJECT, __LINE__, "Cannot set PDraw object attribute.");
    return -1;
  }
  return 0;
}

void* PDraw::GetAtt(long h, int a, short* type, void* buffer, int size) {
  if (h >= DR_FIRST_PERSISTENT) {
    if (CheckOrInit_PProj() != 0) return nullptr;
    return Proj_GetAtt(projectHandle, static_cast<int>(h), a, type, buffer, size);
  }
  // An in-memory handle is passed to the three-argument GetAtt only when the caller asks for no
  // type; buffer and size play no part there.
  if (!type) return GetAtt(h, static_cast<long>(a), nullptr);
  ReportLabel(__LINE__, "Dr_GetAtt()", "hObj", static_cast<int>(h));
  return nullptr;
}
