// The process: its command line (rebuilt from /proc/self/cmdline, arguments with blanks
// quoted), environment variables and ExitProcess.
#include "kernel32/kernel32_internal.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// One argument in the quoting the Windows command-line parser reads back: quotes round an
// argument with blanks (or an empty one); a quote inside is written \", backslashes before
// a quote are doubled.
std::string Quoted(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') backslashes = backslashes * 2 + 1;
        out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

std::string ReadCommandLine() {
    std::string raw;
    if (FILE* file = std::fopen("/proc/self/cmdline", "re")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) raw.append(chunk, n);
        std::fclose(file);
    }
    std::string line;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        if (!line.empty()) line += ' ';
        line += Quoted(raw.substr(start, end - start));
        start = end + 1;
    }
    return line;
}

}  // namespace

// The program's command line, the program name first; the text lives as long as the process.
WINPORT_API LPSTR GetCommandLineA(void) {
    static std::once_flag once;
    static std::string* line;
    std::call_once(once, [] { line = new std::string(ReadCommandLine()); });
    return &(*line)[0];
}

// Copies the variable's value: its length when it fits, else the size needed (terminator
// included); 0 with ERROR_ENVVAR_NOT_FOUND when it is not set.
WINPORT_API DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
    const char* value = name ? std::getenv(name) : nullptr;
    if (!value) return winport::kernel32::Fail(ERROR_ENVVAR_NOT_FOUND);
    return winport::kernel32::CopyOutOrNeeded(value, buffer, size);
}

WINPORT_API void ExitProcess(UINT exitCode) { std::exit(static_cast<int>(exitCode)); }
