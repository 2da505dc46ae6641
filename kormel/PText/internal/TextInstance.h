// Inside PText: the instance behind a text handle and the handle check shared by its files.
#pragma once

#include "PLib/internal/InstanceTable.h"

#include "PText/TextAPI.h"

#include <vorda.h>

#include <cstdint>

namespace kormel::text {

constexpr uint32_t kTextTag = 0x54585450u;  // "PTXT"
constexpr int kTextBufferSize = 1024;
constexpr int kTextRing = 5;

struct TextAPIInstance {
    uint32_t tag = kTextTag;
    vdd_databasehandle dictionary = -1;
    vdfilehandle file = -1;
    char dictionaryPath[260] = {};
    char dataPath[260] = {};
    int16_t language = TEXTAPI_LNG_FALLBACK;
    int16_t printerLanguage = TEXTAPI_LNG_FALLBACK;
    int16_t fallbackLanguage = TEXTAPI_LNG_FALLBACK;
    // The settings of TextAPI_SetMode, by their TEXTAPI_MODE_* names.
    int32_t missingMode = 0;
    int32_t fallbackMode = 0;
    int32_t ampersandMode = 0;
    int32_t numberMode = 0;
    int32_t ringPosition = 0;
    char results[kTextRing][kTextBufferSize] = {};
    char missing[kTextBufferSize] = {};
};

// The instance of a valid handle, or null after the report "PText: Illegal file handle (%d)".
using TextRef = kormel::plib::InstanceRef<TextAPIInstance>;
TextRef TextCheck(HTEXTAPI h);
// Reads text record number (class "A0") from the open data file; null when there is none.
vdrecord TextRecord(TextAPIInstance* t, int32_t number);

}  // namespace kormel::text
