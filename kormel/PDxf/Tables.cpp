// The TABLES section of a DXF drawing: applications, line types, layers and viewports, each table
// written as TABLE, its name, its number of entries, the entries and ENDTAB.
#include "PDxf/Dxf-private.h"

#include <cmath>

namespace kormel::dxf {

// Turns the table entries of a drawing into DXF groups, a group code followed by its value.
// DXF_Table::Write frames a table and lets WriteAll put out the entries, while the Write of each
// entry type starts with a group 0 naming its kind, then its name and flags. The Accepts methods
// decide by run-time type which objects a table takes, except that the application table takes
// whatever it is offered.
DXF_AppID::DXF_AppID(const char* application) : DXF_Object(application, 1) {}

void DXF_AppID::Write(GroupSink& out) const {
    if (name.empty()) return;
    out.Text(0, "APPID");
    out.Text(2, name);
    out.Short(70, flags);
}

// A null description becomes an empty text, and a long one is cut to kTextMax. The pattern is
// copied, so the caller's array is not needed afterwards, but it must hold at least count values.
DXF_LineType::DXF_LineType(const char* name, const char* description, int count, const double* elements)
    : DXF_Object(name, 0),
      description(std::string(description ? description : "").substr(0, kTextMax)),
      elements(elements, elements + count),
      totalLength(0) {
    // Gaps are negative, so the lengths are summed without their signs: 12.7 and -6.35 give 19.05.
    // The parameter hides the member of the same name, hence this->.
    for (double e : this->elements) totalLength += std::fabs(e);
}

void DXF_LineType::Write(GroupSink& out) const {
    out.Text(0, "LTYPE");
    out.Text(2, name);
    out.Short(70, flags);
    out.Text(3, description);
    out.Short(72, alignment);
    // Taken from the vector itself, so it agrees with the number of 49 groups written below.
    out.Short(73, static_cast<int16_t>(elements.size()));
    out.Real(40, totalLength);
    for (double e : elements) out.Real(49, e);
}

DXF_Layer::DXF_Layer(const char* name, int16_t colour, const char* lineType)
    : DXF_Object(name, 0), colour(colour), lineType(lineType) {}

void DXF_Layer::Write(GroupSink& out) const {
    out.Text(0, "LAYER");
    out.Text(2, name);
    out.Short(70, flags);
    out.Short(62, colour);
    out.Text(6, lineType);
}

DXF_Vport::DXF_Vport(const char* name, double centerX, double centerY, double height, double aspect)
    : DXF_Object(name, 0), centerX(centerX), centerY(centerY), height(height), aspect(aspect) {}

void DXF_Vport::Write(GroupSink& out) const {
    out.Text(0, "VPORT");
    out.Text(2, name);
    out.Short(70, flags);
    out.Real(10, 0.0);  // lower-left corner
    out.Real(20, 0.0);
    out.Real(11, 1.0);  // upper-right corner
    out.Real(21, 1.0);
    out.Real(12, centerX);
    out.Real(22, centerY);
    out.Real(13, 0.0);  // snap base
    out.Real(23, 0.0);
    out.Real(14, 1.0);  // snap spacing
    out.Real(24, 1.0);
    out.Real(15, 0.0);  // grid spacing
    out.Real(25, 0.0);
    // The direction (0, 0, 1) looks straight down the Z axis, which gives a plan view.
    out.Real(16, 0.0);  // view direction
    out.Real(26, 0.0);
    out.Real(36, 1.0);
    out.Real(17, 0.0);  // view target
    out.Real(27, 0.0);
    out.Real(37, 0.0);
    out.Real(40, height);
    out.Real(41, aspect);
    out.Real(42, 50.0);  // lens length
    out.Real(43, 0.0);   // front and back clipping planes
    out.Real(44, 0.0);
    out.Real(50, 0.0);   // snap rotation
    out.Real(51, 0.0);   // view twist
    // The position in the array selects the group: entry 1, the value 100, goes to group 72.
    const int16_t modes[] = {0, 100, 1, 1, 0, 0, 0, 0};  // groups 71 to 78
    for (int i = 0; i < 8; ++i) out.Short(71 + i, modes[i]);
}

void DXF_Table::Write(GroupSink& out) const {
    out.Text(0, "TABLE");
    out.Text(2, name);
    // In the table's head group 70 carries the number of entries, while inside an entry it carries
    // the flags.
    out.Short(70, static_cast<int16_t>(Count()));
    WriteAll(out);
    out.Text(0, "ENDTAB");
}

bool DXF_AppIdTable::Accepts(const DXF_Object&) const { return true; }

bool DXF_LineTypesTable::Accepts(const DXF_Object& object) const {
    return dynamic_cast<const DXF_LineType*>(&object) != nullptr;
}

bool DXF_LayersTable::Accepts(const DXF_Object& object) const {
    return dynamic_cast<const DXF_Layer*>(&object) != nullptr;
}

bool DXF_VportTable::Accepts(const DXF_Object& object) const {
    return dynamic_cast<const DXF_Vport*>(&object) != nullptr;
}

}  // namespace kormel::dxf
