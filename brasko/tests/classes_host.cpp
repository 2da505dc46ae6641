// The interface object stand-in of the room model's tests.
#include "classes_host.h"

#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PProj/PProj.h"
#include "PTech/PTech.h"

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace modeltest {

// EXPECT is used because ASSERT cannot return from a constructor: a database that fails to open
// marks the test as failed, but building goes on.
ModelHost::ModelHost(const char* technical) : C_BLDll(BL_MODE_DESKTOP, nullptr) {
    EXPECT_EQ(Proj_CreateDb(&ProjectDb, zeftest::TestData("KTProject.vdd").c_str(), 0), 0);
    EXPECT_EQ(Tech_OpenDb(&TechDb, zeftest::TestData("KTTechnicalData.vdd").c_str(),
                          zeftest::TestData(technical).c_str(), 0, 1, 1, 0),
              0);
    EXPECT_EQ(Tech_OpenDb(&KandoriDb, zeftest::TestData("Kandzrd.vdd").c_str(),
                          zeftest::TestData("Tarsel_06c.zrd").c_str(), 0, 1, 1, 0),
              0);
    Tech_SetFieldSeparators(TechDb, const_cast<char*>(" -"));
    Tech_SetFieldSeparators(KandoriDb, const_cast<char*>(" -"));
    // The interface object may make its factory and limits checker itself.
    if (!Factory) Factory = new CDB_ObjFactory;
    if (!Limits) Limits = new C_BLLimits;
    // Set on either path, since the checker takes its texts and units from its owner.
    Limits->SetOwner(this);
}

// The order matters: destructors of model objects may still use the host, so the factory goes
// first. The project is one of its objects and is only set to null here, not deleted. The cleared
// pointers keep the base destructor, which runs afterwards, from meeting freed objects.
ModelHost::~ModelHost() {
    // Every model object goes (the project with it) while the databases are still open.
    delete Factory;
    Factory = nullptr;
    Project = nullptr;
    delete Limits;
    Limits = nullptr;
    Tech_CloseDb(KandoriDb);
    Tech_CloseDb(TechDb);
    Proj_ReleaseDb(ProjectDb);
}

// The old project must be released first: the factory shares objects by identifier, so asking for
// 0 again would hand back the same one.
DB_Project* ModelHost::MakeProject() {
    if (Project) Factory->DisposeObject(Project);
    Project = dynamic_cast<DB_Project*>(Factory->CreateObject(0, this, 0, 0, nullptr));
    return Project;
}

// The result points into text_, so it holds only until the next call; a caller that needs two
// texts must copy the first. The printed part is cut at 4095 characters.
const char* ModelHost::GetStrParam(int textId, const char* format, ...) {
    char buffer[4096];
    std::snprintf(buffer, sizeof buffer, "text %d", textId);
    text_ = buffer;
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        text_ += ": ";
        text_ += buffer;
    }
    return text_.c_str();
}

// With limits 5 to 50, no decimals and the values 12, 3 and 80, flags 0 give "12/<5/>50", flag 1
// turns the value below the minimum into a dash, "12/-/>50", and flag 2 keeps only the first
// value, "12/-/-". A value of 0 or less is a dash whatever the flags.
char* ModelHost::FormatValueLimits(char* out, int outLength, double first, double second, double third, double min,
                                   double max, int precision, int flags) {
    std::string text;
    const double values[3] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) text += "/";
        char one[64];
        const double v = values[i];
        if ((flags & 2) && i > 0)
            std::snprintf(one, sizeof one, "-");
        else if (v <= 0)
            std::snprintf(one, sizeof one, "-");
        else if (v < min)
            std::snprintf(one, sizeof one, (flags & 1) ? "-" : "<%.*f", precision, min);
        else if (v > max)
            std::snprintf(one, sizeof one, ">%.*f", precision, max);
        else
            std::snprintf(one, sizeof one, "%.*f", precision, v);
        text += one;
    }
    if (out && outLength > 0) {
        // strncpy leaves a cut text without a terminator, so the last byte is set by hand.
        std::strncpy(out, text.c_str(), static_cast<size_t>(outLength) - 1);
        out[outLength - 1] = 0;
    }
    return out;
}

int ModelHost::GetDeviceModel(const char*, const char*, int, int, POINT3D* size, int* turned, int* shapeKind) {
    if (!size) return -1;
    *size = POINT3D(200, 200, 30);
    if (turned) *turned = 0;
    if (shapeKind) *shapeKind = 1;
    return 0;
}

int ModelHost::DeleteAllDevices() {
    DB_Room* room = Project ? Project->GetCurrentRoom() : nullptr;
    if (!room) return -1;
    // The selection is dropped before the devices go, or the room would keep a pointer to a
    // deleted part. A selected part of another kind stays selected.
    if (dynamic_cast<DB_SupDevice*>(room->GetCurrentPart())) room->SetCurrentPart(nullptr);
    room->SupDevices.DisposeAll();
    Project->Modified = 1;
    return 0;
}

}  // namespace modeltest
