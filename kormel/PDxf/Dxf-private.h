// The DXF writer's object model: every table entry, block, entity and section of a drawing is an
// object that writes its own groups (GroupWriter.cpp formats each group); Dxf is the one
// implementation of PDxf and holds the drawing with its open block, polyline and extended data.
// Private to PDxf.
#pragma once

#include "PDxf.h"
#include "PDxf/DxfGroupWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class StorageIO;

namespace kormel::dxf {

constexpr size_t kNameMax = 31;   // table names (layers, line types, blocks, applications)
constexpr size_t kTextMax = 255;  // any other text of one group

// ---- names and texts (Names.cpp) ----------------------------------------------------------------
// Whole-name comparison without regard to case (ASCII letters), as DXF readers compare names.
bool SameName(const std::string& a, const char* b);
// 1 to 31 characters, none of them a control character or one of < > / \ " : ; ? * | = `.
bool IsTableName(const char* name);
// At most max characters and no control character (a line break would end the group's value).
bool IsOneLine(const char* text, size_t max);
// Reports a name that IsTableName refuses, for the operation; -6003.
int ReportWrongName(const char* operation, const char* name);
// The text, or fallback when it is null or empty.
const char* OrDefault(const char* text, const char* fallback);

// ---- groups (GroupWriter.cpp; DXF_WriteGroup in DxfGroupWriter.h) -------------------------------
struct DXF_Point {
    int offset;  // 0 to 3: the point's groups are 10+offset, 20+offset, 30+offset
    double x, y, z;
};

struct DXF_Extrusion {
    double x, y, z;
};

// The stream the drawing's objects write their groups to (through DXF_WriteGroup); it remembers
// whether any line failed, since writing never stops early.
class GroupSink {
 public:
    explicit GroupSink(StorageIO* out) : out_(out) {}
    void Text(int code, const std::string& text);
    void Real(int code, double value);
    void Short(int code, int16_t value);
    void Point(const DXF_Point& point);  // 10+offset, 20+offset, 30+offset
    // 210, 220, 230, only when the extrusion is not (0, 0, 1).
    void Extrusion(const DXF_Extrusion& extrusion);
    void Raw(const std::string& bytes);  // written unchanged
    bool Failed() const { return failed_; }

 private:
    void Check(int result);
    StorageIO* out_;
    bool failed_ = false;
};

// ---- objects and lists (Objects.cpp) ------------------------------------------------------------
class DXF_Object {
 public:
    DXF_Object(const char* name, int16_t flags);
    virtual ~DXF_Object() = default;
    virtual void Write(GroupSink& out) const = 0;  // the object's groups

    std::string name;  // a table entry's or block's name, an entity's type
    int16_t flags;     // group 70
};

class DXF_Objects_List {
 public:
    virtual ~DXF_Objects_List() = default;
    virtual bool Accepts(const DXF_Object& object) const = 0;

    // Adds the object when the list accepts it: the new length; else -1 and the object is deleted.
    int Append(std::unique_ptr<DXF_Object> object);
    // The first entry whose name is the whole name (SameName), or null.
    DXF_Object* FindByName(const char* name) const;
    // Deletes the entry; false when it is not in the list.
    bool Remove(const DXF_Object* object);
    void WriteAll(GroupSink& out) const;  // every entry in order
    int Count() const { return static_cast<int>(items.size()); }

    std::vector<std::unique_ptr<DXF_Object>> items;
};

// ---- entities (Entities.cpp) --------------------------------------------------------------------
class DXF_Entity : public DXF_Object {
 public:
    DXF_Entity(const char* type, int16_t flags, const char* layer, const char* lineType, int16_t colour);
    // 0 the type, 8 the layer, 6 the line type when not empty, 62 the colour when not 0, 70 the
    // flags when not 0.
    void WriteCommon(GroupSink& out) const;

    std::string layer;
    std::string lineType;  // empty: no group 6
    int16_t colour;
};

class DXF_Vertex : public DXF_Entity {
 public:
    DXF_Vertex(const char* layer, const char* lineType, int16_t colour);
    void Write(GroupSink& out) const override;
    DXF_Point position{0, 0, 0, 0};
    double startWidth = 0, endWidth = 0;
};

class DXF_Line : public DXF_Entity {
 public:
    DXF_Line(const char* layer, const char* lineType, int16_t colour);
    void Write(GroupSink& out) const override;
    DXF_Point start{0, 0, 0, 0}, end{1, 0, 0, 0};
    DXF_Extrusion extrusion{0, 0, 1};
    double thickness = 0;
};

class DXF_Circle : public DXF_Entity {
 public:
    DXF_Circle(const char* layer, const char* lineType, int16_t colour);
    void Write(GroupSink& out) const override;
    DXF_Point centre{0, 0, 0, 0};
    double radius = 0;
    DXF_Extrusion extrusion{0, 0, 1};
    double thickness = 0;
};

class DXF_Arc : public DXF_Entity {
 public:
    DXF_Arc(const char* layer, const char* lineType, int16_t colour);
    void Write(GroupSink& out) const override;
    DXF_Point centre{0, 0, 0, 0};
    double radius = 0, startAngle = 0, endAngle = 0;
    DXF_Extrusion extrusion{0, 0, 1};
    double thickness = 0;
};

class DXF_3DFace : public DXF_Entity {
 public:
    DXF_3DFace(const char* layer, const char* lineType, int16_t colour, int16_t edgeFlags);
    void Write(GroupSink& out) const override;
    DXF_Point corners[4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}};
};

class DXF_Solid : public DXF_Entity {
 public:
    DXF_Solid(const char* layer, const char* lineType, int16_t colour);
    void Write(GroupSink& out) const override;
    DXF_Point corners[4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}};
    DXF_Extrusion extrusion{0, 0, 1};
    double thickness = 0;
};

class DXF_Text : public DXF_Entity {
 public:
    DXF_Text(const char* layer, const char* lineType, int16_t colour);
    void Write(GroupSink& out) const override;
    DXF_Point insertion{0, 0, 0, 0};
    double height = 0;
    std::string text;
    DXF_Point alignment{1, 0, 0, 0};
    int16_t horizontalJustification = 0, verticalJustification = 0;
    double thickness = 0;
    std::string style = "STANDARD";
    double widthFactor = 1, rotation = 0, obliqueAngle = 0;
    int16_t generationFlags = 0;
    DXF_Extrusion extrusion{0, 0, 1};
};

class DXF_Attdef : public DXF_Entity {
 public:
    DXF_Attdef(const char* layer, int16_t flags);
    void Write(GroupSink& out) const override;
    DXF_Point insertion{0, 0, 0, 0};
    double height = 0;
    std::string defaultValue, prompt, tag;
};

class DXF_Insert : public DXF_Entity {
 public:
    DXF_Insert(const char* layer, const char* lineType, int16_t colour, const char* blockName);
    void Write(GroupSink& out) const override;
    DXF_Point insertion{0, 0, 0, 0};
    std::string blockName;
    double scaleX = 1, scaleY = 1, scaleZ = 1, rotation = 0;
    int16_t columns = 1, rows = 1;
    double columnSpacing = 0, rowSpacing = 0;
    DXF_Extrusion extrusion{0, 0, 1};
};

// Text that goes into the file unchanged: the caller's own groups (DXF_Dump) or extended data
// (DXF_XData, which holds its groups with CR LF line ends). Nothing is written for an empty text.
class DXF_Dump : public DXF_Entity {
 public:
    explicit DXF_Dump(const char* text);
    void Write(GroupSink& out) const override;
    std::string text;
};

class DXF_XData : public DXF_Entity {
 public:
    explicit DXF_XData(std::string text);
    void Write(GroupSink& out) const override;
    std::string text;
};

class DXF_Seqend : public DXF_Entity {
 public:
    explicit DXF_Seqend(const char* layer);
    void Write(GroupSink& out) const override;
};

// A 3D polyline: its vertices, then its SEQEND.
class DXF_Polyline : public DXF_Entity, public DXF_Objects_List {
 public:
    DXF_Polyline(const char* layer, const char* lineType, int16_t colour, bool closed);
    bool Accepts(const DXF_Object& object) const override;  // vertices only
    void Write(GroupSink& out) const override;
    double startWidth = 0, endWidth = 0, thickness = 0;
    int16_t verticesFollow = 1;
    DXF_Extrusion extrusion{0, 0, 1};
    DXF_Seqend seqend;
};

// ---- table entries and tables (Tables.cpp) ------------------------------------------------------
// An application that extended data may name; its name is the application's, so the table finds
// it by name.
class DXF_AppID : public DXF_Object {
 public:
    explicit DXF_AppID(const char* application);
    void Write(GroupSink& out) const override;  // nothing for an empty application name
};

class DXF_LineType : public DXF_Object {
 public:
    DXF_LineType(const char* name, const char* description, int count, const double* elements);
    void Write(GroupSink& out) const override;
    std::string description;  // at most 255 characters
    int16_t alignment = 65;   // 'A'
    std::vector<double> elements;
    double totalLength;       // the sum of the elements' absolute values
};

class DXF_Layer : public DXF_Object {
 public:
    DXF_Layer(const char* name, int16_t colour, const char* lineType);
    void Write(GroupSink& out) const override;
    int16_t colour;
    std::string lineType;
};

class DXF_Vport : public DXF_Object {
 public:
    DXF_Vport(const char* name, double centerX, double centerY, double height, double aspect);
    void Write(GroupSink& out) const override;
    double centerX, centerY, height, aspect;
};

// 0 TABLE, 2 its name, 70 the number of entries, the entries, 0 ENDTAB.
class DXF_Table : public DXF_Object, public DXF_Objects_List {
 public:
    explicit DXF_Table(const char* name) : DXF_Object(name, 0) {}
    void Write(GroupSink& out) const override;
};

class DXF_AppIdTable : public DXF_Table {
 public:
    DXF_AppIdTable() : DXF_Table("APPID") {}
    bool Accepts(const DXF_Object& object) const override;
};

class DXF_LineTypesTable : public DXF_Table {
 public:
    DXF_LineTypesTable() : DXF_Table("LTYPE") {}
    bool Accepts(const DXF_Object& object) const override;
};

class DXF_LayersTable : public DXF_Table {
 public:
    DXF_LayersTable() : DXF_Table("LAYER") {}
    bool Accepts(const DXF_Object& object) const override;
};

class DXF_VportTable : public DXF_Table {
 public:
    DXF_VportTable() : DXF_Table("VPORT") {}
    bool Accepts(const DXF_Object& object) const override;
};

// ---- blocks and sections (Sections.cpp) ---------------------------------------------------------
// The frame of a section while it lives: 0 SECTION and 2 the name at its start, 0 ENDSEC at its
// end.
class DXF_SectionWriter {
 public:
    DXF_SectionWriter(GroupSink& out, const std::string& name);
    ~DXF_SectionWriter();
    DXF_SectionWriter(const DXF_SectionWriter&) = delete;
    DXF_SectionWriter& operator=(const DXF_SectionWriter&) = delete;

 private:
    GroupSink& out_;
};

// A section: its content inside the section's frame.
class DXF_Section : public DXF_Object {
 public:
    explicit DXF_Section(const char* name) : DXF_Object(name, 0) {}
    void Write(GroupSink& out) const override;
    virtual void WriteContent(GroupSink& out) const = 0;
};

class DXF_Block : public DXF_Object, public DXF_Objects_List {
 public:
    DXF_Block(const char* name, const char* layer);
    bool Accepts(const DXF_Object& object) const override;  // any entity
    void Write(GroupSink& out) const override;
    DXF_Point base{0, 0, 0, 0};
    std::string layer;
};

class DXF_HeaderSection : public DXF_Section {
 public:
    DXF_HeaderSection() : DXF_Section("HEADER") {}
    void WriteContent(GroupSink& out) const override;
    DXF_Point extMin{0, 0, 0, 0}, extMax{0, 0, 0, 0};
    double ltScale = 0.0;
};

class DXF_TablesSection : public DXF_Section {
 public:
    DXF_TablesSection() : DXF_Section("TABLES") {}
    void WriteContent(GroupSink& out) const override;
    DXF_AppIdTable appIds;
    DXF_LineTypesTable lineTypes;
    DXF_LayersTable layers;
    DXF_VportTable vports;
};

class DXF_BlocksSection : public DXF_Section, public DXF_Objects_List {
 public:
    DXF_BlocksSection() : DXF_Section("BLOCKS") {}
    bool Accepts(const DXF_Object& object) const override;  // blocks only
    void WriteContent(GroupSink& out) const override;
};

class DXF_EntitiesSection : public DXF_Section, public DXF_Objects_List {
 public:
    DXF_EntitiesSection() : DXF_Section("ENTITIES") {}
    bool Accepts(const DXF_Object& object) const override;  // any entity
    void WriteContent(GroupSink& out) const override;
};

// The four sections, with the default entries of a new drawing.
class DXF_Document {
 public:
    DXF_Document();
    void Write(GroupSink& out) const;  // the four sections and EOF
    DXF_HeaderSection header;
    DXF_TablesSection tables;
    DXF_BlocksSection blocks;
    DXF_EntitiesSection entities;
};

// ---- the writer (Dxf.cpp, DxfTables.cpp, DxfEntities.cpp, DxfXData.cpp, StandardLineTypes.cpp) --
class Dxf : public PDxf {
 public:
    Dxf();

    int Write(StorageIO* out) override;
    int MakeUniqueName(const char* prefix, char* buffer, int size) override;
    int SetExtents(double minX, double minY, double minZ, double maxX, double maxY, double maxZ) override;
    int SetActiveView(double centerX, double centerY, double height, double aspect) override;
    int SetLtScale(double scale) override;
    int Add_LineType(const char* name, const char* description, int count, const double* elements) override;
    int Add_Layer(const char* name, int16_t colour, const char* lineType) override;
    int Begin_Block(const char* name, const char* layer) override;
    int End_Block() override;
    int Begin_Polyline(const char* layer, bool closed, double thickness, double startWidth, double endWidth,
                       double extrusionX, double extrusionY, double extrusionZ, const char* lineType,
                       int16_t colour) override;
    int End_Polyline() override;
    int Add_Vertex(const char* layer, double x, double y, double z, double startWidth, double endWidth,
                   const char* lineType, int16_t colour) override;
    int Add_Line(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2,
                 double extrusionX, double extrusionY, double extrusionZ, const char* lineType, int16_t colour,
                 double thickness) override;
    int Add_Circle(const char* layer, double x, double y, double z, double radius, double extrusionX,
                   double extrusionY, double extrusionZ, const char* lineType, int16_t colour,
                   double thickness) override;
    int Add_Arc(const char* layer, double x, double y, double z, double radius, double startAngle, double endAngle,
                double extrusionX, double extrusionY, double extrusionZ, const char* lineType, int16_t colour,
                double thickness) override;
    int Add_3DFace(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                   double y3, double z3, double x4, double y4, double z4, int16_t edgeFlags, const char* lineType,
                   int16_t colour) override;
    int Add_Solid(const char* layer, double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                  double y3, double z3, double x4, double y4, double z4, double extrusionX, double extrusionY,
                  double extrusionZ, const char* lineType, int16_t colour, double thickness) override;
    int Add_Text(const char* layer, double x, double y, double z, double height, const char* text,
                 int16_t horizontalJustification, double alignX, double alignY, double alignZ,
                 int16_t verticalJustification, int16_t generationFlags, double extrusionX, double extrusionY,
                 double extrusionZ, const char* lineType, int16_t colour, double thickness, double widthFactor,
                 double rotation, int16_t obliqueAngle) override;
    int Add_Attdef(const char* layer, double x, double y, double z, const char* defaultValue, const char* prompt,
                   const char* tag, double height, int16_t flags) override;
    int Add_Insert(const char* layer, const char* blockName, double x, double y, double z, double extrusionX,
                   double extrusionY, double extrusionZ, double scaleX, double scaleY, double scaleZ,
                   double rotation, int16_t columns, int16_t rows, double columnSpacing, double rowSpacing,
                   const char* lineType, int16_t colour) override;
    int Add_Dump(const char* text) override;
    int XDataBegin(const char* appName, const char* text) override;
    int XDataAdd(int code, const char* value) override;
    int XDataEnd() override;

 private:
    // Checks the entity against the drawing (open extended data, layer, line type, colour, a vertex
    // only in a polyline) and adds it to the innermost open container: the new length of that
    // list, or the refusal's code. A
    // refused entity is deleted; a standard line type added while checking stays.
    int AddEntity(std::unique_ptr<DXF_Entity> entity);
    // Adds the standard line type of that name (compared as SameName): 0, or -6005 without a report.
    int AddStandardLineType(const char* name);
    // The list new entities go into (open polyline, open block, entities section).
    DXF_Objects_List& Container();

    DXF_Document drawing_;
    DXF_Block* openBlock_ = nullptr;
    DXF_Polyline* openPolyline_ = nullptr;
    DXF_XData* openXData_ = nullptr;
    int64_t nameCounter_ = 0;
    char dateStamp_[40];  // "_YYYYMMDDhhmmss_"
};

}  // namespace kormel::dxf
