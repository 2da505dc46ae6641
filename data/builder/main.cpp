// vddtool: builds a ".vdd" data dictionary from its text form, and dumps one back to text.
//   vddtool build <source> <output.vdd>
//   vddtool dump <input.vdd> [<output text>] [--password <password>]
#include "dictsource.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: vddtool build <source> <output.vdd>\n"
                 "       vddtool dump <input.vdd> [<output text>] [--password <password>]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "build") == 0) {
        std::string error;
        if (!vddtool::BuildDictionary(argv[2], argv[3], &error)) {
            std::fprintf(stderr, "vddtool: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "dump") == 0) {
        const char* password = nullptr;
        const char* output = nullptr;
        bool tooMany = false;
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--password") == 0 && i + 1 < argc) password = argv[++i];
            else if (!output) output = argv[i];
            else tooMany = true;
        }
        if (tooMany) return Usage();
        std::string error;
        bool ok;
        if (output) {
            std::ofstream out(output, std::ios::binary);
            ok = out && vddtool::DumpDictionary(argv[2], password, out, &error);
        } else {
            ok = vddtool::DumpDictionary(argv[2], password, std::cout, &error);
        }
        if (!ok) {
            std::fprintf(stderr, "vddtool: %s\n", error.empty() ? "cannot write the text" : error.c_str());
            return 1;
        }
        return 0;
    }
    return Usage();
}
