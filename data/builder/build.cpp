// Reads the text form of a data dictionary and builds the ".vdd" file with the engine: the
// dictionary is made in memory, its definition tables filled, and saved by the engine itself.
#include "dictsource.h"
#include "sourcewords.h"

#include <vdformat.h>
#include <vorda.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace vddtool {
namespace {

// Turns a line-oriented source text into a dictionary file in two stages. Reader parses one line
// at a time into a Source, whose initial values serve as defaults for lines the text leaves out,
// and stops at the first bad line. BuildDictionary then checks what depends on several lines
// together, has the engine create the dictionary, puts the definition tables and password into its
// block, saves it, and opens the result once more as a test. Order matters for some lines: members
// follow their type, and classes follow the owner length.
struct Source {
    std::string name;
    int pageSize = 2048;
    int idType = 0;
    // Has effect only for text IDs; BuildDictionary passes mode 2 for numeric ones.
    int idMode = 1;
    int ownerLength = 0;
    int memberLength = 0;
    long userVersion = 0;
    unsigned long updateVersion = 0;
    std::string password;
    // Set once a "password-bytes" line has been read; the stored bytes then win over the password
    // text, whichever line came first.
    bool passwordBytes = false;
    uint8_t stored[10] = {};
    // Attributes, user types and members share this list in source order. A member carries no
    // reference to its type, so the position behind it is the only link, and sorting or regrouping
    // the list would break it.
    std::vector<vdd_definition> atts;
    std::vector<vdd_definition> classes;
};

using datasource::Words;

// A number from `low` to `high`; false, with *value untouched, for any other word.
bool Number(const std::string& word, long low, long high, long* value) {
    long v;
    if (!datasource::ToLong(word, &v) || v < low || v > high) return false;
    *value = v;
    return true;
}

// Keeps the current line number and the first error; the Source is the caller's and may be partly
// filled when reading fails.
class Reader {
public:
    Reader(const std::string& file, Source* source) : file_(file), source_(source) {}

    // Returns false in every case, so that a parsing step can record its message and leave in one
    // statement. The line number is 0 when the file could not be opened.
    bool Fail(const std::string& what) {
        std::ostringstream s;
        s << file_ << ":" << line_ << ": " << what;
        error_ = s.str();
        return false;
    }

    const std::string& Error() const { return error_; }

    bool Read() {
        std::ifstream in(file_);
        if (!in) return Fail("cannot read the file");
        std::string text;
        while (std::getline(in, text)) {
            ++line_;
            std::vector<std::string> w = Words(text);
            // Lines without words are skipped but still counted, which keeps the numbers in
            // messages equal to those of the text.
            if (!w.empty() && !Line(w)) return false;
        }
        // Checked only after the last line, so the "dictionary" line may stand anywhere in the
        // text.
        if (source_->name.empty()) return Fail("no \"dictionary\" line");
        return true;
    }

private:
    // Reads trailing "length <n>" and "flag <n>" pairs into a definition.
    bool Options(const std::vector<std::string>& w, size_t from, vdd_definition* def) {
        // Steps through name and value pairs: for "attribute 1001 NAME length 20 flag 2" with from
        // = 3, i takes 3 and 5. A name left without its value fails, and a repeated option keeps
        // its last value.
        for (size_t i = from; i < w.size(); i += 2) {
            long v;
            if (i + 1 >= w.size() || !Number(w[i + 1], 0, 255, &v)) return Fail("expected \"length <0-255>\" or \"flag <0-255>\"");
            if (w[i] == "length") def->att.length = static_cast<uint8_t>(v);
            else if (w[i] == "flag") def->att.flag = static_cast<uint8_t>(v);
            else return Fail("unknown option \"" + w[i] + "\"");
        }
        return true;
    }

    // At exactly 21 characters strncpy writes no terminating zero, so the definition must have
    // been zeroed before the call, as Definition and the "class" branch do.
    bool Symbol(const std::string& word, char* out) {
        if (word.size() > 21) return Fail("symbol longer than 21 characters: " + word);
        std::strncpy(out, word.c_str(), 21);
        return true;
    }

    // Shared by attributes, types and members, which differ in their ID range and in where options
    // begin. The bounds passed must fit 16 bits, because the ID is narrowed without a further
    // check. Passing w.size() as optionsFrom turns option parsing off.
    bool Definition(const std::vector<std::string>& w, long low, long high, size_t optionsFrom, vdd_definition* def) {
        long id;
        std::memset(def, 0, sizeof *def);
        if (w.size() < 3 || !Number(w[1], low, high, &id)) return Fail("expected \"" + w[0] + " <id> <symbol>\"");
        def->att.id = static_cast<int16_t>(id);
        return Symbol(w[2], def->att.symbol) && Options(w, optionsFrom, def);
    }

    // Expects at least one word. A setting given twice keeps the later value, while definitions
    // are appended without a search for duplicates.
    bool Line(const std::vector<std::string>& w) {
        Source& s = *source_;
        const std::string& key = w[0];
        long v;
        if (key == "dictionary") {
            if (w.size() != 2 || w[1].size() > 13) return Fail("expected \"dictionary <name of up to 13 characters>\"");
            s.name = w[1];
        } else if (key == "page-size") {
            if (w.size() != 2 || !Number(w[1], 512, 32767, &v)) return Fail("page size must be 512 to 32767");
            s.pageSize = static_cast<int>(v);
        } else if (key == "id-type") {
            if (w.size() != 2 || (w[1] != "text" && w[1] != "numeric")) return Fail("expected \"id-type text\" or \"id-type numeric\"");
            s.idType = w[1] == "numeric" ? VD_IDTYPE_NUMERIC : 0;
        } else if (key == "id-mode") {
            if (w.size() != 2 || !Number(w[1], 1, 2, &v)) return Fail("id mode must be 1 or 2");
            s.idMode = static_cast<int>(v);
        } else if (key == "owner-length") {
            if (w.size() != 2 || !Number(w[1], 0, 4, &v)) return Fail("owner length must be 0 to 4");
            s.ownerLength = static_cast<int>(v);
        } else if (key == "member-length") {
            if (w.size() != 2 || !Number(w[1], 0, 50, &v)) return Fail("member length must be 0 to 50");
            s.memberLength = static_cast<int>(v);
        } else if (key == "user-version") {
            if (w.size() != 2 || !Number(w[1], -2147483647L - 1, 2147483647L, &v)) return Fail("bad user version");
            s.userVersion = v;
        } else if (key == "update-version") {
            if (w.size() != 2 || !Number(w[1], 0, 4294967295L, &v)) return Fail("bad update version");
            s.updateVersion = static_cast<unsigned long>(v);
        } else if (key == "password") {
            if (w.size() != 2 || w[1].size() > 10) return Fail("expected \"password <up to 10 characters>\"");
            s.password = w[1];
        } else if (key == "password-bytes") {
            if (w.size() != 11) return Fail("expected \"password-bytes\" and ten bytes");
            for (int i = 0; i < 10; ++i) {
                // The bytes are written as hexadecimal digits without a prefix, which is added
                // here: "1F" is read as 0x1F, that is 31.
                if (!Number("0x" + w[i + 1], 0, 255, &v)) return Fail("bad password byte " + w[i + 1]);
                s.stored[i] = static_cast<uint8_t>(v);
            }
            s.passwordBytes = true;
        } else if (key == "attribute") {
            vdd_definition def;
            if (!Definition(w, 1000, 32767, 3, &def)) return false;
            // Attributes and types accept the same ID range, so the data type derived from the ID
            // tells them apart: below 1000 belongs here, 1000 and above to "type".
            if (vdd_getdatatype(def.att.id) >= 1000) return Fail("a user type is declared with \"type\"");
            s.atts.push_back(def);
        } else if (key == "type") {
            vdd_definition def;
            const bool flat = w.size() == 5 && w[3] == "flat";
            // No options are read here; the words after the symbol are judged below, where only
            // "flat <size>" or nothing is accepted.
            if (!Definition(w, 1000, 32767, w.size(), &def)) return false;
            if (vdd_getdatatype(def.att.id) < 1000) return Fail("a user type ID ends in 600 to 899");
            if (flat) {
                if (!Number(w[4], 1, 255, &v)) return Fail("a flat type has a size of 1 to 255 bytes");
                // Flag 1 marks the type as flat, with its size in the length field. The "member"
                // branch tests this flag to refuse members behind such a type.
                def.att.flag = 1;
                def.att.length = static_cast<uint8_t>(v);
            } else if (w.size() != 3) {
                return Fail("expected \"type <id> <symbol>\" or \"type <id> <symbol> flat <size>\"");
            }
            s.atts.push_back(def);
        } else if (key == "member") {
            vdd_definition def;
            if (!Definition(w, 200, 217, 3, &def)) return false;
            // Only members have IDs this low (200 to 217, against 1000 and up for the others), so
            // a member may continue a run that began at a structured type. After type, member,
            // member, attribute, a further member is refused.
            const bool afterMember = !s.atts.empty() && s.atts.back().att.id < 999;
            const bool afterStruct = !s.atts.empty() && vdd_getdatatype(s.atts.back().att.id) >= 1000 &&
                                     s.atts.back().att.flag != 1;
            if (!afterMember && !afterStruct)
                return Fail("\"member\" follows a structured \"type\" or another member");
            s.atts.push_back(def);
        } else if (key == "class") {
            vdd_definition def;
            std::memset(&def, 0, sizeof def);
            // The owner length in force at this moment limits and pads the ID, so its line must
            // come before the classes; with the default of 0 no class is accepted.
            if (w.size() != 3 || w[1].size() > static_cast<size_t>(s.ownerLength))
                return Fail("expected \"class <ID of up to owner-length characters> <symbol>\"");
            // Short IDs are filled with blanks on the right: with an owner length of 3, "A" is
            // stored as "A" and two blanks.
            std::memset(def.cls.classId, ' ', s.ownerLength);
            std::memcpy(def.cls.classId, w[1].data(), w[1].size());
            if (!Symbol(w[2], def.cls.symbol)) return false;
            s.classes.push_back(def);
        } else {
            return Fail("unknown line \"" + key + "\"");
        }
        return true;
    }

    std::string file_;
    Source* source_;
    int line_ = 0;
    std::string error_;
};

// A definition table in engine memory, as the dictionary block keeps it.
vdd_definition* EngineTable(const std::vector<vdd_definition>& defs) {
    if (defs.empty()) return nullptr;
    // The block stays locked on return, since the caller keeps the plain address and a movable
    // block's address holds only while it is locked.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, defs.size() * sizeof(vdd_definition));
    void* table = memory ? GlobalLock(memory) : nullptr;
    if (table) std::memcpy(table, defs.data(), defs.size() * sizeof(vdd_definition));
    return static_cast<vdd_definition*>(table);
}

}  // namespace

bool BuildDictionary(const std::string& sourceFile, const std::string& output, std::string* error) {
    Source s;
    Reader reader(sourceFile, &s);
    if (!reader.Read()) {
        *error = reader.Error();
        return false;
    }
    // Each length was checked alone while reading, but the sum can only be judged once both are
    // known: 4 and 47 pass singly and give 51.
    if (s.ownerLength + s.memberLength > VD_MAXIDLEN) {
        *error = sourceFile + ": owner and member length together exceed 50";
        return false;
    }
    // Numeric IDs override any "id-mode" line, wherever it stood in the text.
    const int idMode = s.idType == VD_IDTYPE_NUMERIC ? 2 : s.idMode;
    vdd_databasehandle db = vdd_createdatabase(s.name.c_str(), static_cast<int16_t>(s.pageSize),
                                               static_cast<int16_t>(s.idType), static_cast<int16_t>(idMode),
                                               static_cast<int16_t>(s.ownerLength), static_cast<int16_t>(s.memberLength),
                                               static_cast<int32_t>(s.userVersion));
    if (db < 0) {
        *error = "the engine cannot make a dictionary";
        return false;
    }
    vdd_block* block = static_cast<vdd_block*>(vdd_getdbptr(db));
    block->openMode = VDD_MODE_EDIT;
    block->updateVersion = static_cast<uint32_t>(s.updateVersion);
    block->atts = EngineTable(s.atts);
    // The count follows the pointer, so a null table never goes with a count above 0.
    block->attCount = block->atts ? static_cast<int16_t>(s.atts.size()) : 0;
    block->classes = EngineTable(s.classes);
    block->classCount = block->classes ? static_cast<int16_t>(s.classes.size()) : 0;
    // Given bytes are copied into the header unchanged, whereas a password text goes through the
    // engine's own function.
    if (s.passwordBytes) std::memcpy(block->header.password, s.stored, 10);
    else vdd_setpassword(db, s.password.c_str());

    // The result is kept first so that the handle is released on success and failure alike.
    const bool saved = vdd_savedatabase(db, output.c_str()) == 0;
    vdd_releasedatabase(db);
    if (!saved) {
        *error = "cannot write " + output;
        return false;
    }
    // The engine must load what it wrote, user types included.
    vdd_databasehandle check = vdd_opendatabase(output.c_str(), 2, nullptr);
    // The file is already on disk here and stays there when this test fails.
    if (check < 0) {
        *error = "the engine refuses the dictionary it wrote: " + output;
        return false;
    }
    vdd_releasedatabase(check);
    return true;
}

}  // namespace vddtool
