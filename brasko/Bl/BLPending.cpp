// The operations whose work belongs to the page records, the room views, the product diagrams
// and the printouts. Until those are built each one answers -1 (or does nothing), so a front
// end sees a refusal and never a half-made result.
#include "Bl/internal/BLDll2.h"

int C_BLDll2::ProjectInformation_ReadVar(DLG_PROJECT_INFORMATION*) { return -1; }
int C_BLDll2::ProjectInformation_WriteVar(DLG_PROJECT_INFORMATION*) { return -1; }
int C_BLDll2::ProjectInformation_UpdateVar(DLG_PROJECT_INFORMATION*) { return -1; }
int C_BLDll2::RoomDescription_ReadVar(DLG_ROOM_DESCRIPTION*) { return -1; }
int C_BLDll2::RoomDescription_WriteVar(DLG_ROOM_DESCRIPTION*) { return -1; }
int C_BLDll2::RoomDescription_UpdateVar(DLG_ROOM_DESCRIPTION*) { return -1; }
int C_BLDll2::RoomDescription_FreeVar(DLG_ROOM_DESCRIPTION*) { return -1; }
int C_BLDll2::RoomDescription_AddRoom(DLG_ROOM_DESCRIPTION*) { return -1; }
int C_BLDll2::RoomDescription_CopyRoom(DLG_ROOM_DESCRIPTION*) { return -1; }
int C_BLDll2::RoomDescription_DeleteRoom(int*) { return -1; }
int C_BLDll2::Ventilation_ReadVar(DLG_VENTILATION*) { return -1; }
int C_BLDll2::Ventilation_WriteVar(DLG_VENTILATION*) { return -1; }
int C_BLDll2::Ventilation_UpdateVar(DLG_VENTILATION*) { return -1; }
int C_BLDll2::ExhaustDevice_ReadVar(DLG_EXHAUST_DEVICE*) { return -1; }
int C_BLDll2::ExhaustDevice_WriteVar(DLG_EXHAUST_DEVICE*) { return -1; }
int C_BLDll2::ExhaustDevice_UpdateVar(DLG_EXHAUST_DEVICE*) { return -1; }
int C_BLDll2::ExhaustDevice_FreeVar(DLG_EXHAUST_DEVICE*) { return -1; }
int C_BLDll2::DeviceProperties_ReadVar(DLG_DEVICE_PROPERTIES*, int, const char*) { return -1; }
int C_BLDll2::DeviceProperties_UpdateVar(DLG_DEVICE_PROPERTIES*) { return -1; }
int C_BLDll2::DeviceProperties_FreeVar(DLG_DEVICE_PROPERTIES*) { return -1; }
int C_BLDll2::DevicePosition_ReadVar(DLG_DEVICE_POSITION*) { return -1; }
int C_BLDll2::DevicePosition_FreeVar(DLG_DEVICE_POSITION*) { return -1; }
int C_BLDll2::IsovelView_ReadVar(DLG_ISOVEL_VIEW*) { return -1; }
int C_BLDll2::IsovelView_WriteVar(DLG_ISOVEL_VIEW*) { return -1; }
int C_BLDll2::IsovelView_FreeVar(DLG_ISOVEL_VIEW*) { return -1; }
int C_BLDll2::DeviceResults_ReadVar(DLG_DEVICE_RESULTS*, int) { return -1; }
int C_BLDll2::DeviceResults_FreeVar(DLG_DEVICE_RESULTS*) { return -1; }
int C_BLDll2::DeviceResults_SaveSelectedResult(const char*, int) { return -1; }
int C_BLDll2::DeviceResults_Sort(DLG_DEVICE_RESULTS*, int) { return -1; }
int C_BLDll2::PlaceDevice_ReadVar(DLG_DEVICE_PLACEMENT*) { return -1; }
int C_BLDll2::PlaceDevice_WriteVar(DLG_DEVICE_PLACEMENT*) { return -1; }
int C_BLDll2::PlaceDevice_UpdateVar(DLG_DEVICE_PLACEMENT*) { return -1; }
int C_BLDll2::PlaceDevice_Rotate(DLG_DEVICE_PLACEMENT*) { return -1; }
int C_BLDll2::AutomaticDeviceSelection_ReadVar(DLG_AUTOMATIC_SELECTION*) { return -1; }
int C_BLDll2::AutomaticDeviceSelection_WriteVar(DLG_AUTOMATIC_SELECTION*) { return -1; }
int C_BLDll2::AutomaticDeviceSelection_UpdateVar(DLG_AUTOMATIC_SELECTION*) { return -1; }
int C_BLDll2::AutomaticDeviceSelection_FreeVar(DLG_AUTOMATIC_SELECTION*) { return -1; }
int C_BLDll2::AutomaticDeviceSelection_Search() { return -1; }
int C_BLDll2::DevicesHeight_ReadVar(DLG_DEVICES_HEIGHT*) { return -1; }
int C_BLDll2::DevicesHeight_WriteVar(DLG_DEVICES_HEIGHT*) { return -1; }
int C_BLDll2::Settings_ReadVar(DLG_PROGRAM_SETTINGS*) { return -1; }
int C_BLDll2::Settings_UpdateVar(DLG_PROGRAM_SETTINGS*) { return -1; }
int C_BLDll2::Settings_WriteVar(DLG_PROGRAM_SETTINGS*) { return -1; }
int C_BLDll2::Settings_FreeVar(DLG_PROGRAM_SETTINGS*) { return -1; }
int C_BLDll2::Print_ReadVar(DLG_PRINT*) { return -1; }
int C_BLDll2::Print_WriteVar(DLG_PRINT*) { return -1; }
int C_BLDll2::Print_UpdateVar(DLG_PRINT*) { return -1; }
int C_BLDll2::Print_GetCurrentRoom(DLG_PRINT_ROOM*) { return -1; }
int C_BLDll2::Print_SetCurrentRoom(DLG_PRINT_ROOM*) { return -1; }
int C_BLDll2::Print_CreatePrintout(char*, DLG_PRINTOUT_OPTIONS) { return -1; }
int C_BLDll2::MenuAndTab_UpdateCurrentRoomList(DLG_MENU_AND_TAB*) { return -1; }
int C_BLDll2::MenuAndTab_FreeVar(DLG_MENU_AND_TAB*) { return -1; }
double C_BLDll2::CreateModelPicture(void*, RECT*, int, int, int, int) { return -1; }
double C_BLDll2::DrawModel(PDraw*, HWND, HDC, StorageIO*, RECT*, int, int, int, int) { return -1; }
int C_BLDll2::DrawIsovelSample(HWND, HDC, StorageIO*, RECT*, int, int) { return -1; }
int C_BLDll2::GetModelExtents(int, DR_MINMAXPOINT*, int, DR_MINMAXPOINT*, int, DR_MINMAXPOINT*, int) { return -1; }
int C_BLDll2::SetPartPosDimDCS(PDraw*, int, POINT3D, POINT3D, RECT, POINT3D, double, int) { return -1; }
int C_BLDll2::TranslateDCStoMM(PDraw*, int, int, double*, RECT, POINT3D, double, int) { return -1; }
void C_BLDll2::FitViewToModel(PDraw*) {}
void C_BLDll2::SetViewScale(PDraw*, double) {}
void C_BLDll2::SetViewDirection(PDraw*, int, double*) {}
int C_BLDll2::ComboData_FillByText(HWND, int, DLG_COMBO_ITEM*, char*) { return -1; }
int C_BLDll2::ComboData_FillByValue(HWND, int, DLG_COMBO_ITEM*, double) { return -1; }
int C_BLDll2::ComboData_FillFromTable(HWND, int, DLG_COMBO_TABLE_ROW*) { return -1; }
int C_BLDll2::ComboData_ReadVar(DLG_COMBO_ITEM**, int, char*) { return -1; }
int C_BLDll2::ComboData_FreeVar(DLG_COMBO_ITEM**) { return -1; }
int C_BLDll2::DrawPressureDropDiagram(HDC, StorageIO*, int, int, int, int, int, const char*, int, bool, int) { return -1; }
int C_BLDll2::DrawThrowLengthDiagram(HDC, StorageIO*, int, int, int, int, int, const char*, int) { return -1; }
int C_BLDll2::CreateModelObjects(PDraw*, int) { return -1; }
int C_BLDll2::DrawCO2Diagram(HDC, StorageIO*, int, int, int, int) { return -1; }
