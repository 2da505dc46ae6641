// What the web link's tests share, free of the record types (the tests of the library's internals
// see the business logic's records, the others the public header's): the library loaded once
// through our host, the sample project, and the diagnostics' log read back.
#pragma once

#include <string>

namespace felkarntest {

// Loads libfelkarn.so through the host once per test program (and with it the program folder of
// the business logic); false when it cannot be loaded.
bool LoadLibraryOnce();

// The business interface called directly, in the exports' form, for the functions a simulated
// user calls (null for the others): a request is an interface object of this program's own, a
// picture goes through a memory stream into its file, a printout without a folder into the
// temporary folder, as the business interface itself does it.
void* DirectExport(const char* name);

// The sample project the build made.
std::string SampleProject();

// The diagnostics' log file, beside the library.
std::string LogFile();

// While it lives, messages and warnings go to the log file; the log read from where it stood.
// Make it after a request was allocated and while no other thread calls the library.
class LogReader {
public:
  LogReader();
  ~LogReader();
  LogReader(const LogReader&) = delete;
  LogReader& operator=(const LogReader&) = delete;
  // What the log gained since the reader was made.
  std::string Added() const;

private:
  size_t start_;
};

}  // namespace felkarntest
