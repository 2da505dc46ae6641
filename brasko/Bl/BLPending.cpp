// The operations whose work belongs to the room views and the product diagrams. Until those are
// built each one answers -1 (or does nothing), so a front end sees a refusal and never a
// half-made result.
#include "Bl/internal/BLDll2.h"

double C_BLDll2::CreateModelPicture(void*, RECT*, int, int, int, int) { return -1; }
double C_BLDll2::DrawModel(PDraw*, HWND, HDC, StorageIO*, RECT*, int, int, int, int) { return -1; }
int C_BLDll2::DrawIsovelSample(HWND, HDC, StorageIO*, RECT*, int, int) { return -1; }
int C_BLDll2::GetModelExtents(int, DR_MINMAXPOINT*, int, DR_MINMAXPOINT*, int, DR_MINMAXPOINT*, int) { return -1; }
int C_BLDll2::SetPartPosDimDCS(PDraw*, int, POINT3D, POINT3D, RECT, POINT3D, double, int) { return -1; }
int C_BLDll2::TranslateDCStoMM(PDraw*, int, int, double*, RECT, POINT3D, double, int) { return -1; }
void C_BLDll2::FitViewToModel(PDraw*) {}
void C_BLDll2::SetViewScale(PDraw*, double) {}
void C_BLDll2::SetViewDirection(PDraw*, int, double*) {}
int C_BLDll2::DrawPressureDropDiagram(HDC, StorageIO*, int, int, int, int, int, const char*, int, bool, int) { return -1; }
int C_BLDll2::DrawThrowLengthDiagram(HDC, StorageIO*, int, int, int, int, int, const char*, int) { return -1; }
int C_BLDll2::CreateModelObjects(PDraw*, int) { return -1; }
int C_BLDll2::DrawCO2Diagram(HDC, StorageIO*, int, int, int, int) { return -1; }
