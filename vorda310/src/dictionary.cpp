// Data dictionaries in memory: the dictionary block with its registered user types, attribute
// and class definitions, and the exported queries on it.
#include "engine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace vorda {
namespace {

// A definition's symbol as a NUL-terminated text (a damaged entry may lack its NUL).
void SymbolOf(const char* stored, char* out) {
    // A stored symbol holds at most 21 characters, so `out` needs room for 22 bytes. The index is
    // tested before the byte is read, which keeps the scan inside an entry whose 21 bytes are all
    // in use.
    size_t n = 0;
    while (n < 21 && stored[n]) ++n;
    std::memcpy(out, stored, n);
    out[n] = 0;
}

// Compares without regard to case. The stored symbol goes through a terminated local copy first,
// because lstrcmpiA would run past an entry that lacks its NUL.
bool SymbolEquals(const char* stored, const char* symbol) {
    char text[22];
    SymbolOf(stored, text);
    return lstrcmpiA(text, symbol) == 0;
}

// Linear search; the first entry with the id wins. `index` is optional and is written only on a
// hit, so callers may use it only after a non-null result.
const vdd_definition* FindAtt(const vdd_block* block, int16_t id, int* index) {
    for (int i = 0; i < block->attCount; ++i)
        if (block->atts[i].att.id == id) {
            if (index) *index = i;
            return &block->atts[i];
        }
    return nullptr;
}

// The definition's flag is passed on to callers only for these types. On a user type the same
// field has another meaning: 1 marks a flat type.
bool IsFloatType(int16_t type) {
    return type == VDTYPE_FLOAT || type == VDTYPE_DOUBLE || type == VDTYPE_FLOAT3;
}

}  // namespace

vdd_block* NewDictBlock() {
    vdd_block* block = new (std::nothrow) vdd_block;
    if (!block) return nullptr;
    // Zeroing gives null tables and zero counts, so the block can be searched, extended or freed
    // at once. It also means vdd_block must stay a plain structure without members that need
    // constructors.
    std::memset(block, 0, sizeof *block);
    return block;
}

// Frees the block with its three tables but leaves the handle alone: callers that have one must
// call RemoveDictBlock first. Null is accepted, which LoadDictionary relies on when the block
// could not be allocated.
void FreeDictBlock(vdd_block* block) {
    if (!block) return;
    Free(block->userTypes);
    Free(block->atts);
    Free(block->classes);
    delete block;
}

// Registers user type `type` of `size` bytes: 0 new, 1 known with that size, -28 (shown with
// the type) for another size, -2 (shown; the table becomes empty) when memory runs out.
int16_t RegisterType(vdd_block* block, uint16_t type, uint16_t size) {
    for (int i = 0; i < block->userTypeCount; ++i)
        if (block->userTypes[i].type == type) {
            if (block->userTypes[i].size == size) return 1;
            char line[40];
            std::snprintf(line, sizeof line, "AttId = %hd", static_cast<short>(type));
            return ShowError(VDERR_USERSIZE, line);
        }
    // The table grows by one entry per new type. The result goes into a separate variable so that
    // the old table can still be freed if growing fails.
    void* grown = Reallocate(block->userTypes, (block->userTypeCount + 1) * sizeof(vdd_usertype));
    if (!grown) {
        Free(block->userTypes);
        block->userTypes = nullptr;
        block->userTypeCount = 0;
        return ShowError(VDERR_MEMORY);
    }
    block->userTypes = static_cast<vdd_usertype*>(grown);
    block->userTypes[block->userTypeCount].type = type;
    block->userTypes[block->userTypeCount].size = size;
    ++block->userTypeCount;
    return 0;
}

// Built-in sizes take precedence, so a registered size counts only for a type that has no positive
// built-in one. With a null block only built-in types are known. An unknown type shows a warning
// and yields 0.
int16_t TypeSize(const vdd_block* block, int16_t type) {
    const int16_t builtin = BuiltinTypeSize(type);
    if (builtin > 0) return builtin;
    if (block)
        for (int i = 0; i < block->userTypeCount; ++i)
            if (block->userTypes[i].type == static_cast<uint16_t>(type)) return static_cast<int16_t>(block->userTypes[i].size);
    char text[48];
    std::snprintf(text, sizeof text, "Unknown attributesize (id=%hd)", static_cast<short>(type));
    ShowWarning(VDWARN_ATTTYPE, text);
    return 0;
}

// The edit password's stored form: each byte combined with the key byte of its position and a
// value that grows with the position. The key comes from the settings (built-in default).
void ScramblePassword(const uint8_t plain[10], uint8_t scrambled[10]) {
    size_t keyLength;
    const uint8_t* key = PasswordKey(&keyLength);
    for (int i = 0; i < 10; ++i) {
        uint8_t k = keyLength ? key[i % keyLength] : 0;
        // The sum wraps at 256. Example for position 2 with plain byte 0x41 and key byte 0x0F: the
        // XOR gives 0x4E, the added value is 0x35 + 34 = 0x57, and the stored byte is 0xA5.
        scrambled[i] = static_cast<uint8_t>((plain[i] ^ k) + 0x35 + 17 * i);
    }
}

}  // namespace vorda

using namespace vorda;

VDAPI vdd_databasehandle vdd_createdatabase(const char* name, int16_t pageSize, int16_t idType, int16_t idMode,
                                            int16_t ownerLength, int16_t memberLength, int32_t userVersion) {
    vdd_block* block = NewDictBlock();
    if (!block) return ShowError(VDERR_MEMORY);
    // Copies at most 13 characters; the zeroed block supplies the NUL after a longer name.
    if (name) std::strncpy(block->header.name, name, 13);
    block->header.pageSize = pageSize;
    block->header.idType = idType;
    block->header.idMode = idMode;
    block->header.ownerLength = ownerLength;
    block->header.memberLength = memberLength;
    block->header.userVersion = userVersion;
    // In this mode vdd_savedatabase refuses the block. The attribute and class tables stay empty;
    // user types can be added with vdd_registerdatatype.
    block->openMode = VDD_MODE_BINARY;
    int16_t handle = AddDictBlock(block);
    if (handle < 0) FreeDictBlock(block);
    return handle;
}

VDAPI int16_t vdd_releasedatabase(vdd_databasehandle db) {
    vdd_block* block = DictBlock(db);
    if (!block) return VDERR_DBHANDLE;
    // The handle goes first, so that it never refers to a freed block.
    RemoveDictBlock(db);
    FreeDictBlock(block);
    return 0;
}

VDAPI int16_t vdd_setpassword(vdd_databasehandle db, const char* password) {
    vdd_block* block = DictBlock(db);
    if (!block) return kDictionaryRefused;
    uint8_t plain[10] = {};
    // A missing or empty password clears the field to ten zero bytes, which LoadDictionary takes
    // as "no password" when opening for editing. A shorter one is padded with zeros to ten bytes,
    // just as LoadDictionary pads the entered one.
    size_t n = password ? TrimmedLength(password, 10) : 0;
    if (n == 0) {
        std::memset(block->header.password, 0, 10);
        return 0;
    }
    std::memcpy(plain, password, n);
    ScramblePassword(plain, block->header.password);
    return 0;
}

VDAPI int16_t vdd_registerdatatype(vdd_databasehandle db, vddatatype type, uint16_t size) {
    vdd_block* block = DictBlock(db);
    if (!block) return VDERR_FILEHANDLE;
    return RegisterType(block, static_cast<uint16_t>(type), size);
}

VDAPI int32_t vdd_getupdatevernmb(vdd_databasehandle db) {
    vdd_block* block = DictBlock(db);
    // Loading a version 11 file leaves this number at 0, since only version 12 files carry it; -1
    // means a bad handle.
    return block ? static_cast<int32_t>(block->updateVersion) : -1;
}

VDAPI int16_t vdd_getIDinfo(vdd_databasehandle db, int16_t* idType, int16_t* idMode, int16_t* ownerLength,
                            int16_t* memberLength) {
    vdd_block* block = DictBlock(db);
    if (!block) return kDictionaryRefused;
    // Each output is optional here: a null pointer skips that value.
    if (idType) *idType = block->header.idType;
    if (idMode) *idMode = block->header.idMode;
    if (ownerLength) *ownerLength = block->header.ownerLength;
    if (memberLength) *memberLength = block->header.memberLength;
    return 0;
}

// Ids below 1000 are passed over because those entries describe members of structured types, not
// attributes of their own. 0 means not found.
VDAPI vdattID vdd_attsymboltoID(vdd_databasehandle db, const char* symbol) {
    vdd_block* block = DictBlock(db);
    if (!block || !symbol) return 0;
    for (int i = 0; i < block->attCount; ++i)
        if (block->atts[i].att.id >= 1000 && SymbolEquals(block->atts[i].att.symbol, symbol))
            return block->atts[i].att.id;
    return 0;
}

// `symbol` must hold 22 bytes. It is set to "?" first, so a bad handle or an unknown id still
// gives a printable text.
VDAPI char* vdd_attIDtosymbol(vdd_databasehandle db, vdattID id, char* symbol) {
    std::strcpy(symbol, "?");
    vdd_block* block = DictBlock(db);
    if (!block) return symbol;
    const vdd_definition* def = FindAtt(block, static_cast<int16_t>(AbsoluteId(id)), nullptr);
    if (def) SymbolOf(def->att.symbol, symbol);
    return symbol;
}

VDAPI char* vdd_classIDtosymbol(vdd_databasehandle db, const char* classId, char* symbol) {
    std::strcpy(symbol, "?");
    vdd_block* block = DictBlock(db);
    if (!block || !classId) return symbol;
    // Class ids are compared over the owner length, limited to 0 to 4 bytes: a length of 2
    // compares two bytes, a length of 10 only four. The class table is loaded only in edit mode;
    // otherwise the answer stays "?".
    size_t n = static_cast<size_t>(std::max<int16_t>(0, std::min<int16_t>(block->header.ownerLength, 4)));
    for (int i = 0; i < block->classCount; ++i)
        if (std::memcmp(block->classes[i].cls.classId, classId, n) == 0) {
            SymbolOf(block->classes[i].cls.symbol, symbol);
            break;
        }
    return symbol;
}

VDAPI char* vdd_classsymboltoID(vdd_databasehandle db, const char* symbol, char* classId) {
    classId[0] = 0;
    vdd_block* block = DictBlock(db);
    if (!block || !symbol) return nullptr;
    size_t n = static_cast<size_t>(std::max<int16_t>(0, std::min<int16_t>(block->header.ownerLength, 4)));
    for (int i = 0; i < block->classCount; ++i)
        if (SymbolEquals(block->classes[i].cls.symbol, symbol)) {
            // Copies up to four bytes without adding a NUL, so the caller must go by the owner
            // length. When nothing matches, the first byte is 0 and the result is null.
            std::memcpy(classId, block->classes[i].cls.classId, n);
            return classId;
        }
    return nullptr;
}

VDAPI int16_t vdd_getattinfo(vdd_databasehandle db, vdattID id, char* symbol, int16_t* type, int16_t* itemSize,
                             int16_t* length, int16_t* flag) {
    // All outputs are required and are cleared before the first check, so a refused call leaves
    // them empty.
    symbol[0] = 0;
    *type = *itemSize = *length = *flag = 0;
    vdd_block* block = DictBlock(db);
    if (!block) return kDictionaryRefused;
    int16_t v = static_cast<int16_t>(AbsoluteId(id));
    const vdd_definition* def = FindAtt(block, v, nullptr);
    if (!def) return kDictionaryRefused;
    SymbolOf(def->att.symbol, symbol);
    int16_t t = vdd_getdatatype(v);
    *itemSize = TypeSize(block, t);
    // Three cases: a built-in type is reported as it is; a flat user type appears as fixed text,
    // so one registered with 40 bytes gives item size 40 and length 40; any other user type is
    // reported as a structure, whose members vdd_getrecmemberinfo lists.
    if (t < 1000) {
        *type = t;
        *length = def->att.length;
        if (IsFloatType(t)) *flag = def->att.flag;
    } else if (def->att.flag == 1) {
        *type = VDTYPE_FIXTEXT;
        *length = *itemSize;
    } else {
        *type = VDTYPE_STRUCT;
    }
    return 0;
}

VDAPI int16_t vdd_getrecmemberinfo(vdd_databasehandle db, vdattID id, int16_t index, char* symbol, int16_t* type,
                                   int16_t* size, int16_t* length, int16_t* flag) {
    symbol[0] = 0;
    *type = *size = *length = *flag = 0;
    vdd_block* block = DictBlock(db);
    if (!block) return kDictionaryRefused;
    int16_t v = static_cast<int16_t>(AbsoluteId(id));
    int at;
    const vdd_definition* def = FindAtt(block, v, &at);
    // Only structured types have members, so built-in and flat types are refused, as is a negative
    // index.
    if (!def || vdd_getdatatype(v) < 1000 || def->att.flag == 1 || index < 0) return kDictionaryRefused;
    // Members are the entries right after the structure's own, up to the first id of 999 or more.
    // With the structure at position 5, members at 6 and 7 and id 1200 at 8, the count is 2:
    // indexes 0 and 1 succeed and 2 returns 1. A caller can thus count up from 0 until it gets 1.
    int members = 0;
    while (at + 1 + members < block->attCount && block->atts[at + 1 + members].att.id < 999) ++members;
    if (index >= members) return 1;
    const vdd_definition* member = &block->atts[at + 1 + index];
    SymbolOf(member->att.symbol, symbol);
    *type = member->att.id;
    *length = member->att.length;
    // In a member entry the id field holds the data type itself, so it is tested and reported
    // directly.
    if (IsFloatType(member->att.id)) *flag = member->att.flag;
    *size = member->att.id == VDTYPE_FIXTEXT ? member->att.length : TypeSize(block, member->att.id);
    return 0;
}

VDAPI int16_t vdd_makemask(vdd_databasehandle db, char* text) {
    vdd_block* block = DictBlock(db);
    if (!block) return kDictionaryRefused;
    // The 14 name bytes may come straight from a file, so a NUL is added here. `text` needs up to
    // 31 bytes; the name ORDERS gives "ORDERS|ORDERS|".
    char name[15];
    std::memcpy(name, block->header.name, 14);
    name[14] = 0;
    std::sprintf(text, "%s|%s|", name, name);
    return 0;
}

// Empties a list box (combo box when `combo` > 0) and adds the symbol of each definition.
static int16_t FillList(HWND list, int16_t combo, const vdd_definition* defs, int count, bool classes) {
    const UINT reset = combo > 0 ? CB_RESETCONTENT : LB_RESETCONTENT;
    const UINT add = combo > 0 ? CB_ADDSTRING : LB_ADDSTRING;
    SendMessageA(list, reset, 0, 0);
    int16_t added = 0;
    char symbol[22];
    for (int i = 0; i < count; ++i) {
        // Leaves out the members of structured types, which share the attribute table; classes are
        // not filtered.
        if (!classes && defs[i].att.id < 1000) continue;
        SymbolOf(classes ? defs[i].cls.symbol : defs[i].att.symbol, symbol);
        SendMessageA(list, add, 0, reinterpret_cast<LPARAM>(symbol));
        ++added;
    }
    return added;
}

VDAPI int16_t vdd_fillattlist(vdd_databasehandle db, HWND list, int16_t combo) {
    vdd_block* block = DictBlock(db);
    return block ? FillList(list, combo, block->atts, block->attCount, false) : -1;
}

// Returns the number of symbols added, or -1 for a bad handle. A dictionary not loaded for editing
// has no classes, so the list is emptied and the result is 0.
VDAPI int16_t vdd_fillclasslist(vdd_databasehandle db, HWND list, int16_t combo) {
    vdd_block* block = DictBlock(db);
    return block ? FillList(list, combo, block->classes, block->classCount, true) : -1;
}

// The block still belongs to the dictionary: the pointer is valid only until vdd_releasedatabase.
VDAPI void* vdd_getdbptr(vdd_databasehandle db) { return DictBlock(db); }

// Also works in binary mode, because loading drops the attribute table there but keeps the
// registered types. 0 means a bad handle or an unknown type; the latter also shows a warning.
VDAPI int16_t vdd_datatypesize(vdd_databasehandle db, vddatatype type) {
    vdd_block* block = DictBlock(db);
    return block ? TypeSize(block, type) : 0;
}

VDAPI int16_t vdd_attitemsize(vdd_databasehandle db, vdattID id) {
    vdd_block* block = DictBlock(db);
    return block ? TypeSize(block, vdd_getdatatype(id)) : 0;
}
