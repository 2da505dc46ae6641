// Shared by the calculation files: the numbered warnings of the room model, whose texts come from
// the text database with the product code as their parameter.
#pragma once

#include "Bl/BLDll.h"

#include <PLib.h>

namespace calc {

// The text of a numbered warning with the product code filled in; its number when the text
// database has no such text.
inline const char* NumberedText(C_BLDll* bl, int textId, const char* code) {
    const char* text = bl ? bl->GetStrParam(textId, "%s", code ? code : "") : nullptr;
    return text ? text : PDebug::FormatOutputString("Text %d (%s)", textId, code ? code : "");
}

}  // namespace calc

// Reports the numbered warning textId with the product code, from the calling source line.
#define CALC_WARN_TEXT(bl, textId, code) PDEBUG_REPORT(Warning, calc::NumberedText((bl), (textId), (code)))
// Reports a warning made by a printf format, from the calling source line.
#define CALC_WARN(...) PDEBUG_REPORT(Warning, PDebug::FormatOutputString(__VA_ARGS__))
