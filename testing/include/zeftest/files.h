// Files in the tests: the built test data, fresh temporary folders removed with everything in
// them, and whole-file reads and writes that bypass the layer.
#pragma once

#include <string>

namespace zeftest {

// The path of a file the build puts beside the programs (dictionaries, test databases), e.g.
// TestData("testdata/VordaTest.vdd"): in $ZEF_TEST_DATA when that is set, else in the build's
// output folder compiled into the test program.
std::string TestData(const std::string& name);

// A new folder "<prefix>XXXXXX" in `parent`; "" when it cannot be made.
std::string MakeFolderIn(const std::string& parent, const std::string& prefix);

// The temporary folder: $TMPDIR (inside the run's sandbox), else /tmp.
std::string TempFolder();

// A new folder "<prefix>XXXXXX" in the temporary folder; "" when it cannot be made.
std::string MakeTempFolder(const std::string& prefix);

// Removes the folder with everything in it, read-only files and folders included.
void RemoveTree(const std::string& path);

// A fresh folder "<prefix>XXXXXX" in `parent` (the temporary folder unless given) for the life of
// the object, removed with everything in it afterwards. path() is "" when it could not be made.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "test", const std::string& parent = TempFolder());
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The file's bytes as they are ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path);

// Writes the file with exactly these bytes, making its folder first where it is missing.
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace zeftest
