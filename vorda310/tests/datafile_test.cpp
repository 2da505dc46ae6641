// Data files: the bytes of a new file, opening, closing and reopening, batches, the header
// getters and setters, virtual files, dictionary-less opening and the refusals.
#include "support.h"

#include <filesystem>

namespace {

using namespace vtest;

// Page size of the files made with the test dictionary. Page n starts at byte n * P, so a new file
// of four pages has 2048 bytes. Tests that build or load another dictionary use that one's page
// size instead.
const int P = 512;

class DataFileTest : public EngineTest {
protected:
    // Creates the data file `name` with the test dictionary and closes it again.
    std::string NewFile(const std::string& name) {
        // EXPECT and not ASSERT, because a GoogleTest ASSERT can only return from a void function.
        // A failed open is recorded and the helper still returns the path.
        std::string file = Path(name);
        vdfilehandle fh = vdopendatabase(TestDictionary().c_str(), file.c_str(), 1);
        EXPECT_GE(fh, 0);
        // Closing gives the handle back, so a test that calls this helper first still gets handle
        // 0 from its own first open.
        vdclosedatabase(fh);
        return file;
    }
};

TEST_F(DataFileTest, NewFileHasFourPagesAsLaidOut) {
    const std::string file = NewFile("new.db");
    std::vector<uint8_t> b = ReadBytes(file);
    // ASSERT, because the reads below index straight into the vector and reach into the fourth
    // page.
    ASSERT_EQ(b.size(), 4u * P);
    EXPECT_EQ(U16(b, 0), 103);
    EXPECT_EQ(U32(b, 4), 0u);      // user version
    EXPECT_EQ(U16(b, 10), P);
    // Counted from the start of a data entry: the 2-byte entry length comes first and the key
    // follows it directly.
    EXPECT_EQ(U16(b, 12), 2);      // key offset, ID mode 1
    // 3 owner bytes plus 20 member bytes, the two lengths that are stored again at offsets 50 and
    // 52.
    EXPECT_EQ(I16(b, 14), 23);     // key length
    EXPECT_EQ(U16(b, 16), 4);      // page count
    EXPECT_EQ(U16(b, 18), 1);      // root
    EXPECT_EQ(I16(b, 20), -1);     // free list
    EXPECT_EQ(U32(b, 22), 0u);     // records
    EXPECT_EQ(U32(b, 26), 0u);     // update version
    EXPECT_EQ(U16(b, 50), 3);
    EXPECT_EQ(U16(b, 52), 20);
    // A count followed by pairs of type ID and size, 4 bytes each. Type 1651 is a structure of 2 +
    // 4 + 10 bytes, hence its size of 16.
    EXPECT_EQ(U16(b, 54), 2);      // user types of the dictionary
    EXPECT_EQ(U16(b, 56), 1650);
    EXPECT_EQ(U16(b, 58), 40);
    EXPECT_EQ(U16(b, 60), 1651);
    EXPECT_EQ(U16(b, 62), 16);
    // Two user types end the header at 56 + 2 * 4 = 64, and the rest of the page must be zero.
    // ASSERT stops at the first wrong byte instead of reporting up to 448 of them.
    for (size_t i = 64; i < static_cast<size_t>(P); ++i) ASSERT_EQ(b[i], 0) << i;

    for (int page : {1, 2}) {  // root and level-2 page: one entry, key all 0xFF
        const size_t at = page * P;
        EXPECT_EQ(b[at], VD_PAGE_INDEX);
        // Bytes used by entries on the page: one entry of 23 key bytes and a 2-byte page number.
        EXPECT_EQ(U16(b, at + 1), 25);
        for (int k = 0; k < 23; ++k) EXPECT_EQ(b[at + 3 + k], 0xFF);
        // The chain leads down one page at a time: root page 1 names page 2, and page 2 names data
        // page 3.
        EXPECT_EQ(U16(b, at + 3 + 23), page + 1);
        EXPECT_EQ(b[at + 3 + 25], 0);
    }
    const size_t data = 3 * P;  // the end marker: ID area only, key all 0xFF
    EXPECT_EQ(b[data], VD_PAGE_DATA);
    // The used length of the page, then the entry's own length. Both are 25 because the single
    // entry counts its 2 length bytes along with the 23 key bytes.
    EXPECT_EQ(U16(b, data + 1), 25);
    EXPECT_EQ(U16(b, data + 3), 25);
    for (int k = 0; k < 23; ++k) EXPECT_EQ(b[data + 5 + k], 0xFF);
    EXPECT_EQ(b[data + 3 + 25], 0);
    EXPECT_EQ(vdgetfiletype(file.c_str()), VD_FILETYPE_DATA);
}

TEST_F(DataFileTest, NumericIdFileLayout) {
    const std::string dictionary = TestDictionary("VordaLocked");
    vdd_databasehandle db = vdd_opendatabase(dictionary.c_str(), VDD_MODE_EDIT, "Open-Up");
    ASSERT_GE(db, 0);
    vdd_releasedatabase(db);
    // The same password in other letter case is refused, so the comparison is case-sensitive.
    // Opening a data file with this dictionary below needs no password.
    EXPECT_EQ(vdd_opendatabase(dictionary.c_str(), VDD_MODE_EDIT, "open-up"), VDERR_PASSWORD);

    const std::string file = Path("numeric.db");
    vdfilehandle fh = vdopendatabase(dictionary.c_str(), file.c_str(), 1);
    ASSERT_GE(fh, 0);
    EXPECT_EQ(vdgetIDtype(fh), VD_IDTYPE_NUMERIC);
    EXPECT_EQ(vdgetuserversID(fh), 3u);
    vdreleasefile(fh);
    std::vector<uint8_t> b = ReadBytes(file);
    // The page size comes from the dictionary, here 1024, so P must not be used for offsets in
    // this test.
    ASSERT_EQ(b.size(), 4u * 1024);
    EXPECT_EQ(U32(b, 4), 3u);
    EXPECT_EQ(U16(b, 10), 1024);
    EXPECT_EQ(U16(b, 12), 4);   // key offset: behind the 2-byte owner
    // A numeric key is stored with a negative length: -4 stands for 4 bytes, where the text IDs of
    // the other layout give +23.
    EXPECT_EQ(I16(b, 14), -4);
    EXPECT_EQ(U16(b, 50), 2);
    EXPECT_EQ(U16(b, 52), 4);
    EXPECT_EQ(U16(b, 54), 0);
    EXPECT_EQ(U16(b, 1024 + 1), 6);  // index entries of 4 key bytes and a page number
    EXPECT_EQ(U32(b, 1024 + 3), 0xFFFFFFFFu);
    const size_t data = 3 * 1024;
    // 2 length bytes, 2 owner bytes and 4 key bytes make 8. The index entries above have no owner
    // part and so need only 4 + 2 = 6.
    EXPECT_EQ(U16(b, data + 1), 8);
    EXPECT_EQ(U16(b, data + 3), 8);
    EXPECT_EQ(U16(b, data + 5), 0);  // the owner part of the end marker is zero
    EXPECT_EQ(U32(b, data + 7), 0xFFFFFFFFu);

    fh = vdopendatabase(nullptr, file.c_str(), 0);  // no dictionary: ID mode 2 from the key offset
    ASSERT_GE(fh, 0);
    int16_t idType, idMode, owner, member;
    vdd_getIDinfo(vdgetvdd(fh), &idType, &idMode, &owner, &member);
    EXPECT_EQ(idType, VD_IDTYPE_NUMERIC);
    EXPECT_EQ(idMode, 2);
    vdreleasefile(fh);
}

TEST_F(DataFileTest, CreateOpenCloseReopen) {
    const std::string file = Path("life.db");
    vdfilehandle fh = vdopendatabase(TestDictionary().c_str(), file.c_str(), 1);
    ASSERT_GE(fh, 0);
    EXPECT_EQ(vdfileisopen(fh), 0);  // between calls the disk file is closed
    EXPECT_EQ(vdgetnrecs(fh), 0);
    char name[VD_MAXFILENAME + 1];
    EXPECT_EQ(vdgetfilename(fh, name), 0);
    EXPECT_EQ(file, name);
    EXPECT_GE(vdgetvdd(fh), 0);

    // Without a batch there is nothing open to flush, which is an error, while ending a batch that
    // was never begun is accepted and returns 0.
    EXPECT_EQ(vdflush(fh), VDERR_NOTOPEN);
    EXPECT_EQ(vdendquick(fh), 0);
    EXPECT_EQ(vdbeginquickread(fh), 0);
    EXPECT_EQ(vdfileisopen(fh), 1);
    // A read batch holds the file open but refuses whatever would write. The error stays readable
    // through the handle afterwards.
    EXPECT_EQ(vdflush(fh), VDERR_READONLY);
    EXPECT_EQ(vdsetupdatevernmb(fh, 5), VDERR_READONLY);
    EXPECT_EQ(vdgetlasterror(fh), VDERR_READONLY);
    EXPECT_EQ(vdendquick(fh), 0);

    EXPECT_EQ(vdsetupdatevernmb(fh, 77), 0);  // written at once
    EXPECT_EQ(vdgetupdatevernmb(fh), 77);
    EXPECT_EQ(U32(ReadBytes(file), 26), 77u);
    EXPECT_EQ(vdbeginquickupdate(fh), 0);
    EXPECT_EQ(vdflush(fh), 0);
    // Closes the file while the update batch is still open, with no vdendquick before it. The
    // handle itself lives on until vdclosedatabase.
    EXPECT_EQ(vdclosefile(fh), 0);
    EXPECT_EQ(vdclosedatabase(fh), 0);
    EXPECT_EQ(vdgetnvd(), 0);

    fh = vdopendatabase(TestDictionary().c_str(), file.c_str(), 0);
    ASSERT_GE(fh, 0);
    EXPECT_EQ(vdgetupdatevernmb(fh), 77);
    EXPECT_EQ(vdgetIDtype(fh), 0);
    EXPECT_EQ(vdgetuserversID(fh), 0u);
    // Reopening and reading the header fields adds no pages.
    EXPECT_EQ(ReadBytes(file).size(), 4u * P);
    EXPECT_EQ(vdreleasefile(fh), 0);
    // The refusals above, VDERR_NOTOPEN and VDERR_READONLY, are reported by result only and show
    // no message box.
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(DataFileTest, HandlesAreReusedSmallestFirst) {
    const std::string file = NewFile("h.db");
    vdfilehandle h[3];
    // One file may be open through several handles at once, each with its own number.
    for (vdfilehandle& fh : h) fh = vdopendatabase(TestDictionary().c_str(), file.c_str(), 0);
    EXPECT_EQ(h[0], 0);
    EXPECT_EQ(h[1], 1);
    EXPECT_EQ(h[2], 2);
    vdreleasefile(h[1]);
    EXPECT_EQ(vdgetnvd(), 2);
    vdfilehandle again = vdopendatabase(TestDictionary().c_str(), file.c_str(), 0);
    EXPECT_EQ(again, 1);
    vdreleasefile(h[2]);
    vdreleasefile(again);
    // Handles 2 and 1 are both free here, and 2 was freed first. The smaller number still wins.
    EXPECT_EQ(vdopendatabase(TestDictionary().c_str(), file.c_str(), 0), 1);
    vdreleasefile(1);
    vdreleasefile(0);
    EXPECT_EQ(vdgetnvd(), 0);

    // Released and never-made handles are refused, never used.
    boxes_.boxes.clear();
    // 0 and 1 were valid a moment ago, the others never were. The kind of refusal depends on the
    // return type: an error code, a null pointer for a record, or -1 for a count.
    for (vdfilehandle bad : {0, 1, 7, -3, 31999}) {
        EXPECT_EQ(vdendquick(bad), VDERR_FILEHANDLE);
        EXPECT_EQ(vdgetlasterror(bad), VDERR_FILEHANDLE);
        EXPECT_EQ(vdcreaterec(bad, "clA", "x"), nullptr);
        EXPECT_EQ(vdgetnrecs(bad), -1);
        EXPECT_EQ(vdreleasefile(bad), VDERR_FILEHANDLE);
    }
    EXPECT_EQ(boxes_.Last(), "Erroneous filehandle");
    EXPECT_EQ(vdd_initfile(12, nullptr, 0, 0), -1);
}

TEST_F(DataFileTest, OlderVersionsOpenNewerAreRefused) {
    const std::string file = NewFile("v.db");
    std::vector<uint8_t> b = ReadBytes(file);
    // The first two bytes hold the format version, 103 in a new file. 102 is still accepted and
    // 104 is refused, with the rest of the bytes left the same both times.
    Put16(b, 0, 102);
    WriteBytes(file, b);
    vdfilehandle fh = vdopendatabase(TestDictionary().c_str(), file.c_str(), 0);
    ASSERT_GE(fh, 0);
    vdreleasefile(fh);

    Put16(b, 0, 104);
    WriteBytes(file, b);
    EXPECT_EQ(vdopendatabase(TestDictionary().c_str(), file.c_str(), 0), VDERR_NOTVORDA);
    EXPECT_EQ(boxes_.Last(), "File is not Vorda compatible\r\n" + file);
    EXPECT_EQ(vdgetnvd(), 0);  // nothing made is kept
}

TEST_F(DataFileTest, UserVersionMustMatch) {
    vdd_databasehandle five = vdd_createdatabase("five", 512, 0, 1, 3, 20, 5);
    // vdd_initfile only ties a handle to a dictionary and a name. The file comes into being with
    // vdcreatefile, which stores the dictionary's user version in the header.
    vdfilehandle fh = vdd_initfile(five, Path("u.db").c_str(), 0, 0);
    ASSERT_EQ(vdcreatefile(fh), 0);
    EXPECT_EQ(U32(ReadBytes(Path("u.db")), 4), 5u);
    EXPECT_EQ(vdgetuserversID(fh), 5u);
    vdreleasefile(fh);

    vdd_databasehandle six = vdd_createdatabase("six", 512, 0, 1, 3, 20, 6);
    fh = vdd_initfile(six, Path("u.db").c_str(), 0, 0);
    // The stored 5 is compared with the dictionary's 6 when the file is opened, not at
    // vdd_initfile. The failed open leaves the handle valid but the file closed, so the handle
    // must still be released.
    EXPECT_EQ(vdopenfile(fh, 0), VDERR_USERVERSION);
    EXPECT_EQ(vdgetlasterror(fh), VDERR_USERVERSION);
    EXPECT_EQ(vdfileisopen(fh), 0);
    vdreleasefile(fh);

    // User version 0 in the dictionary matches a file of another version, here 5.
    vdd_databasehandle any = vdd_createdatabase("any", 512, 0, 1, 3, 20, 0);
    fh = vdd_initfile(any, Path("u.db").c_str(), 0, 0);
    EXPECT_EQ(vdopenfile(fh, 1), 0);
    EXPECT_EQ(vdendquick(fh), 0);
    vdreleasefile(fh);
    // The dictionaries are released last, after the file handles that were made from them.
    for (vdd_databasehandle db : {five, six, any}) vdd_releasedatabase(db);
}

TEST_F(DataFileTest, TheFilesPageSizeWins) {
    vdd_databasehandle big = vdd_createdatabase("big", 2048, 0, 1, 3, 20, 0);
    vdfilehandle fh = vdd_initfile(big, Path("p.db").c_str(), 0, 0);
    ASSERT_EQ(vdcreatefile(fh), 0);
    vdreleasefile(fh);
    vdd_databasehandle small = vdd_createdatabase("small", 1024, 0, 1, 3, 20, 0);
    fh = vdd_initfile(small, Path("p.db").c_str(), 0, 0);
    // The dictionary says 1024, but the pages lie 2048 bytes apart. Working with 1024 would look
    // for page 1 in the middle of page 0, so the size in the file's header has to decide.
    EXPECT_EQ(vdbeginquickupdate(fh), 0);
    EXPECT_EQ(vdendquick(fh), 0);
    EXPECT_EQ(ReadBytes(Path("p.db")).size(), 4u * 2048);
    vdreleasefile(fh);
    vdd_releasedatabase(big);
    vdd_releasedatabase(small);
}

TEST_F(DataFileTest, VirtualFiles) {
    // A null file name with the create flag makes a file that has no disk file behind it. Batches,
    // flushing and the header setters answer as they do for a disk file.
    vdfilehandle fh = vdopendatabase(TestDictionary().c_str(), nullptr, 1);
    ASSERT_GE(fh, 0);
    char name[VD_MAXFILENAME + 1];
    vdgetfilename(fh, name);
    EXPECT_STREQ(name, "VIRTUAL");
    EXPECT_EQ(vdgetnrecs(fh), 0);
    EXPECT_EQ(vdbeginquickupdate(fh), 0);
    EXPECT_EQ(vdflush(fh), 0);
    EXPECT_EQ(vdendquick(fh), 0);
    EXPECT_EQ(vdsetupdatevernmb(fh, 3), 0);
    EXPECT_EQ(vdgetupdatevernmb(fh), 3);
    EXPECT_EQ(vdreleasefile(fh), 0);
    // Without the create flag there is nothing to open under a null name.
    EXPECT_EQ(vdopendatabase(TestDictionary().c_str(), nullptr, 0), VDERR_NOTFOUND);
}

TEST_F(DataFileTest, DictionaryFoundBesideTheDataFile) {
    std::filesystem::copy_file(TestDictionary(), Path("Beside.vdd"));
    const std::string file = Path("b.db");
    // A dictionary name without a folder is looked for in the folder of the data file, which is
    // why the copy is made there first.
    vdfilehandle fh = vdopendatabase("Beside.vdd", file.c_str(), 1);
    ASSERT_GE(fh, 0);
    vdreleasefile(fh);
    EXPECT_EQ(vdopendatabase("Elsewhere.vdd", file.c_str(), 0), VDERR_NOTFOUND);
    // The message names whichever file was missing, exactly as the caller passed it: the bare
    // dictionary name here, the full data file path below.
    EXPECT_EQ(boxes_.Last(), "File not found\r\nElsewhere.vdd");
    EXPECT_EQ(vdopendatabase(TestDictionary().c_str(), Path("missing.db").c_str(), 0), VDERR_NOTFOUND);
    EXPECT_EQ(boxes_.Last(), "File not found\r\n" + Path("missing.db"));
    EXPECT_EQ(vdgetnvd(), 0);
}

TEST_F(DataFileTest, OpeningWithoutADictionary) {
    const std::string file = NewFile("nodict.db");
    vdfilehandle fh = vdopendatabase(nullptr, file.c_str(), 0);
    ASSERT_GE(fh, 0);
    int16_t idType, idMode, owner, member;
    vdd_getIDinfo(vdgetvdd(fh), &idType, &idMode, &owner, &member);
    // The ID layout is rebuilt from the data file's header: key offset 2 gives mode 1, and the
    // lengths 3 and 20 come from offsets 50 and 52.
    EXPECT_EQ(idMode, 1);
    EXPECT_EQ(owner, 3);
    EXPECT_EQ(member, 20);
    char mask[40];
    vdd_makemask(vdgetvdd(fh), mask);
    EXPECT_STREQ(mask, "*.*|*.*|");
    vdreleasefile(fh);
    EXPECT_EQ(vdopendatabase("", Path("none.db").c_str(), 1), VDERR_NOTFOUND);

    std::vector<uint8_t> b = ReadBytes(file);
    // Clears the stored owner length. The ID layout can then no longer be taken from the file, and
    // opening it without a dictionary is refused.
    Put16(b, 50, 0);
    WriteBytes(file, b);
    EXPECT_EQ(vdopendatabase(nullptr, file.c_str(), 0), VDERR_NEEDSDICTIONARY);
    EXPECT_EQ(boxes_.Last(), "Fileversion requires dictionary\r\n" + file);
    EXPECT_EQ(vdgetnvd(), 0);
}

TEST_F(DataFileTest, MissingUserTypesAreWrittenAtTheNextUpdate) {
    const std::string file = NewFile("types.db");
    std::vector<uint8_t> b = ReadBytes(file);
    Put16(b, 54, 1);  // the file knows only the first type
    WriteBytes(file, b);
    vdfilehandle fh = vdopendatabase(TestDictionary().c_str(), file.c_str(), 0);
    ASSERT_GE(fh, 0);
    // Opening alone leaves the file untouched. The count goes from 1 to 2 only once an update
    // batch has run.
    EXPECT_EQ(U16(ReadBytes(file), 54), 1);
    EXPECT_EQ(vdbeginquickupdate(fh), 0);
    EXPECT_EQ(vdendquick(fh), 0);
    EXPECT_EQ(U16(ReadBytes(file), 54), 2);
    vdreleasefile(fh);

    // A user type of the file that the dictionary knows with another size still gives a handle.
    b = ReadBytes(file);
    // Offset 58 is the stored size of type 1650, changed from 40 to 41. The mismatch brings up a
    // message, but the open still succeeds.
    Put16(b, 58, 41);
    WriteBytes(file, b);
    fh = vdopendatabase(TestDictionary().c_str(), file.c_str(), 0);
    EXPECT_GE(fh, 0);
    EXPECT_EQ(boxes_.Last(), "Different user-record sizes\r\nAttId = 1650");
    vdreleasefile(fh);
}

TEST_F(DataFileTest, SwitchingAndRecreating) {
    const std::string file = NewFile("one.db");
    vdfilehandle fh = vdopendatabase(TestDictionary().c_str(), file.c_str(), 0);
    ASSERT_GE(fh, 0);
    boxes_.boxes.clear();
    EXPECT_EQ(vdswitchfile(fh, std::string(301, 'x').c_str()), VDERR_FILENAME);
    EXPECT_EQ(vdgetlasterror(fh), VDERR_FILENAME);
    EXPECT_TRUE(boxes_.boxes.empty());
    // Switching keeps the handle and its dictionary and changes only the file behind it, so the
    // following vdcreatefile makes two.db.
    EXPECT_EQ(vdswitchfile(fh, Path("two.db").c_str()), 0);
    EXPECT_EQ(vdcreatefile(fh), 0);
    // Equal bytes show that a new file depends on its dictionary alone and holds neither its own
    // name nor a time.
    EXPECT_EQ(ReadBytes(Path("two.db")), ReadBytes(file));
    vdreleasefile(fh);

    vdd_databasehandle db = vdd_opendatabase(TestDictionary().c_str(), 0, nullptr);
    EXPECT_EQ(vdd_initfile(db, std::string(301, 'y').c_str(), 0, 0), VDERR_FILENAME);
    vdd_databasehandle wide = vdd_createdatabase("wide", 512, 0, 1, 5, 20, 0);
    // Owner 5 plus member 20 gives an ID of 25 bytes, which is too long. The 3 + 20 = 23 used
    // elsewhere is accepted.
    EXPECT_EQ(vdd_initfile(wide, Path("w.db").c_str(), 0, 0), VDERR_RECORDID);
    EXPECT_EQ(boxes_.Last(), "Too long record-ID\r\n" + Path("w.db"));
    vdd_releasedatabase(wide);
    vdd_releasedatabase(db);
}

TEST_F(DataFileTest, EngineServices) {
    // The caller passes the version it was built for. From 2003040 to 2004010 the engine answers
    // with its own number, and outside that range, on either side, with the same number negated.
    EXPECT_EQ(vorda310_version_nmb(2003040), 2004010);
    EXPECT_EQ(vorda310_version_nmb(2004010), 2004010);
    EXPECT_EQ(vorda310_version_nmb(2004011), -2004010);
    EXPECT_EQ(vorda310_version_nmb(2003039), -2004010);
    EXPECT_EQ(vdgetfiletype(Path("absent").c_str()), 0);
    WriteBytes(Path("s"), {'V', 'O', 'R', 'D', 'A', 'O', 'S', 'T', 'R', 'E', 'A', 'M'});
    EXPECT_EQ(vdgetfiletype(Path("s").c_str()), VD_FILETYPE_STREAM);
    // Begins with the right version number but is too short for a header, so the type stays 0.
    WriteBytes(Path("short"), {103, 0});
    EXPECT_EQ(vdgetfiletype(Path("short").c_str()), 0);
    vd_reserved_67();
    vd_reserved_68();

    // With the warning mode off nothing is shown and the results stay the same.
    EXPECT_EQ(vdsetwarningmode(0), 0);
    boxes_.boxes.clear();
    EXPECT_EQ(vdopendatabase(TestDictionary().c_str(), Path("gone.db").c_str(), 0), VDERR_NOTFOUND);
    EXPECT_EQ(vdendquick(99), VDERR_FILEHANDLE);
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(DataFileTest, EqualWarningsPauseWhileTheyRepeat) {
    ResetWarningPause(boxes_, VDWARN_DICTBINARY);
    vdd_databasehandle db = vdd_createdatabase("w", 512, 0, 1, 1, 1, 0);
    // A dictionary from vdd_createdatabase is in binary mode, so each save is refused with the
    // same warning. Only the first of the three shows a box.
    for (int i = 0; i < 3; ++i) vdd_savedatabase(db, Path("w.vdd").c_str());
    EXPECT_EQ(boxes_.boxes.size(), 1u);
    vdd_releasedatabase(db);
}

}  // namespace
