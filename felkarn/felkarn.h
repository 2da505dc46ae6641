/* The web link library libfelkarn.so for hosts: a web server component drives the business logic
 * through these functions, one request (one business-logic object of its own) per user of the web
 * front end.
 *
 * Loading and calling. Load the library with dlopen and take the functions by name with dlsym, or
 * link it. Every function is a plain C function; on the original 32-bit system they used the
 * standard calling convention (the callee removes the arguments), DrawIsovelSample the C one; on
 * this platform there is one convention and FELKARN_CALL / FELKARN_CDECL are empty. Two functions,
 * DevicesHeight_ReadVar and DevicesHeight_WriteVar, are exported only under their decorated C++
 * names (a function of an int and a DLG_DEVICES_HEIGHT pointer returning int): a C++ host that
 * includes this header links them as declared; a host that loads by name asks for
 * FELKARN_DEVICESHEIGHT_READVAR_SYMBOL and FELKARN_DEVICESHEIGHT_WRITEVAR_SYMBOL.
 * The ordinal of each export on the original system is given in its comment.
 *
 * Requests. lnkAllocateRequest gives a request number (2 for the first request after loading, then
 * 3, 4, ...; never reused while the library stays loaded); every other function takes it first.
 * For a number that is not allocated a function answers -1 (-1.0 for a double result) and writes
 * "Link not found ReqID=%d %s#%d" as a diagnostics message. lnkReleaseRequest ends the request and
 * releases everything the host obtained from it. A release never waits for a call: one made while
 * a call of the request still runs (a host's fault) takes the request away from every later call at
 * once and answers 0; the running call ends normally and the request goes with it.
 *
 * Results. Each forwarding function answers what its business-logic operation answers. An exception
 * raised inside the business logic never reaches the host: the function answers -1 (-1.0) and
 * writes a warning "Unknown exception in function '...' ... ReqID=%d %s#%d".
 *
 * Threads. The host may call from any number of threads, and calls for different requests run in
 * parallel. So do pictures and printouts: the host need not draw for one request at a time, since
 * every drawing keeps its state (fonts, colours, diagram) to itself and locks only the drawing
 * objects it uses, so pictures of different requests are drawn at the same time and come out as
 * when drawn alone. Calls for one request are not serialised by the library: the host must not
 * make two calls for the same request at the same time. Allocation and release are serialised
 * with each other and with every lookup.
 *
 * Records and buffers belong to the caller. What a read allocates inside a record (choice lists,
 * device, obstacle and result arrays) is released by the record's free function, or with the request.
 *
 * Call log. Every call that found its request writes an entry and an exit line through the
 * diagnostics messages, "In  <prefix>  ReqID=<n>  <module>#<line>  dd.mm.yyyy hh:mm:ss:mmm  <suffix>"
 * and "Out ..." alike, in UTC. Messages are silent unless the host turns the base library's message
 * mode on (PDebug::SetLogMode), after its first request is allocated.
 *
 * Signatures. Where the functions' first table named other argument types, the business
 * operations' own types are taken, so that nothing is cut to 32 bits: PlaceDevice_Rotate takes a
 * DLG_DEVICE_PLACEMENT pointer; TranslateDCStoMM takes the point as two ints and one pointer to
 * three doubles; SetFavoriteDevice takes a favourite index 0 to 7; CalculateSoundLevelStringAtPoint
 * takes the text buffer's size as an int.
 */
#ifndef FELKARN_H
#define FELKARN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define FELKARN_EXTERN_C extern "C"
#define FELKARN_STATIC_ASSERT(condition, text) static_assert(condition, text)
#else
#define FELKARN_EXTERN_C
#define FELKARN_STATIC_ASSERT(condition, text) _Static_assert(condition, text)
#endif
#define FELKARN_API FELKARN_EXTERN_C __attribute__((visibility("default")))
#define FELKARN_CALL
#define FELKARN_CDECL

/* ---- records -------------------------------------------------------------------------------- */
/* Byte-packed, as the business logic shares them; sizes are checked below. Values are in the units
 * of the request's settings. Pointers mark lists and arrays filled by reads. */
#pragma pack(push, 1)

/* One choice of a list; a list ends with an item whose value is the "no value" float
 * (bits 0xFF7FC99E). */
typedef struct DLG_COMBO_ITEM {
  float value;
  int32_t textId;   /* language text shown; 0: text is shown */
  char text[1024];
} DLG_COMBO_ITEM;

typedef struct DLG_MENU_AND_TAB {
  int32_t reserved;
  DLG_COMBO_ITEM* rooms;  /* value: room id; text "n: name" */
} DLG_MENU_AND_TAB;

typedef struct DLG_PROJECT_INFORMATION {
  char projectName[128];
  char house[128];
  char city[128];
  char madeBy[128];
  char date[128];
  char notes[8192];
} DLG_PROJECT_INFORMATION;

typedef struct DLG_ROOM_DESCRIPTION {
  int32_t roomType;
  int32_t hasParts;
  char title[128];
  int32_t principle;              /* 1 mixing, 2 displacement */
  int32_t displacementWithParts;
  int32_t mixingWithParts;
  double length;
  double width;
  double height;
  char areaText[128];
  int32_t activity;
  double absorption;
  int32_t lengthUnit;
  int32_t areaUnit;
  int32_t volumeUnit;
  int32_t soundFilter;
  int32_t questions[5];
  char message[1024];
  int32_t roomId;
  int32_t applyTypeDefaults;
  DLG_COMBO_ITEM* roomTypes;
  DLG_COMBO_ITEM* activities;
  DLG_COMBO_ITEM* absorptions;
  int32_t checkSound;
  int32_t checkEndVelocity;
  int32_t checkThrow;
  int32_t checkTemperature;
  DLG_COMBO_ITEM* soundLevels;
  DLG_COMBO_ITEM* damperModes;
  DLG_COMBO_ITEM* endVelocities;
  int32_t soundLimit;
  int32_t damperMode;
  double endVelocityLimit;
  char soundLabel[128];
} DLG_ROOM_DESCRIPTION;

#define FELKARN_VENT_LINES 7  /* CO2 at steady state, room temperature, cooling, airflow,
                                 airflow per area, supply temperature, gradient */
typedef struct DLG_VENTILATION {
  double supplyCO2;
  int32_t persons;
  double values[FELKARN_VENT_LINES];
  double reserved;
  double coolingEffect;
  double exhaustTemperature;
  double floorTemperature;
  double co2Load;
  char buildUpTime[128];
  char timeTo1000ppm[128];
  int32_t given[FELKARN_VENT_LINES];
  int32_t gradientShown;
  int32_t mayBeGiven[FELKARN_VENT_LINES];
  int32_t flowDecimals;
  int32_t flowUnit;
  int32_t flowPerAreaUnit;
  int32_t temperatureUnit;
  int32_t gradientUnit;
  int32_t powerPerAreaUnit;
  char message[1024];
} DLG_VENTILATION;

typedef struct DLG_EXHAUST_DEVICE {
  int32_t include;
  double totalAirflow;
  int32_t number;
  double airflowPerDevice;
  int32_t damperMode;
  char productCode[128];
  char soundText[128];
  int32_t flowDecimals;
  int32_t flowUnit;
  int32_t soundFilter;
  char message[1024];
  int32_t storing;
  DLG_COMBO_ITEM* damperModes;
} DLG_EXHAUST_DEVICE;

typedef struct DLG_DEVICES_HEIGHT {
  int32_t unit;   /* text number of the length unit */
  double height;  /* the "no value" double -1.7e38: unchanged */
} DLG_DEVICES_HEIGHT;

/* One supply device of DLG_DEVICE_POSITION (308 bytes); the box is in device coordinates. */
typedef struct DLG_DEVICE_RECORD {
  int32_t id;
  char productName[128];
  char pressureText[128];
  double x, y, z;
  double sizeX, sizeY, sizeZ;
} DLG_DEVICE_RECORD;

/* One obstacle of DLG_DEVICE_POSITION (52 bytes). */
typedef struct DLG_OBSTACLE_RECORD {
  int32_t id;
  double x, y, z;
  double sizeX, sizeY, sizeZ;
} DLG_OBSTACLE_RECORD;

typedef struct DLG_DEVICE_POSITION {
  int32_t roomId;
  int32_t currentPart;
  double roomCorner[3];
  double roomSize[3];
  char soundText[128];
  int32_t reserved;
  char airflowText[128];
  int32_t splitX;
  int32_t splitY;
  int32_t deviceCount;
  int32_t obstacleCount;
  DLG_DEVICE_RECORD* devices;
  DLG_OBSTACLE_RECORD* obstacles;
  double viewpoint[3];
  double scale;
  int32_t selectionColour;
  char favourites[1024];
  char favouriteThrows[1024];
  int32_t principle;
} DLG_DEVICE_POSITION;

typedef struct DLG_DEVICE_PROPERTIES {
  int32_t partType;            /* 210 supply, 220 exhaust, 0 the current part */
  int32_t principle;
  int32_t devicesForAirflow;
  int32_t throwCode;
  int32_t device;
  int32_t product;
  double roomAttenuation;
  DLG_COMBO_ITEM* throws;
  DLG_COMBO_ITEM* devices;
  DLG_COMBO_ITEM* sizes;
  char drawing[260];
  char picture[260];
  char dimensions[1024];
  int32_t soundCorrections[8];
  int32_t relativeSpectrum[8];
  char placementText[1024];
  char productCode[128];
  char flowWarning[128];
} DLG_DEVICE_PROPERTIES;

/* One row of DLG_DEVICE_RESULTS (334 bytes). */
typedef struct DLG_RESULT_RECORD {
  int32_t devices;
  int32_t flags;
  char velocity[10];
  char airflow[10];
  char throwText[10];
  char productCode[128];
  char productText[128];
  char pressureText[20];
  char soundText[20];
} DLG_RESULT_RECORD;

typedef struct DLG_DEVICE_RESULTS {
  DLG_RESULT_RECORD* rows;
  int32_t rowCount;
  char titles[8][100];
} DLG_DEVICE_RESULTS;

typedef struct DLG_ISOVEL_VIEW {
  int32_t currentDevice;
  int32_t storeEndVelocity;
  double endVelocity;
  int32_t airflowGiven;
  double roomAirflow;
  double exhaustAirflow;
  int32_t supplyTemperatureGiven;
  double supplyTemperature;
  double supplyTemperatureLimit;
  int32_t angleAdjustable;
  double throwAngle;
  int32_t flowUnit;
  int32_t temperatureUnit;
  DLG_COMBO_ITEM* devices;
  DLG_COMBO_ITEM* endVelocities;
  char throwText[1024];
  int32_t warningFlag;
  char warning[1024];
} DLG_ISOVEL_VIEW;

typedef struct DLG_DEVICE_PLACEMENT {
  int32_t part;
  double x;
  double y;
  double height;
  int32_t applyToAll;
  double length;
  double width;
  double partHeight;
  int32_t rotation;            /* 0, 90, 180 or 270 */
  double throwAngle;
  int32_t obstacle;
  int32_t angleAdjustable;
  int32_t dimensionUnit;
  char roomDimensions[1024];
  char message[1024];
} DLG_DEVICE_PLACEMENT;

typedef struct DLG_AUTOMATIC_SELECTION {
  int32_t minDevices;
  int32_t maxDevices;
  int32_t position;
  int32_t throwCode;
  int32_t group;
  int32_t device;
  int32_t damper;
  int32_t walls;
  int32_t wallPosition;
  DLG_COMBO_ITEM* positions;
  DLG_COMBO_ITEM* throws;
  DLG_COMBO_ITEM* groups;
  DLG_COMBO_ITEM* deviceNames;
  DLG_COMBO_ITEM* deviceIds;
  DLG_COMBO_ITEM* dampers;
  char soundLabel[128];
  char throwKeys[1024];
} DLG_AUTOMATIC_SELECTION;

typedef struct DLG_PROGRAM_SETTINGS {
  int32_t language;
  DLG_COMBO_ITEM* languages;
  int32_t fontChoice;
  DLG_COMBO_ITEM* fonts;
  char fontName[128];
  int32_t metric;
  int32_t lengthUnitText;
  int32_t temperatureUnitText;
  int32_t pressureUnitText;
  int32_t flowUnit;
  DLG_COMBO_ITEM* flowUnits;
  int32_t soundFilter;
  DLG_COMBO_ITEM* soundFilters;
  int32_t bubbleColour1;
  int32_t bubblePattern1;
  int32_t bubbleColour2;
  int32_t bubblePattern2;
} DLG_PROGRAM_SETTINGS;

typedef struct DLG_PRINT {
  int32_t rooms;
  int32_t catalogue;
  int32_t technical;
  int32_t deviceList;
  int32_t co2;
  int32_t summary;
  int32_t views;               /* 1 top, 2 north, 4 east, 8 south, 16 west */
  int32_t outputKind;          /* 1 PDF, 2 RTF */
} DLG_PRINT;

typedef struct DLG_PRINT_ROOM {
  int32_t selected;
  char label[1024];
  int32_t index;               /* from 0 in the project's order */
  int32_t found;
} DLG_PRINT_ROOM;

#pragma pack(pop)

/* Passed by value to Print_CreatePrintout (natural alignment, 1036 bytes). */
typedef struct DLG_PRINTOUT_OPTIONS {
  char productCode[1024];      /* empty: the printout of the rooms chosen for printing */
  int32_t exhaust;
  int32_t deviceOnly;
  int32_t principle;
} DLG_PRINTOUT_OPTIONS;

#define FELKARN_PTR_SIZE sizeof(void*)
FELKARN_STATIC_ASSERT(sizeof(DLG_COMBO_ITEM) == 1032, "choice item layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_MENU_AND_TAB) == 4 + FELKARN_PTR_SIZE, "room selector layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_PROJECT_INFORMATION) == 8832, "project page layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_ROOM_DESCRIPTION) == 1540 + 6 * FELKARN_PTR_SIZE &&
                          offsetof(DLG_ROOM_DESCRIPTION, soundLabel) == 1412 + 6 * FELKARN_PTR_SIZE,
                      "room page layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_VENTILATION) == 1472, "ventilation page layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_EXHAUST_DEVICE) == 1324 + FELKARN_PTR_SIZE, "exhaust page layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_DEVICES_HEIGHT) == 12, "devices height layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_DEVICE_RECORD) == 308 && offsetof(DLG_DEVICE_RECORD, x) == 260, "device row layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_OBSTACLE_RECORD) == 52, "obstacle row layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_DEVICE_POSITION) == 2420 + 2 * FELKARN_PTR_SIZE, "device-position layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_DEVICE_PROPERTIES) == 2920 + 3 * FELKARN_PTR_SIZE, "device-properties layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_RESULT_RECORD) == 334, "result row layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_DEVICE_RESULTS) == 804 + FELKARN_PTR_SIZE, "results layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_ISOVEL_VIEW) == 2128 + 2 * FELKARN_PTR_SIZE, "isovel page layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_DEVICE_PLACEMENT) == 2128, "place-device layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_AUTOMATIC_SELECTION) == 1188 + 6 * FELKARN_PTR_SIZE, "automatic-selection layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_PROGRAM_SETTINGS) == 176 + 4 * FELKARN_PTR_SIZE, "settings dialog layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_PRINT) == 32, "printout choices layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_PRINT_ROOM) == 1036, "printout room layout");
FELKARN_STATIC_ASSERT(sizeof(DLG_PRINTOUT_OPTIONS) == 1036, "printout options layout");

/* ---- requests (ordinals 1, 2, 10, 11) ----------------------------------------------------------- */

/* 1. A new request with its own business-logic object, made with the settings file (null or empty:
 * the settings in the registry); prefix and suffix (null: empty) open and close every log line of
 * the request. The settings file is read, and written at release; it must be absent, empty or a
 * settings block already, else the request is refused. The new request number, or -1 (also when
 * the numbers are used up). */
FELKARN_API int FELKARN_CALL lnkAllocateRequest(const char* settingsPath, const char* logPrefix, const char* logSuffix);
/* 2. Releases the request: its project is closed unsaved, its settings written, its own folder
 * removed. 0, or -1 for a number not allocated. */
FELKARN_API int FELKARN_CALL lnkReleaseRequest(int request);
/* 10. The request's text database handle; 0 after a failure; -1 for a number not allocated. */
FELKARN_API int FELKARN_CALL utilGetPTextHandle(int request);
/* 11. The request uses the host's text database handle from now on; the host keeps it open while
 * the request lives and closes it itself (the request closes only its own at release). 0; -1 for
 * a number not allocated. */
FELKARN_API int FELKARN_CALL utilSetPTextHandle(int request, int textHandle);

/* ---- page records: read, update (0, or a text number / -1 with the record's message), write, free */

#ifdef __cplusplus
/* 3, 4. Exported under their decorated C++ names only. */
__attribute__((visibility("default"))) int FELKARN_CALL DevicesHeight_ReadVar(int request, DLG_DEVICES_HEIGHT* data);
__attribute__((visibility("default"))) int FELKARN_CALL DevicesHeight_WriteVar(int request, DLG_DEVICES_HEIGHT* data);
#endif
#define FELKARN_DEVICESHEIGHT_READVAR_SYMBOL "_Z21DevicesHeight_ReadVariP18DLG_DEVICES_HEIGHT"
#define FELKARN_DEVICESHEIGHT_WRITEVAR_SYMBOL "_Z22DevicesHeight_WriteVariP18DLG_DEVICES_HEIGHT"

FELKARN_API int FELKARN_CALL ProjectInformation_ReadVar(int request, DLG_PROJECT_INFORMATION* data);   /* 101 */
FELKARN_API int FELKARN_CALL ProjectInformation_WriteVar(int request, DLG_PROJECT_INFORMATION* data);  /* 102 */
FELKARN_API int FELKARN_CALL ProjectInformation_UpdateVar(int request, DLG_PROJECT_INFORMATION* data); /* 103 */
FELKARN_API int FELKARN_CALL RoomDescription_ReadVar(int request, DLG_ROOM_DESCRIPTION* data);         /* 120 */
FELKARN_API int FELKARN_CALL RoomDescription_WriteVar(int request, DLG_ROOM_DESCRIPTION* data);        /* 121 */
FELKARN_API int FELKARN_CALL RoomDescription_UpdateVar(int request, DLG_ROOM_DESCRIPTION* data);       /* 122 */
FELKARN_API int FELKARN_CALL RoomDescription_FreeVar(int request, DLG_ROOM_DESCRIPTION* data);         /* 123 */
FELKARN_API int FELKARN_CALL RoomDescription_AddRoom(int request, DLG_ROOM_DESCRIPTION* data);         /* 124 */
FELKARN_API int FELKARN_CALL RoomDescription_CopyRoom(int request, DLG_ROOM_DESCRIPTION* data);        /* 125 */
FELKARN_API int FELKARN_CALL RoomDescription_DeleteRoom(int request, int* roomId);                     /* 126 */
FELKARN_API int FELKARN_CALL Ventilation_ReadVar(int request, DLG_VENTILATION* data);                  /* 140 */
FELKARN_API int FELKARN_CALL Ventilation_WriteVar(int request, DLG_VENTILATION* data);                 /* 141 */
FELKARN_API int FELKARN_CALL Ventilation_UpdateVar(int request, DLG_VENTILATION* data);                /* 142 */
FELKARN_API int FELKARN_CALL DevicePosition_ReadVar(int request, DLG_DEVICE_POSITION* data);           /* 160 */
FELKARN_API int FELKARN_CALL DevicePosition_FreeVar(int request, DLG_DEVICE_POSITION* data);           /* 161 */
FELKARN_API int FELKARN_CALL IsovelView_ReadVar(int request, DLG_ISOVEL_VIEW* data);                   /* 181 */
FELKARN_API int FELKARN_CALL IsovelView_WriteVar(int request, DLG_ISOVEL_VIEW* data);                  /* 182 */
FELKARN_API int FELKARN_CALL IsovelView_FreeVar(int request, DLG_ISOVEL_VIEW* data);                   /* 183 */
FELKARN_API int FELKARN_CALL PlaceDevice_ReadVar(int request, DLG_DEVICE_PLACEMENT* data);             /* 201 */
FELKARN_API int FELKARN_CALL PlaceDevice_WriteVar(int request, DLG_DEVICE_PLACEMENT* data);            /* 202 */
FELKARN_API int FELKARN_CALL PlaceDevice_UpdateVar(int request, DLG_DEVICE_PLACEMENT* data);           /* 203 */
/* 205. Turns the current supply device by 90 degrees, in the record and in the room. */
FELKARN_API int FELKARN_CALL PlaceDevice_Rotate(int request, DLG_DEVICE_PLACEMENT* data);
/* 221. partType 210 supply, 220 exhaust, 0 the current part; productCode may be null. */
FELKARN_API int FELKARN_CALL DeviceProperties_ReadVar(int request, DLG_DEVICE_PROPERTIES* data, int partType,
                                                      const char* productCode);
FELKARN_API int FELKARN_CALL DeviceProperties_UpdateVar(int request, DLG_DEVICE_PROPERTIES* data);     /* 222 */
FELKARN_API int FELKARN_CALL DeviceProperties_FreeVar(int request, DLG_DEVICE_PROPERTIES* data);       /* 223 */
FELKARN_API int FELKARN_CALL AutomaticDeviceSelection_ReadVar(int request, DLG_AUTOMATIC_SELECTION* data);   /* 261 */
FELKARN_API int FELKARN_CALL AutomaticDeviceSelection_WriteVar(int request, DLG_AUTOMATIC_SELECTION* data);  /* 262 */
FELKARN_API int FELKARN_CALL AutomaticDeviceSelection_UpdateVar(int request, DLG_AUTOMATIC_SELECTION* data); /* 263 */
FELKARN_API int FELKARN_CALL AutomaticDeviceSelection_FreeVar(int request, DLG_AUTOMATIC_SELECTION* data);   /* 264 */
FELKARN_API int FELKARN_CALL AutomaticDeviceSelection_Search(int request);                                  /* 265 */
/* 280. The number of result rows made (in data->rows), -1 without a record, -2 out of memory. */
FELKARN_API int FELKARN_CALL DeviceResults_ReadVar(int request, DLG_DEVICE_RESULTS* data, int sortCode);
FELKARN_API int FELKARN_CALL DeviceResults_FreeVar(int request, DLG_DEVICE_RESULTS* data);             /* 281 */
FELKARN_API int FELKARN_CALL DeviceResults_SaveSelectedResult(int request, const char* productCode, int devices); /* 282 */
FELKARN_API int FELKARN_CALL MenuAndTab_UpdateCurrentRoomList(int request, DLG_MENU_AND_TAB* data);    /* 300 */
FELKARN_API int FELKARN_CALL MenuAndTab_FreeVar(int request, DLG_MENU_AND_TAB* data);                  /* 301 */
FELKARN_API int FELKARN_CALL Print_ReadVar(int request, DLG_PRINT* data);                              /* 320 */
FELKARN_API int FELKARN_CALL Print_WriteVar(int request, DLG_PRINT* data);                             /* 321 */
FELKARN_API int FELKARN_CALL Print_UpdateVar(int request, DLG_PRINT* data);                            /* 322 */
FELKARN_API int FELKARN_CALL Print_GetCurrentRoom(int request, DLG_PRINT_ROOM* data);                  /* 323 */
FELKARN_API int FELKARN_CALL Print_SetCurrentRoom(int request, DLG_PRINT_ROOM* data);                  /* 324 */
/* 325. nameBlock is 2048 bytes: the project file whose name heads the printout in the first 1024,
 * the output folder in the second 1024 (empty: a folder of the request's own under the temporary
 * folder, so that requests printing at once never share a file; it is removed with the request,
 * so take the document before releasing). On return the second half holds the document's path.
 * Nothing is written beyond the 2048 bytes. A printout into any folder but the temporary folder
 * itself ends after about 50 pages. 0, or the printout's negative result. */
FELKARN_API int FELKARN_CALL Print_CreatePrintout(int request, char* nameBlock, DLG_PRINTOUT_OPTIONS options);
FELKARN_API int FELKARN_CALL ExhaustDevice_ReadVar(int request, DLG_EXHAUST_DEVICE* data);             /* 340 */
FELKARN_API int FELKARN_CALL ExhaustDevice_WriteVar(int request, DLG_EXHAUST_DEVICE* data);            /* 341 */
FELKARN_API int FELKARN_CALL ExhaustDevice_UpdateVar(int request, DLG_EXHAUST_DEVICE* data);           /* 342 */
FELKARN_API int FELKARN_CALL ExhaustDevice_FreeVar(int request, DLG_EXHAUST_DEVICE* data);             /* 343 */
FELKARN_API int FELKARN_CALL Settings_ReadVar(int request, DLG_PROGRAM_SETTINGS* data);                /* 460 */
FELKARN_API int FELKARN_CALL Settings_UpdateVar(int request, DLG_PROGRAM_SETTINGS* data);              /* 461 */
FELKARN_API int FELKARN_CALL Settings_WriteVar(int request, DLG_PROGRAM_SETTINGS* data);               /* 462 */
FELKARN_API int FELKARN_CALL Settings_FreeVar(int request, DLG_PROGRAM_SETTINGS* data);                /* 463 */

/* ---- record copies (162, 163, 283) -------------------------------------------------------------- */
/* Copy element `index` of an array that the request's last DevicePosition_ReadVar (obstacles,
 * devices) or DeviceResults_ReadVar (rows) handed out, until that record's next read or free, into
 * out (52, 308 or 334 bytes). A negative index copies nothing and answers 0; 0 after a copy; -1 for
 * an array the request did not hand out or an index not below its count. */
FELKARN_API int FELKARN_CALL GetDlgObstacleRecord(int request, DLG_OBSTACLE_RECORD* out, const DLG_OBSTACLE_RECORD* array,
                                                  int index);
FELKARN_API int FELKARN_CALL GetDlgDeviceRecord(int request, DLG_DEVICE_RECORD* out, const DLG_DEVICE_RECORD* array,
                                                int index);
FELKARN_API int FELKARN_CALL GetDlgResultRecord(int request, DLG_RESULT_RECORD* out, const DLG_RESULT_RECORD* array,
                                                int index);

/* ---- pictures into files (241, 243, 244, 246) ---------------------------------------------------- */
/* The picture goes into the file named (its extension, e.g. ".png", gives the format), replacing it
 * whole, and only when the drawing succeeded (an answer of 0 or more): after a failure the file is
 * as it was. x, y, width, height give the drawing rectangle; the picture is width x height pixels,
 * each side 1 to FELKARN_PICTURE_SIDE_MAX and at most FELKARN_PICTURE_PIXELS_MAX pixels in all
 * (about 130 MB while it is drawn). -1 (-1.0) for a rectangle whose corner x + width or y + height
 * lies beyond the int range, a picture beyond that bound, or a file that cannot be written. The
 * file is not synced to the disk: after a power loss a picture may be missing or torn, and is drawn
 * again. */
#define FELKARN_PICTURE_SIDE_MAX 8192
#define FELKARN_PICTURE_PIXELS_MAX (16L * 1024 * 1024)
/* 241. The pressure-drop and sound diagram of a product; partType 210 or 220. */
FELKARN_API int FELKARN_CALL DrawPressureDropDiagram(int request, const char* fileName, int x, int y, int width,
                                                     int height, int partType, const char* productCode, int devices,
                                                     unsigned char showOperatingPoint, int penWidth);
/* 243. The current room's model in the view code's view, drawn with GDI; the drawing scale. */
FELKARN_API double FELKARN_CALL DrawModel(int request, const char* fileName, int x, int y, int width, int height,
                                          int partFilter, int viewCode);
/* 244. A sample of a throw bubble's fill pattern and colour (caller-cleans convention). */
FELKARN_API int FELKARN_CDECL DrawIsovelSample(int request, const char* fileName, int x, int y, int width, int height,
                                               int pattern, int colour);
/* 246. The current room's CO2 build-up diagram. */
FELKARN_API int FELKARN_CALL DrawCO2Diagram(int request, const char* fileName, int x, int y, int width, int height);

/* ---- plan coordinates (245, 413) ---------------------------------------------------------------- */
/* Both work in the plan view (view code 5) of a picture drawn into the rectangle; -1 (-1.0) for a
 * rectangle whose corner left + width or top + height lies beyond the int range. */
/* 245. The point (x, y) of the picture in model millimetres into out[0..2]; 0.0 or -1.0. */
FELKARN_API double FELKARN_CALL TranslateDCStoMM(int request, int x, int y, double* out, int left, int top, int width,
                                                 int height);
/* 413. Moves or sizes the part from picture coordinates. */
FELKARN_API int FELKARN_CALL SetPartPosDimDCS(int request, int partId, double x, double y, double z, double dx,
                                              double dy, double dz, int left, int top, int width, int height);

/* ---- project, rooms and parts (401 - 422) ------------------------------------------------------- */
FELKARN_API int FELKARN_CALL SetRoomSplit(int request, int* horizontal, int* vertical);                /* 401 */
FELKARN_API int FELKARN_CALL SetCurrentRoom(int request, int roomId);                                   /* 402 */
FELKARN_API int FELKARN_CALL AddRoom(int request);                                                      /* 403 */
FELKARN_API int FELKARN_CALL DeleteRoom(int request);                                                   /* 404 */
FELKARN_API int FELKARN_CALL SetCurrentPart(int request, int partId);                                   /* 405 */
/* 406. partType 210 supply, 220 exhaust. */
FELKARN_API int FELKARN_CALL AddDevice(int request, int partType, const char* productCode);
/* 407. allDevices non-zero: every supply device of the room takes the product. */
FELKARN_API int FELKARN_CALL UpdateDevice(int request, const char* productCode, int allDevices);
FELKARN_API int FELKARN_CALL AddObstacle(int request);                                                  /* 408 */
FELKARN_API int FELKARN_CALL DeleteAllDevices(int request);                                             /* 409 */
FELKARN_API int FELKARN_CALL DeletePart(int request);                                                   /* 410 */
FELKARN_API int FELKARN_CALL HasDevices(int request);                                                   /* 411 */
FELKARN_API int FELKARN_CALL HasDeviceAlternatives(int request);                                        /* 412 */
FELKARN_API int FELKARN_CALL NewProject(int request);                                                   /* 414 */
/* 415. Favourite `index` (0 to 7) of the current room's ventilation principle. */
FELKARN_API int FELKARN_CALL SetFavoriteDevice(int request, int index, const char* productCode);
/* 416. Millimetres; a negative coordinate keeps the old one; partId below 1: the current part. */
FELKARN_API int FELKARN_CALL SetPartPosWCS(int request, int partId, double x, double y, double z);
FELKARN_API int FELKARN_CALL CopyRoom(int request);                                                     /* 417 */
/* 418. Opens the project file for reading and writing: 0 when it loaded. When it cannot be loaded
 * (missing, damaged, cut short) the answer is the load's negative result, and the request is left
 * with a new empty project, on which the front end may go on. */
FELKARN_API int FELKARN_CALL LoadProject(int request, const char* path);
/* 419. Saves the project there (null: its own file) and makes it the project's file. */
FELKARN_API int FELKARN_CALL SaveProject(int request, const char* path);
/* 420. The current room's id, else the first room's; -1 without rooms. */
FELKARN_API int FELKARN_CALL GetCurrentRoom(int request);
/* 421. The sound level text at the point (millimetres; x = y = -1: the current device) into text,
 * at most size bytes with its end. */
FELKARN_API int FELKARN_CALL CalculateSoundLevelStringAtPoint(int request, double x, double y, double z, char* text,
                                                              int size);
FELKARN_API int FELKARN_CALL CopyDevice(int request);                                                   /* 422 */

/* ---- exchange with the CAD product (465 - 467) -------------------------------------------------- */
/* Texts handed out in *answer and *text are released with FreeKandori_XML. */
FELKARN_API int FELKARN_CALL FromKandori_XML(int request, const char* xml, int sessionId, char** answer);
FELKARN_API int FELKARN_CALL ToKandori_XML(int request, char** text);
FELKARN_API int FELKARN_CALL FreeKandori_XML(int request, char* text);

#endif /* FELKARN_H */
