// The start program: hands the whole run to the desktop user interface. On Linux the run time
// calls main with the arguments split; main builds the Windows command line from them and enters
// WinMain as a Windows program would be entered.
#include "commandline.h"

#include <dranmere.h>
#include <windows.h>

#include <vector>

// The program's window entry: the desktop's entry with the same four values.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return mainWinMain(instance, previous, commandLine, showCommand);
}

int main(int argc, char** argv) {
    const std::string line = orvask::BuildCommandLine(argc, argv);
    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    return WinMain(GetModuleHandleA(nullptr), nullptr, text.data(), SW_SHOWDEFAULT);
}
