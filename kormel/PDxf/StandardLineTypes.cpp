// The standard line types a drawing takes by itself when an entity names one it does not have:
// pattern lengths in millimetres, positive a dash, negative a gap, 0 a dot.
#include "PDxf/Dxf-private.h"

namespace kormel::dxf {

namespace {

// Looks a requested line type up by name in a fixed table and, on a match, hands that row to the
// drawing as a new line type. Each row holds a name, a description and a pattern of up to ten
// lengths, and its count says how many of them are in use. AddStandardLineType walks the rows from
// the top and stops at the first match, so names have to be unique for a row to be reachable. The
// table is constant and is only read, so repeated lookups share no changing state.
struct StandardLineType {
    const char* name;
    // The number of leading elements that belong to the pattern. The rest of the array is filled
    // with zeros, and a zero also means a dot, so the end of a pattern can't be found by looking
    // at the values. DASHED has to say 2, or eight dots would follow its gap.
    int count;
    // Ten places fit the longest row, ACAD_ISO15W100. A longer pattern needs a larger array here.
    double elements[10];
    const char* description;
};

// Each row starts with a dash or a dot, alternates with gaps and ends in a gap, so the pattern can
// repeat without two marks touching. CENTER, for example, is a dash of 31.75, a gap of 6.35, a
// dash of 6.35 and a gap of 6.35, which repeats every 50.8 mm.
const StandardLineType DXF_STANDARD_LINETYPES[] = {
    {"BORDER", 6, {12.7, -6.35, 12.7, -6.35, 0, -6.35}, "Border __ __ . __ __ . __ __ . __ __ . __ __ ."},
    {"BORDER2", 6, {6.35, -3.175, 6.35, -3.175, 0, -3.175}, "Border (.5x) __.__.__.__.__.__.__.__.__.__.__."},
    {"BORDERX2", 6, {25.4, -12.7, 25.4, -12.7, 0, -12.7}, "Border (2x) ____  ____  .  ____  ____  .  ___"},
    {"CENTER", 4, {31.75, -6.35, 6.35, -6.35}, "Center ____ _ ____ _ ____ _ ____ _ ____ _ ____"},
    {"CENTER2", 4, {19.05, -3.175, 3.175, -3.175}, "Center (.5x) ___ _ ___ _ ___ _ ___ _ ___ _ ___"},
    {"CENTERX2", 4, {63.5, -12.7, 12.7, -12.7}, "Center (2x) ________  __  ________  __  _____"},
    {"DASHDOT", 4, {12.7, -6.35, 0, -6.35}, "Dash dot __ . __ . __ . __ . __ . __ . __ . __"},
    {"DASHDOT2", 4, {6.35, -3.175, 0, -3.175}, "Dash dot (.5x) _._._._._._._._._._._._._._._."},
    {"DASHDOTX2", 4, {25.4, -12.7, 0, -12.7}, "Dash dot (2x) ____  .  ____  .  ____  .  ___"},
    {"DASHED", 2, {12.7, -6.35}, "Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _"},
    {"DASHED2", 2, {6.35, -3.175}, "Dashed (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ "},
    {"DASHEDX2", 2, {25.4, -12.7}, "Dashed (2x) ____  ____  ____  ____  ____  ___"},
    {"DIVIDE", 6, {12.7, -6.35, 0, -6.35, 0, -6.35}, "Divide ____ . . ____ . . ____ . . ____ . . ____"},
    {"DIVIDE2", 6, {6.35, -3.175, 0, -3.175, 0, -3.175}, "Divide (.5x) __..__..__..__..__..__..__..__.._"},
    {"DIVIDEX2", 6, {25.4, -12.7, 0, -12.7, 0, -12.7}, "Divide (2x) ________  .  .  ________  .  .  _"},
    {"DOT", 2, {0, -6.35}, "Dot . . . . . . . . . . . . . . . . . . . . . . . ."},
    {"DOT2", 2, {0, -3.175}, "Dot (.5x) ........................................"},
    {"DOTX2", 2, {0, -12.7}, "Dot (2x) .  .  .  .  .  .  .  .  .  .  .  .  .  ."},
    {"HIDDEN", 2, {6.35, -3.175}, "Hidden __ __ __ __ __ __ __ __ __ __ __ __ __ __"},
    {"HIDDEN2", 2, {6.35, -3.175}, "Hidden (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ "},
    {"HIDDENX2", 2, {6.35, -3.175}, "Hidden (2x) ____ ____ ____ ____ ____ ____ ____ "},
    {"PHANTOM", 6, {31.75, -6.35, 6.35, -6.35, 6.35, -6.35}, "Phantom ______  __  __  ______  __  __  ______ "},
    {"PHANTOM2", 6, {15.875, -3.175, 3.175, -3.175, 3.175, -3.175}, "Phantom (.5x) ___ _ _ ___ _ _ ___ _ _ ___ _ _"},
    {"PHANTOMX2", 6, {63.5, -12.7, 12.7, -12.7, 12.7, -12.7}, "Phantom (2x) ____________    ____    ____   _"},
    {"ACAD_ISO02W100", 2, {12, -3}, "ISO dash __ __ __ __ __ __ __ __ __ __ __ __ __"},
    {"ACAD_ISO03W100", 2, {12, -18}, "ISO dash space __    __    __    __    __    __"},
    {"ACAD_ISO04W100", 4, {24, -3, 0, -3}, "ISO long-dash dot ____ . ____ . ____ . ____ . _"},
    {"ACAD_ISO05W100", 6, {24, -3, 0, -3, 0, -3}, "ISO long-dash double-dot ____ .. ____ .. ____ . "},
    {"ACAD_ISO06W100", 8, {24, -3, 0, -3, 0, -3, 0, -3}, "ISO long-dash triple-dot ____ ... ____ ... ____"},
    {"ACAD_ISO07W100", 2, {0, -3}, "ISO dot . . . . . . . . . . . . . . . . . . . . "},
    {"ACAD_ISO08W100", 4, {24, -3, 6, -3}, "ISO long-dash short-dash ____ __ ____ __ ____ _"},
    {"ACAD_ISO09W100", 6, {24, -3, 6, -3, 6, -3}, "ISO long-dash double-short-dash ____ __ __ ____"},
    {"ACAD_ISO10W100", 4, {12, -3, 0, -3}, "ISO dash dot __ . __ . __ . __ . __ . __ . __ . "},
    {"ACAD_ISO11W100", 6, {12, -3, 12, -3, 0, -3}, "ISO double-dash dot __ __ . __ __ . __ __ . __ _"},
    {"ACAD_ISO12W100", 6, {12, -3, 0, -3, 0, -3}, "ISO dash double-dot __ . . __ . . __ . . __ . . "},
    {"ACAD_ISO13W100", 8, {12, -3, 12, -3, 0, -3, 0, -3}, "ISO double-dash double-dot __ __ . . __ __ . . _"},
    {"ACAD_ISO14W100", 8, {12, -3, 0, -3, 0, -3, 0, -3}, "ISO dash triple-dot __ . . . __ . . . __ . . . _"},
    {"ACAD_ISO15W100", 10, {12, -3, 12, -3, 0, -3, 0, -3, 0, -3}, "ISO double-dash triple-dot __ __ . . . __ __ . ."},
};
// Stops the build when a row is added or lost without this number being changed too.
static_assert(sizeof DXF_STANDARD_LINETYPES / sizeof DXF_STANDARD_LINETYPES[0] == 38, "38 standard line types");

}  // namespace

int Dxf::AddStandardLineType(const char* name) {
    for (const StandardLineType& row : DXF_STANDARD_LINETYPES) {
        if (!SameName(row.name, name)) continue;
        // Passes the table's own name rather than the caller's, so the drawing gets the spelling
        // used in the table.
        Add_LineType(row.name, row.description, row.count, row.elements);
        return 0;
    }
    // Reached only when no row matched, so nothing has been added to the drawing.
    return PDXF_ERR_LINETYPE;
}

}  // namespace kormel::dxf
