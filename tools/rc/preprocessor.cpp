// The preprocessor of resource scripts: #include (scripts whole, headers for their #define lines
// only; the system's own headers are known without reading them), #define and #undef of object-
// like macros, #if/#ifdef/#ifndef/#elif/#else/#endif, #pragma code_page, comments, and the
// tokens of what is left with macros expanded.
#include "rc.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace rc {

namespace {

// Accepts both kinds of slash, since scripts may spell paths either way. A bare name gives ".";
// "/a.rc" gives an empty string, which still works because FindInclude adds "/" before the file
// name.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
// 127 have where char is signed.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsHeader(const std::string& path) {
    std::string l = Lower(path);
    // The size tests keep the subtraction from wrapping below zero. For "a.h" the size is 3, so
    // ".h" is compared at position 1 and the ".hpp" test is skipped.
    return l.size() > 2 && (l.compare(l.size() - 2, 2, ".h") == 0 || (l.size() > 4 && l.compare(l.size() - 4, 4, ".hpp") == 0));
}

// Looks at the last path component in lower case, so "sdk/Windows.h" counts as known.
bool IsSystemHeader(const std::string& name) {
    static const std::set<std::string> known = {"windows.h", "winres.h", "winresrc.h", "afxres.h", "commctrl.h",
                                                "winuser.h", "winver.h", "richedit.h", "dlgs.h"};
    std::string l = Lower(name);
    size_t slash = l.find_last_of("/\\");
    return known.count(slash == std::string::npos ? l : l.substr(slash + 1)) != 0;
}

// What one Preprocess call shares between a script and the files it includes. Macros defined in an
// included header therefore stay visible to the lines after the #include.
struct State {
    std::vector<std::string> includeDirs;
    std::map<std::string, std::string> macros;
    // Belongs to the caller, which passes the same list for each script and writes it to the
    // dependency file. A file included twice is listed twice.
    std::vector<std::string>* files;
    std::vector<Token> tokens;
    // Current nesting of ProcessFile calls. It is lowered only on a normal return; an exception
    // abandons the whole State, so it needs no restoring.
    int depth = 0;
};

class Source;

// Removes comments, keeping line breaks and strings intact.
std::string StripComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            out += c;
            // A doubled quote stands for one quote inside the string, so the pair is copied and
            // the string goes on. Without this, "a""//b" would lose its tail as a comment.
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    out += text[++i];
                } else {
                    inString = false;
                }
            } else if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
                // Copies the escaped character together with its backslash, so the quote in \"
                // does not end the string.
                out += text[++i];
            } else if (c == '\n') {
                // A string ends at the line break even without its closing quote, so one missing
                // quote cannot hide comments in the rest of the file. Lex reports the missing
                // quote later.
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            // The loop above stops on the line break, and the for loop's own step then passes it,
            // so it has to be written here.
            if (i < text.size()) out += '\n';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i += 2;
            while (i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/')) {
                // Line breaks inside a block comment are kept, so that ProcessFile's line count
                // still matches the file.
                if (text[i] == '\n') out += '\n';
                ++i;
            }
            ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Tokenises one line of text (already free of comments).
void Lex(const std::string& line, const std::string& file, int lineNo, int codePage, std::vector<Token>* out) {
    size_t i = 0;
    auto fail = [&](const std::string& what) { throw Error(file + ":" + std::to_string(lineNo) + ": " + what); };
    while (i < line.size()) {
        char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token t;
        t.file = file;
        t.line = lineNo;
        bool wide = false;
        // An L directly before a quote marks a wide string. Moving on to the quote lets the code
        // below read both kinds of string; any other L starts a word.
        if ((c == 'L' || c == 'l') && i + 1 < line.size() && line[i + 1] == '"') {
            wide = true;
            ++i;
            c = '"';
        }
        if (c == '"') {
            // Collects raw bytes first, with escapes resolved, and converts them in one go at the
            // end. Converting piece by piece would split characters that take several bytes in
            // UTF-8.
            std::string bytes;
            ++i;
            for (;;) {
                if (i >= line.size()) fail("string without its closing quote");
                char d = line[i++];
                if (d == '"') {
                    if (i < line.size() && line[i] == '"') {
                        bytes += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    switch (e) {
                    case 'n': bytes += '\n'; break;
                    case 'r': bytes += '\r'; break;
                    case 't': bytes += '\t'; break;
                    case 'a': bytes += '\b'; break;
                    case '\\': bytes += '\\'; break;
                    case '"': bytes += '"'; break;
                    case 'x':
                    case 'X': {
                        int v = 0, n = 0;
                        // Takes at most two hex digits, so v stays within a byte: "\x41B" gives
                        // 0x41 followed by the letter B.
                        while (i < line.size() && n < 2 && std::isxdigit(static_cast<unsigned char>(line[i]))) {
                            v = v * 16 + (std::isdigit(static_cast<unsigned char>(line[i])) ? line[i] - '0' : (std::tolower(line[i]) - 'a' + 10));
                            ++i;
                            ++n;
                        }
                        bytes += static_cast<char>(v);
                        break;
                    }
                    default:
                        if (e >= '0' && e <= '7') {
                            int v = e - '0', n = 1;
                            // Takes at most three octal digits, counting the one already read:
                            // "\1011" gives the byte 65 followed by the digit 1.
                            while (i < line.size() && n < 3 && line[i] >= '0' && line[i] <= '7') {
                                v = v * 8 + (line[i++] - '0');
                                ++n;
                            }
                            bytes += static_cast<char>(v);
                        } else {
                            // An unknown escape keeps its backslash, so "res\data" comes through
                            // unchanged.
                            bytes += '\\';
                            bytes += e;
                        }
                    }
                    continue;
                }
                bytes += d;
            }
            t.kind = Token::String;
            t.wide = wide;
            // Bytes written as \x or octal escapes go through the same code page as the typed
            // text.
            t.text = FromCodePage(bytes, codePage);
            // Adjacent strings make one.
            if (!out->empty() && out->back().kind == Token::String && out->back().line == lineNo) {
                // The joined string keeps the wide flag of its first piece. Pieces that come from
                // a macro are not joined here, because Expand lexes each macro body into a list of
                // its own.
                out->back().text += t.text;
                continue;
            }
            out->push_back(t);
            continue;
        }
        // A sign is never part of a number: -1 becomes the operator "-" followed by 1.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t start = i;
            unsigned long long v = 0;
            bool tooLarge = false;
            // Each digit is added only while the number still fits, so the sum never overflows.
            auto add = [&](unsigned base, unsigned digit) {
                v = v * base + digit;
                if (v > kLargestNumber) {
                    // The flag outlasts the reset of v, so the remaining digits are still consumed
                    // and the error below can quote the whole number.
                    tooLarge = true;
                    v = 0;
                }
            };
            if (c == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
                i += 2;
                while (i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i]))) {
                    char d = line[i++];
                    add(16, std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : (std::tolower(d) - 'a' + 10));
                }
            } else {
                while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) add(10, line[i++] - '0');
            }
            while (i < line.size() && (line[i] == 'L' || line[i] == 'l' || line[i] == 'U' || line[i] == 'u')) {
                // L is remembered in the token, while U is accepted and dropped. The suffix
                // letters may come in any order and number.
                if (line[i] == 'L' || line[i] == 'l') t.isLong = true;
                ++i;
            }
            // Refuses a number that runs straight into a letter or underscore, such as 12ab,
            // rather than splitting it into a number and a word.
            if (i < line.size() && (std::isalpha(static_cast<unsigned char>(line[i])) || line[i] == '_'))
                fail("bad number \"" + line.substr(start, i - start + 1) + "\"");
            if (tooLarge) fail("number \"" + line.substr(start, i - start) + "\" does not fit in 32 bits");
            t.kind = Token::Number;
            t.number = static_cast<long long>(v);
            out->push_back(t);
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '$' || c == '@') {
            size_t start = i;
            // Dots, slashes, backslashes and colons may continue a word, so an unquoted file name
            // such as res\icon.ico stays one token. They cannot start one.
            while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_' || line[i] == '#' ||
                                       line[i] == '.' || line[i] == '\\' || line[i] == '/' || line[i] == ':' ||
                                       line[i] == '$' || line[i] == '@'))
                ++i;
            t.kind = Token::Word;
            t.word = line.substr(start, i - start);
            out->push_back(t);
            continue;
        }
        if (std::string(",|(){}+-~&*/!<>=^").find(c) != std::string::npos) {
            t.kind = Token::Punct;
            t.word = std::string(1, c);
            // Two-character operators of #if expressions.
            if (i + 1 < line.size()) {
                std::string two = line.substr(i, 2);
                if (two == "||" || two == "&&" || two == "==" || two == "!=" || two == "<=" || two == ">=" ||
                    two == "<<" || two == ">>") {
                    // The pair is taken whole and i moves one extra place; otherwise "<=" would
                    // reach Condition as "<" and "=".
                    t.word = two;
                    ++i;
                }
            }
            ++i;
            out->push_back(t);
            continue;
        }
        fail(std::string("unexpected character '") + c + "'");
    }
}

// Replaces macro names by their tokens (repeatedly, each macro once per expansion).
void Expand(const std::vector<Token>& in, const std::map<std::string, std::string>& macros, std::set<std::string>* active,
            int codePage, std::vector<Token>* out) {
    // The set of active names stops endless recursion. With A defined as B and B as A, the word A
    // expands to B, then to A, which is active and is copied as it stands. A macro with an empty
    // value simply vanishes.
    for (const Token& t : in) {
        if (t.kind == Token::Word && macros.count(t.word) && !active->count(t.word)) {
            std::vector<Token> body;
            // The body is lexed at each use, with the file, line and code page of that use, so
            // errors point to where the macro was used and not to its #define.
            Lex(macros.at(t.word), t.file, t.line, codePage, &body);
            active->insert(t.word);
            Expand(body, macros, active, codePage, out);
            // Taken out again so that a second use of the same macro on the line expands too.
            active->erase(t.word);
            continue;
        }
        out->push_back(t);
    }
}

// Evaluates the expression of an #if line.
class Condition {
public:
    Condition(const std::vector<Token>& tokens, const std::string& where) : t_(tokens), where_(where) {}
    long long Value() {
        long long v = Or();
        // Tokens left over mean the expression was malformed, as in "1 2", so the value so far is
        // not accepted.
        if (i_ != t_.size()) Fail();
        return v;
    }

private:
    bool Is(const char* p) const { return i_ < t_.size() && t_[i_].kind == Token::Punct && t_[i_].word == p; }
    [[noreturn]] void Fail() const { throw Error(where_ + ": cannot evaluate the #if expression"); }
    long long Or() {
        long long v = And();
        // The right side is read into r before the two are combined. Written as v || And(), a true
        // left side would skip the call and leave its tokens unread. And works the same way.
        while (Is("||")) { ++i_; long long r = And(); v = (v || r) ? 1 : 0; }
        return v;
    }
    long long And() {
        long long v = Compare();
        while (Is("&&")) { ++i_; long long r = Compare(); v = (v && r) ? 1 : 0; }
        return v;
    }
    long long Compare() {
        long long v = Bits();
        for (;;) {
            if (Is("==")) { ++i_; v = v == Bits(); }
            else if (Is("!=")) { ++i_; v = v != Bits(); }
            else if (Is("<=")) { ++i_; v = v <= Bits(); }
            else if (Is(">=")) { ++i_; v = v >= Bits(); }
            else if (Is("<")) { ++i_; v = v < Bits(); }
            else if (Is(">")) { ++i_; v = v > Bits(); }
            else return v;
        }
    }
    long long Bits() {
        long long v = Sum();
        for (;;) {
            if (Is("|")) { ++i_; v |= Sum(); }
            else if (Is("&")) { ++i_; v &= Sum(); }
            else if (Is("^")) { ++i_; v ^= Sum(); }
            else return v;
        }
    }
    long long Sum() {
        long long v = Unary();
        for (;;) {
            // Sums, differences, products and quotients go through the Wrap helpers, and the left
            // shift is done on the unsigned value, because overflow in signed arithmetic is
            // undefined. A zero divisor fails before the division is tried.
            if (Is("+")) { ++i_; v = WrapAdd(v, Unary()); }
            else if (Is("-")) { ++i_; v = WrapSub(v, Unary()); }
            else if (Is("*")) { ++i_; v = WrapMul(v, Unary()); }
            else if (Is("/")) { ++i_; long long d = Unary(); if (!d) Fail(); v = WrapDiv(v, d); }
            else if (Is("<<")) { ++i_; v = AsSigned(AsUnsigned(v) << Shift()); }
            else if (Is(">>")) { ++i_; v >>= Shift(); }
            else return v;
        }
    }
    // A shift count: 0 to 63, the shifts that are defined on 64 bits.
    int Shift() {
        long long n = Unary();
        if (n < 0 || n > 63) Fail();
        return static_cast<int>(n);
    }
    long long Unary() {
        if (Is("!")) { ++i_; return !Unary(); }
        if (Is("-")) { ++i_; return WrapNeg(Unary()); }
        if (Is("~")) { ++i_; return ~Unary(); }
        if (Is("(")) {
            ++i_;
            long long v = Or();
            if (!Is(")")) Fail();
            ++i_;
            return v;
        }
        if (i_ >= t_.size()) Fail();
        const Token& t = t_[i_++];
        if (t.kind == Token::Number) return t.number;
        if (t.kind == Token::Word) {
            // Macros are already expanded by now, so a word left here is either a built-in symbol
            // or unknown.
            auto it = BuiltinSymbols().find(t.word);
            return it == BuiltinSymbols().end() ? 0 : it->second;  // unknown names count as 0
        }
        Fail();
    }
    const std::vector<Token>& t_;
    std::string where_;
    size_t i_ = 0;
};

void ProcessFile(State& s, const std::string& path, bool headerOnly);

std::string FindInclude(State& s, const std::string& name, const std::string& from, bool quoted) {
    std::vector<std::string> dirs;
    // A quoted name is looked for beside the including file first, then in the -I folders in their
    // order; a name in angle brackets uses the -I folders alone. The first candidate that opens
    // wins, and an empty result means none did.
    if (quoted) dirs.push_back(FolderOf(from));
    for (const std::string& d : s.includeDirs) dirs.push_back(d);
    for (const std::string& d : dirs) {
        std::string candidate = d + "/" + name;
        std::ifstream probe(candidate, std::ios::binary);
        if (probe) return candidate;
    }
    return std::string();
}

// Reads one file line by line, recursing at each #include so that tokens land in s.tokens in
// reading order. With headerOnly set, directives still take effect but ordinary lines yield no
// tokens. The code page and the stack of conditionals are local, so an included file neither
// inherits nor changes those of its includer.
void ProcessFile(State& s, const std::string& path, bool headerOnly) {
    // The limit also ends a file that includes itself, directly or through others: the 33rd level
    // throws.
    if (++s.depth > 32) throw Error(path + ": includes nested too deeply");
    std::string raw;
    if (!ReadWholeFile(path, &raw)) throw Error(path + ": cannot be read");
    s.files->push_back(path);
    int codePage = 1252;
    // A UTF-8 byte order mark selects code page 65001 and is removed, since Lex would otherwise
    // meet its bytes as unexpected characters.
    if (raw.size() >= 3 && static_cast<unsigned char>(raw[0]) == 0xEF && static_cast<unsigned char>(raw[1]) == 0xBB &&
        static_cast<unsigned char>(raw[2]) == 0xBF) {
        raw.erase(0, 3);
        codePage = 65001;
    }
    // Comments go before lines are examined, so a '#' inside a comment is not taken for a
    // directive.
    std::string text = StripComments(raw);
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    // Conditional stack: whether this level is taken, and whether one branch was taken already.
    struct Level { bool active; bool taken; bool parentActive; };
    std::vector<Level> levels;
    auto active = [&] { return levels.empty() || levels.back().active; };
    std::string pending;
    int pendingStart = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // Has to come before the backslash test: in a file with CRLF line ends, the '\r' would
        // hide the continuation.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Lines continued with a backslash.
        if (!line.empty() && line.back() == '\\') {
            if (pending.empty()) pendingStart = lineNo;
            pending += line.substr(0, line.size() - 1) + " ";
            continue;
        }
        int here = pending.empty() ? lineNo : pendingStart;
        line = pending + line;
        pending.clear();
        std::string where = path + ":" + std::to_string(here);
        size_t first = line.find_first_not_of(" \t");
        // Directives are handled before the check for skipped text, because an #if nested in a
        // skipped block must still be pushed for its #endif to match.
        if (first != std::string::npos && line[first] == '#') {
            std::string rest = line.substr(first + 1);
            size_t a = rest.find_first_not_of(" \t");
            rest = a == std::string::npos ? std::string() : rest.substr(a);
            size_t e = 0;
            while (e < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[e])) || rest[e] == '_')) ++e;
            std::string directive = rest.substr(0, e);
            std::string arg = rest.substr(e);
            size_t b = arg.find_first_not_of(" \t");
            arg = b == std::string::npos ? std::string() : arg.substr(b);
            while (!arg.empty() && (arg.back() == ' ' || arg.back() == '\t')) arg.pop_back();
            // Works in three steps: replaces the defined tests by 1 or 0, expands macros, then
            // evaluates. The order matters: with A defined as 5, expanding first would turn
            // defined(A) into defined(5).
            auto evaluate = [&](const std::string& expr) {
                std::vector<Token> raw;
                // defined(NAME) and defined NAME first.
                std::string x = expr;
                for (size_t p = x.find("defined"); p != std::string::npos; p = x.find("defined", p)) {
                    size_t q = p + 7;
                    while (q < x.size() && (x[q] == ' ' || x[q] == '(')) ++q;
                    size_t r = q;
                    while (r < x.size() && (std::isalnum(static_cast<unsigned char>(x[r])) || x[r] == '_')) ++r;
                    std::string name = x.substr(q, r - q);
                    while (r < x.size() && (x[r] == ' ' || x[r] == ')')) ++r;
                    bool known = s.macros.count(name) || BuiltinSymbols().count(name) || name == "RC_INVOKED";
                    // The spaces keep the digit apart from its neighbours, and the search resumes
                    // at p, where the replacement now stands.
                    x.replace(p, r - p, known ? " 1 " : " 0 ");
                }
                Lex(x, path, here, codePage, &raw);
                std::vector<Token> expanded;
                std::set<std::string> guard;
                Expand(raw, s.macros, &guard, codePage, &expanded);
                return Condition(expanded, where).Value() != 0;
            };
            if (directive == "ifdef" || directive == "ifndef") {
                // RC_INVOKED counts as defined here even after an #undef, and built-in symbols
                // count without any #define.
                bool defined = s.macros.count(arg) || BuiltinSymbols().count(arg) || arg == "RC_INVOKED";
                bool take = active() && (directive == "ifdef" ? defined : !defined);
                levels.push_back({take, take, active()});
            } else if (directive == "if") {
                // active() comes first so that an expression in a skipped block is not evaluated;
                // it might hold something that throws.
                bool take = active() && evaluate(arg);
                levels.push_back({take, take, active()});
            } else if (directive == "elif") {
                if (levels.empty()) throw Error(where + ": #elif without #if");
                Level& l = levels.back();
                // Once a branch was taken, later expressions are not evaluated at all. For #if 1
                // followed by #elif 1, taken is already true and the second branch stays off.
                bool take = l.parentActive && !l.taken && evaluate(arg);
                l.active = take;
                l.taken = l.taken || take;
            } else if (directive == "else") {
                if (levels.empty()) throw Error(where + ": #else without #if");
                Level& l = levels.back();
                l.active = l.parentActive && !l.taken;
                l.taken = true;
            } else if (directive == "endif") {
                if (levels.empty()) throw Error(where + ": #endif without #if");
                levels.pop_back();
            } else if (!active()) {
                // skipped
            } else if (directive == "define") {
                size_t n = 0;
                while (n < arg.size() && (std::isalnum(static_cast<unsigned char>(arg[n])) || arg[n] == '_')) ++n;
                std::string name = arg.substr(0, n);
                if (name.empty()) throw Error(where + ": #define without a name");
                // Only a bracket touching the name makes a macro function-like: "#define ID (5)"
                // has a space before it and is stored with the value (5).
                if (n < arg.size() && arg[n] == '(') continue;  // function-like macros are not used in scripts
                std::string value = arg.substr(n);
                size_t v = value.find_first_not_of(" \t");
                // The value is stored as plain text and a later #define of the same name replaces
                // it without complaint.
                s.macros[name] = v == std::string::npos ? std::string() : value.substr(v);
            } else if (directive == "undef") {
                s.macros.erase(arg);
            } else if (directive == "include") {
                // The size test rejects a lone quote, which would otherwise match as both the
                // opening and the closing one.
                if (arg.size() < 2 || !((arg.front() == '"' && arg.back() == '"') || (arg.front() == '<' && arg.back() == '>')))
                    throw Error(where + ": #include needs \"file\" or <file>");
                std::string name = arg.substr(1, arg.size() - 2);
                std::string found = FindInclude(s, name, path, arg.front() == '"');
                if (found.empty()) {
                    // Reached only when the search found nothing, so a file of that name in an
                    // include folder is read in preference to the built-in knowledge.
                    if (IsSystemHeader(name)) continue;
                    throw Error(where + ": included file \"" + name + "\" not found");
                }
                // Header mode is passed down: a script included from a header contributes its
                // directives but no tokens.
                ProcessFile(s, found, headerOnly || IsHeader(found));
            } else if (directive == "pragma") {
                size_t cp = arg.find("code_page");
                if (cp != std::string::npos) {
                    size_t open = arg.find('(', cp), close = arg.find(')', cp);
                    if (open != std::string::npos && close != std::string::npos) {
                        // Text that is not a number converts to 0 and is refused by the check
                        // below, like any other unsupported page.
                        std::string n = arg.substr(open + 1, close - open - 1);
                        // Compared whole: a number past an int must not wrap round to a known page.
                        long long asked = n == "DEFAULT" ? 1252 : std::strtoll(n.c_str(), nullptr, 10);
                        if (asked != 1252 && asked != 65001)
                            throw Error(where + ": code page " + n + " is not supported (1252 and 65001 are)");
                        // Takes effect from the next line of this file on; strings already lexed
                        // keep their conversion.
                        codePage = static_cast<int>(asked);
                    }
                }
            } else if (directive == "error") {
                throw Error(where + ": #error " + arg);
            }
            continue;
        }
        if (!active() || headerOnly) continue;
        std::vector<Token> raw;
        Lex(line, path, here, codePage, &raw);
        // Each line starts with an empty guard, since the set matters only while a macro is being
        // expanded.
        std::set<std::string> guard;
        Expand(raw, s.macros, &guard, codePage, &s.tokens);
    }
    // Conditionals must close in the file that opened them.
    if (!levels.empty()) throw Error(path + ": #if without #endif");
    --s.depth;
}

}  // namespace

// Each call starts from the given defines alone, so macros set by one script do not reach the next
// one on the command line; only the file list carries over.
std::vector<Token> Preprocess(const std::string& path, const std::vector<std::string>& includeDirs,
                              const std::map<std::string, std::string>& defines, std::vector<std::string>* files) {
    State s;
    s.includeDirs = includeDirs;
    s.macros = defines;
    // Set after the copy, so it overrides a value given for RC_INVOKED in defines.
    s.macros["RC_INVOKED"] = "1";
    s.files = files;
    ProcessFile(s, path, IsHeader(path));
    // The closing End token is appended whatever was read, so the result is never empty, even for
    // a header passed as the script.
    Token end;
    end.kind = Token::End;
    end.file = path;
    s.tokens.push_back(end);
    return s.tokens;
}

}  // namespace rc
