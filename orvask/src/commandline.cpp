// Builds the program's Windows command line from its arguments (quoting as CommandLineToArgvW
// undoes it).
#include "commandline.h"

#include <cstring>

namespace orvask {

namespace {

// True when the argument must be quoted to come back as one argument.
bool NeedsQuotes(const char* arg) { return !*arg || std::strpbrk(arg, " \t\"") != nullptr; }

// Appends one argument in double quotes: a run of backslashes is doubled when a double quote
// follows it (the argument's own, written \", or the closing one), and kept as it is otherwise.
void AppendQuoted(std::string& line, const char* arg) {
    line += '"';
    size_t backslashes = 0;
    for (const char* p = arg;; ++p) {
        if (*p == '\\') {
            ++backslashes;
            continue;
        }
        if (*p == '"' || *p == '\0') {
            line.append(2 * backslashes, '\\');
            if (*p == '\0') break;
            line += "\\\"";
        } else {
            line.append(backslashes, '\\');
            line += *p;
        }
        backslashes = 0;
    }
    line += '"';
}

}  // namespace

std::string BuildCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        if (NeedsQuotes(argv[i]))
            AppendQuoted(line, argv[i]);
        else
            line += argv[i];
    }
    return line;
}

}  // namespace orvask
