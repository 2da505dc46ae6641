// What the fault tests share; see workloads.h.
#include "workloads.h"

#include "PProj/PProj.h"

#include <gtest/gtest.h>
#include <zeftest/child.h>
#include <zeftest/files.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace faults {

// Fault tests get their setup, their isolation and their comparable results here. A test first
// calls RanWithPreload: true means it has already run in a child with the library and should
// return, false means the library is loaded and the test goes on. The Prepare functions build
// fixed starting files, InChild runs an operation in a forked process, and the readers turn files,
// records and registry values into text, so that states before and after a fault compare as
// strings.
bool RanWithPreload(bool loaded, const char* library) {
    if (loaded) return false;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The sanitizer's runtime is then not the first library loaded, which is as intended here.
    const std::string asanOptions = std::string("ASAN_OPTIONS=verify_asan_link_order=0") + (asan ? std::string(":") + asan : "");
    // This needs a running test, whose name forms the filter. ASAN options already set are kept
    // after the added one.
    const int status = zeftest::RunSelf(
        {std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name(), "--gtest_brief=1"},
        {std::string("LD_PRELOAD=") + library, asanOptions});
    EXPECT_EQ(status, 0) << "the test with the preload library failed";
    return true;
}

// The work runs in a fork, so a crash or changed state in it does not reach the test; only its
// text comes back, through a pipe.
std::string InChild(const std::function<std::string()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string text = work();
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        // Leaves without running exit handlers or static destructors, which belong to the parent's
        // copy of the test program.
        _exit(0);
    }
    // The parent must give up its own write end, or the read loop would never see the end of the
    // pipe.
    close(fds[1]);
    std::string text;
    char buffer[4096];
    // Reading comes before waitpid, because a child with more text than the pipe holds would block
    // in write and never exit.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) text += "\n(child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    return text;
}

// Gives two digits a byte, high half first: 0x3f becomes "3f".
std::string Hex(const uint8_t* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string FileBytes(const std::string& path) {
    // The word keeps an absent file apart from an empty one.
    if (!std::filesystem::exists(path)) return "missing";
    return zeftest::ReadWholeFile(path);
}

std::string ProjectDictionary() { return zeftest::TestData("KTProject.vdd"); }

std::string Records(const std::string& path, bool withoutMark) {
    if (!std::filesystem::exists(path)) return "missing\n";
    vdsetwarningmode(0);
    const vdfilehandle fh = vdopendatabase(ProjectDictionary().c_str(), path.c_str(), 0);
    if (fh < 0) return "unopenable " + std::to_string(fh) + "\n";
    std::string text = "records " + std::to_string(vdgetnrecs(fh)) + "\n";
    vdbeginquickread(fh);
    for (vdrecord rec = vdfirstrec(fh); rec;) {
        // The next record is fetched first, since rec may be changed and is released below.
        vdrecord next = vdnextrec(fh, rec);
        int32_t number = -1;
        vdgetID(fh, rec, nullptr, &number);
        // The in-use attribute is taken from record 0 on request, so that files differing only in
        // it compare equal. The call gets the address of rec and may replace it, so the length is
        // read afterwards.
        if (withoutMark && number == 0) vdremoveatt(fh, &rec, PROJ_ATT_INUSE);
        // The length is in the first two bytes, low byte first: 0x2c, 0x01 means 300.
        const uint16_t length = static_cast<uint16_t>(rec[0] | (rec[1] << 8));
        text += Hex(rec, length) + "\n";
        vdreleaserec(rec);
        rec = next;
    }
    text += "end " + std::to_string(vdendquick(fh)) + "\n";
    vdclosedatabase(fh);
    return text;
}

void FillProject(int h) {
    Proj_SetStringAtt(h, 0, 1501, "Office block");
    Proj_SetIntAtt(h, 0, 1210, 1512);
    for (int k = 1; k <= 20; ++k) {
        Proj_CreatePage(h, true, k * 2000000);
        Proj_SetStringAtt(h, -1, 1501, ("Room " + std::to_string(k)).c_str());
        // Ten parts on each of 20 pages make 200 parts, with contents that depend only on the loop
        // and the part numbers.
        for (const char* cls : {"PDS", "PDE", "PDS", "POB", "PDS", "PDE", "PDS", "POB", "PDE", "PDS"}) {
            const int part = Proj_CreatePart(h, cls, -1, 0);
            Proj_SetIntAtt(h, part, 1239, part);
            Proj_SetStringAtt(h, part, 1508, (std::string(cls) + " of room " + std::to_string(k) + std::string(80, '.')).c_str());
            const double sizes[3] = {100, 200, 300.5};
            Proj_SetFloatAtt_Vector(h, part, 1404, 3, sizes);
        }
    }
}

void PrepareProject(const std::string& dir) {
    int h = 0;
    Proj_CreateDb(&h, ProjectDictionary().c_str(), 0);
    FillProject(h);
    Proj_SaveAsFile(h, (dir + "/a.prj").c_str());
    Proj_CloseFile(h, false);
    Proj_ReleaseDb(h);
}

int16_t SaveRecord(vdfilehandle fh, int32_t number, size_t length) {
    vdrecord rec = vdcreaterec(fh, "PPR", &number);
    if (!rec) return VDERR_MEMORY;
    // The fill letter follows from the number, so records can be told apart: 30 % 26 is 4, which
    // gives 'e'.
    const std::string text(length, static_cast<char>('a' + number % 26));
    int16_t result = vdinsertatt(fh, &rec, 1501, text.c_str(), static_cast<uint16_t>(text.size() + 1));
    if (result == 0) result = vdsaverec(fh, rec);
    // The record is released whether or not the insert and save succeeded; the first error is what
    // the caller gets.
    vdreleaserec(rec);
    return result;
}

void PrepareDataFile(const std::string& dir) {
    vdsetwarningmode(0);
    const vdfilehandle fh = vdopendatabase(ProjectDictionary().c_str(), (dir + "/data.vd").c_str(), 1);
    vdbeginquickupdate(fh);
    // Numbers run from 10 to 400 and text lengths from 60 to 180 in steps of 20: n = 3 gives 120,
    // n = 7 gives 60 again.
    for (int32_t n = 1; n <= 40; ++n) SaveRecord(fh, n * 10, 60 + n % 7 * 20);
    vdendquick(fh);
    vdclosedatabase(fh);
}

// This changes the environment of the whole process, and children started later inherit it.
void UseConfigIn(const std::string& dir) { setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1); }

LSTATUS SetValue(const char* name, const char* text) {
    HKEY key;
    LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Faults", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return status;
    // The size counts the closing zero, as REG_SZ data requires.
    status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text) + 1));
    RegCloseKey(key);
    return status;
}

std::string RegistryValues() {
    std::string text;
    for (const char* name : {"Language", "Units"}) {
        char value[64] = {};
        DWORD size = sizeof value, type = 0;
        HKEY key;
        LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Faults", 0, KEY_READ, &key);
        if (status == ERROR_SUCCESS) {
            status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
            RegCloseKey(key);
        }
        // A failed open or query shows its status in place of the value, so a missing one reads
        // "Units=(2)" and differs from an empty one.
        text += std::string(name) + "=" + (status == ERROR_SUCCESS ? value : "(" + std::to_string(status) + ")") + "\n";
    }
    return text;
}

}  // namespace faults
