// The small kernel services: MulDiv, string comparison by code page 1252, error texts, module
// file names, the command line and environment, critical sections and interlocked operations.
#include <windows.h>

#include <gtest/gtest.h>
#include <climits>
#include <dlfcn.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Checks the platform layer's implementation of small Win32 kernel calls against fixed expected
// results. The arithmetic and string tests loop over tables of inputs and answers, while the
// others call the services step by step and carry state along: a module handle, an environment
// variable, a lock or a counter. Failures are mostly judged twice, by the return value and then by
// GetLastError, which has to be read before another call on that thread can replace it.
TEST(MulDiv, WindowsRounding) {
    struct Case {
        int a, b, c, result;
    } cases[] = {
        {10, 3, 2, 15},       {1, 1, 3, 0},           {2, 1, 3, 1},           {3, 1, 2, 2},
        {-3, 1, 2, -2},       {3, -1, 2, -2},         {-3, -1, -2, -2},       {-3, 1, -2, 2},
        {5, 7, 0, -1},        {INT_MAX, 2, 2, INT_MAX}, {INT_MAX, 2, 1, -1},  {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1}, {100000, 100000, 1000, 10000000}, {0, 5, 3, 0},
    };
    // Halves round away from zero, so 3*1/2 gives 2 and -3*1/2 gives -2. The product needs more
    // than 32 bits: INT_MAX*2/2 must come back as INT_MAX. A zero divisor or a quotient outside
    // int, such as INT_MIN*-1/1, gives -1.
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Strings, Code1252CaseRules) {
    struct Case {
        const char* a;
        const char* b;
        int ci;  // lstrcmpi
        int cs;  // lstrcmp
    } cases[] = {
        {"abc", "ABC", 0, -1},
        {"ABC", "abc", 0, 1},
        {"abc", "ABD", -1, -1},
        {"a", "B", -1, -1},
        {"\xC4rger", "\xE4rger", 0, 1},  // Ä / ä
        {"\x8A", "\x9A", 0, 1},          // Š / š
        {"\xD7", "\xF7", -1, -1},        // × and ÷ are not a case pair
        {"", "a", -1, -1},
        {"same", "same", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lstrcmpiA(c.a, c.b), c.ci) << c.a << " / " << c.b;
        // The order is not that of the bytes: "a" sorts before "B" although 0x61 is above 0x42.
        // Case decides only when the letters are otherwise equal, lower case first, so "abc"
        // against "ABC" is -1 while "abc" against "ABD" is -1 by its last letter.
        EXPECT_EQ(lstrcmpA(c.a, c.b), c.cs) << c.a << " / " << c.b;
    }
    // A null string sorts before "a" and has length 0, instead of crashing the caller.
    EXPECT_EQ(lstrcmpiA(nullptr, "a"), -1);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    char buffer[6];
    // The size counts the terminator, so 6 leaves room for five characters.
    EXPECT_STREQ(lstrcpynA(buffer, "truncated", 6), "trunc");
    EXPECT_STREQ(lstrcatA(lstrcpyA(buffer, "ab"), "cd"), "abcd");
}

TEST(Errors, LastErrorPerThreadAndSystemTexts) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    // Starts at 1 so that the 0 expected below can only come from the new thread's own error
    // value.
    DWORD other = 1;
    std::thread([&] { other = GetLastError(); }).join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    char text[256];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_FILE_NOT_FOUND,
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
    EXPECT_EQ(std::string(text), "The system cannot find the file specified.\r\n");
    // The returned length leaves out the terminator but includes the closing CR and LF.
    EXPECT_EQ(n, DWORD(std::string(text).size()));
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, 987654, 0, text,
                             sizeof text, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_MR_MID_NOT_FOUND);
    // Unlike a module file name, a message that does not fit is not cut: the call returns 0.
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_ACCESS_DENIED, 0,
                             text, 5, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
}

TEST(Modules, FileNamesOfProgramAndLibrary) {
    char name[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, name, MAX_PATH);
    ASSERT_GT(n, 0u);
    std::string program(name);
    EXPECT_EQ(program[0], '\\');
    EXPECT_EQ(program.substr(program.rfind('\\') + 1), "platform_tests");
    EXPECT_EQ(program.find('/'), std::string::npos);

    HMODULE self = GetModuleHandleA(nullptr);
    ASSERT_NE(self, nullptr);
    ASSERT_GT(GetModuleFileNameA(self, name, MAX_PATH), 0u);
    EXPECT_EQ(std::string(name), program);

    // The library: from an address inside it, and by its load address.
    HMODULE library = nullptr;
    // The reference count stays unchanged, so this handle needs no FreeLibrary.
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCSTR>(&GlobalAlloc), &library));
    Dl_info info;
    ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&GlobalAlloc), &info));
    // A module handle is the library's load address, which is what dladdr reports as the base.
    EXPECT_EQ(static_cast<void*>(library), info.dli_fbase);
    ASSERT_GT(GetModuleFileNameA(library, name, MAX_PATH), 0u);
    std::string lib(name);
    EXPECT_EQ(lib.substr(lib.rfind('\\') + 1), "libwinport.so");
    EXPECT_EQ(GetModuleHandleA("libwinport.so"), library);
    char inside[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(reinterpret_cast<HMODULE>(&GlobalAlloc), inside, MAX_PATH), 0u);
    EXPECT_EQ(std::string(inside), lib) << "an address inside a module names it too";
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(library, "GlobalAlloc")), reinterpret_cast<void*>(&GlobalAlloc));
    EXPECT_EQ(GetProcAddress(library, "NoSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);

    // Truncation: cut and terminated, the size returned.
    char small[5];
    // With 5 bytes, four characters and the terminator are stored, yet 5 is returned. A result
    // equal to the buffer size therefore means a cut name.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), DWORD(sizeof small));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), program.substr(0, 4));

    int onStack = 0;
    // A stack address lies in no module, so there is no name to give.
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&onStack), name, MAX_PATH), 0u);
    EXPECT_EQ(GetModuleHandleA("libnothing.so"), nullptr);
    EXPECT_EQ(LoadLibraryA("libnothing-at-all.so"), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
    EXPECT_FALSE(FreeLibrary(self)) << "only what LoadLibrary loaded is freed";

    // Loading by the backslash path must find the library already in memory and give the same
    // handle. The FreeLibrary below balances this load.
    HMODULE loaded = LoadLibraryA(lib.c_str());
    EXPECT_EQ(loaded, library);
    EXPECT_TRUE(FreeLibrary(loaded));
}

TEST(Process, CommandLineAndEnvironment) {
    std::string line = GetCommandLineA();
    EXPECT_NE(line.find("platform_tests"), std::string::npos);

    setenv("K32_TEST_VALUE", "some value", 1);
    char buffer[64];
    // On success the length excludes the terminator: "some value" has 10 characters.
    EXPECT_EQ(GetEnvironmentVariableA("K32_TEST_VALUE", buffer, sizeof buffer), 10u);
    EXPECT_STREQ(buffer, "some value");
    // When the buffer is too small the result is the size needed, terminator included: 10 + 1 =
    // 11.
    EXPECT_EQ(GetEnvironmentVariableA("K32_TEST_VALUE", buffer, 4), 11u);
    unsetenv("K32_TEST_VALUE");
    EXPECT_EQ(GetEnvironmentVariableA("K32_TEST_VALUE", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ENVVAR_NOT_FOUND);
    EXPECT_EQ(GetCurrentProcessId(), DWORD(getpid()));
}

TEST(Sync, CriticalSectionsAndInterlocked) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EXPECT_TRUE(TryEnterCriticalSection(&cs)) << "recursive";
    // Undoes only the second entry. The section is still held once, which is why the other thread
    // must fail to get it.
    LeaveCriticalSection(&cs);
    bool otherGot = true;
    std::thread([&] {
        otherGot = TryEnterCriticalSection(&cs);
        if (otherGot) LeaveCriticalSection(&cs);
    }).join();
    EXPECT_FALSE(otherGot);
    LeaveCriticalSection(&cs);

    LONG counter = 0;
    int shared = 0;
    std::vector<std::thread> threads;
    DWORD mainId = GetCurrentThreadId();
    DWORD threadIds[4] = {};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            threadIds[t] = GetCurrentThreadId();
            for (int i = 0; i < 1000; ++i) {
                InterlockedIncrement(&counter);
                EnterCriticalSection(&cs);
                // A plain int, protected by the section alone. If two threads were let in
                // together, increments could be lost and the total fall short of 4000.
                ++shared;
                LeaveCriticalSection(&cs);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 4000);
    EXPECT_EQ(shared, 4000);
    for (DWORD id : threadIds) EXPECT_NE(id, mainId);
    // Deleted after the joins, when no thread can still hold the section or wait for it.
    DeleteCriticalSection(&cs);

    LONG v = 5;
    EXPECT_EQ(InterlockedExchange(&v, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);
    EXPECT_EQ(v, 12);
    // The new value comes before the comparand: v is 12, not 7, so 1 is not stored. The old value
    // is returned either way.
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 7), 12);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 12), 12);
    EXPECT_EQ(v, 1);
    // Returns the new value, 1 - 1 = 0, whereas the exchange calls above return the old one.
    EXPECT_EQ(InterlockedDecrement(&v), 0);
}

TEST(Debug, NoDebuggerMeansNoBreak) {
    // Under a debugger the break would stop the run, so the test is skipped there.
    if (IsDebuggerPresent()) GTEST_SKIP() << "running under a debugger";
    DebugBreak();  // without a debugger: nothing happens
    OutputDebugStringA("");
    // There is no result to compare; reaching this line is the proof that neither call ended the
    // process.
    SUCCEED();
}
