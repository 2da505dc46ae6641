// The Windows command line of the program, built from the arguments Linux hands to main, so that
// the desktop's own parser reads what a Windows program started with these arguments would read.
#pragma once

#include <string>

namespace orvask {

// The arguments argv[1] .. argv[argc - 1] joined by single blanks, each written so that the
// standard Windows splitting of a command line (the rules of CommandLineToArgvW) gives it back
// unchanged: an argument that is empty or holds a blank, a tab or a double quote is put in double
// quotes, a double quote inside it is written \", and backslashes are doubled where they come
// right before a double quote (an inner one or the closing one); other backslashes stay single.
// Every other argument stands as it is. The program name (argv[0]) is not part of the line; no
// arguments give "". The length is not limited here: the desktop refuses a line that is too long.
std::string BuildCommandLine(int argc, const char* const* argv);

}  // namespace orvask
