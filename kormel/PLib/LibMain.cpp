// What the library does when a process loads and unloads it. This file owns the library-wide
// objects and builds them in their fixed order before any other static object of the library;
// the entry routine's attach steps run once they exist, its detach steps before they go.
#include "PLib/PDebug.h"
#include "PLib/internal/PMemoryTrack.h"
#include "PLib/gwstate.h"
#include "PProj/internal/PProjInstance.h"
#include "PTech/internal/TechInstance.h"

#include <commctrl.h>

namespace {

// This library's own module handle: the module that holds one of its functions, as on Windows.
HINSTANCE OwnModule() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&gwinit), &module))
        return nullptr;
    return module;
}

// The library-wide objects in their order of construction; destroyed in reverse order, so the
// tracker's unload reports are written before the log's stop line. The constructor's body is
// the entry routine's process attach, the destructor's body its process detach.
class KormelLibrary {
public:
    KormelLibrary()
        : debug_(LOGMODE_DEFAULT_FATAL, LOGMODE_DEFAULT_ERROR, LOGMODE_DEFAULT_WARNING, LOGMODE_DEFAULT_MESSAGE) {
        // Process attach. Loading the library never fails.
        gwinit(OwnModule());
        InitCommonControls();
        Proj_LibInit();
        Tech_LibInit();
    }

    ~KormelLibrary() {
        // Process detach; each of the two also releases the gw library's cached pens and brushes.
        Proj_LibRelease();
        Tech_LibRelease();
    }

    PMemoryTrack& tracker() { return tracker_; }
    kormel::plib::InstanceTable<kormel::proj::PProjInstance>& projects() { return projects_; }
    kormel::plib::InstanceTable<kormel::tech::PTechInstance>& techs() { return techs_; }

private:
    // 2: the global diagnostics object (1, its settings record, is built just before).
    PDebug debug_;
    // 3: the allocation tracker.
    PMemoryTrack tracker_;
    // 4: the table of project instances.
    kormel::plib::InstanceTable<kormel::proj::PProjInstance> projects_;
    // Added here by the modules that build them, in this order: 5 the map of drawing states.
    // 6: the table of technical-database instances.
    kormel::plib::InstanceTable<kormel::tech::PTechInstance> techs_;
};

}  // namespace

// 1: the diagnostics settings with the default modes, in force from the first instant.
PDebugSettings PDebug::GlobalSettings __attribute__((init_priority(101)))(
    LOGMODE_DEFAULT_FATAL, LOGMODE_DEFAULT_ERROR, LOGMODE_DEFAULT_WARNING, LOGMODE_DEFAULT_MESSAGE);

namespace {
KormelLibrary library __attribute__((init_priority(102)));
}

PMemoryTrack& TheMemoryTrack() { return library.tracker(); }
namespace kormel::proj {
plib::InstanceTable<PProjInstance>& TheProjectInstances() { return library.projects(); }
}  // namespace kormel::proj
namespace kormel::tech {
plib::InstanceTable<PTechInstance>& TechInstances() { return library.techs(); }
}  // namespace kormel::tech
