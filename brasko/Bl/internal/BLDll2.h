// The one implementation of the interface object: its operations, the result buffer of the
// language texts and the error list. Private to the business logic; the front ends see C_BLDll.
#pragma once

#include "Bl/BLDll.h"
#include "Bl/internal/BLProductLists.h"
#include "Printout/BLPrintout.h"

#include <cstddef>
#include <cstring>
#include <new>

class C_BLDll2 final : public C_BLDll {
public:
  // Runs the construction steps in their order; a failing step closes what the steps before it
  // opened and raises C_BLError with its text.
  C_BLDll2(int mode, const char* settingsFile);
  ~C_BLDll2() override;

  // Instances live in blocks of the tracked allocator.
  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

  // Life cycle (BLLifeCycle.cpp).
  int Init() override;
  // Error list (BLErrorList.cpp).
  int ErrorList_Add(int code, const char* id, const char* text, int severity, int value, const char* detail) override;
  void ErrorList_Clear() override;
  int ErrorList_GetCount() override;
  int ErrorList_GetErrorCount() override;
  BL_ERROR_ITEM* ErrorList_GetItem(int index) override;
  BL_ERROR_LIST* ErrorList_GetAll(BL_ERROR_LIST* out) override;
  // Project, room and part commands (BLCommands.cpp).
  int NewProject() override;
  void CloseProject() override;
  int LoadProject(const char* path, int openMode) override;
  int SaveProject(const char* path) override;
  int SetCurrentRoom(int roomId) override;
  int AddRoom() override;
  int CopyRoom() override;
  int DeleteRoom() override;
  int SetRoomSplit(int* horizontal, int* vertical) override;
  int SetCurrentPart(int partId) override;
  int AddDevice(int typeId, const char* productCode) override;
  int AddObstacle() override;
  int CopyDevice() override;
  int DeletePart() override;
  int DeleteAllDevices() override;
  int HasDevices() override;
  int HasDeviceAlternatives() override;
  int UpdateDevice(const char* productCode, bool allDevices) override;
  int CalculateSoundLevelStringAtPoint(double x, double y, double z, char* out, int outLength) override;
  bool IsProjectFileInUse(const char* path) override;
  int SetFavoriteDevice(int index, const char* productCode) override;
  int SetPartPosWCS(int partId, double x, double y, double z) override;
  int GetDeviceThrowText(char* out, int outLength) override;
  int FitPartToRoom(CDB_Part* part) override;
  int ConvertProject() override;
  int ConvertRoom(DB_Room* room) override;
  // Texts and values (BLTexts.cpp).
  const char* GetStrParam(int textId, const char* format, ...) override;
  char* FormatValueLimits(char* out, int outLength, double first, double second, double third, double min,
                          double max, int precision, int flags) override;
  int GetLanguageCharset(int languageId) override;
  // Device model (BLDeviceModel.cpp) and e-mail (BLMail.cpp).
  int GetDeviceModel(const char* className, const char* productCode, int deviceKind, int positionGroup,
                     POINT3D* size, int* turned, int* shapeKind) override;
  int SendMail(const char* filePath) override;
  // Exchange with the CAD product (BLKandori.cpp).
  int FromKandori_XML(const char* xml, int sessionId, char** answer) override;
  int ToKandori_XML(char** text) override;
  int FreeKandori_XML(char* text) override;
  int KandoriPlugIn_Init(const char* basePath) override;
  int KandoriPlugIn_Close(const char* basePath) override;
  int SetDevicePosFromKandori(POINT3D* point, POINT3D* direction, POINT3D* normal) override;
  // Page records (BLPage*.cpp); the room views and diagrams are in views/, the printout in
  // Printout/.
  int ProjectInformation_ReadVar(DLG_PROJECT_INFORMATION* data) override;
  int ProjectInformation_WriteVar(DLG_PROJECT_INFORMATION* data) override;
  int ProjectInformation_UpdateVar(DLG_PROJECT_INFORMATION* data) override;
  int RoomDescription_ReadVar(DLG_ROOM_DESCRIPTION* data) override;
  int RoomDescription_WriteVar(DLG_ROOM_DESCRIPTION* data) override;
  int RoomDescription_UpdateVar(DLG_ROOM_DESCRIPTION* data) override;
  int RoomDescription_FreeVar(DLG_ROOM_DESCRIPTION* data) override;
  int RoomDescription_AddRoom(DLG_ROOM_DESCRIPTION* data) override;
  int RoomDescription_CopyRoom(DLG_ROOM_DESCRIPTION* data) override;
  int RoomDescription_DeleteRoom(int* roomId) override;
  int Ventilation_ReadVar(DLG_VENTILATION* data) override;
  int Ventilation_WriteVar(DLG_VENTILATION* data) override;
  int Ventilation_UpdateVar(DLG_VENTILATION* data) override;
  int ExhaustDevice_ReadVar(DLG_EXHAUST_DEVICE* data) override;
  int ExhaustDevice_WriteVar(DLG_EXHAUST_DEVICE* data) override;
  int ExhaustDevice_UpdateVar(DLG_EXHAUST_DEVICE* data) override;
  int ExhaustDevice_FreeVar(DLG_EXHAUST_DEVICE* data) override;
  int DeviceProperties_ReadVar(DLG_DEVICE_PROPERTIES* data, int partType, const char* productCode) override;
  int DeviceProperties_UpdateVar(DLG_DEVICE_PROPERTIES* data) override;
  int DeviceProperties_FreeVar(DLG_DEVICE_PROPERTIES* data) override;
  int DevicePosition_ReadVar(DLG_DEVICE_POSITION* data, PDraw* draw = nullptr) override;
  int DevicePosition_FreeVar(DLG_DEVICE_POSITION* data) override;
  int IsovelView_ReadVar(DLG_ISOVEL_VIEW* data) override;
  int IsovelView_WriteVar(DLG_ISOVEL_VIEW* data) override;
  int IsovelView_FreeVar(DLG_ISOVEL_VIEW* data) override;
  int DeviceResults_ReadVar(DLG_DEVICE_RESULTS* data, int columnCode) override;
  int DeviceResults_FreeVar(DLG_DEVICE_RESULTS* data) override;
  int DeviceResults_SaveSelectedResult(const char* productCode, int devices) override;
  int DeviceResults_Sort(DLG_DEVICE_RESULTS* data, int column) override;
  int PlaceDevice_ReadVar(DLG_DEVICE_PLACEMENT* data) override;
  int PlaceDevice_WriteVar(DLG_DEVICE_PLACEMENT* data) override;
  int PlaceDevice_UpdateVar(DLG_DEVICE_PLACEMENT* data) override;
  int PlaceDevice_Rotate(DLG_DEVICE_PLACEMENT* data) override;
  int AutomaticDeviceSelection_ReadVar(DLG_AUTOMATIC_SELECTION* data) override;
  int AutomaticDeviceSelection_WriteVar(DLG_AUTOMATIC_SELECTION* data) override;
  int AutomaticDeviceSelection_UpdateVar(DLG_AUTOMATIC_SELECTION* data) override;
  int AutomaticDeviceSelection_FreeVar(DLG_AUTOMATIC_SELECTION* data) override;
  int AutomaticDeviceSelection_Search() override;
  int DevicesHeight_ReadVar(DLG_DEVICES_HEIGHT* data) override;
  int DevicesHeight_WriteVar(DLG_DEVICES_HEIGHT* data) override;
  int Settings_ReadVar(DLG_PROGRAM_SETTINGS* data) override;
  int Settings_UpdateVar(DLG_PROGRAM_SETTINGS* data) override;
  int Settings_WriteVar(DLG_PROGRAM_SETTINGS* data) override;
  int Settings_FreeVar(DLG_PROGRAM_SETTINGS* data) override;
  int Print_ReadVar(DLG_PRINT* data) override;
  int Print_WriteVar(DLG_PRINT* data) override;
  int Print_UpdateVar(DLG_PRINT* data) override;
  int Print_GetCurrentRoom(DLG_PRINT_ROOM* data) override;
  int Print_SetCurrentRoom(DLG_PRINT_ROOM* data) override;
  int Print_CreatePrintout(char* outputFile, DLG_PRINTOUT_OPTIONS options) override;
  int MenuAndTab_UpdateCurrentRoomList(DLG_MENU_AND_TAB* data) override;
  int MenuAndTab_FreeVar(DLG_MENU_AND_TAB* data) override;
  double CreateModelPicture(void* model, RECT* rect, int part, int view, int drawMode, int colourMode) override;
  double DrawModel(PDraw* draw, HWND hwnd, HDC hdc, StorageIO* storage, RECT* rect, int part, int view,
                   int drawMode, int colourMode) override;
  int DrawIsovelSample(HWND hwnd, HDC hdc, StorageIO* storage, RECT* rect, int sample, int colour) override;
  int GetModelExtents(int first, DR_MINMAXPOINT* firstBox, int second, DR_MINMAXPOINT* secondBox, int third,
                      DR_MINMAXPOINT* thirdBox, int options) override;
  int SetPartPosDimDCS(PDraw* draw, int part, POINT3D position, POINT3D size, RECT viewRect, POINT3D eyeCentre,
                       double scale, int view) override;
  int TranslateDCStoMM(PDraw* draw, int x, int y, double* out, RECT viewRect, POINT3D eyeCentre, double scale,
                       int view) override;
  void FitViewToModel(PDraw* draw) override;
  void SetViewScale(PDraw* draw, double factor) override;
  void SetViewDirection(PDraw* draw, int code, double* values) override;
  int ComboData_FillByText(HWND dialog, int controlId, DLG_COMBO_ITEM* list, char* text) override;
  int ComboData_FillByValue(HWND dialog, int controlId, DLG_COMBO_ITEM* list, double value) override;
  int ComboData_FillFromTable(HWND dialog, int controlId, DLG_COMBO_TABLE_ROW* table) override;
  int ComboData_ReadVar(DLG_COMBO_ITEM** list, int techDb, char* key) override;
  int ComboData_FreeVar(DLG_COMBO_ITEM** list) override;
  int DrawPressureDropDiagram(HDC hdc, StorageIO* storage, int left, int top, int width, int height, int partType,
                              const char* productCode, int devices, bool markWorkingPoint, int option) override;
  int DrawThrowLengthDiagram(HDC hdc, StorageIO* storage, int left, int top, int width, int height, int partType,
                             const char* productCode, int devices) override;
  int CreateModelObjects(PDraw* draw, int part) override;
  int DrawCO2Diagram(HDC hdc, StorageIO* storage, int left, int top, int width, int height) override;

  // Not an operation of the table: as DeleteAllDevices for the obstacles of the current room.
  int DeleteAllObstacles();
  // Not in the table either (views/ModelDrawList.cpp): lists the drawing objects of the current
  // room and paints them in depth order, obstacles hatched when asked; 0.
  int DrawObjects(PDraw& draw, bool hatched = false);

  // ---- inner operations of the pages (not in the table) ----
  // Appends one item to the list (a null list becomes a block of the item and the end item); 0,
  // or -1 for a null list pointer or when memory runs out (the list is then freed and null).
  int ComboData_Add(DLG_COMBO_ITEM** list, double value, int textId, const char* text);
  // The first item within 0.0001 of the value; null when none or for a null list.
  DLG_COMBO_ITEM* ComboData_FindValue(DLG_COMBO_ITEM* list, double value);
  // The choice of one value of a "clC" table as a single item; 0, -1 (null item or key, no
  // technical database, negative value), -2 (no such table).
  int ComboData_GetItem(DLG_COMBO_ITEM* item, int techDb, const char* key, double value);
  // The room list of the room selector ("n: name"); 0.
  int ComboData_FillRooms(DLG_COMBO_ITEM** list);
  // The list rebuilt as a copy of the items of from up to its first end item; 0 or -1.
  int ComboData_Copy(DLG_COMBO_ITEM** list, const DLG_COMBO_ITEM* from);
  // The cascading product choices (BLProductLists.cpp); 0, -1 without a device class, -2 when
  // the class has no records.
  int GetProductLists(BL_PRODUCT_LISTS& lists);
  // The first three lists of the room page; 0.
  int RoomDescription_FillLists(DLG_ROOM_DESCRIPTION* data);
  // Empties the current room of devices and obstacles and gives it the ventilation values of its
  // (new) principle; 0, or -1 without a current room.
  int RoomDescription_ChangePrinciple();
  // The damper-mode list of the exhaust page; 0.
  int ExhaustDevice_FillLists(DLG_EXHAUST_DEVICE* data);

  char StrBuffer[4096];             // result of GetStrParam with a format
  int32_t ErrorCount;               // entries of the error list
  BL_ERROR_ITEM* ErrorItems;        // the entries, grown one at a time
  uint8_t ErrorListEnabled;         // 1 once Init ran
  C_BLPrintout PrintoutBuilder;     // the printout builder C_BLDll::Printout points to

private:
  // The current project's current room, or null.
  DB_Room* CurrentRoom() const;
  // Sets the current project's modified flag.
  void MarkModified();
  // Deletes the object factory with every model object it holds, and the limits checker.
  void ReleaseModel();
  // Closes the databases that are open; used by the destructor and by a construction step
  // that fails.
  void CloseDatabases();
  // True when Load made defaults (the bubble colours then come from the technical database).
  bool settingsDefaulted_ = false;
};

// Appends one element of size bytes to the array *items of *count elements (reallocated through
// the tracked allocator). 0, or -2 when memory runs out (array and count unchanged).
int BL_ArrayAppend(void** items, int32_t* count, size_t size, const void* element);

// A list pointer in a field of a page record: records are byte-packed, so the field may lie at
// any address and is read and written bytewise.
inline DLG_COMBO_ITEM* BL_LoadList(DLG_COMBO_ITEM* const* field) {
  DLG_COMBO_ITEM* list;
  memcpy(&list, field, sizeof(list));
  return list;
}
inline void BL_StoreList(DLG_COMBO_ITEM** field, DLG_COMBO_ITEM* list) { memcpy(field, &list, sizeof(list)); }

// The throw-pattern key of a device kind ("TP_1WAY" ...); the selection dialog's keys name the
// third four-way kind "TP_4WAYRM".
const char* BL_ThrowPatternKey(int kind, bool selectionKeys);

// The sound label of the pages: the settings' sound filter and text 20055 joined by a blank, cut
// to the field.
void BL_SoundLabel(C_BLDll* bl, char* out, size_t size);

// Seconds as hours and minutes "h:mm" into text; a single blank for NULLDOUBLE or 0.
void BL_FormatHours(char* text, size_t size, double seconds);

// A block of the tracked allocator for texts handed to the caller (freed by FreeKandori_XML).
void* BL_Alloc(size_t size);
