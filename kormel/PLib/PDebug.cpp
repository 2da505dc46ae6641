// Diagnostics: the settings record, the four severities, the report line and the log file
// "pdbg_log.txt" (start line at the first report that goes to it, stop line at unload), and the
// text of Windows error numbers. The library-wide objects themselves are built in LibMain.cpp.
#include "PLib/PDebug.h"

#include "PLib/gwstate.h"

#include <winport.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

const char kLogName[] = "pdbg_log.txt";
const DWORD kLogRestartLength = 16384;  // a longer log is started anew when it is opened

// The log file and its path; guarded by logLock together with every write to the file.
std::mutex logLock;
HANDLE logFile = INVALID_HANDLE_VALUE;
char LogFileName[MAX_PATH];

// Per thread, so that reports made at the same time on several threads do not mix.
thread_local char OutputStr[PDEBUG_TEXT_LEN];
thread_local char lastFile[PDEBUG_FILE_LEN];
thread_local int lastLine;
thread_local char lastErrorText[2048];

// Copies at most size - 1 characters and terminates.
void CopyCut(char* dst, const char* src, size_t size) {
    size_t n = src ? strnlen(src, size - 1) : 0;
    memcpy(dst, src ? src : "", n);
    dst[n] = '\0';
}

// Appends formatted text to buf (capacity size), cutting what does not fit.
void AppendF(char* buf, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
void AppendF(char* buf, size_t size, const char* format, ...) {
    size_t used = strlen(buf);
    if (used + 1 >= size) return;
    va_list args;
    va_start(args, format);
    vsnprintf(buf + used, size - used, format, args);
    va_end(args);
}

// Opens a log file for appending without following a link at its place, and only when it is a
// regular file of our own user; INVALID_HANDLE_VALUE when that is not possible.
HANDLE OpenLog(const char* systemPath) {
    HANDLE f = CreateFileA(systemPath, GENERIC_READ | FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (f != INVALID_HANDLE_VALUE && !winport::OwnRegularFile(f)) {
        CloseHandle(f);
        return INVALID_HANDLE_VALUE;
    }
    return f;
}

// Appends text to the open log (the caller holds logLock).
void WriteLog(const char* text) {
    DWORD written = 0;
    WriteFile(logFile, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
}

// "MM/DD/YY" and "HH:MM:SS" of the local time.
void DateAndTime(char date[32], char time[32]) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    snprintf(date, 32, "%02u/%02u/%02u", (unsigned)now.wMonth, (unsigned)now.wDay, (unsigned)(now.wYear % 100));
    snprintf(time, 32, "%02u:%02u:%02u", (unsigned)now.wHour, (unsigned)now.wMinute, (unsigned)now.wSecond);
}

// LogFileName = folder + the log's name; false when that does not fit.
bool SetLogFileName(const char* folder) {
    size_t n = strlen(folder);
    if (n + sizeof kLogName > sizeof LogFileName) return false;
    memcpy(LogFileName, folder, n);
    memcpy(LogFileName + n, kLogName, sizeof kLogName);
    return true;
}

}  // namespace

// ---- PDebugSettings ------------------------------------------------------------------------

PDebugSettings::PDebugSettings(unsigned fatal, unsigned error, unsigned warning, unsigned message)
    : FatalMode(0), ErrorMode(0), WarningMode(0), MessageMode(0), LastLine(0) {
    SetLogMode(fatal, error, warning, message);
    LastFile[0] = '\0';
    LastErrorStr[0] = '\0';
}

void PDebugSettings::SetDeaultLogMode() {
    SetLogMode(LOGMODE_DEFAULT_FATAL, LOGMODE_DEFAULT_ERROR, LOGMODE_DEFAULT_WARNING, LOGMODE_DEFAULT_MESSAGE);
}

bool PDebugSettings::CheckLogMode(unsigned mode) { return (mode & LOGMODE_MASK) != 0; }

void PDebugSettings::SetLogMode(unsigned fatal, unsigned error, unsigned warning, unsigned message) {
    if (CheckLogMode(fatal)) FatalMode = fatal & LOGMODE_MASK;
    if (CheckLogMode(error)) ErrorMode = error & LOGMODE_MASK;
    if (CheckLogMode(warning)) WarningMode = warning & LOGMODE_MASK;
    if (CheckLogMode(message)) MessageMode = message & LOGMODE_MASK;
}

const char* PDebugSettings::GetLastErrorFile() const { return LastFile; }
int PDebugSettings::GetLastErrorLine() const { return LastLine; }
const char* PDebugSettings::GetLastErrorStr() const { return LastErrorStr; }

void PDebugSettings::SetFileLine(const char* file, int line) {
    CopyCut(LastFile, file, sizeof LastFile);
    LastLine = line;
}


// ---- PDebug --------------------------------------------------------------------------------

PDebugSettings* PDebug::Settings = &PDebug::GlobalSettings;

PDebug::PDebug(unsigned fatal, unsigned error, unsigned warning, unsigned message) {
    GlobalSettings.FatalMode = fatal;
    GlobalSettings.ErrorMode = error;
    GlobalSettings.WarningMode = warning;
    GlobalSettings.MessageMode = message;
    Settings = &GlobalSettings;
    std::lock_guard<std::mutex> guard(logLock);
    logFile = INVALID_HANDLE_VALUE;
    LogFileName[0] = '\0';
    OutputStr[0] = '\0';
}

PDebug::~PDebug() {
    try {
        StopLog();
    } catch (...) {
    }
}

void PDebug::SetFileLine(const char* file, int line) {
    CopyCut(lastFile, file, sizeof lastFile);
    lastLine = line;
    std::lock_guard<std::mutex> guard(logLock);
    Settings->SetFileLine(file, line);
}

char* PDebug::FormatOutputString(const char* format, ...) {
    OutputStr[0] = '\0';
    if (!format) return OutputStr;
    va_list args;
    va_start(args, format);
    vsnprintf(OutputStr, sizeof OutputStr, format, args);
    va_end(args);
    return OutputStr;
}

int PDebug::FatalError(const char* text) {
    int mode = (int)Settings->FatalMode;
    Out(text, "Fatal Error", mode);
    FlushLog();
    return mode;
}

int PDebug::Error(const char* text) {
    int mode = (int)Settings->ErrorMode;
    Out(text, "Error", mode);
    FlushLog();
    return mode;
}

int PDebug::Warning(const char* text) {
    int mode = (int)Settings->WarningMode;
    Out(text, "Warning", mode);
    return mode;
}

int PDebug::Message(const char* text) {
    int mode = (int)Settings->MessageMode;
    Out(text, nullptr, mode);
    return mode;
}

bool PDebug::DoInDefine() { return false; }

void PDebug::SetLogMode(unsigned fatal, unsigned error, unsigned warning, unsigned message) {
    Settings->SetLogMode(fatal, error, warning, message);
}

void PDebug::FlushLog() {
    std::lock_guard<std::mutex> guard(logLock);
    // What a commit-mode stream does on Windows: the data reaches the disk.
    if (logFile != INVALID_HANDLE_VALUE) FlushFileBuffers(logFile);
}

const char* PDebug::GetLastErrorFile() { return lastFile; }
int PDebug::GetLastErrorLine() { return lastLine; }
const char* PDebug::GetLastErrorStr() { return Settings->GetLastErrorStr(); }

int PDebug::AfterReport(int mode, bool fatal, int exitCode) {
    if ((mode & LOGMODE_BREAK) && IsDebuggerPresent()) DebugBreak();
    if (fatal && (mode & LOGMODE_EXIT)) exit(exitCode);
    return mode;
}

// Builds the report line and sends it where the mode word says.
void PDebug::Out(const char* text, const char* caption, int mode) {
    char line[PDEBUG_TEXT_LEN];
    const bool hasText = text && text[0];
    // The line is built in all but the last character, which is kept for the newline.
    CopyCut(line, caption, sizeof line - 1);
    if (hasText) {
        if (line[0]) AppendF(line, sizeof line - 1, "  -  ");
        AppendF(line, sizeof line - 1, "\"%s\"", text);
    }
    if (mode & LOGMODE_FILELINE) AppendF(line, sizeof line - 1, "  -  %s#%d", lastFile, lastLine);
    strcat(line, "\n");

    if (mode & LOGMODE_SILENT) return;
    if (mode & (LOGMODE_FILE | LOGMODE_CONSOLE)) {
        std::lock_guard<std::mutex> guard(logLock);
        if (mode & LOGMODE_FILE) {
            if (StartLog() == 0) WriteLog(line);
        }
        if (mode & LOGMODE_CONSOLE) {
            fputs(line, stdout);
            fflush(stdout);
        }
    }
    if (mode & LOGMODE_MSGBOX) {
        // Shown outside the log lock: a box waits for its answer, other threads go on reporting.
        char box[PDEBUG_TEXT_LEN] = "";
        if (hasText) AppendF(box, sizeof box, "Details\t:  %s\n", text);
        if (mode & LOGMODE_FILELINE) AppendF(box, sizeof box, "File\t:  %s\nLine\t:  %d", lastFile, lastLine);
        MessageBoxA(nullptr, box, caption ? caption : "", MB_OK);
    }
}

// Opens the log (the caller holds logLock): in the folder of the module last given to gwinit,
// else in the user's temporary folder; a log longer than 16384 bytes is started anew.
int PDebug::StartLog() {
    if (logFile != INVALID_HANDLE_VALUE) return 0;
    LogFileName[0] = '\0';
    char folder[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(gwinstance(), folder, sizeof folder);
    char* slash = (n > 0 && n < sizeof folder) ? strrchr(folder, '\\') : nullptr;
    if (slash) {
        slash[1] = '\0';
    } else {
        folder[0] = '\0';
        GetTempPathA(sizeof folder, folder);
    }
    if (SetLogFileName(folder)) logFile = OpenLog(LogFileName);
    if (logFile == INVALID_HANDLE_VALUE && slash) {
        folder[0] = '\0';
        GetTempPathA(sizeof folder, folder);
        if (SetLogFileName(folder)) logFile = OpenLog(LogFileName);
    }
    if (logFile == INVALID_HANDLE_VALUE) return -1;
    DWORD high = 0;
    if (GetFileSize(logFile, &high) > kLogRestartLength || high != 0) {
        // Started anew in place: the same file, emptied.
        if (SetFilePointer(logFile, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER || !SetEndOfFile(logFile)) {
            CloseHandle(logFile);
            logFile = INVALID_HANDLE_VALUE;
            return -1;
        }
    }
    char date[32], time[32], line[80];
    DateAndTime(date, time);
    snprintf(line, sizeof line, "Start log %s %s\n", date, time);
    WriteLog(line);
    return 0;
}

int PDebug::StopLog() {
    std::lock_guard<std::mutex> guard(logLock);
    if (logFile != INVALID_HANDLE_VALUE) {
        char date[32], time[32], line[80];
        DateAndTime(date, time);
        snprintf(line, sizeof line, "Stop log %s %s\n", date, time);
        WriteLog(line);
        FlushFileBuffers(logFile);
        CloseHandle(logFile);
    }
    logFile = INVALID_HANDLE_VALUE;
    return 0;
}

// ---- Windows error texts -------------------------------------------------------------------

char* PDebug::GetWindowsLastErrorString() { return GetWindowsLastErrorString((int)GetLastError()); }

char* PDebug::GetWindowsLastErrorString(int code) {
    char number[24];
    snprintf(number, sizeof number, "(%d)", code);
    lastErrorText[0] = '\0';
    DWORD room = (DWORD)(sizeof lastErrorText - strlen(number));
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, (DWORD)code,
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), lastErrorText, room, nullptr);
    if (n == 0 || n >= room) lastErrorText[n == 0 ? 0 : room - 1] = '\0';
    size_t len = strlen(lastErrorText);
    while (len > 0 && (lastErrorText[len - 1] == '\r' || lastErrorText[len - 1] == '\n')) lastErrorText[--len] = '\0';
    strcat(lastErrorText, number);
    return lastErrorText;
}
