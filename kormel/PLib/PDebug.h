// PDebug: the one diagnostic channel of the system. Report sites name their source position,
// format a text and hand it to one of four severities; each severity's mode word decides where
// the report goes (log file "pdbg_log.txt", console, message box) or whether it is dropped.
#pragma once

#include <windows.h>

// Bits of a severity's mode word (only the bits of LOGMODE_MASK are kept).
#define LOGMODE_BREAK    0x0002u  // the report site breaks into an attached debugger
#define LOGMODE_EXIT     0x0004u  // a fatal-error report site ends the process
#define LOGMODE_SILENT   0x0040u  // the report is written nowhere
#define LOGMODE_FILE     0x0080u  // the report line goes to the log file
#define LOGMODE_MSGBOX   0x0200u  // the report is shown in a message box
#define LOGMODE_CONSOLE  0x0400u  // the report line goes to the standard output
#define LOGMODE_FILELINE 0x1000u  // the last source file and line are added
#define LOGMODE_MASK     0x17C7u  // every bit a mode word may hold (0x0001 and 0x0100 do nothing)

// The library's default mode words (fatal error, error, warning, message). They also carry the
// bits 0x0001 and 0x0100, which do nothing; the values are the documented ones (4998, 4482,
// 4482, 4481).
#define LOGMODE_DEFAULT_FATAL   (LOGMODE_FILELINE | LOGMODE_MSGBOX | 0x0100u | LOGMODE_FILE | LOGMODE_EXIT | LOGMODE_BREAK)
#define LOGMODE_DEFAULT_ERROR   (LOGMODE_FILELINE | 0x0100u | LOGMODE_FILE | LOGMODE_BREAK)
#define LOGMODE_DEFAULT_WARNING (LOGMODE_FILELINE | 0x0100u | LOGMODE_FILE | LOGMODE_BREAK)
#define LOGMODE_DEFAULT_MESSAGE (LOGMODE_FILELINE | 0x0100u | LOGMODE_FILE | 0x0001u)
static_assert(LOGMODE_DEFAULT_FATAL == 4998u && LOGMODE_DEFAULT_ERROR == 4482u && LOGMODE_DEFAULT_MESSAGE == 4481u,
              "the default mode words keep their values");

#define PDEBUG_FILE_LEN 2049  // last source file: at most 2048 characters kept
#define PDEBUG_TEXT_LEN 2048  // formatting buffer and report line

#pragma pack(push, 1)
// The settings record: four mode words and the last source position.
class ZEF_EXPORT PDebugSettings {
 public:
  PDebugSettings(unsigned fatal, unsigned error, unsigned warning, unsigned message);
  PDebugSettings(const PDebugSettings&) = default;
  PDebugSettings& operator=(const PDebugSettings&) = default;  // member-wise

  void SetDeaultLogMode();  // the library's default words
  // Stores each word masked with LOGMODE_MASK; a word without any valid bit keeps the old one.
  void SetLogMode(unsigned fatal, unsigned error, unsigned warning, unsigned message);
  const char* GetLastErrorFile() const;
  int GetLastErrorLine() const;
  const char* GetLastErrorStr() const;

  uint32_t FatalMode;
  uint32_t ErrorMode;
  uint32_t WarningMode;
  uint32_t MessageMode;

 private:
  friend class PDebug;
  static bool CheckLogMode(unsigned mode);
  void SetFileLine(const char* file, int line);

  char LastFile[PDEBUG_FILE_LEN];  // last position of any thread (reports use their thread's own)
  int32_t LastLine;
  char LastErrorStr[PDEBUG_FILE_LEN];  // stays empty: no report fills it
};
#pragma pack(pop)
static_assert(sizeof(PDebugSettings) == 4 * 4 + PDEBUG_FILE_LEN + 4 + PDEBUG_FILE_LEN, "settings record layout");

// Static diagnostics functions. Source position and formatting buffer are per thread, so reports
// made at the same time on several threads do not mix; log writes are serialised.
class ZEF_EXPORT PDebug {
 public:
  PDebug(unsigned fatal, unsigned error, unsigned warning, unsigned message);
  ~PDebug();  // writes the log's stop line

  // Source position of the report that follows (at most 2048 characters of the file name).
  static void SetFileLine(const char* file, int line);
  // printf-style formatting into this thread's 2048-character buffer; returns that buffer.
  static char* FormatOutputString(const char* format, ...) __attribute__((format(printf, 1, 2)));

  // Write the report as the severity's mode word says; return that mode word.
  static int FatalError(const char* text);
  static int Error(const char* text);
  static int Warning(const char* text);
  static int Message(const char* text);

  static bool DoInDefine();  // false: each report is made once
  static void SetLogMode(unsigned fatal, unsigned error, unsigned warning, unsigned message);
  static void FlushLog();    // flush (and sync) the open log

  static const char* GetLastErrorFile();
  static int GetLastErrorLine();
  static const char* GetLastErrorStr();

  // The system's text for the calling thread's last error, or for the given number: "text(code)".
  static char* GetWindowsLastErrorString();
  static char* GetWindowsLastErrorString(int code);
  // A readable form of a window message, e.g. "WM_KEYFIRST(W=0041, L=001E0001)".
  static char* GetWindowsMessStr(unsigned message, WPARAM wParam, LPARAM lParam);

  // The report convention's steps after the severity call, in one place: break into an attached
  // debugger when the word has LOGMODE_BREAK; for fatal errors end the process with exitCode when
  // it has LOGMODE_EXIT. Returns the mode word.
  static int AfterReport(int mode, bool fatal, int exitCode);

  static PDebugSettings GlobalSettings;
  static PDebugSettings* Settings;

 private:
  static int StartLog();
  static int StopLog();
  static void Out(const char* text, const char* caption, int mode);
};

// The whole report convention in one call: position, text, severity, break/exit, e.g.
//   PDEBUG_REPORT(Error, PDebug::FormatOutputString("PTech: Illegal techdb handle (%d)", h));
#define PDEBUG_REPORT(severity, text) \
  (PDebug::SetFileLine(__FILE__, __LINE__), PDebug::AfterReport(PDebug::severity(text), false, -1))
#define PDEBUG_FATAL(text, exitCode) \
  (PDebug::SetFileLine(__FILE__, __LINE__), PDebug::AfterReport(PDebug::FatalError(text), true, exitCode))
