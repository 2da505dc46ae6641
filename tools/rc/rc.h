// What the resource compiler's stages share: the preprocessed token stream, the compiled
// resources, and the binary layouts they are written in (the standard resource formats: dialog
// and menu templates, string table blocks, icon groups, bitmaps without file header, version
// information).
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

// A fault in a script: file, line and what is wrong.
struct Error : std::runtime_error {
    explicit Error(const std::string& what) : std::runtime_error(what) {}
};

// Script expressions compute modulo 2^64, as unsigned numbers do, so that no sum, product or
// quotient overflows; the fields they fill keep the low 32 bits. WrapDiv needs a divisor other
// than 0.
inline long long AsSigned(unsigned long long v) { return static_cast<long long>(v); }
inline unsigned long long AsUnsigned(long long v) { return static_cast<unsigned long long>(v); }
inline long long WrapAdd(long long a, long long b) { return AsSigned(AsUnsigned(a) + AsUnsigned(b)); }
inline long long WrapSub(long long a, long long b) { return AsSigned(AsUnsigned(a) - AsUnsigned(b)); }
inline long long WrapMul(long long a, long long b) { return AsSigned(AsUnsigned(a) * AsUnsigned(b)); }
inline long long WrapNeg(long long a) { return AsSigned(0 - AsUnsigned(a)); }
inline long long WrapDiv(long long a, long long b) { return b == -1 ? WrapNeg(a) : a / b; }

// The largest number a script may write: resource fields hold at most 32 bits.
constexpr unsigned long long kLargestNumber = 0xFFFFFFFFull;

struct Token {
    enum Kind { Number, String, Word, Punct, End } kind = End;
    long long number = 0;
    bool isLong = false;      // a number written with the L suffix
    std::u16string text;      // String: the characters; Word and Punct: the spelling
    std::string word;         // Word and Punct in plain form
    bool wide = false;        // L"..."
    std::string file;
    int line = 0;
};

// Reads a script with its includes: comments and preprocessor lines handled, macros expanded.
// Headers (.h files) contribute only their #define lines. `files` collects every file read.
std::vector<Token> Preprocess(const std::string& path, const std::vector<std::string>& includeDirs,
                              const std::map<std::string, std::string>& defines, std::vector<std::string>* files);

// A resource: type and name as number or (upper-case) text, and its bytes.
struct Resource {
    uint16_t typeId = 0;
    std::string typeName;
    uint16_t nameId = 0;
    std::string nameText;
    uint16_t language = 0;
    std::vector<uint8_t> data;
};

// What the scripts of one module share while they are compiled: the numbers given to icon
// images, and the strings of every STRINGTABLE (written as blocks at the end).
struct ModuleState {
    int nextIconId = 1;
    std::map<uint16_t, std::u16string> strings;
    std::vector<std::string> files;  // every file read
};

// Compiles the token stream of one script; files named by the script are read relative to its
// folder.
void Compile(const std::vector<Token>& tokens, const std::string& scriptFolder, ModuleState* state,
             std::vector<Resource>* out);
// The string table blocks of everything compiled.
void FinishStrings(const ModuleState& state, std::vector<Resource>* out);

// ---- binary writing ---------------------------------------------------------------------------
class Writer {
public:
    void Byte(uint8_t b) { bytes.push_back(b); }
    void Word(uint16_t w) {
        Byte(static_cast<uint8_t>(w & 0xFF));
        Byte(static_cast<uint8_t>(w >> 8));
    }
    void Dword(uint32_t d) {
        Word(static_cast<uint16_t>(d & 0xFFFF));
        Word(static_cast<uint16_t>(d >> 16));
    }
    void Text(const std::u16string& s) {
        for (char16_t c : s) Word(static_cast<uint16_t>(c));
        Word(0);
    }
    void Align(size_t n) {
        while (bytes.size() % n) Byte(0);
    }
    void PutWord(size_t at, uint16_t w) {
        bytes[at] = static_cast<uint8_t>(w & 0xFF);
        bytes[at + 1] = static_cast<uint8_t>(w >> 8);
    }
    std::vector<uint8_t> bytes;
};

// A name-or-number element of a template: 0xFFFF and the number, or the text.
struct NameOrId {
    bool isId = false;
    uint16_t id = 0;
    std::u16string text;
    bool empty() const { return !isId && text.empty(); }
};
void WriteNameOrId(Writer& w, const NameOrId& n);

// Text between code pages: a script's bytes (Windows-1252, or UTF-8) to 16-bit characters.
std::u16string FromCodePage(const std::string& bytes, int codePage);
std::string ToUtf8(const std::u16string& s);

// Reads a file whole: false when it is missing or is no regular file (a folder, a device, a
// pipe), which no script or picture named by one can be.
bool ReadWholeFile(const std::string& path, std::string* out);

// The standard constants a script may use without including any header (window, dialog and
// control styles, identifiers, version-information values).
const std::map<std::string, long long>& BuiltinSymbols();

}  // namespace rc
