// The flow data of one product size: reading it from its product record and writing it back,
// dynamic pressure and duct area, and the product parameters with their corrections.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PDiagrams/PFlowData.h"
#include "PLib/gwstring.h"

namespace {

// Product attributes of the flow data.
enum : vdattID {
  kLwAreaFactor = 1302,
  kParamNames = 1514,
  // A product carries its size under one of two attributes: LoadFlowData tries kSize first and
  // falls back to kRoundSize, and SaveFlowData writes the one that kPaData stands for.
  kRoundSize = 1649,
  kSize = 1650,
  kConstPoint = 1651,
  kDamperRows = 1652,
  kSoundRows = 1653,
  kDlwRow = 1654,
  kDlwRows = 1655,
  kQvdpPoints = 1657,
  kL02Points = 1659,
  kL02Rows = 1660,
  kParam1Rows = 1661,
  kParam2Rows = 1662,
  kLpRange = 1670,
  kL02Limits = 1671,
};

#pragma pack(push, 2)
// The round connection (attribute 1649): pressures in kPa.
struct RoundSize {
  int16_t type;
  int16_t diameter;
  float qvMin, qvMax, dpMin, dpMax;
};
#pragma pack(pop)
// The attribute's bytes land in this struct as they are, so its size is pinned: two 2-byte
// integers and four 4-byte floats make 20.
static_assert(sizeof(RoundSize) == 20, "round connection layout");

// Reads an attribute into a table of capacity items: the items it holds, cut to the capacity
// (0 when the attribute is missing).
int16_t ReadTable(short file, const BYTE* rec, vdattID id, void* table, size_t itemSize, int capacity) {
  // The byte limit goes through 16 bits, so itemSize * capacity must stay below 65536 or it wraps
  // to a smaller limit.
  uint16_t count = 0;
  if (!vdcopyatt(file, rec, id, &count, table, static_cast<uint16_t>(itemSize * capacity))) return 0;
  // The count can exceed what fits the table; cutting it keeps the callers' loops inside their
  // arrays, so 25 items for a table of 20 give 20.
  return static_cast<int16_t>(std::min<int>(count, capacity));
}

// A text cut to n characters with trailing blanks cut, as a terminated copy.
std::string Cut(const char* s, size_t n) {
  // The source may be a fixed field that fills all n characters without a terminator, hence
  // strnlen.
  std::string t(s, strnlen(s, n));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace

PFlowData::PFlowData() { Reset(); }

PFlowData::PFlowData(short file, char* const record) {
  Reset();
  LoadFlowData(file, record);
}

PFlowData::~PFlowData() = default;

// Zeroes every table as well as its count, because LoadFlowData leaves missing attributes
// untouched and SaveFlowData copies whole tables.
void PFlowData::Reset() {
  std::memset(productClass, 0, sizeof productClass);
  std::memset(productName, 0, sizeof productName);
  velocityData = false;
  dataType = 0;
  ductArea = lwAreaFactor = 0;
  sizeData = sizedatatype{};
  constPoint = qvdppointtype{};
  std::memset(damperRows, 0, sizeof damperRows);
  std::memset(qvdpPoints, 0, sizeof qvdpPoints);
  std::memset(soundRows, 0, sizeof soundRows);
  std::memset(dlwRow, 0, sizeof dlwRow);
  std::memset(dlwRows, 0, sizeof dlwRows);
  std::memset(l02Points, 0, sizeof l02Points);
  std::memset(l02Rows, 0, sizeof l02Rows);
  sizeCount = constCount = damperCount = qvdpCount = soundCount = dlwRowCount = dlwRowsCount = l02PointCount =
      l02RowCount = 0;
  std::memset(params, 0, sizeof params);
  paramCount = 0;
  lpRange[0] = lpRange[1] = 0;
  l02Limits[0] = l02Limits[1] = 0;
  tag = 0;
  kPaData = false;
  roomDamp = 4.0f;
}

// With isVelocity set, x is a velocity in m/s; otherwise it is an air flow in l/s that the area in
// m² turns into one. A flow of 100 through 0.02 m² gives 5 m/s and so 15 Pa. An area near zero
// yields 0 instead of a division by it.
float PFlowData::PDyn(float x, float area, int isVelocity) {
  if (isVelocity) return 0.6f * x * x;
  if (area < 1e-8f) return 0;
  float v = x / 1000 / area;
  return 0.6f * v * v;
}

// Sides are in mm. A height of 0 or less means a round duct with b as its diameter: 200 by 100
// gives 0.02 m², 200 by 0 gives about 0.0314 m².
float PFlowData::DuctAreaM2(short b, short h) {
  if (h > 0) return b / 1000.0f * h / 1000.0f;
  float d = b / 1000.0f;
  return 0.7853982f * d * d;
}

short PFlowData::QminQmax(float* low, float* high) const {
  if (sizeCount == 0) {
    *low = *high = 0;
    return PFLOW_ERR_TYPE;
  }
  *low = sizeData.qvMin;
  *high = sizeData.qvMax;
  return 0;
}

// Settles the size first, since the data type picks the table to read and the duct area and unit
// decide how its pressures are converted. The caller's tag and roomDamp survive the reset, also
// when the load fails.
short PFlowData::LoadFlowData(short file, char* const record) {
  const int32_t keepTag = tag;
  const float keepDamp = roomDamp;
  Reset();
  tag = keepTag;
  roomDamp = keepDamp;
  const BYTE* rec = reinterpret_cast<const BYTE*>(record);

  char owner[VD_MAXOWNERLEN + 1] = {};
  char member[VD_MAXIDLEN + 2] = {};
  if (rec && vdgetID(file, rec, owner, member) == 0) {
    // One byte less than the field is copied, so the zero left by Reset terminates the class that
    // is compared below.
    std::memcpy(productClass, owner, std::min(sizeof owner, sizeof productClass - 1));
    char text[VD_MAXIDLEN + 16] = {};
    vdobjIDtosz(file, member, text);
    std::memcpy(productName, text, strnlen(text, sizeof productName - 1));
  }
  if (!rec) return PFLOW_ERR_NOSIZE;

  int sign = 0;
  sizeCount = ReadTable(file, rec, kSize, &sizeData, sizeof sizeData, 1);
  if (sizeCount == 0) {
    RoundSize round{};
    sizeCount = ReadTable(file, rec, kRoundSize, &round, sizeof round, 1);
    if (sizeCount == 0) return PFLOW_ERR_NOSIZE;
    // The round record is recast as ordinary size data: height 0 marks it round, its pressures go
    // from kPa to Pa, and 100 is added to the type, so a stored 12 becomes sizeType 112 with
    // dataType 12.
    sizeData = sizedatatype{static_cast<int16_t>(round.type + 100), round.diameter, 0, round.qvMin, round.qvMax,
                            round.dpMin * 1000, round.dpMax * 1000};
    dataType = round.type;
    kPaData = true;
  } else if (sizeData.sizeType < 100) {
    dataType = sizeData.sizeType;
    // The added 100 marks pressures that already have their dynamic part settled. SaveFlowData
    // stores the raised type, so the next load takes the last branch, leaves sign at 0 and does
    // not correct them twice.
    sizeData.sizeType = static_cast<int16_t>(sizeData.sizeType + 100);
    if (!std::strncmp(productClass, "ASD", 3) || !std::strncmp(productClass, "CCB", 3)) sign = 1;
    if (!std::strncmp(productClass, "AED", 3)) sign = -1;
  } else {
    dataType = static_cast<int16_t>(sizeData.sizeType - 100);
  }
  // These two types hold velocities in place of air flows, so PDyn needs no area for them. For the
  // others a width of 10 or less leaves the area 0, which makes the dynamic pressure 0 too.
  velocityData = dataType == 22 || dataType == 11;
  ductArea = !velocityData && sizeData.width > 10 ? DuctAreaM2(sizeData.width, sizeData.height) : 0;

  // The pressures of the table read for the data type (and of the sound rows) get the dynamic
  // pressure of their own air flow, and kPa data becomes Pa.
  auto treated = [&](float qv, float dp) {
    // The two conversions never meet, as sign is set only for data in Pa. With sign 1, a flow of
    // 100 l/s, an area of 0.02 m² and 20 Pa, the result is 35 Pa.
    if (sign) dp += sign * PDyn(qv, ductArea, velocityData);
    return kPaData ? dp * 1000 : dp;
  };
  if (dataType == 10 || dataType == 11) {
    constCount = ReadTable(file, rec, kConstPoint, &constPoint, sizeof constPoint, 1);
    if (constCount) {
      if (sign) constPoint.dp += sign * PDyn(constPoint.qv, ductArea, velocityData);
    }
    if (kPaData) constPoint.dp *= 1000;
  } else if (dataType == 12) {
    qvdpCount = ReadTable(file, rec, kQvdpPoints, qvdpPoints, sizeof *qvdpPoints, 20);
    for (int i = 0; i < qvdpCount; ++i) qvdpPoints[i].dp = treated(qvdpPoints[i].qv, qvdpPoints[i].dp);
  } else if (dataType == 20 || dataType == 22) {
    damperCount = ReadTable(file, rec, kDamperRows, damperRows, sizeof *damperRows, 20);
    for (int i = 0; i < damperCount; ++i) damperRows[i].dp = treated(damperRows[i].qv, damperRows[i].dp);
  }
  soundCount = ReadTable(file, rec, kSoundRows, soundRows, sizeof *soundRows, 60);
  for (int i = 0; i < soundCount; ++i) soundRows[i].dp = treated(soundRows[i].qv, soundRows[i].dp);

  dlwRowsCount = ReadTable(file, rec, kDlwRows, dlwRows, sizeof *dlwRows, 10);
  // The single row is a fallback, read only when the table of rows is missing, so at most one of
  // the two counts is nonzero.
  if (dlwRowsCount == 0) dlwRowCount = ReadTable(file, rec, kDlwRow, dlwRow, sizeof dlwRow, 1);
  ReadTable(file, rec, kLpRange, lpRange, sizeof lpRange, 1);
  ReadTable(file, rec, kL02Limits, l02Limits, sizeof l02Limits, 1);
  ReadTable(file, rec, kLwAreaFactor, &lwAreaFactor, sizeof lwAreaFactor, 1);
  l02PointCount = ReadTable(file, rec, kL02Points, l02Points, sizeof *l02Points, 10);
  l02RowCount = ReadTable(file, rec, kL02Rows, l02Rows, sizeof *l02Rows, 30);

  // The second parameter is looked for only when the first has rows, so paramCount 2 implies that
  // both tables are filled.
  params[0].rowCount = ReadTable(file, rec, kParam1Rows, params[0].rows, sizeof(paramrowtype), 20);
  if (params[0].rowCount == 0) return 0;
  paramCount = 1;
  params[1].rowCount = ReadTable(file, rec, kParam2Rows, params[1].rows, sizeof(paramrowtype), 20);
  if (params[1].rowCount) paramCount = 2;
  char names[80] = {};
  // Without names the parameters can't be addressed by ParamSetvalue, so the count drops to 0 and
  // the rows just read stay out of every correction.
  if (!vdcopyatt(file, rec, kParamNames, nullptr, names, sizeof names - 1)) {
    paramCount = 0;
    return 0;
  }
  char* first = params[0].name;
  char* second = params[1].name;
  if (paramCount == 2) {
    gwgetsubstring(first, names, ',', 0, 10);
    gwgetsubstring(second, names, ',', 1, 10);
  } else {
    // At most 9 characters are taken, and the zeros from Reset end the name.
    std::memcpy(first, names, strnlen(names, 9));
  }
  if (!*second)
    paramCount = std::min<int16_t>(paramCount, 1);
  else
    gwtruncsz(second);
  // An empty first name switches off both parameters, even when the second one has a name.
  if (!*first)
    paramCount = 0;
  else
    gwtruncsz(first);
  return 0;
}

// Reverses the unit conversion of LoadFlowData on local copies, so the object itself keeps its
// pressures in Pa and can be used on after saving.
short PFlowData::SaveFlowData(short file) {
  char member[VD_MAXIDLEN + 2] = {};
  vdobjIDfromsz(file, member, productName);
  auto save = [&](vdattID id, const void* data, int count) {
    vdsaveatt(file, productClass, member, id, data, static_cast<uint16_t>(count));
  };
  const float scale = kPaData ? 0.001f : 1.0f;
  if (!kPaData) {
    save(kSize, &sizeData, sizeCount);
  } else {
    // dataType is the type without the added 100, which is the form the round record holds.
    RoundSize round{dataType, sizeData.width, sizeData.qvMin, sizeData.qvMax, sizeData.dpMin * scale,
                    sizeData.dpMax * scale};
    save(kRoundSize, &round, sizeCount);
  }
  if (dataType == 10 || dataType == 11) {
    qvdppointtype p = constPoint;
    p.dp *= scale;
    save(kConstPoint, &p, constCount);
  } else if (dataType == 12) {
    qvdppointtype p[20];
    std::memcpy(p, qvdpPoints, sizeof p);
    // All entries are scaled, not just the counted ones; the unused ones are zero and stay so.
    for (auto& q : p) q.dp *= scale;
    save(kQvdpPoints, p, qvdpCount);
  } else if (dataType == 20 || dataType == 22) {
    damperrowtype d[20];
    std::memcpy(d, damperRows, sizeof d);
    for (auto& r : d) r.dp *= scale;
    save(kDamperRows, d, damperCount);
  }
  soundrowtype s[60];
  std::memcpy(s, soundRows, sizeof s);
  for (auto& r : s) r.dp *= scale;
  save(kSoundRows, s, soundCount);
  if (dlwRowsCount) save(kDlwRows, dlwRows, dlwRowsCount);
  if (dlwRowCount) save(kDlwRow, dlwRow, dlwRowCount);
  save(kLpRange, lpRange, 1);
  save(kL02Limits, l02Limits, 1);
  save(kLwAreaFactor, &lwAreaFactor, 1);
  save(kL02Points, l02Points, l02PointCount);
  save(kL02Rows, l02Rows, l02RowCount);
  return 0;
}

// ---- parameters ----

int PFlowData::ParamValueToReal(const char* text, float* out) {
  *out = 0;
  if (!text) return PFLOW_ERR_PARAM;
  std::string t = Cut(text, 6);
  if (t.empty() || !gwszisnumber(t.data())) return PFLOW_ERR_PARAM;
  *out = static_cast<float>(std::atof(t.c_str()));
  return 0;
}

// Works in place and treats each end by itself, so a text that lost its closing quote to a cut is
// still stripped: "ABCDE with only the leading quote becomes ABCDE. The moved length takes the
// terminator along.
int PFlowData::ParamRemoveQuotes(char* text) {
  int removed = 0;
  if (text[0] == '"') {
    std::memmove(text, text + 1, std::strlen(text));
    removed = 1;
  }
  size_t n = std::strlen(text);
  if (n && text[n - 1] == '"') {
    text[n - 1] = '\0';
    removed = 1;
  }
  return removed;
}

// Compares as numbers when both texts are numbers, so 10 equals 10.0, and otherwise as text
// without regard to case. A smaller first value returns PFLOW_ERR_PARAM, so test the result
// against 0 for equality.
int PFlowData::ParamValueComp(const char* a, const char* b) {
  float x, y;
  if (ParamValueToReal(a, &x) == 0 && ParamValueToReal(b, &y) == 0) return x > y ? 1 : x == y ? 0 : PFLOW_ERR_PARAM;
  // The quotes are removed inside the string buffers, which leaves size() out of date; only
  // c_str() may be used afterwards.
  std::string s = Cut(a, 6), t = Cut(b, 6);
  ParamRemoveQuotes(s.data());
  ParamRemoveQuotes(t.data());
  int c = lstrcmpiA(s.c_str(), t.c_str());
  return c > 0 ? 1 : c == 0 ? 0 : PFLOW_ERR_PARAM;
}

int PFlowData::ParamSetvalue(const char* name, const char* value) {
  if (!name || !value) return PFLOW_ERR_PARAM;
  std::string n = Cut(name, 6);
  for (int i = 0; i < 2; ++i) {
    if (paramCount < i + 1 || lstrcmpiA(n.c_str(), params[i].name) != 0) continue;
    // Clearing first keeps the tail of a longer earlier value from surviving behind a shorter new
    // one.
    std::memset(params[i].value, 0, sizeof params[i].value);
    std::memcpy(params[i].value, value, strnlen(value, 6));
    ParamIndex(i);
    return 0;
  }
  return PFLOW_ERR_PARAM;
}

// Finds the two rows around the set value and the share between them, for ParamRow to interpolate.
// Rows 10, 20 and 40 with the value 25 give lowerRow 1, upperRow 2 and fraction 0.25. One row or
// value that is not a number turns the whole search into a text match.
int PFlowData::ParamIndex(int i) {
  paramtype& p = params[i];
  p.lowerRow = p.upperRow = 0;
  p.fraction = 0;
  const int n = std::min<int>(p.rowCount, 20);
  if (n <= 0) return PFLOW_ERR_PARAM;
  char row[7];
  auto rowText = [&](int j) {
    std::memcpy(row, p.rows[j].value, 6);
    row[6] = '\0';
    return row;
  };
  float v;
  bool numeric = ParamValueToReal(p.value, &v) == 0;
  std::vector<float> r(n);
  for (int j = 0; numeric && j < n; ++j) numeric = ParamValueToReal(rowText(j), &r[j]) == 0;
  if (numeric) {
    // Values at or below the first row use that row unchanged, and those above the last row use
    // the last one; nothing is extrapolated.
    if (r[0] >= v) return 0;
    for (int j = 1; j < n; ++j) {
      // Numeric rows must rise strictly, which also keeps the division below from dividing by
      // zero. The check reaches only as far as the search does.
      if (r[j] <= r[j - 1]) return -1;
      if (r[j - 1] <= v && v <= r[j]) {
        p.lowerRow = static_cast<int16_t>(j - 1);
        p.upperRow = static_cast<int16_t>(j);
        p.fraction = (v - r[j - 1]) / (r[j] - r[j - 1]);
        return 0;
      }
    }
    p.lowerRow = p.upperRow = static_cast<int16_t>(n - 1);
    return 0;
  }
  for (int j = 0; j < n; ++j) {
    if (ParamValueComp(rowText(j), p.value) == 0) {
      p.lowerRow = p.upperRow = static_cast<int16_t>(j);
      return 0;
    }
  }
  return PFLOW_ERR_PARAM;
}

// A parameter whose value was never set takes no part in the corrections.
bool PFlowData::ParamCounts(int i) const {
  return paramCount >= i + 1 && params[i].value[0] != '\0';
}

float PFlowData::ParamRow(int i, size_t field) const {
  const paramtype& p = params[i];
  auto get = [&](int row) -> float {
    const paramrowtype& r = p.rows[std::clamp<int>(row, 0, 19)];
    switch (field) {
      case 0: return r.dpFactor;
      case 1: return r.lwCorr;
      case 2: return r.dlwCorr;
      default: return r.l2Factor;
    }
  };
  // With fraction 0.25 and row values 2 and 4 this gives 2.5; where both rows are the same the
  // fraction has no effect.
  float lo = get(p.lowerRow), hi = get(p.upperRow);
  return lo + (hi - lo) * p.fraction;
}

// The factors of both parameters add up and grow with the square of the flow: a sum of 0.001 at a
// flow of 100 adds 10 to the pressure.
int PFlowData::ParamDpCorr(float qv, float* dp) const {
  if (paramCount == 0) return 0;
  float c = 0;
  for (int i = 0; i < 2; ++i)
    if (ParamCounts(i)) c += ParamRow(i, 0);
  *dp += c * qv * qv;
  return 0;
}

int PFlowData::ParamL2Corr(float* l02) const {
  if (paramCount == 0) return 0;
  for (int i = 0; i < 2; ++i) {
    float f = ParamCounts(i) ? ParamRow(i, 3) : 1;
    // Here the factors multiply, so one of about zero counts as 1 rather than wiping out the
    // result.
    if (std::fabs(f) < 1e-5f) f = 1;
    *l02 *= f;
  }
  return 0;
}

int PFlowData::ParamLwCorr(float* lw) const {
  if (paramCount == 0) return 0;
  float c = 0;
  for (int i = 0; i < 2; ++i)
    if (ParamCounts(i)) c += ParamRow(i, 1);
  // The same correction goes to all eight values, so lw must point to at least eight floats.
  for (int b = 0; b < 8; ++b) lw[b] += c;
  return 0;
}

int PFlowData::ParamDLwCorr(float* dlw) const {
  if (paramCount == 0) return 0;
  float c = 0;
  for (int i = 0; i < 2; ++i)
    if (ParamCounts(i)) c += ParamRow(i, 2);
  for (int b = 0; b < 8; ++b) dlw[b] += c;
  return 0;
}

// Gets the correction by applying ParamDpCorr to a copy and subtracts the difference: 50 that
// would become 60 turns into 40. Changes up to 0.001 are ignored, and the result is held at 1e-5
// or more.
void PFlowData::ParamRemoveDpCorr(float qv, float* dp) const {
  float p = *dp;
  if (p < 1e-5f) return;
  float t = p;
  ParamDpCorr(qv, &t);
  if (std::fabs(t - p) <= 0.001f || t <= 1e-5f) return;
  p -= t - p;
  *dp = p < 1e-5f ? 1e-5f : p;
}
