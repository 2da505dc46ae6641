// File and folder helpers: existence tests, folder trees made and removed (links not followed),
// file sizes and the folder of a module.
#include "PLib/Files.h"
#include "plib_test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Each test gets its own temporary folder, and TearDown removes it with DelTree, which is itself
// one of the functions under test.
class FileHelpers : public ::testing::Test {
 protected:
    void SetUp() override {
        root = zeftest::MakeTempFolder("zeffiles");
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override { DelTree(root); }
    std::string root;
};

}  // namespace

TEST_F(FileHelpers, ExistenceTests) {
    std::string file = root + "/a.txt";
    // The unnamed stream closes at the end of the statement, so the five bytes are on disk before
    // the size is asked for.
    std::ofstream(file) << "12345";
    struct Case { std::string path; bool file, dir; } cases[] = {
        {file, true, false},
        {root, false, true},
        {root + "\\a.txt", true, false},  // the system's separator
        {root + "/missing", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.file) << c.path;
        EXPECT_EQ(DirExists(c.path.c_str()), c.dir) << c.path;
    }
    // The cast gives the null a type, so it is passed as a C string.
    EXPECT_FALSE(FileExists(static_cast<const char*>(nullptr)));
    EXPECT_EQ(GetFileSize(file), 5u);
    EXPECT_EQ(GetFileSize((root + "\\a.txt").c_str()), 5u);
    EXPECT_EQ(GetFileSize(root + "/missing"), 0u);
    // The folder holds a.txt, which the pattern would match, yet the size is 0 because the star is
    // taken literally.
    EXPECT_EQ(GetFileSize(root + "/*.txt"), 0u);  // not a pattern
}

TEST_F(FileHelpers, MkDirMakesEveryLevel) {
    std::string deep = root + "\\one\\two\\three";
    EXPECT_EQ(MkDir(deep), 0u);
    EXPECT_TRUE(DirExists(deep));
    // The result 1 is kept apart from 0, so a caller can tell a folder just made from one that was
    // there before.
    EXPECT_EQ(MkDir(deep), 1u);  // exists already
    EXPECT_EQ(MkDir((root + "/four/five/").c_str()), 0u);  // a trailing separator names the same folder
    EXPECT_TRUE(DirExists(root + "/four/five"));
    // A file in the way is the system's error.
    std::ofstream(root + "/file") << "x";
    // Neither 0 nor 1 may come back, since either would tell the caller that the folder exists.
    EXPECT_NE(MkDir(root + "/file/sub"), 0u);
    EXPECT_NE(MkDir(root + "/file/sub"), 1u);
}

TEST_F(FileHelpers, DelTreeRemovesTheTreeButNotWhatLinksPointAt) {
    // This folder lies beside root and not in it, so TearDown does not reach it and the test
    // removes it in its last line.
    std::string outside = zeftest::MakeTempFolder("zeffiles");
    ASSERT_FALSE(outside.empty());
    std::ofstream(outside + "/keep.txt") << "keep";

    std::string tree = root + "/tree";
    ASSERT_EQ(MkDir(tree + "/sub/deeper"), 0u);
    std::ofstream(tree + "/a.txt") << "a";
    std::ofstream(tree + "/sub/b.txt") << "b";
    std::ofstream(tree + "/sub/deeper/c.txt") << "c";
    // One link leads to a folder and one to a file. Followed instead of removed, either could cost
    // keep.txt.
    ASSERT_EQ(symlink(outside.c_str(), (tree + "/sub/link").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/keep.txt").c_str(), (tree + "/filelink").c_str()), 0);

    EXPECT_EQ(DelTree(tree), 0u);
    EXPECT_FALSE(DirExists(tree));
    EXPECT_TRUE(FileExists(outside + "/keep.txt"));

    // A link given as the tree itself loses only the link.
    ASSERT_EQ(symlink(outside.c_str(), (root + "/linked").c_str()), 0);
    EXPECT_EQ(DelTree((root + "\\linked").c_str()), 0u);
    EXPECT_TRUE(FileExists(outside + "/keep.txt"));
    struct stat st;
    // lstat looks at the link itself. The target still exists at this point, so a failure means
    // that the link is gone.
    EXPECT_NE(lstat((root + "/linked").c_str(), &st), 0);

    EXPECT_NE(DelTree(root + "/missing"), 0u);
    EXPECT_EQ(DelTree(outside), 0u);
}

TEST_F(FileHelpers, ProgramDirectory) {
    char program[MAX_PATH * 4];
    ASSERT_GT(GetModuleFileNameA(nullptr, program, sizeof program), 0u);
    std::string expected(program);
    // Cutting at the last backslash drops the file name and the separator, so the folder is
    // expected without a trailing one.
    expected = expected.substr(0, expected.rfind('\\'));

    char dir[MAX_PATH * 4];
    EXPECT_EQ(GetProgramDirectory(GetModuleHandleA(nullptr), dir, sizeof dir), 0u);
    EXPECT_EQ(std::string(dir), expected);
    // Six bytes hold five characters and the terminating zero. The result is still 0, so a caller
    // is not told that the path was cut.
    char small[6];
    EXPECT_EQ(GetProgramDirectory(GetModuleHandleA(nullptr), small, sizeof small), 0u);
    EXPECT_EQ(std::string(small), expected.substr(0, 5));
    // The old content shows that the string is replaced and not appended to.
    std::string whole = "x";
    EXPECT_EQ(GetProgramDirectory(GetModuleHandleA(nullptr), whole), 0u);
    EXPECT_EQ(whole, expected);
    EXPECT_NE(GetProgramDirectory(GetModuleHandleA(nullptr), nullptr, 10), 0u);
}
