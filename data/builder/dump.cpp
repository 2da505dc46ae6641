// Writes a ".vdd" file, as the engine loads it, back as the text form that build.cpp reads.
#include "dictsource.h"

#include <vdformat.h>
#include <vorda.h>

#include <cstdio>
#include <cstring>
#include <ostream>

namespace vddtool {
namespace {

// Turns the dictionary block that the engine holds in memory into lines of text: header settings
// first, then the attribute entries in stored order, then the classes. Fixed-size name fields are
// cut at their first NUL or their limit, words with blanks, "#" or nothing in them are quoted, and
// the block is read directly until the database is released at the end.
std::string Text(const char* bytes, size_t limit) {
    size_t n = 0;
    while (n < limit && bytes[n]) ++n;
    return std::string(bytes, n);
}

// A word that the reader gives back unchanged (quoted when it holds blanks or is empty).
std::string Word(const std::string& text) {
    if (!text.empty() && text.find_first_of(" \t#\"") == std::string::npos) return text;
    return "\"" + text + "\"";
}

// Zero length and flag are left out of the line; the casts make a one-byte field print as a number
// instead of a character.
void Options(std::ostream& out, const vdd_definition& def) {
    if (def.att.length) out << " length " << static_cast<int>(def.att.length);
    if (def.att.flag) out << " flag " << static_cast<int>(def.att.flag);
}

}  // namespace

bool DumpDictionary(const std::string& input, const char* password, std::ostream& out, std::string* error) {
    vdd_databasehandle db = vdd_opendatabase(input.c_str(), VDD_MODE_EDIT, password);
    if (db < 0) {
        *error = "the engine cannot load " + input + (db == VDERR_PASSWORD ? " (wrong password)" : "");
        return false;
    }
    // This points into the engine's own data, so the release has to stay after the last read of b,
    // h or def.
    const vdd_block* b = static_cast<const vdd_block*>(vdd_getdbptr(db));
    const vdd_header& h = b->header;
    out << "# Data dictionary, written from " << input << "\n";
    out << "dictionary " << Word(Text(h.name, 13)) << "\n";
    out << "page-size " << h.pageSize << "\n";
    out << "id-type " << (h.idType == VD_IDTYPE_NUMERIC ? "numeric" : "text") << "\n";
    out << "id-mode " << h.idMode << "\n";
    out << "owner-length " << h.ownerLength << "\n";
    out << "member-length " << h.memberLength << "\n";
    out << "user-version " << h.userVersion << "\n";
    out << "update-version " << b->updateVersion << "\n";
    static const uint8_t kNone[10] = {};
    if (std::memcmp(h.password, kNone, 10) != 0) {
        out << "password-bytes";
        // One blank, two hex digits and the closing NUL fill the four bytes exactly.
        char hex[4];
        for (uint8_t byte : h.password) {
            std::snprintf(hex, sizeof hex, " %02x", byte);
            out << hex;
        }
        out << "\n";
    }
    for (int i = 0; i < b->attCount; ++i) {
        const vdd_definition& def = b->atts[i];
        const std::string symbol = Word(Text(def.att.symbol, 21));
        // IDs below 999 are tested first, so the data type is asked for larger IDs alone.
        if (def.att.id < 999) {
            out << "  member " << def.att.id << " " << symbol;
            Options(out, def);
        } else if (vdd_getdatatype(def.att.id) >= 1000) {
            out << "type " << def.att.id << " " << symbol;
            if (def.att.flag == 1) out << " flat " << static_cast<int>(def.att.length);
        } else {
            out << "attribute " << def.att.id << " " << symbol;
            Options(out, def);
        }
        out << "\n";
    }
    // Clamped to 0 to 4 because it sets how many bytes are read from classId: a header value of 7
    // reads 4, and -1 reads none. Padding blanks then go, so "A0  " is written as A0.
    const int ownerLength = h.ownerLength < 0 ? 0 : (h.ownerLength > 4 ? 4 : h.ownerLength);
    for (int i = 0; i < b->classCount; ++i) {
        const vdd_definition& def = b->classes[i];
        std::string id(def.cls.classId, ownerLength);
        while (!id.empty() && id.back() == ' ') id.pop_back();
        out << "class " << Word(id) << " " << Word(Text(def.cls.symbol, 21)) << "\n";
    }
    vdd_releasedatabase(db);
    return true;
}

}  // namespace vddtool
