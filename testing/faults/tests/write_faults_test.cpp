// Write faults: every operation that writes a file is walked through a failure (EIO, ENOSPC,
// EINTR) at each of its write-side calls in turn, given out by the preload library beside this
// test. Each run must answer with a failure (an interrupted call is tried again, and the
// operation completes), and a fresh process must then find every file as it was before the
// operation or as it is after a complete one, with no temporary file of ours left.
#include "PDxf.h"
#include "PLib/StorageIO.h"
#include "PPrint.h"
#include "PProj/PProj.h"

#include <gtest/gtest.h>
#include <vorda.h>
#include <winport.h>
#include <zeftest/child.h>
#include <zeftest/files.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The control functions of the preload library; all null when it is not loaded.
struct Shim {
    void (*arm)(const char* under, long n, int error) = nullptr;
    long (*calls)() = nullptr;
    int (*fired)() = nullptr;
    Shim() {
        arm = reinterpret_cast<decltype(arm)>(dlsym(RTLD_DEFAULT, "zef_fault_arm"));
        calls = reinterpret_cast<decltype(calls)>(dlsym(RTLD_DEFAULT, "zef_fault_calls"));
        fired = reinterpret_cast<decltype(fired)>(dlsym(RTLD_DEFAULT, "zef_fault_fired"));
    }
    bool Loaded() const { return arm && calls && fired; }
};

const Shim& TheShim() {
    static Shim shim;
    return shim;
}

// Without the preload library loaded, the current test runs again in a child that has it; true
// when it ran there (the caller's test then ends).
bool RanWithShim() {
    if (TheShim().Loaded()) return false;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The sanitizer's runtime is then not the first library loaded, which is as intended here.
    const std::string asanOptions = std::string("ASAN_OPTIONS=verify_asan_link_order=0") + (asan ? std::string(":") + asan : "");
    const int status = zeftest::RunSelf(
        {std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name(), "--gtest_brief=1"},
        {std::string("LD_PRELOAD=") + ZEF_FAILWRITE_LIBRARY, asanOptions});
    EXPECT_EQ(status, 0) << "the test with the preload library failed";
    return true;
}

// Runs `work` in a forked child and returns what it wrote to the pipe.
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
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) text += "\n(child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    return text;
}

// One operation under test. `prepare` builds its files in a folder (once; the runs get copies);
// `run` does it in a child and calls `arm` just before the part under test, after any set-up
// of its own; its result is 0 for success, else the failure code. `state` describes the files
// as a fresh process reads them.
struct Operation {
    const char* name;
    std::function<void(const std::string& dir)> prepare;
    std::function<int(const std::string& dir, const std::function<void()>& arm)> run;
    std::function<std::string(const std::string& dir)> state;
};

std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        names.insert(std::filesystem::relative(entry.path(), dir).string());
    return names;
}

void CopyFolder(const std::string& from, const std::string& to) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

struct Outcome {
    int rc = 0;
    long calls = 0;
    int fired = 0;
};

// Runs the operation in a child with the n-th write-side call under dir failing with error (n =
// 0: none), and returns its result and the calls it made.
Outcome RunArmed(const Operation& op, const std::string& dir, long n, int error) {
    const std::string text = InChild([&]() {
        const Shim& shim = TheShim();
        const int rc = op.run(dir, [&]() { shim.arm(dir.c_str(), n, error); });
        char line[64];
        std::snprintf(line, sizeof line, "%d %ld %d", rc, shim.calls(), shim.fired());
        shim.arm(nullptr, 0, 0);
        return std::string(line);
    });
    Outcome out;
    if (std::sscanf(text.c_str(), "%d %ld %d", &out.rc, &out.calls, &out.fired) != 3) out.rc = 0x7fffffff;
    return out;
}

// Walks the operation through a failure at every write-side call it makes, with each error.
void WalkFailures(const Operation& op) {
    zeftest::TempDir root("faults-");
    const std::string fixture = root.file("fixture"), dir = root.file("run");
    std::filesystem::create_directory(fixture);
    InChild([&]() {
        op.prepare(fixture);
        return std::string();
    });

    // The state when the part under test begins, and after it ran without a failure.
    CopyFolder(fixture, dir);
    InChild([&]() {
        op.run(dir, []() { _exit(0); });
        return std::string();
    });
    const std::string before = InChild([&]() { return op.state(dir); });
    const std::set<std::string> beforeNames = Names(dir);
    CopyFolder(fixture, dir);
    const Outcome clean = RunArmed(op, dir, 0, 0);
    ASSERT_EQ(clean.rc, 0) << op.name << " fails without a fault";
    ASSERT_GT(clean.calls, 0) << op.name << " writes nothing";
    const std::string after = InChild([&]() { return op.state(dir); });
    const std::set<std::string> afterNames = Names(dir);
    ASSERT_NE(before, after) << op.name << " changes nothing";

    std::string answers;
    for (int error : {EIO, ENOSPC, EINTR}) {
        std::set<int> codes;
        for (long n = 1; n <= clean.calls; ++n) {
            SCOPED_TRACE(std::string(op.name) + ": " + std::strerror(error) + " at write-side call " + std::to_string(n) +
                         " of " + std::to_string(clean.calls));
            CopyFolder(fixture, dir);
            const Outcome out = RunArmed(op, dir, n, error);
            codes.insert(out.rc);
            ASSERT_TRUE(out.fired) << "the operation made fewer calls this time (" << out.calls << ")";
            // An interrupted call is tried again and the operation completes; any other failure
            // is reported.
            const bool retried = error == EINTR;
            if (retried) {
                EXPECT_EQ(out.rc, 0) << "an interrupted call was not tried again";
            } else {
                EXPECT_NE(out.rc, 0) << "the failure was not reported";
            }
            const std::string now = InChild([&]() { return op.state(dir); });
            const bool whole = retried ? now == after : now == before || now == after;
            EXPECT_TRUE(whole) << "before:\n" << before << "\nafter:\n" << after << "\nfound:\n" << now;
            const std::set<std::string> names = Names(dir);
            std::string listed;
            for (const std::string& name : names) listed += " " + name;
            EXPECT_TRUE(names == beforeNames || names == afterNames) << "files:" << listed;
            if (::testing::Test::HasFailure()) return;
        }
        answers += std::string(", ") + (error == EIO ? "EIO" : error == ENOSPC ? "ENOSPC" : "EINTR") + " answered";
        for (int code : codes) answers += " " + std::to_string(code);
    }
    std::printf("%s: %ld write-side calls%s\n", op.name, clean.calls, answers.c_str());
}

// ---- states ------------------------------------------------------------------------------------

std::string Hex(const uint8_t* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string ProjectDictionary() { return zeftest::TestData("KTProject.vdd"); }

// Every record of a data file of the project dictionary, in key order; "missing" for no file.
std::string Records(const std::string& path) {
    if (!std::filesystem::exists(path)) return "missing\n";
    vdsetwarningmode(0);
    const vdfilehandle fh = vdopendatabase(ProjectDictionary().c_str(), path.c_str(), 0);
    if (fh < 0) return "unopenable " + std::to_string(fh) + "\n";
    std::string text = "records " + std::to_string(vdgetnrecs(fh)) + "\n";
    vdbeginquickread(fh);
    for (vdrecord rec = vdfirstrec(fh); rec;) {
        const uint16_t length = static_cast<uint16_t>(rec[0] | (rec[1] << 8));
        text += Hex(rec, length) + "\n";
        vdrecord next = vdnextrec(fh, rec);
        vdreleaserec(rec);
        rec = next;
    }
    text += "end " + std::to_string(vdendquick(fh)) + "\n";
    vdclosedatabase(fh);
    return text;
}

std::string FileBytes(const std::string& path) {
    if (!std::filesystem::exists(path)) return "missing";
    return zeftest::ReadWholeFile(path);
}

// ---- projects ----------------------------------------------------------------------------------

// A small project, large enough that a save goes through the page cache more than once: the
// project record and twenty pages of ten parts each.
void FillProject(int h) {
    Proj_SetStringAtt(h, 0, 1501, "Office block");
    Proj_SetIntAtt(h, 0, 1210, 1512);
    for (int k = 1; k <= 20; ++k) {
        Proj_CreatePage(h, true, k * 2000000);
        Proj_SetStringAtt(h, -1, 1501, ("Room " + std::to_string(k)).c_str());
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

std::string ProjectFiles(const std::string& dir) {
    return "a.prj:\n" + Records(dir + "/a.prj") + "b.prj:\n" + Records(dir + "/b.prj");
}

// Opens a.prj in the mode and changes the project's name; the project handle, or 0.
int OpenAndChange(const std::string& dir, int mode) {
    vdsetwarningmode(0);
    int h = 0;
    if (Proj_CreateDb(&h, ProjectDictionary().c_str(), 0) != 0) return 0;
    if (Proj_OpenFile(h, (dir + "/a.prj").c_str(), mode) != 0) return 0;
    Proj_SetStringAtt(h, 0, 1501, "Office block, second floor");
    Proj_SetIntAtt(h, Proj_CreatePart(h, "POB", 2000000, 0), 1239, 7);
    return h;
}

// An operation on the project files: `setUp` makes the project the step starts from (its
// handle), `step` is the part under test.
Operation ProjectStep(const char* name, const std::function<int(const std::string& dir)>& setUp,
                      const std::function<int(int h, const std::string& dir)>& step) {
    return {name, PrepareProject,
            [=](const std::string& dir, const std::function<void()>& arm) {
                const int h = setUp(dir);
                arm();
                return step(h, dir);
            },
            ProjectFiles};
}

int OpenToRead(const std::string& dir) { return OpenAndChange(dir, PROJ_MODE_READ); }
int OpenToWrite(const std::string& dir) { return OpenAndChange(dir, PROJ_MODE_RDWR); }
int SaveInPlace(int h, const std::string&) { return Proj_SaveFile(h); }

const Operation kProjectSaveAs = ProjectStep("project save as", OpenToRead, [](int h, const std::string& dir) {
    return Proj_SaveAsFile(h, (dir + "/b.prj").c_str());
});
const Operation kProjectSaveInPlace = ProjectStep("project save in place", OpenToWrite, SaveInPlace);
// The third save of a session: saved as, then in place twice.
const Operation kProjectThirdSave = ProjectStep(
    "project third save",
    [](const std::string& dir) {
        const int h = OpenToRead(dir);
        Proj_SaveAsFile(h, (dir + "/b.prj").c_str());
        Proj_SetStringAtt(h, 0, 1501, "Office block, third floor");
        Proj_SaveFile(h);
        Proj_SetIntAtt(h, 4000000, 1210, 3);
        return h;
    },
    SaveInPlace);
const Operation kProjectOpen = ProjectStep(
    "project open for writing",
    [](const std::string&) {
        int h = 0;
        vdsetwarningmode(0);
        Proj_CreateDb(&h, ProjectDictionary().c_str(), 0);
        return h;
    },
    [](int h, const std::string& dir) { return Proj_OpenFile(h, (dir + "/a.prj").c_str(), PROJ_MODE_RDWR); });
const Operation kProjectClose =
    ProjectStep("project close", OpenToWrite, [](int h, const std::string&) { return Proj_CloseFile(h, false); });

// ---- engine ------------------------------------------------------------------------------------

// Saves the record of the number with a text of the length.
int16_t SaveRecord(vdfilehandle fh, int32_t number, size_t length) {
    vdrecord rec = vdcreaterec(fh, "PPR", &number);
    if (!rec) return VDERR_MEMORY;
    const std::string text(length, static_cast<char>('a' + number % 26));
    int16_t result = vdinsertatt(fh, &rec, 1501, text.c_str(), static_cast<uint16_t>(text.size() + 1));
    if (result == 0) result = vdsaverec(fh, rec);
    vdreleaserec(rec);
    return result;
}

void PrepareDataFile(const std::string& dir) {
    vdsetwarningmode(0);
    const vdfilehandle fh = vdopendatabase(ProjectDictionary().c_str(), (dir + "/data.vd").c_str(), 1);
    vdbeginquickupdate(fh);
    for (int32_t n = 1; n <= 40; ++n) SaveRecord(fh, n * 10, 60 + n % 7 * 20);
    vdendquick(fh);
    vdclosedatabase(fh);
}

std::string DataFile(const std::string& dir) { return Records(dir + "/data.vd"); }

const Operation kEngineWrite = {
    "engine single write", PrepareDataFile,
    [](const std::string& dir, const std::function<void()>& arm) {
        vdsetwarningmode(0);
        const vdfilehandle fh = vdopendatabase(ProjectDictionary().c_str(), (dir + "/data.vd").c_str(), 0);
        arm();
        const int result = SaveRecord(fh, 205, 900);  // a new record that goes out of line
        vdclosedatabase(fh);
        return result;
    },
    DataFile};

// A batch of saves and deletes that outgrows the page cache, then its end.
const Operation kEngineBatch = {
    "engine update batch", PrepareDataFile,
    [](const std::string& dir, const std::function<void()>& arm) {
        vdsetwarningmode(0);
        const vdfilehandle fh = vdopendatabase(ProjectDictionary().c_str(), (dir + "/data.vd").c_str(), 0);
        arm();
        int result = vdbeginquickupdate(fh);
        for (int32_t n = 1; n <= 60 && result == 0; ++n) result = SaveRecord(fh, n * 10 + 5, 200);
        for (int32_t n = 1; n <= 10 && result == 0; ++n) {
            const int32_t key = n * 30;
            result = vddeleterec(fh, "PPR", &key);
        }
        const int ended = vdendquick(fh);
        vdclosedatabase(fh);
        return result != 0 ? result : ended;
    },
    DataFile};

// ---- settings ----------------------------------------------------------------------------------

const Operation kProfileString = {
    "WritePrivateProfileString",
    [](const std::string& dir) { zeftest::WriteWholeFile(dir + "/set.ini", "[Units]\r\nFlow=1\r\nLength=2\r\n"); },
    [](const std::string& dir, const std::function<void()>& arm) {
        arm();
        return WritePrivateProfileStringA("Units", "Flow", "3", (dir + "/set.ini").c_str()) ? 0 : static_cast<int>(GetLastError());
    },
    [](const std::string& dir) { return FileBytes(dir + "/set.ini"); }};

// The registry of the user lives under the folder: the configuration folder is set before the
// first use in each process.
void UseConfigIn(const std::string& dir) { setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1); }

LSTATUS SetValue(const char* name, const char* text) {
    HKEY key;
    LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Faults", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return status;
    status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text) + 1));
    RegCloseKey(key);
    return status;
}

const Operation kRegistryValue = {
    "RegSetValueEx",
    [](const std::string& dir) {
        UseConfigIn(dir);
        SetValue("Language", "1");
    },
    [](const std::string& dir, const std::function<void()>& arm) {
        UseConfigIn(dir);
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Faults", 0, KEY_READ, &key) == ERROR_SUCCESS) RegCloseKey(key);
        arm();
        return static_cast<int>(SetValue("Units", "SI"));
    },
    [](const std::string& dir) {
        UseConfigIn(dir);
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
            text += std::string(name) + "=" + (status == ERROR_SUCCESS ? value : "(" + std::to_string(status) + ")") + "\n";
        }
        return text;
    }};

// ---- documents ---------------------------------------------------------------------------------

void PrepareDocuments(const std::string& dir) {
    for (const char* name : {"out.pdf", "out.rtf", "out.dxf"}) zeftest::WriteWholeFile(dir + "/" + name, "an older document\n");
}

// The document with its time of writing blanked, which differs from run to run.
std::string Document(const std::string& path) {
    std::string bytes = FileBytes(path);
    for (const char* mark : {"/CreationDate (D:", "\\creatim", "\\revtim"}) {
        for (size_t at = bytes.find(mark); at != std::string::npos; at = bytes.find(mark, at + 1)) {
            for (size_t i = at + std::strlen(mark); i < bytes.size() && i < at + 64 && bytes[i] != ')' && bytes[i] != '}'; ++i)
                if (bytes[i] >= '0' && bytes[i] <= '9') bytes[i] = '0';
        }
    }
    return bytes;
}

// Writes a one-page document of the kind into out.<extension> through a buffered file stream.
int PrintDocument(const std::string& dir, PPrinterType kind, const char* extension) {
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_FILEBUF));
    if (out->Open((dir + "/out." + extension).c_str(), STORAGE_IO_WRITE) != 0) return -1;
    std::unique_ptr<PPrint> job(PPrint::Get(kind, out.get()));
    job->SetFont(job->CreateFont("Helvetica", 10, 0));
    for (int line = 0; line < 40; ++line) {
        job->PrintText(0, PPRINT_LEFT, "Room %d: supply air 120 l/s, exhaust air 110 l/s", line + 1);
        job->NewLine(1);
    }
    const int printed = job->Print();
    const int closed = out->Close();
    return printed < 0 ? printed : closed;
}

// A printout of the kind into out.<extension>.
Operation Printout(const char* name, PPrinterType kind, const char* extension) {
    return {name, PrepareDocuments,
            [=](const std::string& dir, const std::function<void()>& arm) {
                arm();
                return PrintDocument(dir, kind, extension);
            },
            [=](const std::string& dir) { return Document(dir + "/out." + extension); }};
}

const Operation kPdf = Printout("PDF document", PPRINTER_PDF, "pdf");
const Operation kRtf = Printout("RTF document", PPRINTER_RTF, "rtf");

const Operation kDxf = {
    "DXF drawing", PrepareDocuments,
    [](const std::string& dir, const std::function<void()>& arm) {
        std::unique_ptr<PDxf> dxf(PDxf::Get());
        dxf->Add_Layer("DEVICES", 1, "CONTINUOUS");
        for (int i = 0; i < 50; ++i) dxf->Add_Line("DEVICES", i, 0, 0, i, 100, 0, 0, 0, 1, nullptr, 0, 0);
        arm();
        std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_FILEBUF));
        if (out->Open((dir + "/out.dxf").c_str(), STORAGE_IO_WRITE) != 0) return -1;
        const int written = dxf->Write(out.get());
        const int closed = out->Close();
        return written < 0 ? written : closed;
    },
    [](const std::string& dir) { return FileBytes(dir + "/out.dxf"); }};

class WriteFaults : public ::testing::TestWithParam<const Operation*> {};

TEST_P(WriteFaults, EveryFailedCallIsReportedAndLeavesTheFilesWhole) {
    if (RanWithShim()) return;
    WalkFailures(*GetParam());
}

INSTANTIATE_TEST_SUITE_P(Operations, WriteFaults,
                         ::testing::Values(&kProjectSaveAs, &kProjectSaveInPlace, &kProjectThirdSave, &kProjectOpen, &kProjectClose,
                                           &kEngineWrite, &kEngineBatch, &kProfileString, &kRegistryValue, &kPdf,
                                           &kRtf, &kDxf),
                         [](const ::testing::TestParamInfo<const Operation*>& info) {
                             std::string name;
                             for (const char* c = info.param->name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
