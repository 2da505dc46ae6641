// Error codes with their fixed texts, and how errors and warnings reach the user: task-modal
// boxes titled "Vorda", shown only while the global warning mode is on.
#include "engine.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace vorda {
namespace {

// Texts by code: index = -code.
const char* const kErrorTexts[] = {
    "",
    "I/O error",
    "Out of memory",
    "File is not Vorda compatible",
    "Erroneous recsize",
    "Too long filename",
    "Too long record-ID",
    "File not found",
    "Too many files",
    "File is logically full",
    "File is not open",
    "Data dictionary not initialized",
    "User version number conflict",
    "Another process has locked file",
    "Erroneous record structure",
    "File not initialized",
    "Another process has locked file?",
    "File is opened for read only",
    "Datatype conflict in ID or Att",
    "NULL-attribute",
    "Erroneous datafile",
    "Erroneous filehandle",
    "",
    "",
    "Record not initialized",
    "Filter syntax - error",
    "Too many filter items",
    "Erroneous databasehandle",
    "Different user-record sizes",
    "Incompatible file format",
    "Different file structures",
    "Fileversion requires dictionary",
    "Streambuffer overflow",
    "Erroneous fileheader",
};
const int kLastCode = 33;
static_assert(sizeof kErrorTexts / sizeof kErrorTexts[0] == kLastCode + 1, "one text for every code");

std::atomic<uint16_t> warningMode{1};
int16_t lastWarning = 0;
DWORD lastWarningTime = 0;

void ShowBox(const char* text) {
    MessageBoxA(nullptr, text, "Vorda", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

}  // namespace

const char* ErrorText(int16_t code) {
    if (code >= 0 || code < -kLastCode) return "";
    return kErrorTexts[-code];
}

// Shows the text of `code`, with "\r\n" and `extra` appended when given; returns `code`.
int16_t ShowError(int16_t code, const char* extra) {
    if (warningMode.load() == 0) return code;
    Guard guard;
    std::string message = ErrorText(code);
    if (extra) {
        message += "\r\n";
        message += extra;
    }
    ShowBox(message.c_str());
    return code;
}

// Shows a warning; the same code again within 5000 ms stays silent and restarts the pause.
void ShowWarning(int16_t code, const char* text) {
    if (warningMode.load() == 0) return;
    Guard guard;
    if (code == lastWarning && GetTickCount() - lastWarningTime < 5000) {
        lastWarningTime = GetTickCount();
        return;
    }
    ShowBox(text);
    lastWarningTime = GetTickCount();
    lastWarning = code;
}

int16_t Corrupt(vdfileblock* fb, const char* file, int line) {
    const char* slash = std::strrchr(file, '/');
    fb->corruptFile = slash ? slash + 1 : file;
    fb->corruptLine = line;
    fb->corruptPage = fb->pageInHand;
    return Fail(fb, VDERR_DATAFILE);
}

std::string CorruptionText(const vdfileblock* fb) {
    if (!fb->corruptFile) return std::string();
    return std::string(fb->corruptFile) + ":" + std::to_string(fb->corruptLine) + " page " +
           std::to_string(fb->corruptPage);
}

}  // namespace vorda

// Where the last check of a damaged page fired for this file, as "keyindex.cpp:44 page 17"
// (a debug aid for reports from the field): 1 and the text (cut to `size`), 0 and an empty text
// when no check fired, or -21 for a bad handle.
VDAPI int16_t vdgetcorruption(vdfilehandle fh, char* text, int16_t size) {
    vorda::vdfileblock* fb = vorda::FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    const std::string where = vorda::CorruptionText(fb);
    if (text && size > 0) std::snprintf(text, static_cast<size_t>(size), "%s", where.c_str());
    return where.empty() ? 0 : 1;
}

VDAPI int16_t vdsetwarningmode(uint16_t mode) {
    vorda::warningMode.store(mode);
    return static_cast<int16_t>(mode);
}
