// The base of every object of a DXF drawing and the owning lists that tables, blocks, polylines and
// sections keep their entries in.
#include "PDxf/Dxf-private.h"

#include <algorithm>

namespace kormel::dxf {

DXF_Object::DXF_Object(const char* name, int16_t flags) : name(name ? name : ""), flags(flags) {}

int DXF_Objects_List::Append(std::unique_ptr<DXF_Object> object) {
    if (!object || !Accepts(*object)) return PDXF_ERR_LIST;
    items.push_back(std::move(object));
    return Count();
}

DXF_Object* DXF_Objects_List::FindByName(const char* name) const {
    if (!name) return nullptr;
    for (const std::unique_ptr<DXF_Object>& item : items)
        if (SameName(item->name, name)) return item.get();
    return nullptr;
}

bool DXF_Objects_List::Remove(const DXF_Object* object) {
    auto it = std::find_if(items.begin(), items.end(),
                           [object](const std::unique_ptr<DXF_Object>& item) { return item.get() == object; });
    if (it == items.end()) return false;
    items.erase(it);
    return true;
}

void DXF_Objects_List::WriteAll(GroupSink& out) const {
    for (const std::unique_ptr<DXF_Object>& item : items) item->Write(out);
}

}  // namespace kormel::dxf
