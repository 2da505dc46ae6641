// Write faults: every operation that writes a file is walked through a failure (EIO, ENOSPC,
// EINTR) at each of its write-side calls in turn, given out by the preload library beside this
// test. Each run must answer with a failure (an interrupted call is tried again, and the
// operation completes), and a fresh process must then find every file as it was before the
// operation or as it is after a complete one, with no temporary file of ours left.
#include "PDxf.h"
#include "PLib/StorageIO.h"
#include "PPrint.h"
#include "PProj/PProj.h"
#include "workloads.h"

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

using namespace faults;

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
bool RanWithShim() { return faults::RanWithPreload(TheShim().Loaded(), ZEF_FAILWRITE_LIBRARY); }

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

// ---- projects ----------------------------------------------------------------------------------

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
        return RegistryValues();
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
