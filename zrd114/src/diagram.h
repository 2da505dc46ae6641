// What the two product diagrams share inside the library: the tick-label format, the airflow
// units, the parameter slots, the pens and font and the window painting.
#pragma once

#include "sizelist.h"
#include "zrd114.h"

#include "PLib/gwdiagram.h"

namespace zrd114 {

// The width and decimals of an axis' tick labels from its minimum m.
void zrdg_label_format(float m, int16_t* width, int16_t* decimals);

// Airflow units of the x axis: title and factor from l/s. Codes 0 to 4 are the pressure-drop
// diagram's, 5 and 6 (per metre of device) the throw-length diagram's too.
struct zrdgairflowunit {
    const char* title;
    float factor;
};
constexpr int kAirflowUnits = 7;
extern const zrdgairflowunit kAirflowUnit[kAirflowUnits];

// Two parameter slots (name and value, at most 6 characters each) kept for the next load.
struct ParameterSlots {
    char name[2][10];
    char value[2][10];
};
// Stores the parameter: the slot that holds its name, else slot 2 when slot 1 holds another, else
// slot 1. Returns the name as stored (cut to 6 characters without trailing blanks) in cut.
void SetParameter(ParameterSlots* slots, const char* name, const char* value, char* cut);
// Applies the filled slots to the flow data.
void ApplyParameters(const ParameterSlots& slots, zrflowdatatype* fd);
// Adds the values of the flow data's first named parameter to the combo box (cut to 6
// characters, without surrounding double quotes); returns how many.
int AddParameterValues(HWND dialog, int id, const zrflowdatatype& fd);
// text cut to n characters without trailing blanks into out (n + 1 bytes).
void CutText(char* out, const char* text, int n);

// The pens and font of a diagram height: the red pen height / 500 wide (at least 1), the others
// half that from 2 on; the font "Arial" height / 25 high (at least 5).
struct DiagramTools {
    HPEN red, black, grey, blue;
    HFONT font;
};
void CreateDiagramTools(DiagramTools* tools, int height, bool grey);
void DestroyDiagramTools(DiagramTools* tools);

// Lays the diagram out for the rectangle (when one is loaded) and keeps its size; the default is
// (0, 0)-(10000, 10000).
void ResizeDiagram(GWDIAGRAM* d, int32_t* width, int32_t* height, int32_t left, int32_t top, int32_t right,
                   int32_t bottom);
void ResizeDiagramDefault(GWDIAGRAM* d, int32_t* width, int32_t* height);

// Registers a picture window class (redrawn on every size change, arrow cursor, the window
// colour as background) with the procedure for the instance; 0, or -1 on failure.
int RegisterPictureClass(const char* name, WNDPROC proc, HINSTANCE instance);
// Paints a diagram window: the 10000 x 10000 units of the diagram over the client area; draw
// makes the tools, draws and destroys them.
void PaintDiagramWindow(HWND window, void (*draw)(HDC dc));

// The layout of this thread's throw-length diagram, null while none is loaded.
const GWDIAGRAM* ThrowDescriptor();

}  // namespace zrd114
