// The business logic's one door: the interface object that owns the open databases, the
// settings, the object factory and the current project for its whole life. Front ends create it
// with C_BLDll::Create, call its operations, and release it with C_BLDll::Dispose; the room
// model's objects keep a pointer to it and reach the databases, settings, units and limits
// through its members. The member order and the order of the operations are shared with the
// front ends and are kept as they stand; new operations go at the end.
#pragma once

#include "Bl/BLSettings.h"
#include "Bl/BLUnits.h"
#include "Bl/BLPrintoutOptions.h"
#include "Bl/BLErrorItem.h"
#include "Bl/Point3D.h"
#include "Bl/BLPageRecords.h"

#include <windows.h>
#include <cstdint>

class CDB_ObjFactory;
class DB_Project;
class DB_Room;
class CDB_Part;
class C_BLLimits;
class C_BLPrintout;
class PDraw;
class StorageIO;
struct DR_MINMAXPOINT;
struct DLG_PROJECT_INFORMATION;
struct DLG_ROOM_DESCRIPTION;
struct DLG_VENTILATION;
struct DLG_EXHAUST_DEVICE;
struct DLG_DEVICE_PROPERTIES;
struct DLG_DEVICE_POSITION;
struct DLG_ISOVEL_VIEW;
struct DLG_DEVICE_RESULTS;
struct DLG_DEVICE_PLACEMENT;
struct DLG_AUTOMATIC_SELECTION;
struct DLG_DEVICES_HEIGHT;
struct DLG_PROGRAM_SETTINGS;
struct DLG_PRINT;
struct DLG_PRINT_ROOM;
struct DLG_MENU_AND_TAB;
struct DLG_COMBO_ITEM;
struct DLG_COMBO_TABLE_ROW;

// The program's version, in the caption and the registry key.
#define BL_VERSION "2006.6"

// Mode given to Create: the desktop program or the web link (stored; nothing depends on it).
#define BL_MODE_DESKTOP 1
#define BL_MODE_WEB 2

class ZEF_EXPORT C_BLDll {
public:
  // A new interface object over the databases of the program folder, with the settings of the
  // file (null or empty: the registry). Null only when its memory cannot be had; a failing
  // construction step raises C_BLError with the step's text, having closed what it opened.
  static C_BLDll* Create(int mode, const char* settingsFile);
  // Releases an instance (the project is not saved; the settings are). 0, also for null.
  static int Dispose(C_BLDll* bl);

  // ---- operations, in their fixed order ----------------------------------------------------
  // Makes the first project (one room, not modified) and enables the error list; 0. Raises
  // C_BLError "Fatal error: Cannot create project." when no project results.
  virtual int Init() = 0;
  // Error list.
  virtual int ErrorList_Add(int code, const char* id, const char* text, int severity, int value,
                            const char* detail) = 0;
  virtual void ErrorList_Clear() = 0;
  virtual int ErrorList_GetCount() = 0;
  virtual int ErrorList_GetErrorCount() = 0;
  virtual BL_ERROR_ITEM* ErrorList_GetItem(int index) = 0;
  virtual BL_ERROR_LIST* ErrorList_GetAll(BL_ERROR_LIST* out) = 0;
  // Page records.
  virtual int ProjectInformation_ReadVar(DLG_PROJECT_INFORMATION* data) = 0;
  virtual int ProjectInformation_WriteVar(DLG_PROJECT_INFORMATION* data) = 0;
  virtual int ProjectInformation_UpdateVar(DLG_PROJECT_INFORMATION* data) = 0;
  virtual int RoomDescription_ReadVar(DLG_ROOM_DESCRIPTION* data) = 0;
  virtual int RoomDescription_WriteVar(DLG_ROOM_DESCRIPTION* data) = 0;
  virtual int RoomDescription_UpdateVar(DLG_ROOM_DESCRIPTION* data) = 0;
  virtual int RoomDescription_FreeVar(DLG_ROOM_DESCRIPTION* data) = 0;
  virtual int RoomDescription_AddRoom(DLG_ROOM_DESCRIPTION* data) = 0;
  virtual int RoomDescription_CopyRoom(DLG_ROOM_DESCRIPTION* data) = 0;
  virtual int RoomDescription_DeleteRoom(int* roomId) = 0;
  virtual int Ventilation_ReadVar(DLG_VENTILATION* data) = 0;
  virtual int Ventilation_WriteVar(DLG_VENTILATION* data) = 0;
  virtual int Ventilation_UpdateVar(DLG_VENTILATION* data) = 0;
  virtual int ExhaustDevice_ReadVar(DLG_EXHAUST_DEVICE* data) = 0;
  virtual int ExhaustDevice_WriteVar(DLG_EXHAUST_DEVICE* data) = 0;
  virtual int ExhaustDevice_UpdateVar(DLG_EXHAUST_DEVICE* data) = 0;
  virtual int ExhaustDevice_FreeVar(DLG_EXHAUST_DEVICE* data) = 0;
  virtual int DeviceProperties_ReadVar(DLG_DEVICE_PROPERTIES* data, int partType, const char* productCode) = 0;
  virtual int DeviceProperties_UpdateVar(DLG_DEVICE_PROPERTIES* data) = 0;
  virtual int DeviceProperties_FreeVar(DLG_DEVICE_PROPERTIES* data) = 0;
  // The drawing object, when given, names the view whose viewpoint and scale the record takes.
  virtual int DevicePosition_ReadVar(DLG_DEVICE_POSITION* data, PDraw* draw = nullptr) = 0;
  virtual int DevicePosition_FreeVar(DLG_DEVICE_POSITION* data) = 0;
  virtual int IsovelView_ReadVar(DLG_ISOVEL_VIEW* data) = 0;
  virtual int IsovelView_WriteVar(DLG_ISOVEL_VIEW* data) = 0;
  virtual int IsovelView_FreeVar(DLG_ISOVEL_VIEW* data) = 0;
  // The number of rows made (the rows are in the record); -1 without a record, -2 out of memory.
  virtual int DeviceResults_ReadVar(DLG_DEVICE_RESULTS* data, int columnCode) = 0;
  virtual int DeviceResults_FreeVar(DLG_DEVICE_RESULTS* data) = 0;
  virtual int DeviceResults_SaveSelectedResult(const char* productCode, int devices) = 0;
  virtual int DeviceResults_Sort(DLG_DEVICE_RESULTS* data, int column) = 0;
  virtual int PlaceDevice_ReadVar(DLG_DEVICE_PLACEMENT* data) = 0;
  virtual int PlaceDevice_WriteVar(DLG_DEVICE_PLACEMENT* data) = 0;
  virtual int PlaceDevice_UpdateVar(DLG_DEVICE_PLACEMENT* data) = 0;
  virtual int PlaceDevice_Rotate(DLG_DEVICE_PLACEMENT* data) = 0;
  virtual int AutomaticDeviceSelection_ReadVar(DLG_AUTOMATIC_SELECTION* data) = 0;
  virtual int AutomaticDeviceSelection_WriteVar(DLG_AUTOMATIC_SELECTION* data) = 0;
  virtual int AutomaticDeviceSelection_UpdateVar(DLG_AUTOMATIC_SELECTION* data) = 0;
  virtual int AutomaticDeviceSelection_FreeVar(DLG_AUTOMATIC_SELECTION* data) = 0;
  virtual int AutomaticDeviceSelection_Search() = 0;
  virtual int DevicesHeight_ReadVar(DLG_DEVICES_HEIGHT* data) = 0;
  virtual int DevicesHeight_WriteVar(DLG_DEVICES_HEIGHT* data) = 0;
  virtual int Settings_ReadVar(DLG_PROGRAM_SETTINGS* data) = 0;
  virtual int Settings_UpdateVar(DLG_PROGRAM_SETTINGS* data) = 0;
  virtual int Settings_WriteVar(DLG_PROGRAM_SETTINGS* data) = 0;
  virtual int Settings_FreeVar(DLG_PROGRAM_SETTINGS* data) = 0;
  virtual int Print_ReadVar(DLG_PRINT* data) = 0;
  virtual int Print_WriteVar(DLG_PRINT* data) = 0;
  virtual int Print_UpdateVar(DLG_PRINT* data) = 0;
  virtual int Print_GetCurrentRoom(DLG_PRINT_ROOM* data) = 0;
  virtual int Print_SetCurrentRoom(DLG_PRINT_ROOM* data) = 0;
  // Makes the printout into the 2048-byte name block (project file, output folder; on return the
  // file's base name and the document's path): 0 done; -1 a printout of the rooms and no room is
  // selected for printing (a selected room without devices is printed, saying so); -2 no contents
  // chosen; -3 the printout failed; -4 the output folder or file cannot be used; -5012 the
  // document could not be written.
  virtual int Print_CreatePrintout(char* outputFile, DLG_PRINTOUT_OPTIONS options) = 0;
  virtual int MenuAndTab_UpdateCurrentRoomList(DLG_MENU_AND_TAB* data) = 0;
  virtual int MenuAndTab_FreeVar(DLG_MENU_AND_TAB* data) = 0;
  // Project, room and part commands.
  virtual int NewProject() = 0;
  virtual void CloseProject() = 0;
  virtual int LoadProject(const char* path, int openMode) = 0;
  virtual int SaveProject(const char* path) = 0;
  virtual int SetCurrentRoom(int roomId) = 0;
  virtual int AddRoom() = 0;
  virtual int CopyRoom() = 0;
  virtual int DeleteRoom() = 0;
  virtual int SetRoomSplit(int* horizontal, int* vertical) = 0;
  // A part identifier, or a part's number within the current room (below 1000000), as the
  // choice lists carry it.
  virtual int SetCurrentPart(int partId) = 0;
  // -1 no code, -2 an empty code, -3 no current room, -4 a supply or exhaust device whose product
  // the technical database does not know as one (or nothing was created); 0 added.
  virtual int AddDevice(int typeId, const char* productCode) = 0;
  virtual int AddObstacle() = 0;
  virtual int CopyDevice() = 0;
  virtual int DeletePart() = 0;
  // Deletes every supply device of the current room (clearing the current part when it is one)
  // and marks the project modified.
  virtual int DeleteAllDevices() = 0;
  virtual int HasDevices() = 0;
  virtual int HasDeviceAlternatives() = 0;
  // -1 no code or no current room, -2 an empty code, -3 no current part, -4 a product the
  // technical database does not know as a device of that kind (nothing changes); 0 updated.
  virtual int UpdateDevice(const char* productCode, bool allDevices) = 0;
  virtual int CalculateSoundLevelStringAtPoint(double x, double y, double z, char* out, int outLength) = 0;
  virtual bool IsProjectFileInUse(const char* path) = 0;
  virtual int SetFavoriteDevice(int index, const char* productCode) = 0;
  virtual int SetPartPosWCS(int partId, double x, double y, double z) = 0;
  virtual int GetDeviceThrowText(char* out, int outLength) = 0;
  // Texts and values.
  // The language text of textId; with a format, the arguments printed by it fill the text's
  // parameters %1 to %9 in order. The result stays valid until the next call with a format;
  // null when the text asks for a parameter the arguments do not give.
  virtual const char* GetStrParam(int textId, const char* format, ...) = 0;
  // The three values joined by "/" against the limits: "-" for a value not above 0, "<min" or
  // ">max" outside them (flags bit 0: "-" below min; bit 1: the second and third as "-"). out.
  virtual char* FormatValueLimits(char* out, int outLength, double first, double second, double third,
                                  double min, double max, int precision, int flags) = 0;
  virtual int GetLanguageCharset(int languageId) = 0;
  // Room views and pictures.
  virtual double CreateModelPicture(void* model, RECT* rect, int part, int view, int drawMode, int colourMode) = 0;
  virtual double DrawModel(PDraw* draw, HWND hwnd, HDC hdc, StorageIO* storage, RECT* rect, int part, int view,
                           int drawMode, int colourMode) = 0;
  virtual int DrawIsovelSample(HWND hwnd, HDC hdc, StorageIO* storage, RECT* rect, int sample, int colour) = 0;
  virtual int GetModelExtents(int first, DR_MINMAXPOINT* firstBox, int second, DR_MINMAXPOINT* secondBox, int third,
                              DR_MINMAXPOINT* thirdBox, int options) = 0;
  virtual int SetPartPosDimDCS(PDraw* draw, int part, POINT3D position, POINT3D size, RECT viewRect,
                               POINT3D eyeCentre, double scale, int view) = 0;
  virtual int TranslateDCStoMM(PDraw* draw, int x, int y, double* out, RECT viewRect, POINT3D eyeCentre,
                               double scale, int view) = 0;
  virtual void FitViewToModel(PDraw* draw) = 0;
  virtual void SetViewScale(PDraw* draw, double factor) = 0;
  virtual void SetViewDirection(PDraw* draw, int code, double* values) = 0;
  // Choice lists.
  virtual int ComboData_FillByText(HWND dialog, int controlId, DLG_COMBO_ITEM* list, char* text) = 0;
  virtual int ComboData_FillByValue(HWND dialog, int controlId, DLG_COMBO_ITEM* list, double value) = 0;
  virtual int ComboData_FillFromTable(HWND dialog, int controlId, DLG_COMBO_TABLE_ROW* table) = 0;
  virtual int ComboData_ReadVar(DLG_COMBO_ITEM** list, int techDb, char* key) = 0;
  virtual int ComboData_FreeVar(DLG_COMBO_ITEM** list) = 0;
  // Product diagrams and drawing objects.
  virtual int DrawPressureDropDiagram(HDC hdc, StorageIO* storage, int left, int top, int width, int height,
                                      int partType, const char* productCode, int devices, bool markWorkingPoint,
                                      int option) = 0;
  virtual int DrawThrowLengthDiagram(HDC hdc, StorageIO* storage, int left, int top, int width, int height,
                                     int partType, const char* productCode, int devices) = 0;
  virtual int CreateModelObjects(PDraw* draw, int part) = 0;
  // The outer size (mm) and shape of a product from the CAD product's database: 200 x 200 x 30,
  // not turned, a box, when it has no shape. 0, or -1 for a null output or no shape attribute.
  virtual int GetDeviceModel(const char* className, const char* productCode, int deviceKind, int positionGroup,
                             POINT3D* size, int* turned, int* shapeKind) = 0;
  virtual int FitPartToRoom(CDB_Part* part) = 0;
  virtual int DrawCO2Diagram(HDC hdc, StorageIO* storage, int left, int top, int width, int height) = 0;
  // Exchange with the CAD product.
  virtual int FromKandori_XML(const char* xml, int sessionId, char** answer) = 0;
  virtual int ToKandori_XML(char** text) = 0;
  virtual int FreeKandori_XML(char* text) = 0;
  virtual int KandoriPlugIn_Init(const char* basePath) = 0;
  virtual int KandoriPlugIn_Close(const char* basePath) = 0;
  virtual int SetDevicePosFromKandori(POINT3D* point, POINT3D* direction, POINT3D* normal) = 0;
  virtual int SendMail(const char* filePath) = 0;
  virtual int ConvertProject() = 0;
  virtual int ConvertRoom(DB_Room* room) = 0;

  // ---- members read and written by the front ends and the room model -------------------------
  int ProjectDb;                  // project working database (hPrj)
  int TechDb;                     // technical database "KTTechnicalData"
  int KandoriDb;                  // the CAD product's technical database "Tarsel_06c.zrd"
  int TextTable;                  // text database "KTText"
  char FileName[260];             // path of the open project file; empty when none
  char HelpFile[260];             // program folder, separator, text 3
  char Caption[260];              // text 1 - text 2 version
  char SettingsFile[260];         // settings file given to Create; empty: the registry
  char PlugInPath[260];           // base path of the plug-in exchange files
  CDB_ObjFactory* Factory;        // owns every model object
  DB_Project* Project;            // current project; null until Init
  C_BLSettings Settings;          // program settings
  C_BLUnits Units;                // unit converter (points back here)
  C_BLLimits* Limits;             // value-limit checker (its owner is this object)
  C_BLPrintout* Printout;         // printout builder, held by the object
  uint8_t PlugInMode;             // 1 when running as the CAD product's plug-in
  int32_t Mode;                   // the mode given to Create

  // True when the project has a current room (the operations on devices need one).
  bool HasCurrentRoom() const;

protected:
  C_BLDll(int mode, const char* settingsFile);
  virtual ~C_BLDll();
  C_BLDll(const C_BLDll&) = delete;
  C_BLDll& operator=(const C_BLDll&) = delete;
};
