// Project instances: creation over a checked dictionary, refused handles, emptying the working
// database, and where the dictionary is looked for.
#include "proj_test_support.h"

#include <filesystem>
#include <unistd.h>

namespace {

using projtest::Project;
using projtest::ProjTest;

// A new project is not empty: handle 0 already holds one record of class PPR, which the page count
// leaves out. Proj_GetClass answers 1 for a record it finds.
TEST_F(ProjTest, CreateGivesAProjectHoldingOnlyTheProjectRecord) {
    Project p;
    ASSERT_TRUE(Proj_ExistsDb(p));
    EXPECT_EQ(-1, Proj_GetCurrentPage(p));
    EXPECT_EQ(0, Proj_NPage(p));
    char cls[4] = {};
    EXPECT_EQ(1, Proj_GetClass(p, 0, cls));
    EXPECT_STREQ("PPR", cls);
    EXPECT_STREQ("", Proj_GetFileName(p));
}

TEST_F(ProjTest, WrongDictionariesAreRefusedAndLeaveNoInstance) {
    struct Case {
        int16_t idType, ownerLength;
    } cases[] = {{0, 3}, {VD_IDTYPE_NUMERIC, 4}};
    // ID type and owner length are varied in separate rows, 0 with 3 and then numeric with 4, so a
    // mismatch in one of them is enough for the refusal.
    for (const Case& c : cases) {
        std::string path = projtest::MakeDictionary(dir_.file("Wrong.vdd"), c.idType, c.ownerLength);
        // A nonzero start value shows that the failing call itself writes 0, so a caller never
        // keeps a stale handle.
        int h = 12345;
        EXPECT_EQ(PROJ_ERR_WRONGVDD, Proj_CreateDb(&h, path.c_str(), 0));
        EXPECT_EQ(0, h);
    }
    int h = 7;
    EXPECT_EQ(PROJ_ERR_FILENOTFOUND, Proj_CreateDb(&h, dir_.file("Missing.vdd").c_str(), 0));
    EXPECT_EQ(0, h);
    EXPECT_EQ(PROJ_ERR_NULLHANDLEPTR, Proj_CreateDb(nullptr, projtest::Dictionary().c_str(), 0));
}

TEST_F(ProjTest, BareDictionaryNameIsNotTakenFromTheCurrentFolder) {
    // A wrong dictionary planted in the current folder under the name the callers use.
    projtest::MakeDictionary(dir_.file("KTProject.vdd"), 0, 3);
    // The current folder belongs to the whole process, so it is put back before the expectations
    // run and later tests see the old one.
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    int h = 0;
    const int result = Proj_CreateDb(&h, "KTProject.vdd", 0);
    std::filesystem::current_path(saved);
    // The test program's folder holds no dictionary: not found, rather than the planted one.
    EXPECT_EQ(PROJ_ERR_FILENOTFOUND, result);
    EXPECT_EQ(0, h);
}

TEST_F(ProjTest, ReleasedAndForeignHandlesAreRefused) {
    int h = 0;
    ASSERT_EQ(0, Proj_CreateDb(&h, projtest::Dictionary().c_str(), 0));
    ASSERT_EQ(0, Proj_ReleaseDb(h));
    EXPECT_FALSE(Proj_ExistsDb(h));
    EXPECT_EQ(PROJ_ERR_NOPROJECT, Proj_ReleaseDb(h));
    EXPECT_EQ(PROJ_ERR_NOPROJECT, Proj_ClearDb(h));
    EXPECT_EQ(PROJ_ERR_NOPROJECT, Proj_CreatePage(h, true, 0));
    EXPECT_EQ(PROJ_ERR_NOPROJECT, Proj_SetIntAtt(h, 0, 1201, 1));
    EXPECT_EQ(nullptr, Proj_GetFileName(h));
    // A new project does not take the released handle.
    Project other;
    // If the number were used again at once, a caller still holding the old handle would reach
    // another project's data.
    EXPECT_NE(h, other.h);
    for (int foreign : {0, -1, 0x7FFFFFFF}) EXPECT_EQ(PROJ_ERR_NOPROJECT, Proj_GetCurrentPage(foreign));
}

TEST_F(ProjTest, ClearDbKeepsOnlyAFreshProjectRecordAndTheFileFields) {
    Project p;
    ASSERT_EQ(1000000, Proj_CreatePage(p, true, 0));
    ASSERT_GT(Proj_CreatePart(p, "POB", -1, 0), 0);
    // Handle 0 addresses the project record. After the clear, reading 1210 gives the default -5,
    // which tells a missing attribute from a stored zero.
    ASSERT_EQ(0, Proj_SetIntAtt(p, 0, 1210, 77));
    const std::string file = dir_.file("kept.ktp");
    ASSERT_EQ(0, Proj_SaveAsFile(p, file.c_str()));
    // The text is copied before the clear, so the later comparison is against the old name and not
    // a pointer into the project.
    const std::string name = Proj_GetFileName(p);

    ASSERT_EQ(0, Proj_ClearDb(p));
    EXPECT_EQ(0, Proj_NPage(p));
    EXPECT_EQ(-1, Proj_GetCurrentPage(p));
    EXPECT_EQ(-5, Proj_GetIntAtt(p, 0, 1210, -5));
    char cls[4] = {};
    EXPECT_EQ(1, Proj_GetClass(p, 0, cls));
    EXPECT_EQ(PROJ_ERR_PARTNOTFOUND, Proj_GetClass(p, 1000001, cls));
    EXPECT_EQ(name, Proj_GetFileName(p));
    EXPECT_EQ(PROJ_MODE_RDWR, Proj_GetFileOpenMode(p));
}

// Clearing opens the working database again from the dictionary's path, so removing that file
// after creation makes the clear fail. The handle stays registered without a database: page calls
// answer errors, yet it must still be released.
TEST_F(ProjTest, ClearDbAnswersAFailedReopening) {
    const std::string dictionary = dir_.file("Gone.vdd");
    std::filesystem::copy_file(projtest::Dictionary(), dictionary);
    int h = 0;
    ASSERT_EQ(0, Proj_CreateDb(&h, dictionary.c_str(), 0));
    std::filesystem::remove(dictionary);
    EXPECT_EQ(PROJ_ERR_OPENVDD, Proj_ClearDb(h));
    EXPECT_EQ(PROJ_ERR_WRONGPAGE, Proj_CreatePage(h, true, 0));  // no working database behind it
    EXPECT_EQ(PROJ_ERR_NODATABASE, Proj_DeletePage(h, 1000000));
    EXPECT_EQ(0, Proj_ReleaseDb(h));
}

}  // namespace
