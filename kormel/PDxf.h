// PDxf: the DXF writer. A caller fills a drawing operation by operation with line types, layers,
// blocks, polylines, entities and extended data, then writes the whole drawing as an ASCII DXF file
// (version AC1006) onto a byte stream that it opened and that it flushes and closes afterwards.
// Every operation checks its input against the drawing built so far; a refusal is reported through
// PDebug with a text beginning "PDxf: " and answered with one of the negative codes below.
#pragma once

#include <windows.h>

#include <cstdint>

class StorageIO;

// Result codes of the DXF writer (0 or a positive count means success).
enum {
    PDXF_ERR_LIST = -1,              // a list refused the object; Write: the stream reported an error
    PDXF_ERR_UNIQUENAME = -6001,     // MakeUniqueName: no buffer, or the name was cut
    PDXF_ERR_GROUPCODE = -6002,      // a group code the format does not know
    PDXF_ERR_NAME = -6003,           // a name that is empty, longer than 31 characters or not allowed
    PDXF_ERR_COLOR = -6004,          // entities 0 to 256, layers 1 to 255
    PDXF_ERR_LINETYPE = -6005,       // a line type neither in the drawing nor standard
    PDXF_ERR_LINETYPEEXISTS = -6006,
    PDXF_ERR_LAYER = -6007,          // an entity on a layer the drawing does not have
    PDXF_ERR_LAYEREXISTS = -6008,
    PDXF_ERR_BLOCKEXISTS = -6009,
    PDXF_ERR_NOBLOCK = -6010,        // End_Block without an open block
    PDXF_ERR_POLYLINEENTITY = -6011, // anything but a vertex in a polyline, a vertex outside one
    PDXF_ERR_NOPOLYLINE = -6012,     // End_Polyline without an open polyline
    PDXF_ERR_TEXT = -6013,           // a text that is empty, too long or holds a line break
    PDXF_ERR_HJUSTIFY = -6014,       // horizontal justification outside 0 to 5
    PDXF_ERR_VJUSTIFY = -6015,       // vertical justification outside 0 to 3
    PDXF_ERR_TEXTFLAGS = -6016,      // text generation flags other than 0, 2 or 4
    PDXF_ERR_XDATAOPEN = -6017,      // XDataBegin while extended data is open
    PDXF_ERR_XDATANOTCLOSED = -6018, // an entity while extended data is open
    PDXF_ERR_XDATAADD = -6019,       // XDataAdd without open extended data
    PDXF_ERR_XDATAVALUE = -6020,     // an extended-data value that is missing or does not fit its code
    PDXF_ERR_XDATACODE = -6021,      // an extended-data group code the format does not allow
    PDXF_ERR_XDATAEND = -6022,       // XDataEnd without open extended data
    PDXF_ERR_XDATABRACES = -6023,    // the "{" and "}" control groups do not pair up
    PDXF_ERR_ATTDEF = -6024,         // an attribute definition's default, prompt or tag
    PDXF_ERR_ATTDEFFLAGS = -6025,    // attribute flags outside 1 to 15
};

// Table names (layers, line types, blocks, applications) are 1 to 31 characters without control
// characters and without any of < > / \ " : ; ? * | = `; names are matched whole and without regard
// to case, as DXF readers match them. A missing layer name means "0", a missing line type
// "CONTINUOUS". Colours: 1 to 255 a colour number, 0 and 256 "by layer" for entities.
// Each operation returns 0 or the new length of the list it added to, else a code above.
class ZEF_EXPORT PDxf {
 public:
    // A new, empty drawing with the application "ACAD", the line type "CONTINUOUS", the layer "0"
    // (colour 7) and the blocks "$MODEL_SPACE", "$PAPER_SPACE" and "$PAPER_SPACE0"; null without
    // memory. The caller deletes it.
    static PDxf* Get();
    virtual ~PDxf();

    // Writes the whole drawing (HEADER, TABLES, BLOCKS, ENTITIES, EOF); adds the viewport "*ACTIVE"
    // first when there is none. May be called again. 0, or -1 when the stream reports an error.
    virtual int Write(StorageIO* out) = 0;
    // prefix (or null) + "_YYYYMMDDhhmmss_" (the time the drawing was made) + a number raised by
    // each call, cut to min(size, 31) - 1 characters and terminated. 0, or -6001 when buffer is
    // null, size is below 1 or the name had to be cut.
    virtual int MakeUniqueName(const char* prefix, char* buffer, int size) = 0;
    // The header's extents (all 0 until set). 0.
    virtual int SetExtents(double minX, double minY, double minZ, double maxX, double maxY, double maxZ) = 0;
    // Replaces the viewport "*ACTIVE" by one with this centre, height and aspect ratio; the
    // viewport table's new length.
    virtual int SetActiveView(double centerX, double centerY, double height, double aspect) = 0;
    // The header's line-type scale (0 until set). 0.
    virtual int SetLtScale(double scale) = 0;

    // A line type of count pattern lengths (positive a dash, negative a gap, 0 a dot); the
    // description is kept up to 255 characters. -6003 (name, count, or a description holding a
    // control character), -6006.
    virtual int Add_LineType(const char* name, const char* description, int count, const double* elements) = 0;
    // A layer with colour 1 to 255 and a line type of the drawing (null: "CONTINUOUS").
    // -6003, -6008, -6004, -6005.
    virtual int Add_Layer(const char* name, int16_t colour, const char* lineType) = 0;
    // A block (on layer, null: "0") that the following entities go into until End_Block; the
    // blocks section's new length. -6003, -6009.
    virtual int Begin_Block(const char* name, const char* layer) = 0;
    virtual int End_Block() = 0;  // 0, or -6010
    // A 3D polyline (closed or open) that the following vertices go into until End_Polyline.
    virtual int Begin_Polyline(const char* layer, bool closed, double thickness, double startWidth,
                               double endWidth, double extrusionX, double extrusionY, double extrusionZ,
                               const char* lineType, int16_t colour) = 0;
    virtual int End_Polyline() = 0;  // 0, or -6012
    // A vertex of the open polyline; without one -6011.
    virtual int Add_Vertex(const char* layer, double x, double y, double z, double startWidth, double endWidth,
                           const char* lineType, int16_t colour) = 0;

    // Entities. Each goes into the open polyline (vertices only), else the open block, else the
    // entities section. Refusals: -6018 while extended data is open, -6007 unknown layer, -6005
    // unknown line type (a standard one is added by itself), -6004 colour, -6011 in a polyline.
    // An extrusion of (0, 0, 1) is the default and is not written.
    virtual int Add_Line(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2,
                         double extrusionX, double extrusionY, double extrusionZ, const char* lineType,
                         int16_t colour, double thickness) = 0;
    virtual int Add_Circle(const char* layer, double x, double y, double z, double radius, double extrusionX,
                           double extrusionY, double extrusionZ, const char* lineType, int16_t colour,
                           double thickness) = 0;
    // Angles in degrees, counter-clockwise.
    virtual int Add_Arc(const char* layer, double x, double y, double z, double radius, double startAngle,
                        double endAngle, double extrusionX, double extrusionY, double extrusionZ,
                        const char* lineType, int16_t colour, double thickness) = 0;
    // edgeFlags: 1, 2, 4, 8 hide the first, second, third, fourth edge.
    virtual int Add_3DFace(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2,
                           double x3, double y3, double z3, double x4, double y4, double z4, int16_t edgeFlags,
                           const char* lineType, int16_t colour) = 0;
    virtual int Add_Solid(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2,
                          double x3, double y3, double z3, double x4, double y4, double z4, double extrusionX,
                          double extrusionY, double extrusionZ, const char* lineType, int16_t colour,
                          double thickness) = 0;
    // One line of 1 to 255 characters (-6013); generation flags 0, 2 (mirrored in x) or 4 (upside
    // down) (-6016); horizontal justification 0 to 5 (-6014), vertical 0 to 3 (-6015). A justified
    // text is placed at the alignment point.
    virtual int Add_Text(const char* layer, double x, double y, double z, double height, const char* text,
                         int16_t horizontalJustification, double alignX, double alignY, double alignZ,
                         int16_t verticalJustification, int16_t generationFlags, double extrusionX,
                         double extrusionY, double extrusionZ, const char* lineType, int16_t colour,
                         double thickness, double widthFactor, double rotation, int16_t obliqueAngle) = 0;
    // An attribute definition: default value, prompt and tag of 1 to 255 characters on one line
    // (-6024), attribute flags 1 to 15 (-6025).
    virtual int Add_Attdef(const char* layer, double x, double y, double z, const char* defaultValue,
                           const char* prompt, const char* tag, double height, int16_t flags) = 0;
    // A block reference; the block may be defined before or after it (-6003 for a bad name).
    virtual int Add_Insert(const char* layer, const char* blockName, double x, double y, double z,
                           double extrusionX, double extrusionY, double extrusionZ, double scaleX, double scaleY,
                           double scaleZ, double rotation, int16_t columns, int16_t rows, double columnSpacing,
                           double rowSpacing, const char* lineType, int16_t colour) = 0;
    // Text written into the file unchanged at this place (the caller's own groups).
    virtual int Add_Dump(const char* text) = 0;

    // Extended data of the entity added last: XDataBegin registers the application (1 to 31
    // characters, -6003) and starts the data with its 1001 group and the caller's own groups
    // (text, or null); XDataAdd appends one group (codes 1000-1005, 1010-1013, 1020-1023,
    // 1030-1033, 1040-1042, 1070, 1071; a value of at most 255 characters on one line that fits
    // its code); XDataEnd closes it once its "{" and "}" groups pair up.
    virtual int XDataBegin(const char* appName, const char* text) = 0;
    virtual int XDataAdd(int code, const char* value) = 0;
    virtual int XDataEnd() = 0;
};
