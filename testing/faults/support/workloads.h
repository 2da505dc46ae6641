// What the fault tests share: running a test again in a child with a preload library, running
// work in a forked child, and the files of the project interface, the engine and the registry
// as a fresh process reads them, with the workloads that write them.
#pragma once

#include <vorda.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace faults {

// Without the preload library loaded (`loaded` false), the current test runs again in a child
// that has it (the library at `library`); true when it ran there, and the caller's test then ends.
bool RanWithPreload(bool loaded, const char* library);

// Runs `work` in a forked child and returns what it answered; a child ended by a signal adds a
// line that says so.
std::string InChild(const std::function<std::string()>& work);

std::string Hex(const uint8_t* p, size_t n);
// The bytes of a file, or "missing".
std::string FileBytes(const std::string& path);

std::string ProjectDictionary();
// Every record of a data file of the project dictionary, in key order, read by the engine;
// "missing" for no file, "unopenable <code>" for one that does not open. With `withoutMark`
// the in-use mark (attribute 1102 of record 0) is left out of the record.
std::string Records(const std::string& path, bool withoutMark = false);

// A small project, large enough that a save goes through the page cache more than once: the
// project record and twenty pages of ten parts each.
void FillProject(int h);
// A project of FillProject saved as a.prj in the folder.
void PrepareProject(const std::string& dir);

// Saves the record of the number with a text of the length (outside or inside a batch).
int16_t SaveRecord(vdfilehandle fh, int32_t number, size_t length);
// data.vd in the folder: forty records of the project dictionary.
void PrepareDataFile(const std::string& dir);

// The registry of the user under the folder: set before the first use in each process.
void UseConfigIn(const std::string& dir);
LSTATUS SetValue(const char* name, const char* text);
// The values "Language" and "Units" of the registry key the workloads write.
std::string RegistryValues();

}  // namespace faults
