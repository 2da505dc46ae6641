// The version module: registered VS_VERSIONINFO blocks found by the module's file name, and
// VerQueryValueA on the fixed part, the translation table and the texts.
#include <windows.h>
#include <winver.h>
#include <winport_version.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One block of a version resource, written in the documented layout.
struct Node {
    // Held without its terminator; Write adds the two zero bytes behind it.
    std::u16string key;
    WORD type = 0;              // 0 binary, 1 text
    std::vector<BYTE> value;    // the value's bytes
    std::vector<Node> children;
};

// Fills up to the next multiple of four, counted from the start of the whole block. The root is
// written at offset 0 of an empty vector, so these offsets are also the ones a reader of the block
// sees.
void Pad(std::vector<BYTE>* out) {
    while (out->size() % 4) out->push_back(0);
}

// Overwrites two bytes that must already exist; the vector is not grown here.
void PutWord(std::vector<BYTE>* out, size_t at, WORD w) { std::memcpy(out->data() + at, &w, 2); }

// Appends a node and, recursively, its children. The six header bytes (length, value length, type)
// are reserved first and patched at the end, because the length is known only once the children
// are written.
void Write(const Node& node, std::vector<BYTE>* out) {
    Pad(out);
    size_t start = out->size();
    out->resize(start + 6);
    // The key goes out as UTF-16 with the low byte first, the order in which Windows stores it.
    for (char16_t c : node.key) {
        out->push_back(static_cast<BYTE>(c & 0xFF));
        out->push_back(static_cast<BYTE>(c >> 8));
    }
    out->push_back(0);
    out->push_back(0);
    Pad(out);
    out->insert(out->end(), node.value.begin(), node.value.end());
    for (const Node& child : node.children) Write(child, out);
    // The length covers header, key, value and children, but not the padding behind the node: the
    // next sibling adds that through its own Pad, after this length has been taken.
    PutWord(out, start, static_cast<WORD>(out->size() - start));
    // Text values are counted in 16-bit characters, binary ones in bytes. "2006.6" with its
    // terminator takes 14 bytes and is recorded as 7, while the fixed part is recorded as 52.
    PutWord(out, start + 2, static_cast<WORD>(node.type == 1 ? node.value.size() / 2 : node.value.size()));
    PutWord(out, start + 4, node.type);
}

// Builds a text node whose value includes the terminator, so even an empty text has a value of one
// character.
Node Text(const std::u16string& key, const std::u16string& text) {
    Node n;
    n.key = key;
    n.type = 1;
    for (char16_t c : text + u'\0') {
        n.value.push_back(static_cast<BYTE>(c & 0xFF));
        n.value.push_back(static_cast<BYTE>(c >> 8));
    }
    return n;
}

VS_FIXEDFILEINFO Fixed() {
    VS_FIXEDFILEINFO f = {};
    f.dwSignature = VS_FFI_SIGNATURE;
    f.dwStrucVersion = VS_FFI_STRUCVERSION;
    f.dwFileVersionMS = 0x00010002;
    f.dwFileVersionLS = 0x00030004;
    f.dwProductVersionMS = 0x07D60006;
    f.dwProductVersionLS = 0x00000001;
    f.dwFileOS = VOS_NT_WINDOWS32;
    f.dwFileType = VFT_DLL;
    return f;
}

// Builds the complete block: the fixed part is the root's value, followed by the string table and
// then the translation. The string table has to come first, because the damage test overwrites the
// length of the root's first child.
std::vector<BYTE> Resource(const VS_FIXEDFILEINFO& fixed) {
    Node root;
    root.key = u"VS_VERSION_INFO";
    root.value.resize(sizeof fixed);
    std::memcpy(root.value.data(), &fixed, sizeof fixed);
    Node table;
    // Language 0x0409 and code page 0x04E4 (1252) in hexadecimal, the same pair that the
    // translation holds in binary.
    table.key = u"040904E4";
    table.type = 1;
    table.children = {Text(u"CompanyName", u"Tarsel"), Text(u"ProductVersion", u"2006.6"),
                      Text(u"LegalCopyright", u"\u00A9 Tarsel"), Text(u"Comments", u"")};
    Node strings;
    strings.key = u"StringFileInfo";
    strings.type = 1;
    strings.children = {table};
    Node translation;
    translation.key = u"Translation";
    // Two little-endian words, 0x0409 and 0x04E4. Read as one DWORD they give 0x04E40409, which is
    // what the translation test expects.
    translation.value = {0x09, 0x04, 0xE4, 0x04};
    Node vars;
    vars.key = u"VarFileInfo";
    vars.type = 1;
    vars.children = {translation};
    root.children = {strings, vars};
    std::vector<BYTE> out;
    Write(root, &out);
    return out;
}

// The tests register their blocks for the layer's own library, which carries no version
// resource; the test program's own resource belongs to the resource tests.
HMODULE TestModule() {
    // With the FROM_ADDRESS flag the second argument is an address inside the wanted module, not a
    // name. The reference count is left unchanged, so the handle needs no FreeLibrary.
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&GetFileVersionInfoSizeA), &module);
    return module;
}

std::string ModuleFile() {
    char name[MAX_PATH * 4];
    GetModuleFileNameA(TestModule(), name, sizeof name);
    return name;
}

class VersionInfo : public ::testing::Test {
 protected:
    // Registers a fresh block for each test; TearDown takes it away again by registering a null
    // block, so that no test sees another's registration.
    void SetUp() override {
        resource = Resource(Fixed());
        ASSERT_TRUE(winport::RegisterVersionInfo(TestModule(), resource.data(), resource.size()));
    }
    void TearDown() override { winport::RegisterVersionInfo(TestModule(), nullptr, 0); }

    // Goes through the usual pair of calls, size first and then data, and returns a buffer of
    // exactly the reported size.
    std::vector<BYTE> Load(DWORD* size) {
        // Starts nonzero so that the check below proves the call really wrote a zero.
        DWORD handle = 7;
        *size = GetFileVersionInfoSizeA(ModuleFile().c_str(), &handle);
        EXPECT_EQ(handle, 0u);
        std::vector<BYTE> data(*size);
        EXPECT_TRUE(GetFileVersionInfoA(ModuleFile().c_str(), 0, *size, data.data()));
        return data;
    }

    std::vector<BYTE> resource;
};

}  // namespace

TEST(VersionInfoLayout, FixedFileInfoIsThirteenWords) {
    // Thirteen DWORDs make 52 bytes; the product version is the fifth (offset 16) and the low half
    // of the file date the last (offset 48).
    EXPECT_EQ(sizeof(VS_FIXEDFILEINFO), 52u);
    EXPECT_EQ(offsetof(VS_FIXEDFILEINFO, dwProductVersionMS), 16u);
    EXPECT_EQ(offsetof(VS_FIXEDFILEINFO, dwFileDateLS), 48u);
}

TEST_F(VersionInfo, FixedPartAndTranslation) {
    DWORD size;
    std::vector<BYTE> data = Load(&size);
    EXPECT_GE(size, resource.size());
    // The registered block must stand unchanged at the start of the buffer; whatever the reported
    // size adds lies behind it.
    EXPECT_EQ(0, std::memcmp(data.data(), resource.data(), resource.size()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &len));
    EXPECT_EQ(len, 52u);
    EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x07D60006u);
    EXPECT_EQ(fixed->dwProductVersionLS, 1u);

    DWORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translation), &len));
    EXPECT_EQ(len, 4u);
    EXPECT_EQ(*translation, 0x04E40409u);
}

TEST_F(VersionInfo, TextsComeBackAsAnsi) {
    DWORD size;
    std::vector<BYTE> data = Load(&size);
    struct Case { const char* path; const char* text; } cases[] = {
        {"\\StringFileInfo\\040904E4\\ProductVersion", "2006.6"},
        {"\\stringfileinfo\\040904e4\\productversion", "2006.6"},  // keys compare without case
        {"\\StringFileInfo\\040904E4\\CompanyName", "Tarsel"},
        {"\\StringFileInfo\\040904E4\\LegalCopyright", "\xA9 Tarsel"},  // code page 1252
        {"\\StringFileInfo\\040904E4\\Comments", ""},
    };
    for (const Case& c : cases) {
        char* text = nullptr;
        UINT len = 0;
        ASSERT_TRUE(VerQueryValueA(data.data(), c.path, reinterpret_cast<LPVOID*>(&text), &len)) << c.path;
        EXPECT_STREQ(text, c.text) << c.path;
        // The length counts the terminator: 7 for "2006.6" and 1 for the empty comment, which is
        // found although it has no characters.
        EXPECT_EQ(len, std::strlen(c.text) + 1) << c.path;
    }
    // Asking twice gives the same text (the ANSI copy does not damage the block).
    char* again = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904E4\\ProductVersion",
                               reinterpret_cast<LPVOID*>(&again), &len));
    EXPECT_STREQ(again, "2006.6");
    // A name the table lacks fails, and so does a table for another language (0x0410): the query
    // does not fall back to the one that exists.
    EXPECT_FALSE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904E4\\FileVersion",
                                reinterpret_cast<LPVOID*>(&again), &len));
    EXPECT_FALSE(VerQueryValueA(data.data(), "\\StringFileInfo\\041004E4\\ProductVersion",
                                reinterpret_cast<LPVOID*>(&again), &len));
}

TEST_F(VersionInfo, FileNameFormsAndMissingModules) {
    std::string file = ModuleFile();
    std::string slashes = file;
    for (char& c : slashes)
        if (c == '\\') c = '/';
    EXPECT_EQ(GetFileVersionInfoSizeA(slashes.c_str(), nullptr), GetFileVersionInfoSizeA(file.c_str(), nullptr));
    // Leaves the bare file name. Without a backslash rfind gives npos, and npos + 1 wraps to 0, so
    // the whole name is kept.
    std::string plain = file.substr(file.rfind('\\') + 1);
    EXPECT_NE(GetFileVersionInfoSizeA(plain.c_str(), nullptr), 0u);

    // A file without a registered resource, and one that does not exist.
    EXPECT_EQ(GetFileVersionInfoSizeA("/bin/sh", nullptr), 0u);
    // The two failures are told apart: an existing file without version data reports a missing
    // resource type, a missing file reports that it was not found.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(GetFileVersionInfoSizeA("/no/such/module.so", nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    BYTE buffer[16];
    EXPECT_FALSE(GetFileVersionInfoA("/no/such/module.so", 0, sizeof buffer, buffer));

    // Removed again: nothing is found.
    winport::RegisterVersionInfo(TestModule(), nullptr, 0);
    EXPECT_EQ(GetFileVersionInfoSizeA(file.c_str(), nullptr), 0u);
}

TEST_F(VersionInfo, BuffersShortOfTheReportedSizeAreRefused) {
    std::string file = ModuleFile();
    DWORD size = GetFileVersionInfoSizeA(file.c_str(), nullptr);
    // Must be strictly larger, or the block's own length would not be a short buffer in the loop
    // below.
    ASSERT_GT(size, resource.size());
    // Each buffer is exactly as long as the length given, so a query reading past it is caught.
    for (size_t len : {resource.size() - 1, resource.size(), static_cast<size_t>(size) - 1}) {
        std::vector<BYTE> data(len);
        // Cleared on each round, so an error left by the round before cannot satisfy the check.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(GetFileVersionInfoA(file.c_str(), 0, static_cast<DWORD>(len), data.data())) << len;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER)) << len;
    }
    std::vector<BYTE> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(file.c_str(), 0, size, data.data()));
    char* text = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904E4\\ProductVersion",
                               reinterpret_cast<LPVOID*>(&text), &len));
    EXPECT_STREQ(text, "2006.6");
}

// Uses no fixture, so it starts with nothing registered and has to remove its own registration at
// the end.
TEST(VersionInfoRegistration, DamagedBlocksAreRefusedOrSafe) {
    HMODULE self = TestModule();
    std::vector<BYTE> good = Resource(Fixed());
    // The root's length field still gives the full size, one byte more than is handed over.
    EXPECT_FALSE(winport::RegisterVersionInfo(self, good.data(), good.size() - 1));  // cut short
    VS_FIXEDFILEINFO wrong = Fixed();
    wrong.dwSignature = 0x12345678;
    std::vector<BYTE> unsigned_ = Resource(wrong);
    EXPECT_FALSE(winport::RegisterVersionInfo(self, unsigned_.data(), unsigned_.size()));
    std::vector<BYTE> renamed = good;
    // Offset 6 is the first character of the root's key, right behind the three header words.
    renamed[6] = 'W';  // "WS_VERSION_INFO"
    EXPECT_FALSE(winport::RegisterVersionInfo(self, renamed.data(), renamed.size()));
    // Shorter than the six-byte header, although its length field agrees with its size.
    const BYTE tiny[4] = {4, 0, 0, 0};
    EXPECT_FALSE(winport::RegisterVersionInfo(self, tiny, sizeof tiny));
    // None of the refused blocks may have left a registration behind.
    EXPECT_EQ(GetFileVersionInfoSizeA(ModuleFile().c_str(), nullptr), 0u);

    // A child whose length runs past its parent is not followed.
    std::vector<BYTE> damaged = good;
    // The header takes 6 bytes, the 15 characters 30 and the terminator 2; these 38 are padded to
    // 40, and the 52 bytes of the fixed part bring the child to offset 92.
    size_t child = 40 + 52;  // the first child, behind the key and the fixed part
    WORD huge = 0xFFF0;
    std::memcpy(damaged.data() + child, &huge, 2);
    // Registration accepts this block, as its root is intact. The damage has to be noticed by the
    // query: the fixed part is still found, the texts behind the bad length are not.
    ASSERT_TRUE(winport::RegisterVersionInfo(self, damaged.data(), damaged.size()));
    DWORD size = GetFileVersionInfoSizeA(ModuleFile().c_str(), nullptr);
    std::vector<BYTE> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(ModuleFile().c_str(), 0, size, data.data()));
    LPVOID value = nullptr;
    UINT len = 0;
    EXPECT_TRUE(VerQueryValueA(data.data(), "\\", &value, &len));
    EXPECT_FALSE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904E4\\ProductVersion", &value, &len));
    winport::RegisterVersionInfo(self, nullptr, 0);
}
