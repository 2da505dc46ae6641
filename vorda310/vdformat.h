// Stored layouts of the object database engine (dictionary files, page 0 of data files, pages)
// and the dictionary block that vdd_getdbptr hands to dictionary tools. All little-endian, packed.
#pragma once

#include <cstdint>

#pragma pack(push, 1)

// The 40 bytes shared by a version-12 dictionary file (after its version word) and the block.
struct vdd_header {
    char name[14];          // NUL-terminated
    int16_t idType;         // -4 numeric member IDs, 0 or above text IDs
    int16_t ownerLength;    // 0 .. 4
    int16_t memberLength;   // owner + member <= 50
    uint16_t reserved;
    int16_t pageSize;       // 512 or more
    int32_t userVersion;    // 0: files of any user version are accepted
    int16_t idMode;         // 1 key = owner + member, 2 key = member
    uint8_t password[10];   // scrambled edit password, all zero when none
};
static_assert(sizeof(vdd_header) == 40, "dictionary header is 40 bytes");

// One definition of a dictionary: an attribute (or user-type member) or a class.
struct vdd_definition {
    union {
        struct {
            int16_t id;        // attribute ID, or a type code for a member of a user type
            char symbol[22];   // NUL-terminated
            uint8_t length;    // byte 24
            uint8_t flag;      // byte 25
        } att;
        struct {
            char classId[4];   // owner-length bytes of the class (owner) ID
            char symbol[22];
        } cls;
        uint8_t bytes[26];
    };
};
static_assert(sizeof(vdd_definition) == 26, "definition entry is 26 bytes");

// A registered user type: type ID and item size.
struct vdd_usertype {
    uint16_t type;
    uint16_t size;
};
static_assert(sizeof(vdd_usertype) == 4, "user type pair is 4 bytes");

// The first 30 bytes of page 0 of a data file.
struct vdfileheader {
    uint16_t version;        // 103
    uint16_t reserved1;
    uint32_t userVersion;
    uint16_t reserved2;
    uint16_t pageSize;
    uint16_t keyOffset;      // 2 in ID mode 1, 2 + owner length in ID mode 2
    int16_t keyField;        // key length, or -4 for numeric member IDs
    uint16_t pageCount;
    uint16_t rootPage;       // 1
    int16_t freePage;        // first free page, -1 when none
    uint32_t recordCount;
    uint32_t updateVersion;
};
static_assert(sizeof(vdfileheader) == 30, "file header copy is 30 bytes");

#pragma pack(pop)

// Further fixed places in page 0 and in the other pages.
enum {
    VD_FILEVERSION = 103,
    VD_HDR_OWNERLEN = 50,
    VD_HDR_MEMBERLEN = 52,
    VD_HDR_USERTYPES = 54,   // u16 count, then the pairs
    VD_HDR_COUNTS = 16,      // page count .. record count, written back on a flush
    VD_PAGE_HEAD = 3,        // kind byte and u16 used
    VD_OVERFLOW_HEAD = 5,    // kind, u16 used (head included), i16 next page
};
enum { VD_PAGE_INDEX = 1, VD_PAGE_DATA = 2, VD_PAGE_FREE = 3, VD_PAGE_OVERFLOW = 4 };
enum { VDD_VERSION11 = 11, VDD_VERSION12 = 12 };

// The dictionary block behind a vdd_databasehandle. The tables are engine memory (movable
// global memory, locked): a tool that grows them uses GlobalReAlloc on GlobalHandle(table).
struct vdd_block {
    vdd_header header;
    int16_t openMode;             // 0 binary, 1 edit, other: attributes only
    int16_t userTypeCount;
    vdd_usertype* userTypes;
    int16_t attCount;
    vdd_definition* atts;
    int16_t classCount;
    vdd_definition* classes;
    char fileName[301];
    uint32_t updateVersion;
};
