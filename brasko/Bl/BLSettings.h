// The program-wide settings record of the business logic: language, printout choices, units,
// sound filter, throw-bubble colours and patterns, the main window's placement and two folders.
// Stored as its raw 632 bytes in a settings file or in the registry value "General\Settings".
#pragma once

#include <cstddef>
#include <cstdint>

// Unit identifiers are text numbers of the text database: the number names the unit and its text.
enum BL_UNIT : int32_t {
  BL_UNIT_M = 30001,         // metre (base length)
  BL_UNIT_FT = 30049,        // foot, 0.3048 m
  BL_UNIT_LS = 82722,        // litre per second (base flow)
  BL_UNIT_M3H = 30030,       // cubic metre per hour, 1/3.57 l/s
  BL_UNIT_CFM = 30032,       // cubic foot per minute
  BL_UNIT_DEGC = 30023,      // degree Celsius (base temperature)
  BL_UNIT_DEGF = 30033,      // degree Fahrenheit
  BL_UNIT_PA = 82721,        // pascal (base pressure)
  BL_UNIT_INWG = 20048,      // inch of water, 24.908 Pa
};

// The sound filters a room's levels are given in (text numbers).
enum BL_SOUNDFILTER : int32_t {
  BL_FILTER_DBA = 30009,
  BL_FILTER_NR = 20040,
  BL_FILTER_NC = 20041,
  BL_FILTER_RC = 20042,
  BL_FILTER_DBC = 20043,
};

// The main window's placement, kept for the desktop program.
struct BL_WINDOWPLACEMENT {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  int32_t showCommand;
};

class C_BLSettings {
public:
  static constexpr size_t kSize = 632;     // the stored block
  static constexpr double kMarker = 0.4;   // the first field of a valid block

  double Marker;
  int32_t LanguageId;       // interface language, 1500 to 1599
  int32_t PrintContents;    // bit 0 catalogue, 1 technical information, 2 summary, 3 device list, 4 CO2
  int32_t PrintViews;       // bit 0 top, 1 north, 2 east, 3 south, 4 west
  int32_t PrintOutput;      // 1 PDF, 2 RTF
  char PrintFont[32];       // printout font name, terminated
  int32_t SoundFilter;      // a BL_SOUNDFILTER
  int32_t FlowUnit;         // BL_UNIT_LS, BL_UNIT_M3H, BL_UNIT_CFM
  int32_t TemperatureUnit;  // BL_UNIT_DEGC, BL_UNIT_DEGF
  int32_t LengthUnit;       // BL_UNIT_M, BL_UNIT_FT
  int32_t PressureUnit;     // BL_UNIT_PA, BL_UNIT_INWG
  int32_t BubbleColor1;     // colour of the first throw bubble (COLORREF)
  int32_t BubbleColor2;
  int32_t BubblePattern1;   // hatch pattern of the first bubble, 1 to 6
  int32_t BubblePattern2;
  BL_WINDOWPLACEMENT WindowPlacement;
  char ProgramDir[260];     // program folder without a trailing separator; refreshed at every load
  char FileDialogDir[260];  // initial folder of the file dialogs; the defaults keep it

  // All bytes zero, then the defaults.
  C_BLSettings();

  // The program folder and every field its default; the language only when outside 1500 to
  // 1599; FileDialogDir is kept.
  void SetDefaults();
  // 0 when every checked field is valid; otherwise the defaults are set and 1 is returned.
  int Validate();
  // Reads the block from the file (null or empty: the registry), refreshes ProgramDir and
  // validates it; a block not read or invalid is replaced by the defaults and written back at
  // once. 0 when a valid block was read, 1 when defaults were made.
  int Load(const char* path);
  // Writes the 632 bytes to the file, replacing it (null or empty: the registry value). 0, or
  // -1 when the file or the value cannot be written; the record stays as it is.
  int Save(const char* path) const;

  // Unit texts that follow the chosen units (text numbers).
  int GetAreaUnitText() const;
  int GetVolumeUnitText() const;
  int GetGradientUnitText() const;
  int GetPowerPerAreaUnitText() const;
  int GetFlowPerAreaUnitText() const;
};

static_assert(sizeof(C_BLSettings) == C_BLSettings::kSize, "settings block layout");
static_assert(offsetof(C_BLSettings, LanguageId) == 8, "settings block layout");
static_assert(offsetof(C_BLSettings, PrintContents) == 12, "settings block layout");
static_assert(offsetof(C_BLSettings, PrintViews) == 16, "settings block layout");
static_assert(offsetof(C_BLSettings, PrintOutput) == 20, "settings block layout");
static_assert(offsetof(C_BLSettings, PrintFont) == 24, "settings block layout");
static_assert(offsetof(C_BLSettings, SoundFilter) == 56, "settings block layout");
static_assert(offsetof(C_BLSettings, FlowUnit) == 60, "settings block layout");
static_assert(offsetof(C_BLSettings, TemperatureUnit) == 64, "settings block layout");
static_assert(offsetof(C_BLSettings, LengthUnit) == 68, "settings block layout");
static_assert(offsetof(C_BLSettings, PressureUnit) == 72, "settings block layout");
static_assert(offsetof(C_BLSettings, BubbleColor1) == 76, "settings block layout");
static_assert(offsetof(C_BLSettings, BubbleColor2) == 80, "settings block layout");
static_assert(offsetof(C_BLSettings, BubblePattern1) == 84, "settings block layout");
static_assert(offsetof(C_BLSettings, BubblePattern2) == 88, "settings block layout");
static_assert(offsetof(C_BLSettings, WindowPlacement) == 92, "settings block layout");
static_assert(offsetof(C_BLSettings, ProgramDir) == 112, "settings block layout");
static_assert(offsetof(C_BLSettings, FileDialogDir) == 372, "settings block layout");
