// The sound level search of the pressure-drop diagram: a record's sound rows prepared into
// entries and grouped (by damper curve or by air flow), the list of levels to mark, and the
// pressure (or air flow) at which a group of entries reaches a level, found by interpolating the
// octave bands between two entries, A-weighting them and bisecting.
#pragma once

#include "PDiagrams/PDiagramCommon.h"

namespace pdiagrams {

using lwpointtype = PDiagramDP::lwpointtype;
constexpr int kMaxLevels = 20;
constexpr int kMaxGroups = 20;

// The number of sound rows of f that hold data (the table has room for 60).
inline int SoundRowCount(const PFlowData& f) { return f.soundCount < 0 ? 0 : f.soundCount > 60 ? 60 : f.soundCount; }

// How the rows are prepared: the searched quantity, and how rows are grouped.
enum class SoundKind { kConstant, kFloating, kDamper, kConstantQv };

// One entry per sound row of f, in row order, into rows (room for 60), keeping the lowest and
// highest row level. False when a row has no air flow or no pressure drop: nothing can be marked.
ZEF_EXPORT bool PrepareSoundRows(const PFlowData& f, SoundKind kind, lwpointtype* rows, float* lowest, float* highest);

// The value of the searched quantity at which the entries of group reach level; 0 when the group
// has fewer than two entries or the level is not reached (searched down to 0.01, up to 20000).
ZEF_EXPORT float DrawSoundCurves_FindLpPointDp(const PFlowData& f, int count, const lwpointtype* rows, float level,
                                               short group);

// The rows of damper data prepared and grouped by their pressure coefficient (the coefficients
// of the groups in coefficients), and a proposed level list (step lpLwStep, or 5 or 10 dB).
// A row starting a group after a group of one row stops the preparation: no groups, no levels.
ZEF_EXPORT void DrawSoundCurves_FindLpMinMax(const PFlowData& f, short lpLwStep, lwpointtype* rows, float* levels,
                                             float* coefficients, short* groups, short* nlevels, float* step,
                                             float* next, float* high);
// The same for constant-air-flow data, grouped by air flow (the groups' air flows in
// coefficients); the step is 5 or 10 dB.
ZEF_EXPORT void DrawSoundCurves_FindLpMinMaxConstQv(const PFlowData& f, lwpointtype* rows, float* levels,
                                                    float* coefficients, short* groups, short* nlevels, float* step,
                                                    float* next, float* high);

// The levels a drawing marks (room for kMaxLevels): the record's level range in steps of
// lpLwStep when both are given, else the fallback list. Their number.
ZEF_EXPORT int SoundLevelList(const PFlowData& f, short lpLwStep, const float* fallback, int fallbackCount,
                              float* levels);

}  // namespace pdiagrams
