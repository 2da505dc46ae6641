// The page records: one plain record per page or dialog of the front ends, owned by the caller,
// filled by the page's read operation, checked by its update, stored by its write and released
// by its free. Records are byte-packed and shared with the front ends as they stand; records that
// hold no pointer keep their size everywhere, the others grow with the pointer width.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// One element of a choice list. A list is one tracked block of items ending with an item whose
// value is NULLFLOAT, text number 0 and an empty text; an empty list is a null pointer.
struct DLG_COMBO_ITEM {
  float value;       // the code, number, velocity or index the choice stands for
  int32_t textId;    // language text shown; 0: the text field is shown
  char text[1024];   // shown when textId is 0; lists from the technical database keep the value here
};

// One row of a fixed table filled into a combo box; a row of three zeros ends the table.
struct DLG_COMBO_TABLE_ROW {
  int32_t value;
  int32_t textId;     // 0: no language entry
  const char* text;   // null: no text entry
};

// The room selector of the main window.
struct DLG_MENU_AND_TAB {
  int32_t reserved;
  DLG_COMBO_ITEM* rooms;  // value = room identifier, text "n: name"
};

// The project page.
struct DLG_PROJECT_INFORMATION {
  char projectName[128];
  char house[128];
  char city[128];
  char madeBy[128];
  char date[128];
  char notes[8192];
};

// The room page (lengths in the user's length unit).
struct DLG_ROOM_DESCRIPTION {
  int32_t roomType;
  int32_t hasParts;                // out: supply devices or obstacles in the room
  char title[128];
  int32_t principle;               // 1 mixing, 2 displacement
  int32_t displacementWithParts;   // out
  int32_t mixingWithParts;         // out
  double length;
  double width;
  double height;
  char areaText[128];              // front end only
  int32_t activity;
  double absorption;
  int32_t lengthUnit;              // out: text numbers of the units
  int32_t areaUnit;
  int32_t volumeUnit;
  int32_t soundFilter;
  int32_t questions[5];            // out: principle change, delete, copy, add, take type values
  char message[1024];              // out: the limit message of the update
  int32_t roomId;                  // out: the room made current by add, copy or delete
  int32_t applyTypeDefaults;       // in: the user picked another room type
  DLG_COMBO_ITEM* roomTypes;
  DLG_COMBO_ITEM* activities;
  DLG_COMBO_ITEM* absorptions;
  int32_t checkSound;              // the front end writes the lowest byte
  int32_t checkEndVelocity;
  int32_t checkThrow;
  int32_t checkTemperature;
  DLG_COMBO_ITEM* soundLevels;
  DLG_COMBO_ITEM* damperModes;
  DLG_COMBO_ITEM* endVelocities;
  int32_t soundLimit;
  int32_t damperMode;
  double endVelocityLimit;         // m/s
  char soundLabel[128];            // out: sound filter and text 20055
};

// The seven lines of the ventilation page.
enum {
  VENT_CO2_STEADY = 0,
  VENT_ROOM_TEMPERATURE,
  VENT_COOLING,
  VENT_AIRFLOW,
  VENT_AIRFLOW_PER_AREA,
  VENT_SUPPLY_TEMPERATURE,
  VENT_GRADIENT,
  VENT_LINES
};

// The ventilation page (values in the user's units).
struct DLG_VENTILATION {
  double supplyCO2;          // ppm
  int32_t persons;
  double values[VENT_LINES]; // given when its switch is set, else computed
  double reserved;
  double coolingEffect;      // out: per floor area
  double exhaustTemperature; // out
  double floorTemperature;   // out
  double co2Load;            // out: l/h
  char buildUpTime[128];     // out: "h:mm"
  char timeTo1000ppm[128];   // out
  int32_t given[VENT_LINES];
  int32_t gradientShown;     // out: displacement rooms
  int32_t mayBeGiven[VENT_LINES];
  int32_t flowDecimals;      // out
  int32_t flowUnit;          // out: text numbers of the units
  int32_t flowPerAreaUnit;
  int32_t temperatureUnit;
  int32_t gradientUnit;
  int32_t powerPerAreaUnit;
  char message[1024];        // out: limit message or result warning
};

// The exhaust page (airflows in the user's flow unit).
struct DLG_EXHAUST_DEVICE {
  int32_t include;
  double totalAirflow;
  int32_t number;
  double airflowPerDevice;
  int32_t damperMode;
  char productCode[128];     // out: chosen with AddDevice(220, code)
  char soundText[128];       // out
  int32_t flowDecimals;      // out
  int32_t flowUnit;          // out
  int32_t soundFilter;       // out
  char message[1024];        // out
  int32_t storing;           // in: the last update before the page is stored
  DLG_COMBO_ITEM* damperModes;
};

// The common mounting height of the supply devices.
struct DLG_DEVICES_HEIGHT {
  int32_t unit;   // text number of the user's length unit
  double height;  // in that unit; NULLDOUBLE: none given
};

// One supply device of the device-position page; the box is the device's last drawn extents in
// device coordinates, each size at least 2.
struct DLG_DEVICE_RECORD {
  int32_t id;
  char productName[128];
  char pressureText[128];
  double x, y, z;
  double sizeX, sizeY, sizeZ;
};

// One obstacle of the device-position page.
struct DLG_OBSTACLE_RECORD {
  int32_t id;
  double x, y, z;
  double sizeX, sizeY, sizeZ;
};

// The device-position page: the current room's parts for hit tests on the plan.
struct DLG_DEVICE_POSITION {
  int32_t roomId;
  int32_t currentPart;         // a supply device or an obstacle, else 0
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
  double viewpoint[3];         // of the drawing object given to the read, else zeros
  double scale;
  int32_t selectionColour;     // RGB
  char favourites[1024];       // eight product codes joined by ";"
  char favouriteThrows[1024];  // their throw-pattern keys
  int32_t principle;
};

// The device-properties dialog.
struct DLG_DEVICE_PROPERTIES {
  int32_t partType;            // in: 210 supply, 220 exhaust, 0 the current part
  int32_t principle;           // in: 0 the current room's
  int32_t devicesForAirflow;   // in: -1 the room's number + 1, above 0 that number, 0 the room's
  int32_t throwCode;
  int32_t device;              // index of the device record, -1 none
  int32_t product;             // index of the product record, -1 none
  double roomAttenuation;      // out: dB
  DLG_COMBO_ITEM* throws;
  DLG_COMBO_ITEM* devices;
  DLG_COMBO_ITEM* sizes;
  char drawing[260];           // out: path of the dimension drawing
  char picture[260];           // out: path of the picture
  char dimensions[1024];       // out
  int32_t soundCorrections[8]; // out: per octave band
  int32_t relativeSpectrum[8]; // out: per octave band, relative to the total
  char placementText[1024];    // out
  char productCode[128];
  char flowWarning[128];       // out
};

// One row of the results dialog (a device alternative of the automatic selection).
struct DLG_RESULT_RECORD {
  int32_t devices;
  int32_t flags;
  char velocity[10];
  char airflow[10];
  char throwText[10];
  char productCode[128];
  char productText[128];
  char pressureText[20];
  char soundText[20];
};

// The results dialog.
struct DLG_DEVICE_RESULTS {
  DLG_RESULT_RECORD* rows;
  int32_t rowCount;
  char titles[8][100];
};

// The isovel page. Its device list and its current device name each supply device by its number
// within the room (part identifier modulo 1000000), which a float holds exactly, so the list's
// entry of the current device is found by value; SetCurrentPart takes it.
struct DLG_ISOVEL_VIEW {
  int32_t currentDevice;          // out: number within the room, 0 none
  int32_t storeEndVelocity;
  double endVelocity;             // m/s
  int32_t airflowGiven;           // out
  double roomAirflow;
  double exhaustAirflow;
  int32_t supplyTemperatureGiven; // out
  double supplyTemperature;
  double supplyTemperatureLimit;  // out: 99999 when none applies
  int32_t angleAdjustable;        // out
  double throwAngle;              // degrees
  int32_t flowUnit;               // out
  int32_t temperatureUnit;        // out
  DLG_COMBO_ITEM* devices;
  DLG_COMBO_ITEM* endVelocities;
  char throwText[1024];           // out
  int32_t warningFlag;            // out
  char warning[1024];             // out
};

// The place-device dialog (lengths in the user's length unit).
struct DLG_DEVICE_PLACEMENT {
  int32_t part;                // out: the current supply device
  double x;
  double y;
  double height;               // of the origin; in displacement rooms of the lower side
  int32_t applyToAll;          // in: every supply device takes this height
  double length;
  double width;
  double partHeight;
  int32_t rotation;            // 0, 90, 180 or 270
  double throwAngle;           // degrees
  int32_t obstacle;            // out
  int32_t angleAdjustable;     // out
  int32_t dimensionUnit;       // out: 30001 or 30049
  char roomDimensions[1024];   // out
  char message[1024];          // out
};

// The automatic-selection dialog.
struct DLG_AUTOMATIC_SELECTION {
  int32_t minDevices;
  int32_t maxDevices;
  int32_t position;
  int32_t throwCode;
  int32_t group;               // -10 all groups
  int32_t device;              // index of the device record, -10 all
  int32_t damper;
  int32_t walls;               // one bit a wall
  int32_t wallPosition;        // out: the position is the wall position
  DLG_COMBO_ITEM* positions;
  DLG_COMBO_ITEM* throws;
  DLG_COMBO_ITEM* groups;
  DLG_COMBO_ITEM* deviceNames;
  DLG_COMBO_ITEM* deviceIds;
  DLG_COMBO_ITEM* dampers;
  char soundLabel[128];        // out
  char throwKeys[1024];        // out: keys of the first ten throws joined by ";"
};

// The program-settings dialog.
struct DLG_PROGRAM_SETTINGS {
  int32_t language;
  DLG_COMBO_ITEM* languages;
  int32_t fontChoice;          // 0: found by the font name
  DLG_COMBO_ITEM* fonts;
  char fontName[128];
  int32_t metric;              // 1 metric, 0 imperial
  int32_t lengthUnitText;      // out
  int32_t temperatureUnitText; // out
  int32_t pressureUnitText;    // out
  int32_t flowUnit;
  DLG_COMBO_ITEM* flowUnits;
  int32_t soundFilter;
  DLG_COMBO_ITEM* soundFilters;
  int32_t bubbleColour1;
  int32_t bubblePattern1;
  int32_t bubbleColour2;
  int32_t bubblePattern2;
};

// The printout dialog's choices.
struct DLG_PRINT {
  int32_t rooms;               // out
  int32_t catalogue;
  int32_t technical;
  int32_t deviceList;
  int32_t co2;
  int32_t summary;
  int32_t views;               // 0x1 top, 0x2 north, 0x4 east, 0x8 south, 0x10 west
  int32_t outputKind;          // 1 PDF, 2 RTF
};

// One room of the printout dialog.
struct DLG_PRINT_ROOM {
  int32_t selected;
  char label[1024];            // out: "n:\tname\t"
  int32_t index;               // in: from 0 in the project's order
  int32_t found;               // out
};

#pragma pack(pop)

static_assert(sizeof(DLG_COMBO_ITEM) == 1032, "choice item layout");
static_assert(sizeof(DLG_PROJECT_INFORMATION) == 8832, "project page layout");
static_assert(sizeof(DLG_VENTILATION) == 1472, "ventilation page layout");
static_assert(sizeof(DLG_DEVICES_HEIGHT) == 12, "devices height layout");
static_assert(sizeof(DLG_DEVICE_RECORD) == 308 && offsetof(DLG_DEVICE_RECORD, x) == 260, "device row layout");
static_assert(sizeof(DLG_OBSTACLE_RECORD) == 52, "obstacle row layout");
static_assert(sizeof(DLG_RESULT_RECORD) == 334, "result row layout");
static_assert(sizeof(DLG_DEVICE_PLACEMENT) == 2128, "place-device layout");
static_assert(sizeof(DLG_PRINT) == 32, "printout choices layout");
static_assert(sizeof(DLG_PRINT_ROOM) == 1036, "printout room layout");
// Records with pointers: their size without the pointers is fixed.
static_assert(sizeof(DLG_COMBO_TABLE_ROW) == 8 + sizeof(void*), "choice table row layout");
static_assert(sizeof(DLG_MENU_AND_TAB) == 4 + sizeof(void*), "room selector layout");
static_assert(sizeof(DLG_ROOM_DESCRIPTION) == 1540 + 6 * sizeof(void*) &&
                  offsetof(DLG_ROOM_DESCRIPTION, soundLabel) == 1412 + 6 * sizeof(void*),
              "room page layout");
static_assert(sizeof(DLG_EXHAUST_DEVICE) == 1324 + sizeof(void*), "exhaust page layout");
static_assert(sizeof(DLG_ISOVEL_VIEW) == 2128 + 2 * sizeof(void*), "isovel page layout");
static_assert(sizeof(DLG_PROGRAM_SETTINGS) == 176 + 4 * sizeof(void*), "settings dialog layout");
static_assert(sizeof(DLG_DEVICE_POSITION) == 2420 + 2 * sizeof(void*), "device-position layout");
static_assert(sizeof(DLG_DEVICE_PROPERTIES) == 2920 + 3 * sizeof(void*), "device-properties layout");
static_assert(sizeof(DLG_DEVICE_RESULTS) == 804 + sizeof(void*), "results layout");
static_assert(sizeof(DLG_AUTOMATIC_SELECTION) == 1188 + 6 * sizeof(void*), "automatic-selection layout");
