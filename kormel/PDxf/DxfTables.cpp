// The writer's table and block operations: line types, layers, and the blocks that entities are
// collected in between Begin_Block and End_Block.
#include "PDxf/Dxf-private.h"

#include "PLib/PDebug.h"

namespace kormel::dxf {

// Adds line types, layers and blocks to the drawing by name. The adding operations check names and
// values before they append, so a refused call returns its PDXF_ERR_ code and leaves the lists as
// they were; a success returns the list's new count, which is above 0. Duplicates are found
// without regard to ASCII case. Add_Layer needs its line type in the table already, so line types
// must be added first. Begin_Block and End_Block share openBlock_, the block in progress.
int Dxf::Add_LineType(const char* name, const char* description, int count, const double* elements) {
    if (!IsTableName(name)) return ReportWrongName("Add_LineType", name);
    DXF_LineTypesTable& lineTypes = drawing_.tables.lineTypes;
    if (lineTypes.FindByName(name)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Add_Linetype: Linetype \"%s\" already exists ", name));
        return PDXF_ERR_LINETYPEEXISTS;
    }
    if (count < 0 || count > INT16_MAX || (count > 0 && !elements)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Add_LineType: Wrong element count %d", count));
        return PDXF_ERR_NAME;
    }
    auto lineType = std::make_unique<DXF_LineType>(name, description, count, elements);
    // The text is checked as the entry holds it, and before Append, so on failure lineType frees
    // the entry and the table never sees it. A description of exactly kTextMax characters still
    // passes.
    if (!IsOneLine(lineType->description.c_str(), kTextMax)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Add_LineType: Wrong description \"%s\"",
                                                        lineType->description.c_str()));
        return PDXF_ERR_NAME;
    }
    return lineTypes.Append(std::move(lineType));
}

int Dxf::Add_Layer(const char* name, int16_t colour, const char* lineType) {
    if (!IsTableName(name)) return ReportWrongName("Add_Layer", name);
    DXF_LayersTable& layers = drawing_.tables.layers;
    if (layers.FindByName(name)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Add_Layer: Layer \"%s\" already exist", name));
        return PDXF_ERR_LAYEREXISTS;
    }
    if (colour < 1 || colour > 255) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Wrong color. Object \"%s\" Color %d", "Layer", colour));
        return PDXF_ERR_COLOR;
    }
    // Null and "" both become CONTINUOUS, which every new drawing contains, so the lookup below
    // fails just for a line type the caller named.
    lineType = OrDefault(lineType, "CONTINUOUS");
    if (!drawing_.tables.lineTypes.FindByName(lineType)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Linetype not exists. Object \"%s\" Linetype \"%s\"",
                                                        "LAYER", lineType));
        return PDXF_ERR_LINETYPE;
    }
    return layers.Append(std::make_unique<DXF_Layer>(name, colour, lineType));
}

int Dxf::Begin_Block(const char* name, const char* layer) {
    if (!IsTableName(name)) return ReportWrongName("Begin_Block", name);
    layer = OrDefault(layer, "0");
    if (!IsTableName(layer)) return ReportWrongName("Begin_Block", layer);
    DXF_BlocksSection& blocks = drawing_.blocks;
    if (blocks.FindByName(name)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Block \"%s\" already exist", name));
        return PDXF_ERR_BLOCKEXISTS;
    }
    auto block = std::make_unique<DXF_Block>(name, layer);
    DXF_Block* added = block.get();
    int result = blocks.Append(std::move(block));
    // The list owns the block and openBlock_ merely points to it. The pointer outlives growth of
    // the list, which moves the unique_ptrs and not the blocks. When Append refuses, the block is
    // already destroyed, so added must not be kept.
    if (result > 0) openBlock_ = added;
    return result;
}

int Dxf::End_Block() {
    if (!openBlock_) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: End block outside block"));
        return PDXF_ERR_NOBLOCK;
    }
    openBlock_ = nullptr;
    return 0;
}

}  // namespace kormel::dxf
