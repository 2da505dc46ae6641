// Shared helpers of the project-file interface's tests: the built project dictionary, a project
// that is released at the end of the test, silent reports, and small dictionaries made on the fly.
#pragma once

#include "PProj/PProj.h"
#include "plib_test_support.h"

#include <vdformat.h>
#include <vorda.h>

#include <gtest/gtest.h>

#include <string>

namespace projtest {

// The project dictionary built beside the programs.
inline std::string Dictionary() { return zeftest::TestData("KTProject.vdd"); }

// One project over the project dictionary, released with the object.
class Project {
public:
    Project() { EXPECT_EQ(0, Proj_CreateDb(&h, Dictionary().c_str(), 0)); }
    ~Project() {
        if (Proj_ExistsDb(h)) Proj_ReleaseDb(h);
    }
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;
    operator int() const { return h; }
    int h = 0;
};

// Every test runs with reports silenced and the engine's boxes off.
class ProjTest : public ::testing::Test {
protected:
    ProjTest() : quiet_(LOGMODE_SILENT) { vdsetwarningmode(0); }
    plibtest::ReportModes quiet_;
    zeftest::TempDir dir_;
};

// A dictionary file with the given ID scheme, written into folder.
inline std::string MakeDictionary(const std::string& path, int16_t idType, int16_t ownerLength) {
    vdd_databasehandle db =
        vdd_createdatabase("Probe", 512, idType, idType == VD_IDTYPE_NUMERIC ? 2 : 1, ownerLength,
                           idType == VD_IDTYPE_NUMERIC ? 4 : 10, 0);
    EXPECT_GE(db, 0);
    static_cast<vdd_block*>(vdd_getdbptr(db))->openMode = VDD_MODE_EDIT;  // a new dictionary is saved as edited
    EXPECT_EQ(0, vdd_savedatabase(db, path.c_str()));
    vdd_releasedatabase(db);
    return path;
}

}  // namespace projtest
