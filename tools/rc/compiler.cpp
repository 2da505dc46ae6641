// The statements of resource scripts and the binary resources they make: DIALOG and DIALOGEX with
// the usual control statements, MENU and MENUEX, STRINGTABLE, ICON, CURSOR, BITMAP, ACCELERATORS,
// VERSIONINFO, RCDATA and user-defined types. Styles follow the resource compiler's defaults for each statement;
// "NOT x" in a style takes x away.
#include "rc.h"

#include <cctype>
#include <cstring>
#include <iostream>

namespace rc {

namespace {

// Turns the token list of a resource script into binary resources. Compile runs a Parser over the
// tokens: for one statement at a time it reads a name and a type, then hands over to the method
// for that type, which parses the body by recursive descent, lays out bytes with a Writer and
// passes them to Add. String tables take another path: they just fill the shared ModuleState, and
// FinishStrings later packs them into blocks, so it must run after the scripts that share that
// state. The state also carries the next image id and the list of files read. Script errors are
// thrown as Error with file and line.
constexpr uint16_t kCursor = 1, kBitmap = 2, kIcon = 3, kMenu = 4, kDialog = 5, kString = 6, kAccelerator = 9,
                   kRcData = 10, kGroupCursor = 12, kGroupIcon = 14, kVersion = 16;

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// signed char gives for bytes from 0x80 up.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Keeps code units below 0x100 as single bytes and turns the others into '?', so the result has
// one byte per UTF-16 unit. U+00E9 stays as 0xE9, U+20AC becomes '?'.
std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x100 ? static_cast<char>(c) : '?';
    return out;
}

// Used for names that came as plain words; texts in quotes are already UTF-16 in the token and
// don't pass through here.
std::u16string Widen(const std::string& s) { return FromCodePage(s, 1252); }

// Returns 0 for an unknown name, which is also a possible value of a known one, so callers must
// test *found and not the result.
long long Symbol(const std::string& name, bool* found) {
    auto it = BuiltinSymbols().find(name);
    *found = it != BuiltinSymbols().end();
    return *found ? it->second : 0;
}

// One parsed control, held back until the whole dialog is read, because the template header states
// the number of controls before the first of them. helpId and data are filled for DIALOGEX only.
struct Control {
    uint32_t style = 0, exStyle = 0, helpId = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    uint32_t id = 0;
    // An atom number for the six standard window classes, a text for other classes.
    NameOrId cls;
    NameOrId text;
    std::vector<uint8_t> data;
};

// One menu entry for both menu forms. MENU writes flags and id; MENUEX writes type, state and id,
// and helpId for popups. The position as last entry is not stored here: the writers work it out
// from the index.
struct MenuNode {
    bool popup = false;
    bool separator = false;
    std::u16string text;
    uint32_t id = 0, type = 0, state = 0, helpId = 0;
    uint16_t flags = 0;
    std::vector<MenuNode> children;
};

// A node of the version tree, used for the root, for BLOCK and for VALUE. The text flag decides
// whether textValue or binary is written as the node's value.
struct VersionNode {
    std::u16string key;
    bool text = false;
    std::u16string textValue;
    std::vector<uint8_t> binary;
    std::vector<VersionNode> children;
};

// Recursive-descent parser with one read position, i_, which the methods move forward as they
// consume tokens. It keeps a reference to the tokens and pointers to the state and output, so
// these must outlive it.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, const std::string& folder, ModuleState* state, std::vector<Resource>* out)
        : t_(tokens), folder_(folder), state_(state), out_(out) {}

    // Ends because a statement either consumes at least one token or throws.
    void Run() {
        while (Peek().kind != Token::End) Statement();
    }

private:
    // ---- tokens ------------------------------------------------------------------------------
    const Token& Peek(size_t k = 0) const { return t_[std::min(i_ + k, t_.size() - 1)]; }
    // Never moves past the last token, so reading at the end returns the End token again and
    // again; loops that skip tokens must therefore test for End themselves. The reference points
    // into the token list and stays valid after further reads, which lets callers keep it for
    // error messages.
    const Token& Next() {
        const Token& t = Peek();
        if (i_ < t_.size() - 1) ++i_;
        return t;
    }
    // The script's word is compared without regard to case, so w must be given in upper case. A
    // quoted "BEGIN" is a String token and does not match.
    bool IsWord(const Token& t, const char* w) const { return t.kind == Token::Word && Upper(t.word) == w; }
    bool IsWord(const char* w) const { return IsWord(Peek(), w); }
    bool IsPunct(const char* p) const { return Peek().kind == Token::Punct && Peek().word == p; }
    // Braces and BEGIN/END are interchangeable, and a block may open with one and close with the
    // other.
    bool Begin() const { return IsWord("BEGIN") || IsPunct("{"); }
    bool EndOfBlock() const { return IsWord("END") || IsPunct("}"); }
    // Reports the position of the next unread token. Once the faulty token has been consumed, use
    // FailAt with that token, or the message may name a later line.
    [[noreturn]] void Fail(const std::string& what) const { FailAt(Peek(), what); }
    [[noreturn]] static void FailAt(const Token& t, const std::string& what) {
        throw Error(t.file + ":" + std::to_string(t.line) + ": " + what);
    }
    void ExpectBegin() {
        if (!Begin()) Fail("BEGIN expected");
        Next();
    }
    void ExpectEnd() {
        if (!EndOfBlock()) Fail("END expected");
        Next();
    }
    // Consumes a comma if there is one and tells whether it did; callers use this both for
    // optional separators and to ask whether another field follows.
    bool Comma() {
        if (!IsPunct(",")) return false;
        Next();
        return true;
    }
    void ExpectComma() {
        if (!Comma()) Fail("',' expected");
    }
    std::u16string String() {
        if (Peek().kind != Token::String) Fail("a text in double quotes expected");
        return Next().text;
    }
    // One pass tests the words in table order, so options in another order take more passes: for
    // DISCARDABLE PRELOAD the first pass takes DISCARDABLE, the second PRELOAD, and the third
    // finds nothing and returns.
    void SkipOptions() {
        static const char* options[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE", "IMPURE", "SHARED", "NONSHARED"};
        for (;;) {
            bool skipped = false;
            for (const char* o : options)
                if (IsWord(o)) {
                    Next();
                    skipped = true;
                }
            if (!skipped) return;
        }
    }
    // LANGUAGE, CHARACTERISTICS and VERSION before a resource's BEGIN: read and ignored.
    bool SkipResourceAttribute() {
        // The two numbers must still be parsed, so that the read position lands on whatever
        // follows them.
        if (IsWord("LANGUAGE")) {
            Next();
            Expr();
            ExpectComma();
            Expr();
            return true;
        }
        if (IsWord("CHARACTERISTICS") || IsWord("VERSION")) {
            Next();
            Expr();
            return true;
        }
        return false;
    }
    // Tells whether an optional number is present, without consuming anything. BEGIN is a word too
    // and has to be excluded, or the start of a popup's block would be read as a value.
    bool StartsValue() const {
        const Token& t = Peek();
        return t.kind == Token::Number || (t.kind == Token::Word && !Begin()) || (t.kind == Token::Punct && (t.word == "(" || t.word == "-" || t.word == "~"));
    }

    // ---- expressions ---------------------------------------------------------------------------
    // A number expression; in styles "NOT x" clears x (collected in *cleared).
    long long Term(long long* cleared) {
        const Token& t = Peek();
        if (t.kind == Token::Punct && t.word == "(") {
            Next();
            // Passing cleared on lets a NOT inside parentheses take bits away from the statement's
            // defaults as well.
            long long v = Expr(cleared);
            if (!IsPunct(")")) Fail("')' expected");
            Next();
            return v;
        }
        if (t.kind == Token::Punct && t.word == "-") {
            Next();
            // A sign binds to the term right after it, before the operators in Expr: -2+3 is
            // (-2)+3 = 1.
            return WrapNeg(Term(cleared));
        }
        if (t.kind == Token::Punct && t.word == "~") {
            Next();
            return ~Term(cleared);
        }
        if (t.kind == Token::Number) return Next().number;
        if (t.kind == Token::Word) {
            bool found;
            // A word in an expression has to be a known symbol; here, unlike in resource names, an
            // unknown one is an error and not a text.
            long long v = Symbol(t.word, &found);
            if (!found) Fail("unknown name \"" + t.word + "\" (define it or include the header that does)");
            Next();
            return v;
        }
        Fail("a number expected");
    }
    // Operators combine left to right, as the resource compiler does.
    long long Expr(long long* cleared = nullptr) {
        // There is no precedence: 1|2*4 gives 1, then 1|2 = 3, then 3*4 = 12, where C would give
        // 9. Parentheses are the way to group.
        long long value = 0;
        bool any = false;
        std::string op = "|";
        for (;;) {
            bool negate = false;
            if (IsWord("NOT")) {
                Next();
                negate = true;
            }
            long long v = Term(cleared);
            // NOT ignores the operator before it and removes its bits from what has been read so
            // far: 3 | NOT 1 leaves 2. The bits also go to *cleared, since value alone can't tell
            // the caller to drop a default bit.
            if (negate) {
                value &= ~v;
                if (cleared) *cleared |= v;
            } else if (!any) {
                value = v;
            } else if (op == "|") {
                value |= v;
            } else if (op == "+") {
                value = WrapAdd(value, v);
            } else if (op == "-") {
                value = WrapSub(value, v);
            } else if (op == "&") {
                value &= v;
            } else if (op == "*") {
                value = WrapMul(value, v);
            } else {
                // The check comes before WrapDiv so that a zero divisor ends as a script error
                // with file and line.
                if (!v) Fail("division by zero");
                value = WrapDiv(value, v);
            }
            any = true;
            if (IsPunct("|") || IsPunct("+") || IsPunct("-") || IsPunct("&") || IsPunct("*") || IsPunct("/")) {
                op = Next().word;
                continue;
            }
            return value;
        }
    }
    // Style: (defaults | given) without what NOT took away.
    uint32_t Style(uint32_t defaults) {
        // The cleared bits are removed last, so NOT wins wherever it stands. With defaults
        // 0x50000000 and the style NOT 0x10000000 | 0x00010000, v is 0x00010000 and cleared
        // 0x10000000, which gives 0x40010000.
        long long cleared = 0;
        long long v = Expr(&cleared);
        return static_cast<uint32_t>((defaults | static_cast<uint32_t>(v)) & ~static_cast<uint32_t>(cleared));
    }
    // Coordinates may be negative; they are cut to 16 bits when written, so -5 becomes 0xFFFB.
    int Int() { return static_cast<int>(Expr()); }

    // A resource name or type: a number, a text, or a word.
    void Name(const Token& t, uint16_t* id, std::string* text) {
        // An id is signalled by an empty text. Texts are upper-cased, which makes names that
        // differ only in case count as the same resource in Add.
        if (t.kind == Token::Number) {
            *id = static_cast<uint16_t>(t.number);
            text->clear();
        } else if (t.kind == Token::String) {
            *text = Upper(Narrow(t.text));
        } else if (t.kind == Token::Word) {
            bool found;
            // Symbols are looked up first, so a word that is a known symbol names the resource by
            // number, and only other words become a text name.
            long long v = Symbol(t.word, &found);
            if (found) {
                *id = static_cast<uint16_t>(v);
                text->clear();
            } else {
                *text = Upper(t.word);
            }
        } else {
            // The token has already been consumed by the caller, so the position comes from t and
            // not from the next token.
            throw Error(t.file + ":" + std::to_string(t.line) + ": a resource name expected");
        }
    }
    NameOrId NameElement() {
        const Token& t = Next();
        uint16_t id = 0;
        std::string text;
        Name(t, &id, &text);
        NameOrId n;
        // Name leaves the text empty when it found a number or a known symbol.
        if (text.empty()) {
            n.isId = true;
            n.id = id;
        } else {
            // A quoted name keeps its original case and full UTF-16 text, while a word is taken in
            // the upper-case form Name made.
            n.text = t.kind == Token::String ? t.text : Widen(text);
        }
        return n;
    }

    // Accepts a file name in quotes or as a bare word. Backslashes become slashes first, so the
    // test for an absolute path sees both spellings; other paths are taken relative to the
    // script's folder, so with the folder res, "img\\a.ico" in the script becomes a path below
    // res.
    std::string Path(const Token& t) {
        std::string p = t.kind == Token::String ? Narrow(t.text) : t.word;
        for (char& c : p)
            if (c == '\\') c = '/';
        if (p.empty()) throw Error(t.file + ":" + std::to_string(t.line) + ": a file name expected");
        return p[0] == '/' ? p : folder_ + "/" + p;
    }
    std::vector<uint8_t> ReadFile(const Token& t) {
        std::string path = Path(t);
        std::string bytes;
        if (!ReadWholeFile(path, &bytes)) throw Error(t.file + ":" + std::to_string(t.line) + ": cannot read \"" + path + "\"");
        // Recorded after the read succeeded, so the list holds only files that were really read.
        state_->files.push_back(path);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    // Appends one finished resource. Type and name, each as number plus text, form the key and
    // must be unique in *out, including resources that were there before this parse. Fail points
    // at the next unread token, since the resource's own tokens are consumed by now.
    void Add(uint16_t typeId, const std::string& typeName, uint16_t nameId, const std::string& nameText,
             std::vector<uint8_t> data) {
        for (const Resource& r : *out_)
            if (r.typeId == typeId && r.typeName == typeName && r.nameId == nameId && r.nameText == nameText)
                Fail("resource \"" + (nameText.empty() ? std::to_string(nameId) : nameText) + "\" is defined twice");
        Resource r;
        r.typeId = typeId;
        r.typeName = typeName;
        r.nameId = nameId;
        r.nameText = nameText;
        r.data = std::move(data);
        out_->push_back(std::move(r));
    }

    // ---- statements ----------------------------------------------------------------------------
    void Statement() {
        // At statement level the language is parsed to keep the position right, but its values are
        // dropped.
        if (IsWord("LANGUAGE")) {
            Next();
            Expr();
            ExpectComma();
            Expr();
            return;
        }
        if (IsWord("STRINGTABLE")) {
            Next();
            StringTable();
            return;
        }
        // Must start at 0, because Name leaves the id alone when it finds a text, and Add compares
        // both id and text.
        uint16_t nameId = 0;
        std::string nameText;
        Name(Next(), &nameId, &nameText);
        const Token& type = Next();
        // Only an unquoted word can select a built-in statement. A type given as a quoted text or
        // a number leaves kind empty and goes to the user-defined branch, even if the text reads
        // MENU.
        std::string kind = type.kind == Token::Word ? Upper(type.word) : std::string();
        if (kind == "DIALOG" || kind == "DIALOGEX") Dialog(kind == "DIALOGEX", nameId, nameText);
        else if (kind == "MENU" || kind == "MENUEX") Menu(kind == "MENUEX", nameId, nameText);
        else if (kind == "ICON") Icon(nameId, nameText);
        else if (kind == "CURSOR") Cursor(nameId, nameText);
        else if (kind == "ACCELERATORS") Accelerators(nameId, nameText);
        else if (kind == "BITMAP") Bitmap(nameId, nameText);
        else if (kind == "VERSIONINFO") Version(nameId, nameText);
        else if (kind == "RCDATA") Data(kRcData, std::string(), nameId, nameText);
        else if (kind == "TEXTINCLUDE" || kind == "DESIGNINFO" || kind == "TOOLBAR") {
            // These blocks are skipped with their contents and make no resource; TOOLBAR alone
            // gets a warning, and parsing goes on.
            if (kind == "TOOLBAR") std::cerr << type.file << ":" << type.line << ": warning: " << kind << " is not compiled\n";
            SkipBlock();
        } else if (type.kind == Token::Number || type.kind == Token::Word || type.kind == Token::String) {
            uint16_t typeId = 0;
            std::string typeName;
            // The type is resolved like a resource name: a number or known symbol gives a type id,
            // anything else an upper-case type name.
            Name(type, &typeId, &typeName);
            Data(typeId, typeName, nameId, nameText);
        } else {
            Fail("a resource type expected");
        }
    }

    void SkipBlock() {
        while (!Begin()) {
            // Without this test the loop would never end on a missing BEGIN, because Next does not
            // move past the End token.
            if (Peek().kind == Token::End) Fail("BEGIN expected");
            Next();
        }
        // Counts nested blocks: BEGIN BEGIN END END takes depth through 1, 2, 1 and 0, and the
        // loop leaves after consuming the END that matches the first BEGIN.
        int depth = 0;
        do {
            if (Begin()) ++depth;
            else if (EndOfBlock()) --depth;
            if (Peek().kind == Token::End) Fail("END expected");
            Next();
        } while (depth > 0);
    }

    // Makes no resource of its own. Strings are gathered in the state because the sixteen strings
    // of one block may come from several tables, and FinishStrings can group them only when all
    // are known.
    void StringTable() {
        while (!Begin()) {
            if (!SkipResourceAttribute()) {
                SkipOptions();
                if (!Begin()) Fail("BEGIN expected");
            }
        }
        Next();
        while (!EndOfBlock()) {
            // Ids are 16 bits wide in the resource format. The comma after the id is optional.
            uint16_t id = static_cast<uint16_t>(Expr());
            Comma();
            std::u16string text = String();
            // The check covers the strings of earlier tables and scripts that used the same state,
            // not just this block.
            if (state_->strings.count(id)) Fail("string " + std::to_string(id) + " is defined twice");
            state_->strings[id] = text;
        }
        Next();
    }

    // Reads one control in either of two forms: CONTROL, which names its class and style itself,
    // or a short statement such as LTEXT, whose class and default style come from the table.
    // Fields are positional, so the order of the reads below is the syntax.
    Control ControlStatement(bool extended) {
        const Token& keyword = Next();
        std::string k = Upper(keyword.word);
        Control c;
        // Both bits go into the defaults of every control; a script can take visibility away with
        // NOT in the style.
        const uint32_t base = 0x40000000u | 0x10000000u;  // WS_CHILD | WS_VISIBLE
        const uint32_t tab = 0x00010000u, group = 0x00020000u, border = 0x00800000u;
        // text tells whether the statement begins with a caption. Edit, list, combo box and scroll
        // bar statements start directly with the id.
        struct Kind { const char* name; uint16_t atom; uint32_t style; bool text; };
        static const Kind kinds[] = {
            {"LTEXT", 0x82, 0x0 | group, true},          {"RTEXT", 0x82, 0x2 | group, true},
            {"CTEXT", 0x82, 0x1 | group, true},          {"ICON", 0x82, 0x3, true},
            {"PUSHBUTTON", 0x80, 0x0 | tab, true},       {"DEFPUSHBUTTON", 0x80, 0x1 | tab, true},
            {"PUSHBOX", 0x80, 0xA | tab, true},          {"CHECKBOX", 0x80, 0x2 | tab, true},
            {"AUTOCHECKBOX", 0x80, 0x3 | tab, true},     {"RADIOBUTTON", 0x80, 0x4, true},
            {"AUTORADIOBUTTON", 0x80, 0x9, true},        {"STATE3", 0x80, 0x5 | tab, true},
            {"AUTO3STATE", 0x80, 0x6 | tab, true},       {"GROUPBOX", 0x80, 0x7, true},
            {"EDITTEXT", 0x81, 0x0 | border | tab, false}, {"COMBOBOX", 0x85, 0x1 | tab, false},
            {"LISTBOX", 0x83, 0x1 | border, false},      {"SCROLLBAR", 0x84, 0x0, false},
        };
        if (k == "CONTROL") {
            // CONTROL has its own field order: text, id, class, style, then the rectangle. The
            // style is required here, while in the short statements it follows the rectangle and
            // may be left out.
            c.text = TextElement();
            ExpectComma();
            c.id = static_cast<uint32_t>(Expr());
            ExpectComma();
            c.cls = ClassElement();
            ExpectComma();
            c.style = Style(base);
            ExpectComma();
            Rect(&c, false);
            if (Comma()) c.exStyle = static_cast<uint32_t>(Expr());
            // The help id is read only for DIALOGEX, and only after an extended style, since the
            // fields are told apart by position.
            if (extended && Comma()) c.helpId = static_cast<uint32_t>(Expr());
        } else {
            const Kind* kind = nullptr;
            for (const Kind& kd : kinds)
                if (k == kd.name) kind = &kd;
            if (!kind) {
                // Steps back over the keyword, which Next has consumed, so that Fail reports its
                // line and not that of the following token.
                --i_;
                Fail("unknown control statement \"" + keyword.word + "\"");
            }
            c.cls.isId = true;
            c.cls.id = kind->atom;
            c.style = base | kind->style;
            if (kind->text) {
                c.text = TextElement();
                ExpectComma();
            }
            c.id = static_cast<uint32_t>(Expr());
            ExpectComma();
            // ICON alone may leave out its size.
            Rect(&c, k == "ICON");
            if (Comma()) {
                // A kind given in the style (a combo box, button, static or scroll bar kind)
                // takes the place of the statement's default kind.
                uint32_t typeMask = kind->atom == 0x85 ? 0x3u : kind->atom == 0x80 ? 0xFu : kind->atom == 0x82 ? 0x1Fu
                                    : kind->atom == 0x84 ? 0x1u : 0u;
                // Style can't be used here, because the given bits must be known before it is
                // decided which defaults remain.
                long long cleared = 0;
                uint32_t given = static_cast<uint32_t>(Expr(&cleared));
                uint32_t defaults = c.style;
                // The kind is a number in the low bits, not a set of flags, so combining default
                // and given with OR could make a third kind. For COMBOBOX the default kind is 1:
                // with 2 given, the mask 3 clears it and 2 results, where a plain OR would give 3.
                // List boxes and edit fields have mask 0 and keep their defaults.
                if (given & typeMask) defaults &= ~typeMask;
                c.style = (defaults | given) & ~static_cast<uint32_t>(cleared);
            }
            if (Comma()) c.exStyle = static_cast<uint32_t>(Expr());
            if (extended && Comma()) c.helpId = static_cast<uint32_t>(Expr());
        }
        // A block right after a DIALOGEX control holds its creation data. In a plain DIALOG a
        // BEGIN here is left unread and then fails as an unknown control.
        if (extended && Begin()) {
            Next();
            Writer w;
            while (!EndOfBlock()) {
                if (Peek().kind == Token::String) {
                    for (char16_t ch : Next().text) w.Byte(static_cast<uint8_t>(ch));
                } else {
                    // Has to be read before Expr moves on: the first token of the expression
                    // decides whether four bytes or two are written.
                    bool isLong = Peek().isLong;
                    long long v = Expr();
                    if (isLong) w.Dword(static_cast<uint32_t>(v));
                    else w.Word(static_cast<uint16_t>(v));
                }
                Comma();
            }
            Next();
            c.data = w.bytes;
        }
        return c;
    }

    // Fills position and size. With sizeOptional, an absent size leaves cx and cy at 0.
    void Rect(Control* c, bool sizeOptional) {
        c->x = Int();
        ExpectComma();
        c->y = Int();
        if (sizeOptional) {
            // ICON text, id, x, y [, cx, cy [, style ...]]
            if (!IsPunct(",")) return;
            // Looks past the comma for a number. If none starts there, the comma is put back for
            // the caller to handle.
            size_t save = i_;
            Next();
            if (!StartsValue()) {
                i_ = save;
                return;
            }
            c->cx = Int();
            ExpectComma();
            c->cy = Int();
            return;
        }
        ExpectComma();
        c->cx = Int();
        ExpectComma();
        c->cy = Int();
    }

    // A control's text may be a number, such as the id of the icon to show; it is then stored as
    // an id and not as digits.
    NameOrId TextElement() {
        NameOrId n;
        const Token& t = Peek();
        if (t.kind == Token::String) {
            n.text = Next().text;
        } else if (t.kind == Token::Number) {
            n.isId = true;
            n.id = static_cast<uint16_t>(Next().number);
        } else if (t.kind == Token::Word) {
            bool found;
            long long v = Symbol(t.word, &found);
            // t refers to the token list, not to the read position, so t.word can still be used
            // after this step.
            Next();
            if (found) {
                n.isId = true;
                n.id = static_cast<uint16_t>(v);
            } else {
                n.text = Widen(t.word);
            }
        } else {
            Fail("a control text expected");
        }
        return n;
    }

    // Finds the six standard classes by name in any case, quoted or not, and replaces them with
    // their atoms, so "Button" becomes 0x80. Other names stay as text in their original case.
    NameOrId ClassElement() {
        const Token& t = Next();
        std::string name = t.kind == Token::String ? Narrow(t.text) : t.word;
        static const std::pair<const char*, uint16_t> atoms[] = {{"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82},
                                                                 {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
        NameOrId n;
        for (const auto& a : atoms)
            if (Upper(name) == a.first) {
                n.isId = true;
                n.id = a.second;
                return n;
            }
        // Also catches tokens without a usable name; t was consumed above, so the error takes its
        // position from there.
        if (name.empty()) throw Error(t.file + ":" + std::to_string(t.line) + ": a control class expected");
        n.text = t.kind == Token::String ? t.text : Widen(name);
        return n;
    }

    // Parses the whole dialog first and writes it afterwards, because header fields depend on
    // later statements: the style on CAPTION and FONT, the count on the controls.
    void Dialog(bool extended, uint16_t nameId, const std::string& nameText) {
        SkipOptions();
        int x = Int();
        ExpectComma();
        int y = Int();
        ExpectComma();
        int cx = Int();
        ExpectComma();
        int cy = Int();
        uint32_t helpId = 0;
        if (extended && Comma()) helpId = static_cast<uint32_t>(Expr());
        // Used only if the script has no STYLE statement.
        uint32_t style = 0x80000000u | 0x00800000u | 0x00080000u;  // WS_POPUP | WS_BORDER | WS_SYSMENU
        uint32_t exStyle = 0;
        bool caption = false, font = false;
        std::u16string title, face;
        int pointSize = 0, weight = 0, italic = 0, charset = 1;
        NameOrId menu, cls;
        while (!Begin()) {
            if (IsWord("STYLE")) {
                Next();
                // Replaces the default style instead of adding to it, hence the defaults of 0.
                style = Style(0);
            } else if (IsWord("EXSTYLE")) {
                Next();
                exStyle = static_cast<uint32_t>(Expr());
            } else if (IsWord("CAPTION")) {
                Next();
                title = String();
                caption = true;
            } else if (IsWord("FONT")) {
                Next();
                pointSize = Int();
                ExpectComma();
                face = String();
                font = true;
                // The extra font fields are accepted in both forms but written for DIALOGEX only.
                if (Comma()) weight = Int();
                if (Comma()) italic = Int();
                if (Comma()) charset = Int();
            } else if (IsWord("MENU")) {
                Next();
                menu = NameElement();
            } else if (IsWord("CLASS")) {
                Next();
                cls = NameElement();
            } else if (!SkipResourceAttribute()) {
                Fail("dialog statement or BEGIN expected");
            }
        }
        Next();
        // Applied after the loop so that CAPTION and FONT count whether they stand before or after
        // STYLE. It also means that NOT in STYLE cannot take the caption bits away when there is a
        // CAPTION.
        if (caption) style |= 0x00C00000u;  // WS_CAPTION
        if (font) style |= 0x40u;           // DS_SETFONT
        std::vector<Control> controls;
        while (!EndOfBlock()) {
            if (Peek().kind == Token::End) Fail("END expected");
            controls.push_back(ControlStatement(extended));
        }
        Next();
        // The header stores the count in 16 bits, so a larger number would wrap and cut the dialog
        // short.
        if (controls.size() > 0xFFFF) Fail("too many controls");

        Writer w;
        if (extended) {
            // The words 1 and 0xFFFF mark the extended template; a reader tells the two forms
            // apart by them. The extended form also puts the extended style before the style, the
            // reverse of the plain one.
            w.Word(1);
            w.Word(0xFFFF);
            w.Dword(helpId);
            w.Dword(exStyle);
            w.Dword(style);
        } else {
            w.Dword(style);
            w.Dword(exStyle);
        }
        w.Word(static_cast<uint16_t>(controls.size()));
        w.Word(static_cast<uint16_t>(x));
        w.Word(static_cast<uint16_t>(y));
        w.Word(static_cast<uint16_t>(cx));
        w.Word(static_cast<uint16_t>(cy));
        WriteNameOrId(w, menu);
        WriteNameOrId(w, cls);
        w.Text(title);
        // Tests the style bit and not the font flag, because a reader expects the font fields
        // whenever the bit is set. If STYLE sets it without a FONT statement, size 0 and an empty
        // face are written, which keeps the controls after them in place.
        if (style & 0x40u) {
            w.Word(static_cast<uint16_t>(pointSize));
            if (extended) {
                w.Word(static_cast<uint16_t>(weight));
                w.Byte(static_cast<uint8_t>(italic));
                w.Byte(static_cast<uint8_t>(charset));
            }
            w.Text(face);
        }
        for (const Control& c : controls) {
            // Each control starts on a 4-byte boundary. Aligning before and not after a control
            // leaves no padding behind the last one.
            w.Align(4);
            if (extended) {
                w.Dword(c.helpId);
                w.Dword(c.exStyle);
                w.Dword(c.style);
            } else {
                w.Dword(c.style);
                w.Dword(c.exStyle);
            }
            w.Word(static_cast<uint16_t>(c.x));
            w.Word(static_cast<uint16_t>(c.y));
            w.Word(static_cast<uint16_t>(c.cx));
            w.Word(static_cast<uint16_t>(c.cy));
            // Ids are 32 bits wide in the extended form and 16 in the plain one; the wrong width
            // would shift all later fields.
            if (extended) w.Dword(c.id);
            else w.Word(static_cast<uint16_t>(c.id));
            WriteNameOrId(w, c.cls);
            // A single zero word stands for an empty text, as for EDITTEXT, which has none in its
            // syntax.
            if (c.text.empty()) w.Word(0);
            else WriteNameOrId(w, c.text);
            if (c.data.empty()) {
                w.Word(0);
            } else {
                // The plain form counts the size word itself, the extended form only the data.
                w.Word(static_cast<uint16_t>(c.data.size() + (extended ? 0 : 2)));
                for (uint8_t b : c.data) w.Byte(b);
            }
        }
        Add(kDialog, std::string(), nameId, nameText, w.bytes);
    }

    // Gathers the option words of a plain MENU entry. Commas between them are optional, and the
    // first word that is not an option ends the list and stays unread: for ", CHECKED, GRAYED" the
    // result is 0x0009.
    uint16_t MenuOptions() {
        uint16_t flags = 0;
        for (;;) {
            Comma();
            if (IsWord("CHECKED")) flags |= 0x0008;
            else if (IsWord("GRAYED")) flags |= 0x0001;
            else if (IsWord("INACTIVE")) flags |= 0x0002;
            else if (IsWord("HELP")) flags |= 0x4000;
            else if (IsWord("MENUBARBREAK")) flags |= 0x0020;
            else if (IsWord("MENUBREAK")) flags |= 0x0040;
            else return flags;
            Next();
        }
    }

    // Reads one block of entries and calls itself for the block of each POPUP, so the tree follows
    // the nesting of the script. It consumes both BEGIN and END.
    std::vector<MenuNode> MenuItems(bool extended) {
        ExpectBegin();
        std::vector<MenuNode> items;
        while (!EndOfBlock()) {
            MenuNode n;
            if (IsWord("POPUP")) {
                Next();
                n.popup = true;
                n.text = String();
                if (extended) {
                    // A field may be left empty: the comma is consumed, the value keeps its 0, and
                    // the next line takes the next comma. For "Open", 100, , 3 the id is 100, the
                    // type stays 0 and the state is 3.
                    if (Comma() && StartsValue()) n.id = static_cast<uint32_t>(Expr());
                    if (Comma() && StartsValue()) n.type = static_cast<uint32_t>(Expr());
                    if (Comma() && StartsValue()) n.state = static_cast<uint32_t>(Expr());
                    if (Comma() && StartsValue()) n.helpId = static_cast<uint32_t>(Expr());
                } else {
                    n.flags = MenuOptions();
                }
                n.children = MenuItems(extended);
            } else if (IsWord("MENUITEM")) {
                Next();
                if (IsWord("SEPARATOR")) {
                    Next();
                    n.separator = true;
                    // The MENUEX form knows a separator by this type. The plain form doesn't write
                    // type and shows a separator as an entry with zero flags, zero id and empty
                    // text.
                    n.type = 0x800;
                } else {
                    n.text = String();
                    if (extended) {
                        if (Comma() && StartsValue()) n.id = static_cast<uint32_t>(Expr());
                        if (Comma() && StartsValue()) n.type = static_cast<uint32_t>(Expr());
                        if (Comma() && StartsValue()) n.state = static_cast<uint32_t>(Expr());
                    } else {
                        // A plain MENUITEM must have an id, whereas in MENUEX it may be missing.
                        ExpectComma();
                        n.id = static_cast<uint32_t>(Expr());
                        n.flags = MenuOptions();
                    }
                }
            } else {
                Fail("POPUP, MENUITEM or END expected");
            }
            items.push_back(std::move(n));
        }
        Next();
        return items;
    }

    // Entries have no count and no length in the binary, so their order and the end mark carry the
    // structure: a popup is followed at once by its children, then by its next sibling.
    void WriteMenu(Writer& w, const std::vector<MenuNode>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuNode& n = items[i];
            // Marks the last entry of each level, which is how a reader knows that a submenu is
            // over. With three entries, i = 2 gives 2 + 1 == 3 and sets 0x0080.
            uint16_t end = i + 1 == items.size() ? 0x0080 : 0;
            if (n.popup) {
                // A popup has no id word in this form; a reader knows from 0x0010 that the text
                // follows directly.
                w.Word(static_cast<uint16_t>(n.flags | 0x0010 | end));
                w.Text(n.text);
                WriteMenu(w, n.children);
            } else {
                w.Word(static_cast<uint16_t>(n.flags | end));
                w.Word(static_cast<uint16_t>(n.id));
                w.Text(n.separator ? std::u16string() : n.text);
            }
        }
    }

    void WriteMenuEx(Writer& w, const std::vector<MenuNode>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuNode& n = items[i];
            // Entries contain texts of varying length, so each one is brought back to a 4-byte
            // boundary before its double words.
            w.Align(4);
            w.Dword(n.type);
            w.Dword(n.state);
            w.Dword(n.id);
            // The last-entry and popup marks have a word of their own here, separate from type and
            // state, and popup is 0x01 instead of the plain form's 0x0010.
            w.Word(static_cast<uint16_t>((i + 1 == items.size() ? 0x80 : 0) | (n.popup ? 0x01 : 0)));
            w.Text(n.text);
            if (n.popup) {
                // Only popups have a help id. It comes after the text, so it needs its own
                // alignment.
                w.Align(4);
                w.Dword(n.helpId);
                WriteMenuEx(w, n.children);
            }
        }
    }

    void Menu(bool extended, uint16_t nameId, const std::string& nameText) {
        SkipOptions();
        while (!Begin()) {
            if (!SkipResourceAttribute()) Fail("BEGIN expected");
        }
        std::vector<MenuNode> items = MenuItems(extended);
        Writer w;
        if (extended) {
            // The extended header: version 1, then 4 as the distance from the end of this word to
            // the first entry, which skips the help id written as 0. The entries thus start at
            // byte 8.
            w.Word(1);
            w.Word(4);
            w.Dword(0);
            WriteMenuEx(w, items);
        } else {
            w.Word(0);
            w.Word(0);
            WriteMenu(w, items);
        }
        Add(kMenu, std::string(), nameId, nameText, w.bytes);
    }

    // Reads a little-endian word whatever the host's byte order. There is no bounds check, so
    // callers must first make sure that at + 1 lies inside the bytes.
    static uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
        return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
    }
    static uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
        return static_cast<uint32_t>(Get16(b, at)) | (static_cast<uint32_t>(Get16(b, at + 2)) << 16);
    }

    // Splits an icon file into one resource per image plus a group resource under the script's
    // name. The group refers to the images by ids handed out here, so these never appear in the
    // script.
    void Icon(uint16_t nameId, const std::string& nameText) {
        SkipOptions();
        const Token& file = Next();
        std::vector<uint8_t> bytes = ReadFile(file);
        auto bad = [&] { throw Error(file.file + ":" + std::to_string(file.line) + ": \"" + Path(file) + "\" is not an icon file"); };
        if (bytes.size() < 6 || Get16(bytes, 0) != 0 || Get16(bytes, 2) != 1) bad();
        uint16_t count = Get16(bytes, 4);
        // The directory takes 6 bytes plus 16 per image, for example 38 for two images. Checking
        // it as a whole here lets the loop read entries without further tests.
        if (count == 0 || 6 + count * 16u > bytes.size()) bad();
        Writer group;
        group.Word(0);
        group.Word(1);
        group.Word(count);
        for (uint16_t k = 0; k < count; ++k) {
            size_t e = 6 + k * 16u;
            uint32_t size = Get32(bytes, e + 8), offset = Get32(bytes, e + 12);
            // The sum is made in size_t, because offset and size are both 32-bit values from the
            // file and their sum could wrap in 32 bits.
            if (static_cast<size_t>(offset) + size > bytes.size()) bad();
            // The counter lives in the shared state and serves icons and cursors alike, so images
            // of several statements and scripts get different ids.
            int id = state_->nextIconId++;
            if (id > 0xFFFF) Fail("too many icon images");
            // The first 8 bytes are the same in file and group. After the size, the file's 4-byte
            // offset is replaced by a 2-byte id, which shortens an entry from 16 to 14 bytes.
            for (size_t b = 0; b < 8; ++b) group.Byte(bytes[e + b]);  // width, height, colours, reserved, planes, bits
            group.Dword(size);
            group.Word(static_cast<uint16_t>(id));
            Add(kIcon, std::string(), static_cast<uint16_t>(id), std::string(),
                std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + offset + size));
        }
        // Comes after the loop, when the group holds the ids of all images.
        Add(kGroupIcon, std::string(), nameId, nameText, group.bytes);
    }

    // A cursor file: a directory like an icon file's (type 2) whose entries carry the hot spot
    // where an icon's carry planes and bit count. Each image becomes an RT_CURSOR resource (the
    // hot spot, then the image), the directory an RT_GROUP_CURSOR resource whose entries give
    // width, height (twice the cursor's, colour and mask), planes and bit count from the image.
    void Cursor(uint16_t nameId, const std::string& nameText) {
        SkipOptions();
        const Token& file = Next();
        std::vector<uint8_t> bytes = ReadFile(file);
        auto bad = [&] { throw Error(file.file + ":" + std::to_string(file.line) + ": \"" + Path(file) + "\" is not a cursor file"); };
        if (bytes.size() < 6 || Get16(bytes, 0) != 0 || Get16(bytes, 2) != 2) bad();
        uint16_t count = Get16(bytes, 4);
        if (count == 0 || 6 + count * 16u > bytes.size()) bad();
        Writer group;
        group.Word(0);
        group.Word(2);
        group.Word(count);
        for (uint16_t k = 0; k < count; ++k) {
            size_t e = 6 + k * 16u;
            uint32_t size = Get32(bytes, e + 8), offset = Get32(bytes, e + 12);
            // The image must hold at least a 40-byte bitmap header, because width, height, planes
            // and bit count are read from it below. The header's own size field is tested last,
            // once offset is known to lie inside the file.
            if (size < 40 || static_cast<size_t>(offset) + size > bytes.size() || Get32(bytes, offset) < 40) bad();
            int id = state_->nextIconId++;
            if (id > 0xFFFF) Fail("too many icon and cursor images");
            uint32_t width = Get32(bytes, offset + 4), height = Get32(bytes, offset + 8);
            // The height covers the colour and mask parts together, so its limit is twice that of
            // the width: a cursor 32 pixels high has 64 here.
            if (width == 0 || width > 256 || height == 0 || height > 512) bad();
            group.Word(static_cast<uint16_t>(width));
            group.Word(static_cast<uint16_t>(height));
            group.Word(Get16(bytes, offset + 12));  // planes
            group.Word(Get16(bytes, offset + 14));  // bits per pixel
            // The stored image is 4 bytes longer than in the file, because the two hot spot words
            // go in front of it.
            group.Dword(size + 4);
            group.Word(static_cast<uint16_t>(id));
            Writer image;
            image.Word(Get16(bytes, e + 4));  // hot spot x
            image.Word(Get16(bytes, e + 6));  // hot spot y
            image.bytes.insert(image.bytes.end(), bytes.begin() + offset, bytes.begin() + offset + size);
            Add(kCursor, std::string(), static_cast<uint16_t>(id), std::string(), image.bytes);
        }
        Add(kGroupCursor, std::string(), nameId, nameText, group.bytes);
    }

    // An accelerator table: entries of flags, key and command (the last one's flags marked with
    // 0x80), each padded to eight bytes. The key is a character in quotes ("^C" a control
    // character), or a number with ASCII or VIRTKEY; a quoted key with VIRTKEY must be an upper-
    // case letter or a digit. SHIFT and CONTROL apply to virtual keys only.
    void Accelerators(uint16_t nameId, const std::string& nameText) {
        SkipOptions();
        while (!Begin()) {
            if (!SkipResourceAttribute()) Fail("BEGIN expected");
        }
        Next();
        const uint16_t virtKey = 0x01, noInvert = 0x02, shift = 0x04, control = 0x08, alt = 0x10, last = 0x80;
        Writer w;
        // Byte position of the newest entry, remembered because it is known to be the last one
        // only after END has been read.
        size_t lastEntry = 0;
        while (!EndOfBlock()) {
            if (Peek().kind == Token::End) Fail("END expected");
            const Token& entry = Peek();
            bool quoted = Peek().kind == Token::String;
            std::u16string text;
            long long number = 0;
            if (quoted) text = Next().text;
            else number = Expr();
            ExpectComma();
            long long command = Expr();
            bool ascii = false, isVirtual = false;
            uint16_t flags = 0;
            for (;;) {
                // A comma promises another option, so an unknown word after it is an error.
                // Without a comma, an unknown token simply ends this entry and begins the next.
                // Options may also follow each other without commas.
                bool comma = Comma();
                if (IsWord("ASCII")) ascii = true;
                else if (IsWord("VIRTKEY")) isVirtual = true;
                else if (IsWord("NOINVERT")) flags |= noInvert;
                else if (IsWord("SHIFT")) flags |= shift;
                else if (IsWord("CONTROL")) flags |= control;
                else if (IsWord("ALT")) flags |= alt;
                else if (comma) Fail("ASCII, VIRTKEY, NOINVERT, SHIFT, CONTROL or ALT expected");
                else break;
                Next();
            }
            // Checked after the loop since the two words may stand in any order; the position is
            // that of the entry's first token, which is more useful than the token after it.
            if (ascii && isVirtual) FailAt(entry, "an accelerator is either ASCII or VIRTKEY");
            uint16_t key = 0;
            if (quoted) {
                // Two characters starting with "^" are a control character; a lone "^" is the key
                // itself.
                bool caret = text.size() == 2 && text[0] == u'^';
                if (text.size() != 1 && !caret) FailAt(entry, "an accelerator's key must be one character");
                char16_t c = caret ? text[1] : text[0];
                if (caret) {
                    // Lower case is folded first, so "^c" and "^C" give the same key: 'C' - '@' =
                    // 3.
                    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
                    if (isVirtual || c < u'@' || c > u'_') FailAt(entry, "\"^\" needs a letter and an ASCII accelerator");
                    key = static_cast<uint16_t>(c - u'@');
                } else if (isVirtual) {
                    if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
                        FailAt(entry, "a VIRTKEY accelerator in quotes must be an upper-case letter or a digit");
                    key = static_cast<uint16_t>(c);
                } else {
                    std::string narrow = Narrow(std::u16string(1, c));
                    // The cast to an unsigned byte prevents sign extension where char is signed:
                    // 0xE9 would otherwise become 0xFFE9.
                    key = static_cast<uint8_t>(narrow[0]);
                }
            } else {
                // A bare number can be a character code or a virtual key code, so the script has
                // to say which. A quoted key without either word counts as a character.
                if (!ascii && !isVirtual) FailAt(entry, "ASCII or VIRTKEY expected for an accelerator given by number");
                if (number < 0 || number > 0xFFFF) FailAt(entry, "an accelerator's key is out of range");
                key = static_cast<uint16_t>(number);
            }
            if (!isVirtual && (flags & (shift | control))) FailAt(entry, "SHIFT and CONTROL apply only to VIRTKEY accelerators");
            if (isVirtual) flags |= virtKey;
            lastEntry = w.bytes.size();
            w.Word(flags);
            w.Word(key);
            w.Word(static_cast<uint16_t>(command));
            // Pads the three words to the entry size of eight bytes.
            w.Word(0);
        }
        Next();
        if (w.bytes.empty()) Fail("an accelerator table needs at least one entry");
        // Reading only the low byte is enough, as all flags lie below 0x100. A last entry with
        // flags 0x09 becomes 0x89.
        w.PutWord(lastEntry, static_cast<uint16_t>(w.bytes[lastEntry] | last));
        Add(kAccelerator, std::string(), nameId, nameText, w.bytes);
    }

    void Bitmap(uint16_t nameId, const std::string& nameText) {
        SkipOptions();
        const Token& file = Next();
        std::vector<uint8_t> bytes = ReadFile(file);
        // Requires the 14-byte file header and at least 40 bytes after it.
        if (bytes.size() < 14 + 40 || bytes[0] != 'B' || bytes[1] != 'M')
            throw Error(file.file + ":" + std::to_string(file.line) + ": \"" + Path(file) + "\" is not a bitmap file");
        // A bitmap resource starts with the bitmap header itself, so the 14 bytes of file header
        // are left out.
        Add(kBitmap, std::string(), nameId, nameText, std::vector<uint8_t>(bytes.begin() + 14, bytes.end()));
    }

    // Serves RCDATA and user-defined types, which differ only in the type passed in. The content
    // is either a file, taken over byte for byte, or a block of texts and numbers.
    void Data(uint16_t typeId, const std::string& typeName, uint16_t nameId, const std::string& nameText) {
        SkipOptions();
        if (!Begin()) {
            Add(typeId, typeName, nameId, nameText, ReadFile(Next()));
            return;
        }
        Next();
        Writer w;
        while (!EndOfBlock()) {
            if (Peek().kind == Token::String) {
                const Token& s = Next();
                // No terminating zero is added: a script that needs one must write it. Wide texts
                // take two bytes per character, others one, with '?' for characters that don't
                // fit.
                for (char16_t ch : s.text) {
                    if (s.wide) w.Word(static_cast<uint16_t>(ch));
                    else w.Byte(static_cast<uint8_t>(ch < 0x100 ? ch : '?'));
                }
            } else {
                // Taken before Expr consumes the token; as in control data, the first token of the
                // expression sets the width.
                bool isLong = Peek().isLong;
                long long v = Expr();
                if (isLong) w.Dword(static_cast<uint32_t>(v));
                else w.Word(static_cast<uint16_t>(v));
            }
            Comma();
        }
        Next();
        Add(typeId, typeName, nameId, nameText, w.bytes);
    }

    // Reads the fixed statements up to BEGIN, then the blocks, and writes both as one tree whose
    // root value is the fixed part.
    void Version(uint16_t nameId, const std::string& nameText) {
        // Thirteen double words in the order of the binary. The statements below overwrite single
        // places, so anything the script leaves out keeps the value given here.
        uint32_t fixed[13] = {0xFEEF04BDu, 0x00010000u, 0, 0, 0, 0, 0x3F, 0, 0x40004, 1, 0, 0, 0};
        while (!Begin()) {
            if (IsWord("FILEVERSION") || IsWord("PRODUCTVERSION")) {
                bool file = IsWord("FILEVERSION");
                Next();
                uint32_t part[4] = {0, 0, 0, 0};
                // Missing parts stay 0, so "FILEVERSION 1,2" means 1.2.0.0.
                for (int k = 0; k < 4; ++k) {
                    part[k] = static_cast<uint32_t>(Expr()) & 0xFFFF;
                    if (!Comma()) break;
                }
                // Two 16-bit parts share a double word, the higher one first: 1,2,3,4 is stored as
                // 0x00010002 and 0x00030004.
                fixed[file ? 2 : 4] = (part[0] << 16) | part[1];
                fixed[file ? 3 : 5] = (part[2] << 16) | part[3];
            } else if (IsWord("FILEFLAGSMASK")) { Next(); fixed[6] = static_cast<uint32_t>(Expr()); }
            else if (IsWord("FILEFLAGS")) { Next(); fixed[7] = static_cast<uint32_t>(Expr()); }
            else if (IsWord("FILEOS")) { Next(); fixed[8] = static_cast<uint32_t>(Expr()); }
            else if (IsWord("FILETYPE")) { Next(); fixed[9] = static_cast<uint32_t>(Expr()); }
            else if (IsWord("FILESUBTYPE")) { Next(); fixed[10] = static_cast<uint32_t>(Expr()); }
            else Fail("version statement or BEGIN expected");
        }
        VersionNode root;
        root.key = u"VS_VERSION_INFO";
        // Written low byte first, so the 13 values give 52 bytes independent of the host's byte
        // order.
        for (uint32_t f : fixed)
            for (int b = 0; b < 4; ++b) root.binary.push_back(static_cast<uint8_t>(f >> (8 * b)));
        root.children = VersionBlock();
        Writer w;
        WriteVersion(w, root);
        Add(kVersion, std::string(), nameId, nameText, w.bytes);
    }

    // Handles BLOCK by calling itself, so blocks may nest to whatever depth the script uses; VALUE
    // nodes have no children.
    std::vector<VersionNode> VersionBlock() {
        ExpectBegin();
        std::vector<VersionNode> nodes;
        while (!EndOfBlock()) {
            VersionNode n;
            if (IsWord("BLOCK")) {
                Next();
                n.key = String();
                n.children = VersionBlock();
            } else if (IsWord("VALUE")) {
                Next();
                n.key = String();
                // Several texts after one key are joined into a single value. Zeros at its end are
                // stripped after the loop, since the writer adds the terminator and counts it.
                while (Comma()) {
                    if (Peek().kind == Token::String) {
                        n.text = true;
                        n.textValue += Next().text;
                    } else {
                        bool isLong = Peek().isLong;
                        uint32_t v = static_cast<uint32_t>(Expr());
                        for (int b = 0; b < (isLong ? 4 : 2); ++b) n.binary.push_back(static_cast<uint8_t>(v >> (8 * b)));
                    }
                }
                while (!n.textValue.empty() && n.textValue.back() == 0) n.textValue.pop_back();
            } else {
                Fail("BLOCK, VALUE or END expected");
            }
            nodes.push_back(std::move(n));
        }
        Next();
        return nodes;
    }

    // One node: length, value length (characters for texts, bytes otherwise), type (1 text),
    // key, padding, value, padding, children.
    void WriteVersion(Writer& w, const VersionNode& n) {
        // The padding comes before start and so doesn't count in this node's length, but it does
        // count in the parent's, whose range encloses it.
        w.Align(4);
        size_t start = w.bytes.size();
        // Holds the place of the length, which is known only after the children have been written.
        w.Word(0);
        bool hasText = n.text;
        // The + 1 counts the terminating zero: "1.0" has the value length 4, in characters and not
        // bytes.
        w.Word(static_cast<uint16_t>(hasText ? n.textValue.size() + 1 : n.binary.size()));
        w.Word(hasText ? 1 : 0);
        w.Text(n.key);
        w.Align(4);
        if (hasText) w.Text(n.textValue);
        else for (uint8_t b : n.binary) w.Byte(b);
        // Children align themselves, so a node without children ends right after its value,
        // unpadded.
        for (const VersionNode& c : n.children) WriteVersion(w, c);
        size_t length = w.bytes.size() - start;
        // The length word has 16 bits. The test also covers the value length above, because a
        // value too long for its word makes the whole node too long.
        if (length > 0xFFFF) Fail("version information too long");
        w.PutWord(start, static_cast<uint16_t>(length));
    }

    const std::vector<Token>& t_;
    std::string folder_;
    // Shared with the caller and changed while parsing: strings, files read and the next image id.
    ModuleState* state_;
    std::vector<Resource>* out_;
    // Index of the next unread token. It moves back in two places only: after an unknown control
    // statement and after an ICON without a size.
    size_t i_ = 0;
};

}  // namespace

// Appends to *out and throws Error at the first problem; resources added before it stay in *out.
// Passing the same state and output for several scripts makes duplicate checks and image ids work
// across them.
void Compile(const std::vector<Token>& tokens, const std::string& scriptFolder, ModuleState* state,
             std::vector<Resource>* out) {
    Parser(tokens, scriptFolder, state, out).Run();
}

// Call it once, after the last Compile for this state: a second call would append the same blocks
// again, as nothing here checks for duplicates.
void FinishStrings(const ModuleState& state, std::vector<Resource>* out) {
    std::map<uint16_t, std::vector<const std::u16string*>> blocks;
    for (const auto& entry : state.strings) {
        // Block numbers start at 1. The string 1000 goes to block 1000 / 16 + 1 = 63, slot 1000 %
        // 16 = 8.
        auto& block = blocks[static_cast<uint16_t>(entry.first / 16 + 1)];
        if (block.empty()) block.assign(16, nullptr);
        // Points at the text inside state instead of copying it, which holds as long as state is
        // unchanged, here until the function returns.
        block[entry.first % 16] = &entry.second;
    }
    for (const auto& block : blocks) {
        Writer w;
        for (const std::u16string* s : block.second) {
            // Unused slots still need a zero length, because a string has no id in the block and
            // is found by counting through the ones before it.
            if (!s) {
                w.Word(0);
                continue;
            }
            // The length prefix counts UTF-16 units, and no terminating zero follows the text.
            w.Word(static_cast<uint16_t>(s->size()));
            for (char16_t c : *s) w.Word(static_cast<uint16_t>(c));
        }
        Resource r;
        r.typeId = kString;
        r.nameId = block.first;
        r.data = w.bytes;
        out->push_back(std::move(r));
    }
}

}  // namespace rc
