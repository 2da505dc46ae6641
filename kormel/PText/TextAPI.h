// PText: the language-text interface. Every user-visible text of the system is a record of the
// text database (number = text number), holding one attribute per language (attribute ID =
// language number 1510-1538). Record 0 holds each language's own name, the list of languages
// (1100), the list of printout languages (1104) and the fallback language (1105).
// Lookups return texts in the instance's five result buffers, used in turn: a caller holds at
// most five results at a time and copies what it keeps.
#pragma once

#include <windows.h>

// Handle of an open text database; 0 means none.
typedef int HTEXTAPI;

// Language numbers and the attributes of record 0.
#define TEXTAPI_LNG_FALLBACK   1512  // the built-in fallback language
#define TEXTAPI_ATT_LANGUAGES  1100  // all languages of the database (16-bit numbers)
#define TEXTAPI_ATT_PRINTERLNG 1104  // the languages offered for printouts
#define TEXTAPI_ATT_FALLBACK   1105  // the fallback language (one 16-bit number)

// Modes of TextAPI_SetMode.
#define TEXTAPI_MODE_MISSING   0  // missing text: 0 NULL, 1 empty text, 2 "str(<n>) not found"
#define TEXTAPI_MODE_FALLBACK  1  // nonzero: a text without an entry in the language comes in the fallback language
#define TEXTAPI_MODE_AMPERSAND 2  // nonzero: dialog texts show '&' instead of taking it as a mnemonic
#define TEXTAPI_MODE_NUMBER    4  // nonzero: every text is prefixed with its number and a colon

// Opens the text database (data file and dictionary); 0 on failure (reported).
extern "C" ZEF_EXPORT HTEXTAPI TextAPI_Init(const char* dataFile, const char* dictionary);
// Closes it: 0; -1 for a bad handle.
extern "C" ZEF_EXPORT int TextAPI_Close(HTEXTAPI h);
// Does nothing; 0.
extern "C" ZEF_EXPORT int TextAPI_CloseAll();

// Interface and printer language: the setters return the previous one; -1 for a bad handle.
extern "C" ZEF_EXPORT short TextAPI_SetLng(HTEXTAPI h, short language);
extern "C" ZEF_EXPORT short TextAPI_GetLng(HTEXTAPI h);
extern "C" ZEF_EXPORT short TextAPI_SetPrinterLng(HTEXTAPI h, short language);
extern "C" ZEF_EXPORT short TextAPI_GetPrinterLng(HTEXTAPI h);
// Modes 0, 1, 2, 4 (above): the previous value; -1 for another mode or a bad handle.
extern "C" ZEF_EXPORT int TextAPI_SetMode(HTEXTAPI h, int mode, int value);
// The mode's value; 0 for another mode; -1 for a bad handle.
extern "C" ZEF_EXPORT int TextAPI_GetMode(HTEXTAPI h, int mode);

// The text in the current language, the printer language, or the language given: a result
// buffer of the instance with the escapes \a \b \n \r \t \\ replaced; for a number without a text
// record, what mode 0 says. NULL for a bad handle.
extern "C" ZEF_EXPORT char* TextAPI_Str(HTEXTAPI h, LONG number);
extern "C" ZEF_EXPORT char* TextAPI_PrinterStr(HTEXTAPI h, LONG number);
extern "C" ZEF_EXPORT char* TextAPI_StrLng(HTEXTAPI h, short language, LONG number);
// The text as a new engine copy (no number prefix, not cut); NULL when there is none. Release it
// with TextAPI_StrLngRelease.
extern "C" ZEF_EXPORT char* TextAPI_StrLngAlloc(HTEXTAPI h, short language, LONG number);
extern "C" ZEF_EXPORT int TextAPI_StrLngRelease(char* text);

// Raw attribute attid of text record number: into buffer (size bytes), or a new engine copy for
// a NULL buffer (release it with TextAPI_ReleaseAtt); NULL when missing.
extern "C" ZEF_EXPORT void* TextAPI_GetAtt(HTEXTAPI h, LONG number, short attid, short* count, void* buffer,
                                           short size);
extern "C" ZEF_EXPORT int TextAPI_ReleaseAtt(void* data);

// The languages of the database (attribute 1100) or for printouts (1104): the first max copied
// into list (cleared first); returns how many the database lists (may exceed max); 0 when none.
extern "C" ZEF_EXPORT short TextAPI_GetLanguageIDList(HTEXTAPI h, short* list, short max);
extern "C" ZEF_EXPORT short TextAPI_GetPrinterLanguageIDList(HTEXTAPI h, short* list, short max);
// The names of the languages of attribute attid (1100 or 1104), each a terminated string in out
// (size bytes, cleared first), "LNG <number>" for a language without a name; returns how many
// languages the list holds.
extern "C" ZEF_EXPORT int TextAPI_GetLanguages(HTEXTAPI h, short attid, char* out, int size);

// Replaces the text of an existing text record in one language: 0; -1101 for a bad handle,
// -1102 when the data file cannot be opened for update or the record not saved, -1103 when there
// is no text record of that number.
extern "C" ZEF_EXPORT int TextAPI_SetStringValue(HTEXTAPI h, short language, LONG number, const char* text);

// ---- code pages ------------------------------------------------------------------------------
// The Windows code page of a language's texts: 1250, 1251, 1254, 1256, 1257 or 932 for the
// languages written in them, 1252 for every other number.
extern "C" ZEF_EXPORT UINT TextAPI_GetCodePage(short language);
// Converts a terminated text of the language's code page into UTF-16 in out (outLen characters).
// The characters written, terminator included; 0 when it does not fit or cannot be converted
// (out then holds an empty text when it has room for one).
extern "C" ZEF_EXPORT int utilToUnicode(short language, const char* text, WCHAR* out, int outLen);
// Converts a terminated UTF-16 text into the language's code page in out (outLen bytes); a
// character the code page lacks becomes "?". The bytes written, terminator included; 0 when it
// does not fit or cannot be converted (out then holds an empty text when it has room for one).
extern "C" ZEF_EXPORT int utilFromUnicode(short language, const WCHAR* text, char* out, int outLen);
