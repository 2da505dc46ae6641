// The entities of a DXF drawing and the groups each writes: the common groups (type, layer, line
// type, colour, flags), then its own, with defaults (extrusion (0, 0, 1), thickness 0, scale 1 …)
// left out, as DXF readers assume them.
#include "PDxf/Dxf-private.h"

namespace kormel::dxf {

// Turns each kind of entity into its groups, sent to a GroupSink. Constructors fix the type name
// and the flags, and Write usually calls WriteCommon for the shared groups before adding its own.
// Two kinds skip that step and pass stored text on unchanged. A polyline is an entity and also a
// list: it writes itself, then its vertices, then the closing SEQEND. Write is const and returns
// nothing, as the sink remembers a failure.
DXF_Entity::DXF_Entity(const char* type, int16_t flags, const char* layer, const char* lineType, int16_t colour)
    : DXF_Object(type, flags), layer(layer), lineType(lineType), colour(colour) {}

// Type comes first because a 0 group starts a new entity for the reader. An empty line type or a
// colour of 0 writes no group, which readers take as BYLAYER. Flags share code 70 across the
// types, so an entity that uses 70 for something else must keep its flags at 0.
void DXF_Entity::WriteCommon(GroupSink& out) const {
    out.Text(0, name);
    out.Text(8, layer);
    if (!lineType.empty()) out.Text(6, lineType);
    if (colour != 0) out.Short(62, colour);
    if (flags != 0) out.Short(70, flags);
}

// Flag 32 marks a vertex of a 3D polyline, matching the 8 that DXF_Polyline sets; the two must
// change together.
DXF_Vertex::DXF_Vertex(const char* layer, const char* lineType, int16_t colour)
    : DXF_Entity("VERTEX", 32, layer, lineType, colour) {}

void DXF_Vertex::Write(GroupSink& out) const {
    WriteCommon(out);
    out.Point(position);
    if (startWidth != 0) out.Real(40, startWidth);
    if (endWidth != 0) out.Real(41, endWidth);
}

DXF_Line::DXF_Line(const char* layer, const char* lineType, int16_t colour)
    : DXF_Entity("LINE", 0, layer, lineType, colour) {}

void DXF_Line::Write(GroupSink& out) const {
    WriteCommon(out);
    out.Point(start);
    // Both points go through the same call, and their offsets keep them apart: offset 0 gives
    // codes 10, 20, 30 and offset 1 gives 11, 21, 31. With equal offsets the end would repeat the
    // codes of the start.
    out.Point(end);
    out.Extrusion(extrusion);
    if (thickness != 0) out.Real(39, thickness);
}

DXF_Circle::DXF_Circle(const char* layer, const char* lineType, int16_t colour)
    : DXF_Entity("CIRCLE", 0, layer, lineType, colour) {}

void DXF_Circle::Write(GroupSink& out) const {
    WriteCommon(out);
    out.Point(centre);
    out.Real(40, radius);
    out.Extrusion(extrusion);
    if (thickness != 0) out.Real(39, thickness);
}

DXF_Arc::DXF_Arc(const char* layer, const char* lineType, int16_t colour)
    : DXF_Entity("ARC", 0, layer, lineType, colour) {}

void DXF_Arc::Write(GroupSink& out) const {
    WriteCommon(out);
    out.Point(centre);
    out.Real(40, radius);
    // Both angles are written even when 0, unlike the optional values below, because an arc has no
    // default for them.
    out.Real(50, startAngle);
    out.Real(51, endAngle);
    out.Extrusion(extrusion);
    if (thickness != 0) out.Real(39, thickness);
}

DXF_3DFace::DXF_3DFace(const char* layer, const char* lineType, int16_t colour, int16_t edgeFlags)
    : DXF_Entity("3DFACE", edgeFlags, layer, lineType, colour) {}

void DXF_3DFace::Write(GroupSink& out) const {
    WriteCommon(out);  // the edge flags are the common 70
    for (const DXF_Point& corner : corners) out.Point(corner);
}

DXF_Solid::DXF_Solid(const char* layer, const char* lineType, int16_t colour)
    : DXF_Entity("SOLID", 0, layer, lineType, colour) {}

void DXF_Solid::Write(GroupSink& out) const {
    WriteCommon(out);
    for (const DXF_Point& corner : corners) out.Point(corner);
    out.Extrusion(extrusion);
    if (thickness != 0) out.Real(39, thickness);
}

DXF_Text::DXF_Text(const char* layer, const char* lineType, int16_t colour)
    : DXF_Entity("TEXT", 0, layer, lineType, colour) {}

void DXF_Text::Write(GroupSink& out) const {
    WriteCommon(out);
    out.Point(insertion);
    out.Real(40, height);
    out.Text(1, text);
    if (horizontalJustification != 0) out.Short(72, horizontalJustification);
    // A justified text is placed by its alignment point, so the point goes with either
    // justification; without it readers would put the text at the origin.
    if (horizontalJustification != 0 || verticalJustification != 0) out.Point(alignment);
    if (verticalJustification != 0) out.Short(73, verticalJustification);
    if (thickness != 0) out.Real(39, thickness);
    // The comparison is exact, so a style spelled "Standard" is written out.
    if (style != "STANDARD") out.Text(7, style);
    if (widthFactor != 1) out.Real(41, widthFactor);
    if (rotation != 0) out.Real(50, rotation);
    if (obliqueAngle != 0) out.Real(51, obliqueAngle);
    if (generationFlags != 0) out.Short(71, generationFlags);
    out.Extrusion(extrusion);
}

// The empty line type and colour 0 make WriteCommon leave out groups 6 and 62.
DXF_Attdef::DXF_Attdef(const char* layer, int16_t flags) : DXF_Entity("ATTDEF", flags, layer, "", 0) {}

void DXF_Attdef::Write(GroupSink& out) const {
    WriteCommon(out);  // the attribute flags are the common 70
    out.Point(insertion);
    if (height != 0) out.Real(40, height);
    if (!defaultValue.empty()) out.Text(1, defaultValue);
    if (!prompt.empty()) out.Text(3, prompt);
    if (!tag.empty()) out.Text(2, tag);
}

DXF_Insert::DXF_Insert(const char* layer, const char* lineType, int16_t colour, const char* blockName)
    : DXF_Entity("INSERT", 0, layer, lineType, colour), blockName(blockName) {}

void DXF_Insert::Write(GroupSink& out) const {
    WriteCommon(out);
    out.Point(insertion);
    out.Text(2, blockName);
    if (scaleX != 1) out.Real(41, scaleX);
    if (scaleY != 1) out.Real(42, scaleY);
    if (scaleZ != 1) out.Real(43, scaleZ);
    if (rotation != 0) out.Real(50, rotation);
    // In an INSERT, 70 is the column count. The constructor passes flags 0, so WriteCommon writes
    // no 70 and the code appears at most once. An array of 3 columns and 1 row writes 70 with 3
    // and no 71.
    if (columns != 1) out.Short(70, columns);
    if (rows != 1) out.Short(71, rows);
    if (columnSpacing != 0) out.Real(44, columnSpacing);
    if (rowSpacing != 0) out.Real(45, rowSpacing);
    out.Extrusion(extrusion);
}

// The type, layer and line type given to the base never reach the file, since Write bypasses
// WriteCommon. A null text becomes an empty one and writes nothing.
DXF_Dump::DXF_Dump(const char* text) : DXF_Entity("", 0, "0", "CONTINUOUS", 0), text(text ? text : "") {}

void DXF_Dump::Write(GroupSink& out) const { out.Raw(text); }

DXF_XData::DXF_XData(std::string text) : DXF_Entity("", 0, "0", "CONTINUOUS", 0), text(std::move(text)) {}

// Any common group here would start with a 0 and so begin a new entity, cutting the data off from
// the one it belongs to. The link is purely the order in the list: this object must directly
// follow its entity.
void DXF_XData::Write(GroupSink& out) const { out.Raw(text); }

DXF_Seqend::DXF_Seqend(const char* layer) : DXF_Entity("SEQEND", 0, layer, "CONTINUOUS", 0) {}

void DXF_Seqend::Write(GroupSink& out) const { WriteCommon(out); }

// Flag 8 is a 3D polyline and 1 means closed, so a closed one gets 8 + 1 = 9. The SEQEND takes the
// polyline's layer.
DXF_Polyline::DXF_Polyline(const char* layer, const char* lineType, int16_t colour, bool closed)
    : DXF_Entity("POLYLINE", closed ? 9 : 8, layer, lineType, colour), seqend(layer) {}

// Append asks this first, so anything but a vertex is refused with PDXF_ERR_LIST and cannot land
// between the polyline and its SEQEND.
bool DXF_Polyline::Accepts(const DXF_Object& object) const {
    return dynamic_cast<const DXF_Vertex*>(&object) != nullptr;
}

void DXF_Polyline::Write(GroupSink& out) const {
    WriteCommon(out);
    out.Point(DXF_Point{0, 0, 0, 0});  // the elevation point
    // Tells the reader that vertices follow until SEQEND, so this must precede WriteAll, and
    // seqend must be written last, even for an empty list.
    out.Short(66, verticesFollow);
    if (thickness != 0) out.Real(39, thickness);
    if (startWidth != 0) out.Real(40, startWidth);
    if (endWidth != 0) out.Real(41, endWidth);
    out.Extrusion(extrusion);
    WriteAll(out);
    seqend.Write(out);
}

}  // namespace kormel::dxf
