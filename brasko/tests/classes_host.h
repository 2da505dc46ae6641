// A stand-in for the interface object in the room model's tests: the project working database,
// the technical and product databases of the build, the settings and units, an object factory and
// the limits checker, with the four services the model calls (texts, the limit formatter, the
// device model, deleting the current room's devices). Every page operation answers 0.
#pragma once

#include "Bl/BLDll.h"
#include "Calculation/Geometry.h"
#include "Classes/BLLimits.h"
#include "Classes/DBProject.h"
#include "Classes/ObjFactory.h"

#include <string>

namespace modeltest {

// Model objects are given this host as their C_BLDll owner, so its overrides are what they reach.
// The factory, the limits checker, the project and the database handles are members of the base,
// which is why the tests can read or swap them directly. If the base gains another pure virtual
// operation, it needs an override here before a test can create a host.
class ModelHost : public C_BLDll {
public:
    // Over the technical database `technical` of the build (a file name beside the programs).
    explicit ModelHost(const char* technical = "KTTechnicalData.db");
    // Releases the model objects, the limits checker and the three databases. Objects that a test
    // builds on the stack with this host as owner must be gone before it, which declaring them
    // after the host ensures.
    ~ModelHost() override;

    // A new project (identifier 0) made current; the previous one is disposed.
    DB_Project* MakeProject();

    // "text <n>" for text n; with a format, the printed arguments follow after a colon.
    const char* GetStrParam(int textId, const char* format, ...) override;
    // Writes the three values as one text parted by slashes, cuts it to outLength with its
    // terminator, and returns out. Bit 1 of flags shows a value below min as a dash, and bit 2
    // does so for the second and third values. A null out is returned unchanged.
    char* FormatValueLimits(char* out, int outLength, double first, double second, double third, double min,
                            double max, int precision, int flags) override;
    // 200 x 200 x 30 mm, shapes 0 and 1.
    int GetDeviceModel(const char* className, const char* productCode, int deviceKind, int positionGroup,
                       POINT3D* size, int* turned, int* shapeKind) override;
    // Disposes the supply devices of the project's current room and marks the project as modified;
    // obstacles and exhaust devices stay. Answers -1 without a project or a current room.
    int DeleteAllDevices() override;

    // The rest of the operations: nothing to do in the model's tests.
    int Init() override { return 0; }
    // An added error is dropped, so the counts below stay 0 and a test cannot learn from them
    // whether the model reported something.
    int ErrorList_Add(int, const char*, const char*, int, int, const char*) override { return 0; }
    void ErrorList_Clear() override {}
    int ErrorList_GetCount() override { return 0; }
    int ErrorList_GetErrorCount() override { return 0; }
    BL_ERROR_ITEM* ErrorList_GetItem(int) override { return nullptr; }
    // Gives null and leaves the caller's list as it was, so the result must not be used as that
    // list.
    BL_ERROR_LIST* ErrorList_GetAll(BL_ERROR_LIST*) override { return nullptr; }
    // The 0 given by this and the other ReadVar operations does not mean that the structure was
    // filled: its fields keep what the caller put there.
    int ProjectInformation_ReadVar(DLG_PROJECT_INFORMATION*) override { return 0; }
    int ProjectInformation_WriteVar(DLG_PROJECT_INFORMATION*) override { return 0; }
    int ProjectInformation_UpdateVar(DLG_PROJECT_INFORMATION*) override { return 0; }
    int RoomDescription_ReadVar(DLG_ROOM_DESCRIPTION*) override { return 0; }
    int RoomDescription_WriteVar(DLG_ROOM_DESCRIPTION*) override { return 0; }
    int RoomDescription_UpdateVar(DLG_ROOM_DESCRIPTION*) override { return 0; }
    int RoomDescription_FreeVar(DLG_ROOM_DESCRIPTION*) override { return 0; }
    int RoomDescription_AddRoom(DLG_ROOM_DESCRIPTION*) override { return 0; }
    int RoomDescription_CopyRoom(DLG_ROOM_DESCRIPTION*) override { return 0; }
    // The identifier behind the pointer is neither read nor changed.
    int RoomDescription_DeleteRoom(int*) override { return 0; }
    int Ventilation_ReadVar(DLG_VENTILATION*) override { return 0; }
    int Ventilation_WriteVar(DLG_VENTILATION*) override { return 0; }
    int Ventilation_UpdateVar(DLG_VENTILATION*) override { return 0; }
    int ExhaustDevice_ReadVar(DLG_EXHAUST_DEVICE*) override { return 0; }
    int ExhaustDevice_WriteVar(DLG_EXHAUST_DEVICE*) override { return 0; }
    int ExhaustDevice_UpdateVar(DLG_EXHAUST_DEVICE*) override { return 0; }
    int ExhaustDevice_FreeVar(DLG_EXHAUST_DEVICE*) override { return 0; }
    int DeviceProperties_ReadVar(DLG_DEVICE_PROPERTIES*, int, const char*) override { return 0; }
    int DeviceProperties_UpdateVar(DLG_DEVICE_PROPERTIES*) override { return 0; }
    int DeviceProperties_FreeVar(DLG_DEVICE_PROPERTIES*) override { return 0; }
    int DevicePosition_ReadVar(DLG_DEVICE_POSITION*, PDraw*) override { return 0; }
    int DevicePosition_FreeVar(DLG_DEVICE_POSITION*) override { return 0; }
    int IsovelView_ReadVar(DLG_ISOVEL_VIEW*) override { return 0; }
    int IsovelView_WriteVar(DLG_ISOVEL_VIEW*) override { return 0; }
    int IsovelView_FreeVar(DLG_ISOVEL_VIEW*) override { return 0; }
    int DeviceResults_ReadVar(DLG_DEVICE_RESULTS*, int) override { return 0; }
    int DeviceResults_FreeVar(DLG_DEVICE_RESULTS*) override { return 0; }
    int DeviceResults_SaveSelectedResult(const char*, int) override { return 0; }
    int DeviceResults_Sort(DLG_DEVICE_RESULTS*, int) override { return 0; }
    int PlaceDevice_ReadVar(DLG_DEVICE_PLACEMENT*) override { return 0; }
    int PlaceDevice_WriteVar(DLG_DEVICE_PLACEMENT*) override { return 0; }
    int PlaceDevice_UpdateVar(DLG_DEVICE_PLACEMENT*) override { return 0; }
    int PlaceDevice_Rotate(DLG_DEVICE_PLACEMENT*) override { return 0; }
    int AutomaticDeviceSelection_ReadVar(DLG_AUTOMATIC_SELECTION*) override { return 0; }
    int AutomaticDeviceSelection_WriteVar(DLG_AUTOMATIC_SELECTION*) override { return 0; }
    int AutomaticDeviceSelection_UpdateVar(DLG_AUTOMATIC_SELECTION*) override { return 0; }
    int AutomaticDeviceSelection_FreeVar(DLG_AUTOMATIC_SELECTION*) override { return 0; }
    // No search runs here. The selection is tested by calling AutomaticDeviceSelection on the room
    // itself.
    int AutomaticDeviceSelection_Search() override { return 0; }
    int DevicesHeight_ReadVar(DLG_DEVICES_HEIGHT*) override { return 0; }
    int DevicesHeight_WriteVar(DLG_DEVICES_HEIGHT*) override { return 0; }
    int Settings_ReadVar(DLG_PROGRAM_SETTINGS*) override { return 0; }
    int Settings_UpdateVar(DLG_PROGRAM_SETTINGS*) override { return 0; }
    int Settings_WriteVar(DLG_PROGRAM_SETTINGS*) override { return 0; }
    int Settings_FreeVar(DLG_PROGRAM_SETTINGS*) override { return 0; }
    int Print_ReadVar(DLG_PRINT*) override { return 0; }
    int Print_WriteVar(DLG_PRINT*) override { return 0; }
    int Print_UpdateVar(DLG_PRINT*) override { return 0; }
    int Print_GetCurrentRoom(DLG_PRINT_ROOM*) override { return 0; }
    int Print_SetCurrentRoom(DLG_PRINT_ROOM*) override { return 0; }
    // No printout is made, and the text buffer is not written.
    int Print_CreatePrintout(char*, DLG_PRINTOUT_OPTIONS) override { return 0; }
    int MenuAndTab_UpdateCurrentRoomList(DLG_MENU_AND_TAB*) override { return 0; }
    int MenuAndTab_FreeVar(DLG_MENU_AND_TAB*) override { return 0; }
    // Leaves Project as it is, so a test that wants a fresh project calls MakeProject.
    int NewProject() override { return 0; }
    void CloseProject() override {}
    int LoadProject(const char*, int) override { return 0; }
    int SaveProject(const char*) override { return 0; }
    // Does not move the project's current room. Tests call SetCurrentRoom on the project with the
    // room object, and without that call the devices have no room to measure against.
    int SetCurrentRoom(int) override { return 0; }
    // Makes no room; the project's own AddRoom does that and returns the object.
    int AddRoom() override { return 0; }
    int CopyRoom() override { return 0; }
    int DeleteRoom() override { return 0; }
    int SetRoomSplit(int*, int*) override { return 0; }
    int SetCurrentPart(int) override { return 0; }
    int AddDevice(int, const char*) override { return 0; }
    int AddObstacle() override { return 0; }
    int CopyDevice() override { return 0; }
    int DeletePart() override { return 0; }
    // Answers 0 even when the room holds devices, so tests count the room's lists instead.
    int HasDevices() override { return 0; }
    int HasDeviceAlternatives() override { return 0; }
    int UpdateDevice(const char*, bool) override { return 0; }
    // The buffer is left unwritten, so a caller has to give it a valid text beforehand if it reads
    // it afterwards.
    int CalculateSoundLevelStringAtPoint(double, double, double, char*, int) override { return 0; }
    bool IsProjectFileInUse(const char*) override { return false; }
    int SetFavoriteDevice(int, const char*) override { return 0; }
    int SetPartPosWCS(int, double, double, double) override { return 0; }
    int GetDeviceThrowText(char*, int) override { return 0; }
    int GetLanguageCharset(int) override { return 0; }
    double CreateModelPicture(void*, RECT*, int, int, int, int) override { return 0; }
    double DrawModel(PDraw*, HWND, HDC, StorageIO*, RECT*, int, int, int, int) override { return 0; }
    int DrawIsovelSample(HWND, HDC, StorageIO*, RECT*, int, int) override { return 0; }
    // The extents behind the pointers are not set, although the answer is 0.
    int GetModelExtents(int, DR_MINMAXPOINT*, int, DR_MINMAXPOINT*, int, DR_MINMAXPOINT*, int) override { return 0; }
    int SetPartPosDimDCS(PDraw*, int, POINT3D, POINT3D, RECT, POINT3D, double, int) override { return 0; }
    int TranslateDCStoMM(PDraw*, int, int, double*, RECT, POINT3D, double, int) override { return 0; }
    void FitViewToModel(PDraw*) override {}
    void SetViewScale(PDraw*, double) override {}
    void SetViewDirection(PDraw*, int, double*) override {}
    int ComboData_FillByText(HWND, int, DLG_COMBO_ITEM*, char*) override { return 0; }
    int ComboData_FillByValue(HWND, int, DLG_COMBO_ITEM*, double) override { return 0; }
    int ComboData_FillFromTable(HWND, int, DLG_COMBO_TABLE_ROW*) override { return 0; }
    // The caller's pointer is not assigned and nothing is allocated, so ComboData_FreeVar has
    // nothing to release.
    int ComboData_ReadVar(DLG_COMBO_ITEM**, int, char*) override { return 0; }
    int ComboData_FreeVar(DLG_COMBO_ITEM**) override { return 0; }
    int DrawPressureDropDiagram(HDC, StorageIO*, int, int, int, int, int, const char*, int, bool, int) override { return 0; }
    int DrawThrowLengthDiagram(HDC, StorageIO*, int, int, int, int, int, const char*, int) override { return 0; }
    int CreateModelObjects(PDraw*, int) override { return 0; }
    // The part stays where it is. Keeping a supply device inside its room is tested through its
    // own KeepInsideRoom.
    int FitPartToRoom(CDB_Part*) override { return 0; }
    int DrawCO2Diagram(HDC, StorageIO*, int, int, int, int) override { return 0; }
    int FromKandori_XML(const char*, int, char**) override { return 0; }
    // No text is allocated and the pointer is not set, which is why FreeKandori_XML can do
    // nothing. A caller that reads the pointer afterwards must have initialised it.
    int ToKandori_XML(char**) override { return 0; }
    int FreeKandori_XML(char*) override { return 0; }
    int KandoriPlugIn_Init(const char*) override { return 0; }
    int KandoriPlugIn_Close(const char*) override { return 0; }
    int SetDevicePosFromKandori(POINT3D*, POINT3D*, POINT3D*) override { return 0; }
    int SendMail(const char*) override { return 0; }
    int ConvertProject() override { return 0; }
    int ConvertRoom(DB_Room*) override { return 0; }


private:
    // Owns the text last given by GetStrParam, so that the returned pointer outlives the call.
    // Each call overwrites it.
    std::string text_;
};

}  // namespace modeltest
