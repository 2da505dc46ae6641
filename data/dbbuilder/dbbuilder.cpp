// dbbuilder: builds a data file of the object database engine from readable sources, with the
// engine itself. Sources ending in ".tsv" are text tables (number, language, text; one text
// record per number, one attribute per language); other sources are record lists ("record
// <class> <name>" followed by "<attribute ID> <values>" lines). Texts are written in UTF-8 and
// stored in the single-byte code page 1252. The file is built in a work folder of its own and
// put in place through the layer's safe file replacement, so a failed build leaves the old file.
//   dbbuilder <dictionary.vdd> <output> <source>...
#include "sourcewords.h"

#include <vorda.h>
#include <winport.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads text tables and record lists into engine records held in memory, then saves them all at
// once into a data file in a temporary folder and copies its bytes over the output. Both readers
// go through the same record map, so several sources can add attributes to one record, and both
// end in the same insert step. Any wrong input or engine refusal is thrown as a Failure, which
// main prints. The output path is touched in the very last step, after the engine has closed the
// temporary file.
struct Failure {
    std::string what;
};

// Does not return, so callers can use it as the failing branch of a check and go on with values
// that passed.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
    throw Failure{file + ":" + std::to_string(line) + ": " + what};
}

// UTF-8 text in code page 1252; fails on a character the code page does not have.
std::string ToAnsi(const std::string& utf8, const std::string& file, int line) {
    iconv_t cd = iconv_open("CP1252", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) Fail(file, line, "no conversion to code page 1252");
    // A code page 1252 character takes one byte and a UTF-8 character at least one, so the input
    // size is enough; the extra byte keeps the buffer non-empty for empty text.
    std::string out(utf8.size() + 1, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = &out[0];
    size_t outLeft = out.size();
    size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
    // Closed before the result is tested, since Fail throws and would skip it.
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) Fail(file, line, "text not representable in code page 1252");
    // outLeft is what iconv did not use: a two-byte "é" gets a buffer of 3, leaves 2 and is cut to
    // 1.
    out.resize(out.size() - outLeft);
    return out;
}

using datasource::ToLong;
using datasource::Words;

// The whole word must be a number: "1.5x" stops at the x and fails. Except for an empty word, *v
// is written even then.
bool ToDouble(const std::string& word, double* v) {
    if (word.empty()) return false;
    char* end = nullptr;
    *v = std::strtod(word.c_str(), &end);
    return *end == '\0';
}

// A new folder in the temporary folder for the file being built, removed with all it holds.
struct WorkFolder {
    WorkFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dbbuilder-XXXXXX").string();
        // mkdtemp fills in the X characters in place. On failure path stays empty, which Builder
        // checks and the destructor takes as nothing to remove.
        if (mkdtemp(&pattern[0])) path = pattern;
    }
    ~WorkFolder() {
        // The error_code form of remove_all reports a failure here instead of throwing from a
        // destructor.
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// One member of an item: its type code and size (text members: their fixed length).
struct Member {
    int type;
    int size;
};

class Builder {
public:
    Builder(const char* dictionary, const std::string& output) {
        // The dictionary in edit mode gives the members of the structured user types.
        dict_ = vdd_opendatabase(dictionary, VDD_MODE_EDIT, nullptr);
        if (dict_ < 0) throw Failure{std::string(dictionary) + ": cannot open the dictionary"};
        if (work_.path.empty()) throw Failure{"cannot make a work folder"};
        // The temporary file has the output's own file name, so only its folder differs.
        temp_ = work_.path + "/" + std::filesystem::path(output).filename().string();
        fh_ = vdopendatabase(dictionary, temp_.c_str(), 1);
        if (fh_ < 0) throw Failure{temp_ + ": cannot create the data file"};
        vdbeginquickupdate(fh_);
    }

    // This body runs before the members are destroyed, so the data file is closed by the time
    // work_ deletes its folder.
    ~Builder() {
        if (fh_ >= 0) vdclosedatabase(fh_);
        if (dict_ >= 0) vdd_releasedatabase(dict_);
    }

    // Writes every record, closes the file and puts it in place.
    void Finish(const std::string& output) {
        // The map is ordered by key as text, so "A0/10" is saved before "A0/2". A record that got
        // no attributes is saved too.
        for (auto& [key, rec] : records_) {
            if (vdsaverec(fh_, rec.data) != 0) throw Failure{"cannot save record " + key};
            vdreleaserec(rec.data);
            rec.data = nullptr;
        }
        // Ends the quick update begun in the constructor. This and the close must come before the
        // file is read back, or the bytes could miss what the engine still holds.
        if (vdendquick(fh_) != 0) throw Failure{temp_ + ": cannot write the data file"};
        vdclosedatabase(fh_);
        // Keeps the destructor from closing the handle a second time.
        fh_ = -1;
        std::ifstream built(temp_, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(built)), std::istreambuf_iterator<char>());
        if (!built.good() && !built.eof()) throw Failure{temp_ + ": cannot read the data file"};
        // The first write to the output path; a failure thrown earlier leaves what was there.
        if (winport::ReplaceFileContents(output, bytes) != 0) throw Failure{output + ": cannot put the file in place"};
    }

    void ReadTexts(const std::string& file) {
        std::ifstream in(file);
        if (!in) throw Failure{file + ": cannot read"};
        std::string text;
        std::set<std::pair<long, long>> seen;
        for (int line = 1; std::getline(in, text); ++line) {
            if (!text.empty() && text.back() == '\r') text.pop_back();
            if (text.empty() || text[0] == '#') continue;
            size_t tab1 = text.find('\t');
            // Without a first tab, tab2 is npos as well, so the one test below covers both missing
            // tabs and stops before the substr calls.
            size_t tab2 = tab1 == std::string::npos ? tab1 : text.find('\t', tab1 + 1);
            long number = 0, language = 0;
            if (tab2 == std::string::npos || !ToLong(text.substr(0, tab1), &number) ||
                !ToLong(text.substr(tab1 + 1, tab2 - tab1 - 1), &language) || language < 1000 || language > 32767 ||
                vdd_getdatatype(static_cast<vdattID>(language)) != VDTYPE_TEXT)
                Fail(file, line, "expected: number <tab> language (an attribute ID of text type) <tab> text");
            // The numbers are compared after parsing, so "7" and "007" with the same language
            // count as the same text.
            if (!seen.insert({number, language}).second) Fail(file, line, "text given twice");
            std::string value = ToAnsi(text.substr(tab2 + 1), file, line);
            // Measured after conversion, so it counts characters: 1000 times "é" is 2000 bytes of
            // UTF-8 but passes. Everything after the second tab is text, further tabs included.
            if (value.size() > 1023) Fail(file, line, "text longer than 1023 characters");
            // The name is made from the parsed number, so "007" goes to record "7" of class A0,
            // which "record A0 7" in a record list would also reach.
            Insert(Record("A0", std::to_string(number), file, line), static_cast<vdattID>(language), value.data(),
                   static_cast<uint16_t>(value.size()), file, line);
        }
    }

    void ReadRecords(const std::string& file) {
        std::ifstream in(file);
        if (!in) throw Failure{file + ": cannot read"};
        std::string text;
        vdrecord* current = nullptr;
        for (int line = 1; std::getline(in, text); ++line) {
            if (!text.empty() && text.back() == '\r') text.pop_back();
            std::vector<std::string> w = Words(text);
            if (w.empty()) continue;
            if (w[0] == "record") {
                if (w.size() != 3) Fail(file, line, "expected: record <class> <name>");
                // The pointer stays valid while more records are added, because std::map does not
                // move its entries. Naming an earlier record again goes back to it.
                current = &Record(w[1], w[2], file, line);
                continue;
            }
            long id;
            if (!ToLong(w[0], &id) || id < 1000 || id > 32767) Fail(file, line, "expected an attribute ID (1000 and above)");
            if (!current) Fail(file, line, "attribute before the first record");
            Attribute(*current, static_cast<vdattID>(id), text, w, file, line);
        }
    }

private:
    struct Entry {
        vdrecord data = nullptr;
    };

    vdrecord& Record(const std::string& cls, const std::string& name, const std::string& file, int line) {
        std::string key = cls + "/" + name;
        // Creates an entry with a null record for a new key; the engine's record is made below on
        // that first use, and later calls return the same one.
        Entry& e = records_[key];
        if (!e.data) {
            char member[VD_MAXIDLEN + 8] = {};
            std::string ansi = ToAnsi(name, file, line);
            if (vdobjIDfromsz(fh_, member, ansi.c_str()) != 0) Fail(file, line, "not a record name: " + name);
            char check[VD_MAXIDLEN + 16] = {};
            // The ID is turned back into text and compared with the converted name, so a name that
            // the ID cannot hold unchanged is refused rather than stored under another one.
            vdobjIDtosz(fh_, member, check);
            if (ansi != check) Fail(file, line, "the record name does not fit the dictionary's ID: " + name);
            e.data = vdcreaterec(fh_, cls.c_str(), member);
            if (!e.data) Fail(file, line, "cannot create record " + key);
        }
        return e.data;
    }

    // rec refers to the handle inside the map and is passed on by address, so if the engine
    // changes it, Finish saves the changed one. The count is bytes for text and whole items for
    // other types; zero is refused, as with a table line that ends at its second tab.
    void Insert(vdrecord& rec, vdattID id, const void* data, uint16_t count, const std::string& file, int line) {
        if (count == 0) Fail(file, line, "an attribute needs a value");
        if (vdinsertatt(fh_, &rec, id, data, count) != 0) Fail(file, line, "the engine refused the attribute");
    }

    // The members of a structured user type from the dictionary.
    std::vector<Member> Members(vdattID id, const std::string& file, int line) {
        std::vector<Member> members;
        for (int16_t i = 0;; ++i) {
            char symbol[32];
            int16_t type, size, length, flag;
            // Members are asked for by rising index: 0 gives one, 1 ends the list, and other
            // results mean that the ID is no structured type.
            int16_t r = vdd_getrecmemberinfo(dict_, id, i, symbol, &type, &size, &length, &flag);
            if (r == 1) break;
            if (r != 0) Fail(file, line, "attribute " + std::to_string(id) + " is not a structured type of the dictionary");
            members.push_back({type, size});
        }
        if (members.empty()) Fail(file, line, "structured type without members");
        return members;
    }

    void Attribute(vdrecord& rec, vdattID id, const std::string& text, const std::vector<std::string>& w,
                   const std::string& file, int line) {
        vddatatype type = vdd_getdatatype(id);
        if (type == VDTYPE_TEXT) {
            // The rest of the line, quotes around it taken off.
            size_t at = text.find(w[0]) + w[0].size();
            // Taken from the raw line instead of the split words, so inner blanks and a "#" stay
            // part of the text.
            std::string value = text.substr(at);
            // A line without a value becomes empty here, since npos erases it all, and Insert then
            // refuses it.
            value.erase(0, value.find_first_not_of(" \t"));
            value.erase(value.find_last_not_of(" \t") + 1);
            // One outer pair of quotes is dropped after trimming, which lets a text keep blanks at
            // its ends.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            std::string ansi = ToAnsi(value, file, line);
            Insert(rec, id, ansi.data(), static_cast<uint16_t>(ansi.size()), file, line);
            return;
        }
        std::vector<Member> members;
        if (type >= 1000) members = Members(id, file, line);
        else members.push_back({type, static_cast<int>(vdd_datatypesize(dict_, type))});
        size_t values = w.size() - 1;
        // With three members, six values make two items, while seven are refused.
        if (values == 0 || values % members.size() != 0)
            Fail(file, line, "expected whole items of " + std::to_string(members.size()) + " values");
        std::string bytes;
        // The remainder starts the member list again for each item; k + 1 steps over the attribute
        // ID in w[0].
        for (size_t k = 0; k < values; ++k) Put(bytes, members[k % members.size()], w[k + 1], file, line);
        Insert(rec, id, bytes.data(), static_cast<uint16_t>(values / members.size()), file, line);
    }

    // Appends one value in the member's stored form (little-endian, packed).
    static void Put(std::string& bytes, const Member& m, const std::string& word, const std::string& file, int line) {
        long l;
        double d;
        // Copies the bytes as they lie in memory, so the little-endian form relies on a
        // little-endian host.
        auto raw = [&](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
        switch (m.type) {
            case VDTYPE_BYTE: {
                // Signed and unsigned spellings are both accepted: 255 and -1 store the same byte.
                // The short and long cases work alike, with 65535 and 4294967295 as their upper
                // ends.
                if (!ToLong(word, &l) || l < -128 || l > 255) Fail(file, line, "not a byte: " + word);
                int8_t v = static_cast<int8_t>(l);
                raw(&v, 1);
                return;
            }
            case VDTYPE_SHORT: {
                if (!ToLong(word, &l) || l < -32768 || l > 65535) Fail(file, line, "not a short: " + word);
                int16_t v = static_cast<int16_t>(l);
                raw(&v, 2);
                return;
            }
            case VDTYPE_LONG: {
                if (!ToLong(word, &l) || l < INT32_MIN || l > UINT32_MAX) Fail(file, line, "not a long: " + word);
                int32_t v = static_cast<int32_t>(l);
                raw(&v, 4);
                return;
            }
            case VDTYPE_FLOAT: {
                if (!ToDouble(word, &d)) Fail(file, line, "not a number: " + word);
                float v = static_cast<float>(d);
                raw(&v, 4);
                return;
            }
            case VDTYPE_DOUBLE: {
                if (!ToDouble(word, &d)) Fail(file, line, "not a number: " + word);
                raw(&d, 8);
                return;
            }
            case VDTYPE_FIXTEXT: {
                std::string ansi = ToAnsi(word, file, line);
                if (ansi.size() > static_cast<size_t>(m.size)) Fail(file, line, "text longer than its field: " + word);
                // Padded with blanks to the fixed length, so the next value starts at its place:
                // "AB" in a field of 8 gets six blanks.
                ansi.resize(static_cast<size_t>(m.size), ' ');
                bytes += ansi;
                return;
            }
            default:
                Fail(file, line, "a member type the builder does not write: " + std::to_string(m.type));
        }
    }

    vdd_databasehandle dict_ = -1;
    vdfilehandle fh_ = -1;
    WorkFolder work_;
    std::string temp_;
    std::map<std::string, Entry> records_;
};

// The size test comes first, as the subtraction would wrap round for a shorter string. Case
// counts, so a name ending in ".TSV" is read as a record list.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: dbbuilder <dictionary.vdd> <output> <source>...\n");
        return 2;
    }
    vdsetwarningmode(0);
    std::string output = argv[2];
    try {
        // Made inside the try block, so when reading or finishing fails, its destructor closes the
        // file and removes the work folder before the handler prints.
        Builder builder(argv[1], output);
        for (int i = 3; i < argc; ++i) {
            if (EndsWith(argv[i], ".tsv")) builder.ReadTexts(argv[i]);
            else builder.ReadRecords(argv[i]);
        }
        builder.Finish(output);
    } catch (const Failure& f) {
        std::fprintf(stderr, "dbbuilder: %s\n", f.what.c_str());
        return 1;
    }
    return 0;
}
