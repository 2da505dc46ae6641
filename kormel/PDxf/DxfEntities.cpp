// The writer's entity operations: each builds its entity and hands it to AddEntity, which checks it
// against the drawing and puts it into the innermost open container (polyline, block, section).
#include "PDxf/Dxf-private.h"

#include "PLib/PDebug.h"

#include <cstring>

namespace kormel::dxf {

namespace {

// The default is looked up in the layers table like any name the caller gives.
const char* LayerOr0(const char* layer) { return OrDefault(layer, "0"); }
// Without this default an omitted line type would stay empty, and AddEntity would skip its table
// check.
const char* LineTypeOrContinuous(const char* lineType) { return OrDefault(lineType, "CONTINUOUS"); }

// An attribute definition's text: 1 to 255 characters on one line.
bool IsAttdefText(const char* text) { return text && *text && IsOneLine(text, kTextMax); }

}  // namespace

// Takes ownership and runs the checks in a fixed order, so an entity with several faults gets the
// code of the first. Each early return destroys the entity through its unique_ptr and leaves the
// containers as they were. On success the result is the container's new length, which is at least
// 1.
int Dxf::AddEntity(std::unique_ptr<DXF_Entity> entity) {
    // Points into the entity's own name, so it may be used only until the entity is moved into a
    // list.
    const char* type = entity->name.c_str();
    if (openXData_) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: XData is not closed"));
        return PDXF_ERR_XDATANOTCLOSED;
    }
    // Layers are not created on demand, unlike standard line types: the layer has to be in the
    // table before the entity comes. The lookup ignores case, so "walls" finds "WALLS".
    if (!drawing_.tables.layers.FindByName(entity->layer.c_str())) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Layer not exist. Object \"%s\" Layer \"%s\"", type,
                                                        entity->layer.c_str()));
        return PDXF_ERR_LAYER;
    }
    // An empty line type (attribute definitions) writes no group 6 and needs no table entry.
    const char* lineType = entity->lineType.c_str();
    // The order of the three tests matters: an empty name stops at the first, a known one at the
    // second, and only an unknown name tries to add a standard line type. That attempt fails
    // without a report, so the message below is the one the user sees.
    if (*lineType && !drawing_.tables.lineTypes.FindByName(lineType) && AddStandardLineType(lineType) != 0) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Linetype not exists. Object \"%s\" Linetype \"%s\"",
                                                        type, lineType));
        return PDXF_ERR_LINETYPE;
    }
    // Both ends are allowed: 0 leaves group 62 out and 256 is DXF's BYLAYER. -1 and 257 are
    // refused.
    if (entity->colour < 0 || entity->colour > 256) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Wrong color. Object \"%s\" Color %d", type,
                                                        entity->colour));
        return PDXF_ERR_COLOR;
    }
    // A vertex belongs to the polyline before it; readers would take a stray one for part of the
    // previous polyline or drop that polyline's end.
    if (!openPolyline_ && dynamic_cast<const DXF_Vertex*>(entity.get())) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Wrong entity \"%s\" outside polyline", type));
        return PDXF_ERR_POLYLINEENTITY;
    }
    std::string typeName = entity->name;  // the entity is gone once a list refuses it
    // From here on entity is empty and type may point to freed memory; only typeName is still
    // usable.
    int result = Container().Append(std::move(entity));
    // An open polyline accepts vertices only, so a line added before End_Polyline passes the
    // checks above, gets -1 from Append and is turned into this code. The polyline stays open and
    // keeps its vertices.
    if (result < 0 && openPolyline_) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Wrong entity \"%s\" in polyline", typeName.c_str()));
        return PDXF_ERR_POLYLINEENTITY;
    }
    return result;
}

int Dxf::Begin_Polyline(const char* layer, bool closed, double thickness, double startWidth, double endWidth,
                        double extrusionX, double extrusionY, double extrusionZ, const char* lineType,
                        int16_t colour) {
    auto polyline = std::make_unique<DXF_Polyline>(LayerOr0(layer), LineTypeOrContinuous(lineType), colour, closed);
    polyline->thickness = thickness;
    polyline->startWidth = startWidth;
    polyline->endWidth = endWidth;
    polyline->extrusion = DXF_Extrusion{extrusionX, extrusionY, extrusionZ};
    // The container will own the polyline; this plain pointer is taken before the move so that the
    // writer can still reach it afterwards.
    DXF_Polyline* added = polyline.get();
    int result = AddEntity(std::move(polyline));
    // Set only after AddEntity accepts it, because Container looks at openPolyline_: set earlier,
    // the polyline would be offered to itself as a vertex. A polyline begun while another is open
    // is refused for that same reason, and the first one stays open.
    if (result > 0) openPolyline_ = added;
    return result;
}

// Closing only forgets the pointer. The polyline already sits in its block or section and brings
// its own SEQEND, so nothing is added here; the next entity goes to the open block or the entities
// section.
int Dxf::End_Polyline() {
    if (!openPolyline_) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: End polyline outside polyline"));
        return PDXF_ERR_NOPOLYLINE;
    }
    openPolyline_ = nullptr;
    return 0;
}

// Needs an open polyline, which AddEntity checks. Layer, line type and colour are not inherited
// from that polyline: a null layer means "0" even when the polyline lies on another layer.
int Dxf::Add_Vertex(const char* layer, double x, double y, double z, double startWidth, double endWidth,
                    const char* lineType, int16_t colour) {
    auto vertex = std::make_unique<DXF_Vertex>(LayerOr0(layer), LineTypeOrContinuous(lineType), colour);
    vertex->position = DXF_Point{0, x, y, z};
    vertex->startWidth = startWidth;
    vertex->endWidth = endWidth;
    return AddEntity(std::move(vertex));
}

int Dxf::Add_Line(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2,
                  double extrusionX, double extrusionY, double extrusionZ, const char* lineType, int16_t colour,
                  double thickness) {
    auto line = std::make_unique<DXF_Line>(LayerOr0(layer), LineTypeOrContinuous(lineType), colour);
    line->start = DXF_Point{0, x1, y1, z1};
    // Offset 1 puts the end point into groups 11, 21 and 31, next to the start point's 10, 20 and
    // 30. With equal offsets a reader could not tell the two points apart.
    line->end = DXF_Point{1, x2, y2, z2};
    line->extrusion = DXF_Extrusion{extrusionX, extrusionY, extrusionZ};
    line->thickness = thickness;
    return AddEntity(std::move(line));
}

int Dxf::Add_Circle(const char* layer, double x, double y, double z, double radius, double extrusionX,
                    double extrusionY, double extrusionZ, const char* lineType, int16_t colour, double thickness) {
    auto circle = std::make_unique<DXF_Circle>(LayerOr0(layer), LineTypeOrContinuous(lineType), colour);
    circle->centre = DXF_Point{0, x, y, z};
    circle->radius = radius;
    // The direction is kept as given, without normalising; (0, 0, 1) leaves groups 210 to 230 out.
    circle->extrusion = DXF_Extrusion{extrusionX, extrusionY, extrusionZ};
    circle->thickness = thickness;
    return AddEntity(std::move(circle));
}

int Dxf::Add_Arc(const char* layer, double x, double y, double z, double radius, double startAngle,
                 double endAngle, double extrusionX, double extrusionY, double extrusionZ, const char* lineType,
                 int16_t colour, double thickness) {
    auto arc = std::make_unique<DXF_Arc>(LayerOr0(layer), LineTypeOrContinuous(lineType), colour);
    arc->centre = DXF_Point{0, x, y, z};
    arc->radius = radius;
    // The angles are stored unconverted and in the order given: 270 and 90 are not swapped, since
    // the order decides which part of the circle is drawn.
    arc->startAngle = startAngle;
    arc->endAngle = endAngle;
    arc->extrusion = DXF_Extrusion{extrusionX, extrusionY, extrusionZ};
    arc->thickness = thickness;
    return AddEntity(std::move(arc));
}

int Dxf::Add_3DFace(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2,
                    double x3, double y3, double z3, double x4, double y4, double z4, int16_t edgeFlags,
                    const char* lineType, int16_t colour) {
    auto face = std::make_unique<DXF_3DFace>(LayerOr0(layer), LineTypeOrContinuous(lineType), colour, edgeFlags);
    // Each corner's offset equals its index, so the third corner goes to groups 12, 22 and 32. A
    // triangle still needs four corners; by DXF custom the fourth repeats the third.
    face->corners[0] = DXF_Point{0, x1, y1, z1};
    face->corners[1] = DXF_Point{1, x2, y2, z2};
    face->corners[2] = DXF_Point{2, x3, y3, z3};
    face->corners[3] = DXF_Point{3, x4, y4, z4};
    return AddEntity(std::move(face));
}

int Dxf::Add_Solid(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                   double y3, double z3, double x4, double y4, double z4, double extrusionX, double extrusionY,
                   double extrusionZ, const char* lineType, int16_t colour, double thickness) {
    auto solid = std::make_unique<DXF_Solid>(LayerOr0(layer), LineTypeOrContinuous(lineType), colour);
    // Corners keep the caller's order, and DXF joins a solid's corners crosswise: a unit square is
    // (0,0), (1,0), (0,1), (1,1). Passing them around the outline gives a bow tie.
    solid->corners[0] = DXF_Point{0, x1, y1, z1};
    solid->corners[1] = DXF_Point{1, x2, y2, z2};
    solid->corners[2] = DXF_Point{2, x3, y3, z3};
    solid->corners[3] = DXF_Point{3, x4, y4, z4};
    solid->extrusion = DXF_Extrusion{extrusionX, extrusionY, extrusionZ};
    solid->thickness = thickness;
    return AddEntity(std::move(solid));
}

// The text's own checks come before the entity is built, so a wrong text or flag is reported ahead
// of a missing layer. The text style has no parameter and stays at the entity's default,
// "STANDARD".
int Dxf::Add_Text(const char* layer, double x, double y, double z, double height, const char* text,
                  int16_t horizontalJustification, double alignX, double alignY, double alignZ,
                  int16_t verticalJustification, int16_t generationFlags, double extrusionX, double extrusionY,
                  double extrusionZ, const char* lineType, int16_t colour, double thickness, double widthFactor,
                  double rotation, int16_t obliqueAngle) {
    // Null and empty are tested first, so IsOneLine gets a real string. A text of 255 characters
    // passes, one of 256 does not.
    if (!text || !*text || !IsOneLine(text, kTextMax)) {
        const char* shown = text ? text : "";
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Wrong text \"%s\" length %d ", shown,
                                                        static_cast<int>(std::strlen(shown))));
        return PDXF_ERR_TEXT;
    }
    // Only one of the two flags may be set: the sum 6 is refused as well.
    if (generationFlags != 0 && generationFlags != 2 && generationFlags != 4) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Wrong text generation flag \"%d\" [2|4]",
                                                        generationFlags));
        return PDXF_ERR_TEXTFLAGS;
    }
    if (horizontalJustification < 0 || horizontalJustification > 5) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Wrong text horizontal justifying flag \"%d\" [0..5]",
                                                        horizontalJustification));
        return PDXF_ERR_HJUSTIFY;
    }
    if (verticalJustification < 0 || verticalJustification > 3) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Wrong text vertical justifying flag \"%d\" [0..3]",
                                                        verticalJustification));
        return PDXF_ERR_VJUSTIFY;
    }
    auto entity = std::make_unique<DXF_Text>(LayerOr0(layer), LineTypeOrContinuous(lineType), colour);
    entity->insertion = DXF_Point{0, x, y, z};
    entity->height = height;
    entity->text = text;
    // Offset 1 keeps the alignment point apart from the insertion point. It is stored whatever the
    // justification is.
    entity->alignment = DXF_Point{1, alignX, alignY, alignZ};
    entity->horizontalJustification = horizontalJustification;
    entity->verticalJustification = verticalJustification;
    entity->thickness = thickness;
    entity->widthFactor = widthFactor;
    entity->rotation = rotation;
    // The parameter is a 16-bit integer, so the oblique angle has whole units only, while rotation
    // may have a fraction.
    entity->obliqueAngle = obliqueAngle;
    entity->generationFlags = generationFlags;
    entity->extrusion = DXF_Extrusion{extrusionX, extrusionY, extrusionZ};
    return AddEntity(std::move(entity));
}

int Dxf::Add_Attdef(const char* layer, double x, double y, double z, const char* defaultValue, const char* prompt,
                    const char* tag, double height, int16_t flags) {
    // Pairing each value with its parameter's name lets one loop check all three and name the
    // first wrong one in the report; later ones are not looked at.
    const struct {
        const char* parameter;
        const char* value;
    } texts[] = {{"DefaultValue", defaultValue}, {"PromptString", prompt}, {"TagString", tag}};
    for (const auto& t : texts) {
        if (IsAttdefText(t.value)) continue;
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Attdef: wrong parameter %s value %s", t.parameter,
                                                        t.value ? t.value : ""));
        return PDXF_ERR_ATTDEF;
    }
    // The range allows any combination of the four low bits but not 0, so at least one flag must
    // be set: 8 + 1 = 9 passes, 16 does not.
    if (flags < 1 || flags > 15) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: Attdef: wrong parameter flag value %d", flags));
        return PDXF_ERR_ATTDEFFLAGS;
    }
    auto attdef = std::make_unique<DXF_Attdef>(LayerOr0(layer), flags);
    attdef->insertion = DXF_Point{0, x, y, z};
    attdef->height = height;
    // The loop above has ruled out null for all three, which these string assignments rely on.
    attdef->defaultValue = defaultValue;
    attdef->prompt = prompt;
    attdef->tag = tag;
    return AddEntity(std::move(attdef));
}

int Dxf::Add_Insert(const char* layer, const char* blockName, double x, double y, double z, double extrusionX,
                    double extrusionY, double extrusionZ, double scaleX, double scaleY, double scaleZ,
                    double rotation, int16_t columns, int16_t rows, double columnSpacing, double rowSpacing,
                    const char* lineType, int16_t colour) {
    // Only the form of the name is checked, and the blocks are not searched, so 0 or more inserts
    // may be added before their block. The caller has to see to it that the block is defined.
    if (!IsTableName(blockName)) return ReportWrongName("Add_Insert", blockName);
    auto insert =
        std::make_unique<DXF_Insert>(LayerOr0(layer), LineTypeOrContinuous(lineType), colour, blockName);
    insert->insertion = DXF_Point{0, x, y, z};
    insert->extrusion = DXF_Extrusion{extrusionX, extrusionY, extrusionZ};
    insert->scaleX = scaleX;
    insert->scaleY = scaleY;
    insert->scaleZ = scaleZ;
    insert->rotation = rotation;
    // The counts and spacings describe a grid of copies: 3 columns and 2 rows draw the block six
    // times, 1 and 1 once.
    insert->columns = columns;
    insert->rows = rows;
    insert->columnSpacing = columnSpacing;
    insert->rowSpacing = rowSpacing;
    return AddEntity(std::move(insert));
}

// A dump passes the same checks as a drawn entity, so it is refused while extended data or a
// polyline is open.
int Dxf::Add_Dump(const char* text) { return AddEntity(std::make_unique<DXF_Dump>(text)); }

}  // namespace kormel::dxf
