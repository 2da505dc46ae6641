// Data dictionaries: the bytes of a built dictionary file, both file versions, user types,
// symbols, saving (and its refusals), the edit password and registration of user types.
#include "support.h"

#include <filesystem>

namespace {

using namespace vtest;

// A definition entry as stored: ID, symbol, byte 24, byte 25.
std::vector<uint8_t> Def(int16_t id, const char* symbol, uint8_t length = 0, uint8_t flag = 0) {
    std::vector<uint8_t> d(26, 0);
    Put16(d, 0, static_cast<uint16_t>(id));
    // Copied without its terminator, as the zero fill supplies it. The symbol field runs from byte
    // 2 to byte 23, so a symbol of more than 22 characters would run into the length and flag
    // bytes.
    std::memcpy(d.data() + 2, symbol, std::strlen(symbol));
    d[24] = length;
    d[25] = flag;
    return d;
}

std::vector<uint8_t> ClassDef(const char* id, const char* symbol) {
    std::vector<uint8_t> d(26, 0);
    // The ID field has 4 bytes. A three-letter ID such as clA leaves the fourth zero, and the
    // symbol starts right behind it.
    std::memcpy(d.data(), id, std::strlen(id));
    std::memcpy(d.data() + 4, symbol, std::strlen(symbol));
    return d;
}

// The two arguments must be different vectors, because inserting a vector's own range into itself
// is undefined.
void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

class DictionaryTest : public EngineTest {};

TEST_F(DictionaryTest, BuiltFileHasTheVersion12Layout) {
    std::vector<uint8_t> expected = {12, 0, 0, 0};
    std::vector<uint8_t> header(40, 0);
    std::memcpy(header.data(), "VordaTest", 9);
    Put16(header, 14, 0);    // ID type
    Put16(header, 16, 3);    // owner length
    Put16(header, 18, 20);   // member length
    Put16(header, 22, 512);  // page size
    Put16(header, 28, 1);    // ID mode
    Append(expected, header);
    Append(expected, {7, 0, 0, 0});  // update version
    Append(expected, std::vector<uint8_t>(16, 0));
    // Counts entries, not attributes: 8 attributes and the 3 members of structure 1651. Each entry
    // has 26 bytes.
    Append(expected, {11, 0});
    Append(expected, Def(1001, "Flags"));
    Append(expected, Def(1101, "Count"));
    Append(expected, Def(1201, "Number"));
    Append(expected, Def(1301, "Width", 0, 1));
    Append(expected, Def(1401, "Length"));
    Append(expected, Def(1501, "Name", 40));
    // Length 40 with the flag set makes this user type a fixed text. Type 1651 below has neither,
    // so it is a structure and the entries after it are its members.
    Append(expected, Def(1650, "Blob", 40, 1));
    Append(expected, Def(1651, "Label"));
    Append(expected, Def(211, "Kind"));
    Append(expected, Def(212, "Value"));
    Append(expected, Def(201, "Text", 10));
    Append(expected, {2, 0});
    Append(expected, ClassDef("clA", "Rooms"));
    Append(expected, ClassDef("clB", "Devices"));
    Append(expected, {0, 0});
    // Comparing the whole file also checks its length: 4 + 40 + 4 + 16 bytes, 2 + 11 * 26 for the
    // entries, 2 + 2 * 26 for the classes and 2 at the end make 408.
    EXPECT_EQ(ReadBytes(TestDictionary()), expected);
    EXPECT_EQ(vdgetfiletype(TestDictionary().c_str()), VD_FILETYPE_DICTIONARY);
}

TEST_F(DictionaryTest, QueriesOnALoadedDictionary) {
    vdd_databasehandle db = vdd_opendatabase(TestDictionary().c_str(), VDD_MODE_EDIT, nullptr);
    ASSERT_GE(db, 0);
    int16_t idType, idMode, owner, member;
    EXPECT_EQ(vdd_getIDinfo(db, &idType, &idMode, &owner, &member), 0);
    EXPECT_EQ(idType, 0);
    EXPECT_EQ(idMode, 1);
    EXPECT_EQ(owner, 3);
    EXPECT_EQ(member, 20);
    EXPECT_EQ(vdd_getupdatevernmb(db), 7);

    // Symbols are found without regard to letter case, while class IDs and passwords are given
    // exactly.
    EXPECT_EQ(vdd_attsymboltoID(db, "nUmBeR"), 1201);
    EXPECT_EQ(vdd_attsymboltoID(db, "Kind"), 0);  // members are not attributes
    char symbol[32];
    // The sign of the attribute ID is ignored, so -1401 finds the symbol of 1401. An unknown ID
    // gives a question mark and not a null pointer.
    EXPECT_STREQ(vdd_attIDtosymbol(db, -1401, symbol), "Length");
    EXPECT_STREQ(vdd_attIDtosymbol(db, 1999, symbol), "?");
    EXPECT_STREQ(vdd_classIDtosymbol(db, "clB", symbol), "Devices");
    EXPECT_STREQ(vdd_classIDtosymbol(db, "clX", symbol), "?");
    char classId[8] = {};
    // Compares pointers: on success the caller's own buffer is returned. An unknown symbol returns
    // null and empties the buffer, so no earlier ID is left in it.
    EXPECT_EQ(vdd_classsymboltoID(db, "rooms", classId), classId);
    EXPECT_EQ(std::string(classId, 3), "clA");
    EXPECT_EQ(vdd_classsymboltoID(db, "nothing", classId), nullptr);
    EXPECT_EQ(classId[0], 0);
    char mask[64];
    EXPECT_EQ(vdd_makemask(db, mask), 0);
    EXPECT_STREQ(mask, "VordaTest|VordaTest|");

    int16_t type, size, length, flag;
    EXPECT_EQ(vdd_getattinfo(db, 1650, symbol, &type, &size, &length, &flag), 0);
    EXPECT_STREQ(symbol, "Blob");
    EXPECT_EQ(type, VDTYPE_FIXTEXT);
    EXPECT_EQ(length, 40);
    EXPECT_EQ(vdd_getattinfo(db, 1651, symbol, &type, &size, &length, &flag), 0);
    EXPECT_EQ(type, VDTYPE_STRUCT);
    EXPECT_EQ(size, 16);
    EXPECT_EQ(vdd_getattinfo(db, 1301, symbol, &type, &size, &length, &flag), 0);
    EXPECT_EQ(type, VDTYPE_FLOAT);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(vdd_getattinfo(db, 1777, symbol, &type, &size, &length, &flag), -1);

    struct Member {
        const char* symbol;
        int16_t type, size, length;
    } members[] = {{"Kind", 211, 2, 0}, {"Value", 212, 4, 0}, {"Text", 201, 10, 10}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vdd_getrecmemberinfo(db, 1651, static_cast<int16_t>(i), symbol, &type, &size, &length, &flag), 0);
        EXPECT_STREQ(symbol, members[i].symbol);
        EXPECT_EQ(type, members[i].type);
        EXPECT_EQ(size, members[i].size);
        EXPECT_EQ(length, members[i].length);
    }
    // 1 means the index is past the last member, which lets a caller loop until the result is no
    // longer 0. -1 means that the attribute has no members at all.
    EXPECT_EQ(vdd_getrecmemberinfo(db, 1651, 3, symbol, &type, &size, &length, &flag), 1);
    EXPECT_EQ(vdd_getrecmemberinfo(db, 1650, 0, symbol, &type, &size, &length, &flag), -1);
    EXPECT_EQ(vdd_releasedatabase(db), 0);
}

TEST_F(DictionaryTest, OpenModesKeepWhatTheySay) {
    vdd_databasehandle binary = vdd_opendatabase(TestDictionary().c_str(), VDD_MODE_BINARY, nullptr);
    vdd_databasehandle attsOnly = vdd_opendatabase(TestDictionary().c_str(), 2, nullptr);
    ASSERT_GE(binary, 0);
    ASSERT_GE(attsOnly, 0);
    const vdd_block* b = static_cast<const vdd_block*>(vdd_getdbptr(binary));
    const vdd_block* a = static_cast<const vdd_block*>(vdd_getdbptr(attsOnly));
    EXPECT_EQ(b->attCount, 0);
    EXPECT_EQ(b->classCount, 0);
    // Data files need the IDs and sizes of the user types for their header, so these are kept even
    // where attributes and classes are dropped.
    EXPECT_EQ(b->userTypeCount, 2);  // user types stay
    EXPECT_EQ(a->attCount, 11);
    EXPECT_EQ(a->classCount, 0);

    // An equal warning shown shortly before would be held back, and the check for the box below
    // would then fail.
    ResetWarningPause(boxes_, VDWARN_DICTBINARY);
    EXPECT_EQ(vdd_savedatabase(binary, Path("b.vdd").c_str()), -1);
    EXPECT_EQ(boxes_.Last(), "Cannot save VDD in binary mode!!");
    EXPECT_EQ(boxes_.boxes.back().caption, "Vorda");
    EXPECT_EQ(boxes_.boxes.back().type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL));
    // The save is refused before a file is made, so no empty b.vdd appears.
    EXPECT_FALSE(std::filesystem::exists(Path("b.vdd")));
    vdd_releasedatabase(binary);
    vdd_releasedatabase(attsOnly);
}

TEST_F(DictionaryTest, EditModeSaveLoadsBackEqual) {
    vdd_databasehandle db = vdd_opendatabase(TestDictionary().c_str(), VDD_MODE_EDIT, nullptr);
    ASSERT_GE(db, 0);
    ASSERT_EQ(vdd_savedatabase(db, Path("copy.vdd").c_str()), 0);
    EXPECT_EQ(ReadBytes(Path("copy.vdd")), ReadBytes(TestDictionary()));
    // Saving over an existing file replaces it whole and leaves nothing else in the folder.
    ASSERT_EQ(vdd_savedatabase(db, Path("copy.vdd").c_str()), 0);
    EXPECT_EQ(ReadBytes(Path("copy.vdd")), ReadBytes(TestDictionary()));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) files += entry.is_regular_file();
    // Only copy.vdd may be in the test folder. A leftover temporary file from either save would
    // raise the count.
    EXPECT_EQ(files, 1);
    vdd_releasedatabase(db);
}

TEST_F(DictionaryTest, FailedSaveLeavesTheOldFile) {
    vdd_databasehandle db = vdd_opendatabase(TestDictionary().c_str(), VDD_MODE_EDIT, nullptr);
    ASSERT_GE(db, 0);
    std::filesystem::create_directory(Path("taken"));  // the name is a folder: renaming fails
    ResetWarningPause(boxes_, VDWARN_DICTIO);
    EXPECT_EQ(vdd_savedatabase(db, Path("taken").c_str()), -1);
    EXPECT_EQ(boxes_.Last(), "IO-error !?!");
    EXPECT_TRUE(std::filesystem::is_directory(Path("taken")));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) files += entry.is_regular_file();
    EXPECT_EQ(files, 0);  // no temporary file is left behind
    // Here the folder itself does not exist, so the save fails without a place to write to. The
    // result is the same -1.
    EXPECT_EQ(vdd_savedatabase(db, Path("missing-folder/x.vdd").c_str()), -1);
    vdd_releasedatabase(db);
}

TEST_F(DictionaryTest, Version11LoadsWithDerivedIdMode) {
    std::vector<uint8_t> file = {11, 0, 0, 0};
    // The version 11 header has 28 bytes and no field for the ID mode. Its user version is stored
    // in the 4 bytes at offset 24.
    std::vector<uint8_t> header(28, 0);
    std::memcpy(header.data(), "Old", 3);
    Put16(header, 14, static_cast<uint16_t>(VD_IDTYPE_NUMERIC));
    Put16(header, 16, 2);
    Put16(header, 18, 4);
    Put16(header, 22, 1024);
    Put32(header, 24, 99);
    Append(file, header);
    // Filled with 0xAA and not with zeros, so that a loader reading these bytes as data would give
    // wrong values.
    Append(file, std::vector<uint8_t>(32, 0xAA));  // skipped
    Append(file, {3, 0});
    Append(file, Def(1651, "Pair", 5, 1));  // bytes 24/25 are not used in version 11
    Append(file, Def(211, "A"));
    Append(file, Def(215, "B"));
    Append(file, {0, 0});
    WriteBytes(Path("old.vdd"), file);

    // The file stores no password, so the one passed in edit mode is not held against it and the
    // field in memory stays zero.
    vdd_databasehandle db = vdd_opendatabase(Path("old.vdd").c_str(), VDD_MODE_EDIT, "anything");
    ASSERT_GE(db, 0);
    const vdd_block* b = static_cast<const vdd_block*>(vdd_getdbptr(db));
    // Derived from the numeric ID type, as the file itself does not say.
    EXPECT_EQ(b->header.idMode, 2);
    EXPECT_EQ(std::vector<uint8_t>(b->header.password, b->header.password + 10), std::vector<uint8_t>(10, 0));
    EXPECT_EQ(b->header.userVersion, 99);
    // The stored length 5 and flag 1 would mean a fixed text in version 12. Here the size is the
    // sum of the members A and B instead.
    EXPECT_EQ(vdd_attitemsize(db, 1651), 6);  // structured: 2 + 4
    vdd_releasedatabase(db);
}

TEST_F(DictionaryTest, RefusedFiles) {
    EXPECT_EQ(vdd_opendatabase(Path("none.vdd").c_str(), 1, nullptr), VDERR_NOTFOUND);
    EXPECT_EQ(boxes_.Last(), "File not found\r\n" + Path("none.vdd"));

    WriteBytes(Path("v13.vdd"), {13, 0, 0, 0, 0, 0, 0, 0});
    ResetWarningPause(boxes_, VDWARN_DICTVERSION);
    // An unknown version gives a plain -1, unlike the missing file above with its own error code.
    // vdgetfiletype does not recognise such a file either.
    EXPECT_EQ(vdd_opendatabase(Path("v13.vdd").c_str(), 1, nullptr), -1);
    EXPECT_EQ(boxes_.Last(), "Dictionary version not compatible!");
    EXPECT_EQ(vdgetfiletype(Path("v13.vdd").c_str()), 0);
    EXPECT_EQ(vdd_releasedatabase(55), VDERR_DBHANDLE);
    EXPECT_EQ(boxes_.Last(), "Erroneous databasehandle");
}

TEST_F(DictionaryTest, EditPasswordIsCheckedOnlyInEditMode) {
    vdd_databasehandle db = vdd_opendatabase(TestDictionary().c_str(), VDD_MODE_EDIT, nullptr);
    ASSERT_GE(db, 0);
    ASSERT_EQ(vdd_setpassword(db, "secret   "), 0);  // trailing blanks are cut
    // Points into the engine's own block and sees later changes to it, so it must not be used
    // after vdd_releasedatabase.
    const vdd_block* b = static_cast<const vdd_block*>(vdd_getdbptr(db));
    EXPECT_NE(std::vector<uint8_t>(b->header.password, b->header.password + 10), std::vector<uint8_t>(10, 0));
    EXPECT_EQ(std::memchr(b->header.password, 's', 10), nullptr);  // not stored in the clear
    ASSERT_EQ(vdd_savedatabase(db, Path("locked.vdd").c_str()), 0);
    vdd_releasedatabase(db);

    const std::string file = Path("locked.vdd");
    boxes_.boxes.clear();
    vdd_databasehandle ok = vdd_opendatabase(file.c_str(), VDD_MODE_EDIT, "secret");
    EXPECT_GE(ok, 0);
    vdd_releasedatabase(ok);
    // Differs only in the capital letter and is still refused. A null password is refused in the
    // same way once one has been set.
    EXPECT_EQ(vdd_opendatabase(file.c_str(), VDD_MODE_EDIT, "Secret"), VDERR_PASSWORD);
    EXPECT_EQ(vdd_opendatabase(file.c_str(), VDD_MODE_EDIT, nullptr), VDERR_PASSWORD);
    EXPECT_TRUE(boxes_.boxes.empty());  // a wrong password is not shown
    for (int16_t mode : {0, 2}) {
        vdd_databasehandle other = vdd_opendatabase(file.c_str(), mode, "wrong");
        // Outside edit mode a wrong password is not looked at, so programs that merely use the
        // dictionary need not know it.
        EXPECT_GE(other, 0);
        vdd_releasedatabase(other);
    }
    // An empty password clears the field.
    db = vdd_opendatabase(file.c_str(), VDD_MODE_EDIT, "secret");
    ASSERT_GE(db, 0);
    vdd_setpassword(db, "");
    b = static_cast<const vdd_block*>(vdd_getdbptr(db));
    EXPECT_EQ(std::vector<uint8_t>(b->header.password, b->header.password + 10), std::vector<uint8_t>(10, 0));
    vdd_releasedatabase(db);
}

TEST_F(DictionaryTest, RegisteringUserTypes) {
    vdd_databasehandle db = vdd_createdatabase("A name longer than 13", 512, 0, 1, 2, 8, 0);
    ASSERT_GE(db, 0);
    const vdd_block* b = static_cast<const vdd_block*>(vdd_getdbptr(db));
    // The name is cut to its first 13 characters. With the terminator it fills the 14 bytes in
    // front of the ID type.
    EXPECT_STREQ(b->header.name, "A name longer");
    EXPECT_EQ(b->openMode, VDD_MODE_BINARY);
    EXPECT_EQ(vdd_registerdatatype(db, 1650, 12), 0);
    // Registering the same ID and size again is harmless and returns 1 instead of 0. Another size
    // is refused and the first one stays, as the 12 below shows.
    EXPECT_EQ(vdd_registerdatatype(db, 1650, 12), 1);
    EXPECT_EQ(vdd_registerdatatype(db, 1650, 13), VDERR_USERSIZE);
    EXPECT_EQ(boxes_.Last(), "Different user-record sizes\r\nAttId = 1650");
    EXPECT_EQ(vdd_datatypesize(db, 1650), 12);
    // An invalid database handle is answered with the file handle code here, where
    // vdd_releasedatabase gives VDERR_DBHANDLE.
    EXPECT_EQ(vdd_registerdatatype(77, 1650, 12), VDERR_FILEHANDLE);
    vdd_releasedatabase(db);
}

}  // namespace
