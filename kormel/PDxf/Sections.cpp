// The sections of a DXF drawing (HEADER, TABLES, BLOCKS, ENTITIES), its blocks, and the entries
// every new drawing starts with.
#include "PDxf/Dxf-private.h"

namespace kormel::dxf {

// Writes the drawing as four sections and a closing EOF. DXF_Document::Write calls each section in
// file order, with blocks ahead of the entities that may insert them. DXF_Section::Write keeps a
// DXF_SectionWriter alive while the section's WriteContent runs, so the opening groups and ENDSEC
// stay paired. The Accepts overrides decide by dynamic type what Append lets into a list.
DXF_SectionWriter::DXF_SectionWriter(GroupSink& out, const std::string& name) : out_(out) {
    out_.Text(0, "SECTION");
    out_.Text(2, name);
}

DXF_SectionWriter::~DXF_SectionWriter() { out_.Text(0, "ENDSEC"); }

void DXF_Section::Write(GroupSink& out) const {
    DXF_SectionWriter section(out, name);
    WriteContent(out);
}

void DXF_HeaderSection::WriteContent(GroupSink& out) const {
    out.Text(9, "$ACADVER");
    out.Text(1, "AC1006");
    out.Text(9, "$EXTMIN");
    out.Point(extMin);
    out.Text(9, "$EXTMAX");
    out.Point(extMax);
    out.Text(9, "$LIMMIN");
    // The limits repeat the extents but are 2D, so x and y are written singly; Point would add a
    // 30 group.
    out.Real(10, extMin.x);
    out.Real(20, extMin.y);
    out.Text(9, "$LIMMAX");
    out.Real(10, extMax.x);
    out.Real(20, extMax.y);
    out.Text(9, "$LTSCALE");
    out.Real(40, ltScale);
}

void DXF_TablesSection::WriteContent(GroupSink& out) const {
    appIds.Write(out);
    lineTypes.Write(out);
    layers.Write(out);
    vports.Write(out);
}

DXF_Block::DXF_Block(const char* name, const char* layer) : DXF_Object(name, 64), layer(layer) {}

bool DXF_Block::Accepts(const DXF_Object& object) const {
    return dynamic_cast<const DXF_Entity*>(&object) != nullptr;
}

void DXF_Block::Write(GroupSink& out) const {
    out.Text(0, "BLOCK");
    out.Text(8, layer);
    out.Text(2, name);
    out.Short(70, flags);
    out.Point(base);
    // The name goes out twice, as 2 and again as 3, and the block's entities must stay between
    // these groups and ENDBLK.
    out.Text(3, name);
    WriteAll(out);
    out.Text(0, "ENDBLK");
}

bool DXF_BlocksSection::Accepts(const DXF_Object& object) const {
    return dynamic_cast<const DXF_Block*>(&object) != nullptr;
}

void DXF_BlocksSection::WriteContent(GroupSink& out) const { WriteAll(out); }

bool DXF_EntitiesSection::Accepts(const DXF_Object& object) const {
    return dynamic_cast<const DXF_Entity*>(&object) != nullptr;
}

void DXF_EntitiesSection::WriteContent(GroupSink& out) const { WriteAll(out); }

// Seeds what the operations fall back on: line type CONTINUOUS for Add_Layer and layer 0 for
// Begin_Block. These names count as taken, so Add_Layer("0", ...) returns PDXF_ERR_LAYEREXISTS.
DXF_Document::DXF_Document() {
    tables.appIds.Append(std::make_unique<DXF_AppID>("ACAD"));
    tables.lineTypes.Append(std::make_unique<DXF_LineType>("CONTINUOUS", "Solid line", 0, nullptr));
    tables.layers.Append(std::make_unique<DXF_Layer>("0", 7, "CONTINUOUS"));
    for (const char* name : {"$MODEL_SPACE", "$PAPER_SPACE", "$PAPER_SPACE0"})
        blocks.Append(std::make_unique<DXF_Block>(name, "0"));
}

void DXF_Document::Write(GroupSink& out) const {
    header.Write(out);
    tables.Write(out);
    blocks.Write(out);
    entities.Write(out);
    out.Text(0, "EOF");
}

}  // namespace kormel::dxf
