// Test helper shared by the writer tests that hand their documents to real clients (qpdf, poppler,
// LibreOffice): runs a command line and gives back what it printed.
#pragma once

#include <cstdio>
#include <string>

namespace printtest {

// Runs `command` through the shell with its error output joined to its output, and returns what it
// printed; `status`, when given, gets pclose's status. Empty output when the command cannot start.
inline std::string RunTool(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    int rc = pclose(pipe);
    if (status) *status = rc;
    return out;
}

}  // namespace printtest
