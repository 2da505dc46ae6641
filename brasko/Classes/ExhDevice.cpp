// The room's exhaust device: its defaults from the settings and the product, its CAD keys stored
// as tab-joined texts, and the product queries at the airflow of one exhaust device.
#include "Classes/DBExhDevice.h"

#include "Bl/BLDll.h"
#include "Bl/BLText.h"
#include "Calculation/DeviceCalc.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/ObjFactory.h"
#include "PProj/PProj.h"
#include "PTech/PTech.h"

#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps an exhaust device's own fields, stores its keys beside them and answers product queries
// for it. Construction binds two fields to project attributes and fills in the defaults; Load and
// Save then run the base class's storage first and handle the keys themselves as two parallel
// texts matched by position. Sound level, pressure drop and measuring pressure go through
// GetAirflowPerDevice, which depends on the current room's exhaust airflow and count and not on
// the device's own Airflow.
constexpr int kAttKeyClass = 1511;
constexpr int kAttKeyPart = 1512;

// The tab-separated fields of a text (a text without a tab is one field).
std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        // Empty fields are kept so that positions survive: "a", two tabs and "b" give three fields
        // with an empty middle one, and an empty text gives one empty field.
        const size_t tab = text.find('\t', start);
        fields.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// The text cut to the field's room, terminated.
void CopyField(char* out, size_t room, const std::string& text) {
    // One byte is kept for the terminator, so room must be at least 1: with room 8, a text of 10
    // characters is cut to 7.
    const size_t n = std::min(text.size(), room - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// The counted text of an attribute of the record, or empty (absent: *present false).
std::string ReadText(int hPrj, int id, int attid, bool* present) {
    short count = 0;
    char* data = static_cast<char*>(Proj_GetAtt(hPrj, id, attid, &count, nullptr, 0));
    *present = data != nullptr;
    std::string text;
    if (data) {
        // The data is taken by its count, not up to a zero byte. A negative count becomes 0,
        // because the cast would otherwise turn it into a huge length.
        text.assign(data, static_cast<size_t>(count > 0 ? count : 0));
        Proj_ReleaseAtt(data);
    }
    return text;
}

DB_Room* CurrentRoomOf(C_BLDll* owner) { return owner->Project ? owner->Project->GetCurrentRoom() : nullptr; }

}  // namespace

DB_ExhDevice::DB_ExhDevice(int32_t id, C_BLDll* owner, const char* name)
    : CDB_Part(id, owner, TYPEID_EXHDEVICE, 0, name), Airflow(0), DamperMode(1), DamperFlag(2), KFactor(0) {
    // DamperFlag and KFactor get no binding here; SetDefaults reads them from the product data by
    // Name.
    AddBinding(&Airflow, 1406, 1, sizeof Airflow);
    AddBinding(&DamperMode, 1225, 1, sizeof DamperMode);
    SetDefaults();
}

int DB_ExhDevice::SetDefaults() {
    SetDefaultPosition();
    Airflow = Owner->Units.ConvertFlow(ClampedDefault(Owner, "ExhaustDeviceAirflow_l_s"), 82722, -1, 2);
    DamperMode = static_cast<int32_t>(ClampedDefault(Owner, "ExhaustDamper_Combo"));
    DamperFlag = Tech_GetIntAtt(Owner->TechDb, const_cast<char*>("clE"), Name, 1103, 0);
    KFactor = Tech_GetFloatAtt(Owner->TechDb, const_cast<char*>("AED"), Name, 1410, 0);
    // The keys are blanked in place, so their number stays the same.
    for (PART_KEY& key : Keys) key.Set(nullptr, nullptr);
    return 0;
}

int DB_ExhDevice::Load() {
    const int result = CDB_Obj::Load();
    Keys.clear();
    bool haveClasses = false, haveParts = false;
    const std::string classes = ReadText(Owner->ProjectDb, Id, kAttKeyClass, &haveClasses);
    const std::string parts = ReadText(Owner->ProjectDb, Id, kAttKeyPart, &haveParts);
    // Both texts are needed, since a key is built from the same position in each. The shorter one
    // sets the number of keys: three fields against two give two keys.
    if (haveClasses && haveParts) {
        const std::vector<std::string> classFields = Fields(classes);
        const std::vector<std::string> partFields = Fields(parts);
        for (size_t i = 0; i < classFields.size() && i < partFields.size(); ++i) {
            PART_KEY key{};
            CopyField(key.AcadHandle, sizeof key.AcadHandle, classFields[i]);
            CopyField(key.PartID, sizeof key.PartID, partFields[i]);
            Keys.push_back(key);
        }
    }
    return result;
}

int DB_ExhDevice::Save() {
    int result = CDB_Obj::Save();
    // Every key keeps its position: a tab goes between entries even when a value is empty, so the
    // two texts stay aligned field by field.
    std::string classes, parts;
    for (size_t i = 0; i < Keys.size(); ++i) {
        if (i > 0) {
            classes += '\t';
            parts += '\t';
        }
        // The length is bounded by the field, so a value that fills it without a terminator is not
        // read past its end.
        classes.append(Keys[i].AcadHandle, strnlen(Keys[i].AcadHandle, sizeof Keys[i].AcadHandle));
        parts.append(Keys[i].PartID, strnlen(Keys[i].PartID, sizeof Keys[i].PartID));
    }
    for (const auto& [attid, text] : {std::pair<int, const std::string*>{kAttKeyClass, &classes},
                                      std::pair<int, const std::string*>{kAttKeyPart, &parts}}) {
        // The attribute's count is a short, so a text above 32767 bytes cannot be passed on and
        // ends the save.
        if (text->size() > 0x7FFF) return -1;
        const int r = Proj_SetAtt(Owner->ProjectDb, Id, attid, static_cast<short>(text->size()),
                                  const_cast<char*>(text->data()));
        if (r != 0) result = r;
    }
    return result;
}

double DB_ExhDevice::GetAirflowPerDevice() {
    DB_Room* room = CurrentRoomOf(Owner);
    // Without a current room or a positive count there is nothing to divide, and the airflow is 0.
    // Otherwise an exhaust airflow of 300 over 3 devices gives 100, which is then converted to
    // unit 82722.
    if (!room || room->ExhaustCount <= 0) return 0;
    return Owner->Units.ConvertFlow(room->ExhaustAirflow / room->ExhaustCount, -1, 82722, -1);
}

double DB_ExhDevice::GetSoundLevel(int damperMode, int filterId) {
    return GetSoundSpectrum(Owner->KandoriDb, Name, "AED", damperMode, filterId, GetAirflowPerDevice(), nullptr);
}

double DB_ExhDevice::GetPressureDrop(int damperMode) {
    // The leading :: is needed: inside the class the plain name finds the member function, which
    // hides the product query of the same name.
    return ::GetPressureDrop(Owner->KandoriDb, Name, "AED", damperMode, GetAirflowPerDevice(), nullptr);
}

int DB_ExhDevice::GetPressureDropText(char* text, int size, int pressureUnit) {
    if (!text) return -1;
    double drops[3];
    for (int mode = 1; mode <= 3; ++mode) drops[mode - 1] = GetPressureDrop(mode);
    // This test has to come before the zeroing below: with DamperFlag 2 and three negative drops,
    // the later values would be -1, 0 and 0, and the missing data would go unnoticed.
    if (drops[0] < 0 && drops[1] < 0 && drops[2] < 0) {
        if (size > 0) {
            BL_CopyText(text, static_cast<size_t>(size), "no data");
        }
        return -2;
    }
    if (DamperFlag == 2) drops[1] = drops[2] = 0;
    for (double& drop : drops) drop = Owner->Units.ConvertPressure(drop, 82721, pressureUnit, 2);
    const bool pascal = pressureUnit == 82721;
    Owner->FormatValueLimits(text, size, drops[0], drops[1], drops[2], pascal ? 5 : 0.2, pascal ? 500 : 20,
                             pascal ? 0 : 1, 0);
    return 0;
}

double DB_ExhDevice::GetMeasuringPressure() {
    if (KFactor == 0) return -1;
    // The pressure is the square of airflow over KFactor: 60 over 20 gives 3, so the result is 9.
    // A KFactor of 0 has been answered with -1 before the division.
    const double ratio = GetAirflowPerDevice() / KFactor;
    return ratio * ratio;
}

int DB_ExhDevice::ConvertUnits(int, int flowUnit, int, int, int) {
    Airflow = Owner->Units.ConvertFlow(Airflow, -1, flowUnit, 2);
    return 0;
}
