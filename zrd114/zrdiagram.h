// The product diagrams: the pressure-drop and sound diagram (logarithmic airflow and pressure
// axes, the pressure curve or the damper-position lines, marks or curves of equal A-weighted
// sound level, the operating point) and the throw-length diagram (airflow against throw length,
// the throw curve, the operating point). Each is drawn into any device context with the drawing
// protocol init, resize, create drawing tools, draw, destroy drawing tools, release, or shown in
// a window of the class "ZRDDGR" or "ZRDDGRL02". Airflows are in l/s, pressures in Pa, throw
// lengths in m. The library keeps one pressure-drop diagram and one throw-length diagram for each
// thread, so threads drawing diagrams at once never see each other's.
#pragma once

#include "zrfamily.h"
#include "zrflowdata.h"

// ---- pressure-drop and sound diagram (one for each thread) ----------------------------------

// Starts over with a product: clears the diagram (title, labels, units, pressure type and
// operation point), registers "ZRDDGR" for the module instance (the library's own when null),
// keeps the product database, the record (the caller's), the size list's control id and the
// operation point, and loads the record unless a size list is given. Returns 0.
ZRAPI int16_t zrdg_init(HINSTANCE instance, vdfilehandle db, const BYTE* record, int16_t listid, float airflow,
                        float pressure);
// zrdg_init without a product.
ZRAPI int16_t zrdg_init_empty(HINSTANCE instance, vdfilehandle db);
// The product database for the next load.
ZRAPI void zrdg_set_vd(vdfilehandle db);
// A product parameter (name and value, 6 characters each) for the next load: it takes the slot
// that holds its name, else the first free of two. zrdg_reset_parameters empties both.
ZRAPI void zrdg_set_parameter(const char* name, const char* value);
ZRAPI void zrdg_reset_parameters();
// The text added to the first sound level's label, to the first damper position's label (49
// characters each), and a title shown instead of the product code from the next load (79).
ZRAPI void zrdg_set_LpA_label(const char* text);
ZRAPI void zrdg_set_damperpos_label(const char* text);
ZRAPI void zrdg_set_title(const char* text);
// 1: static pressure, anything else total pressure; from the next load.
ZRAPI void zrdg_set_dptype(int32_t type);
// The airflow unit 0 l/s, 1 l/h, 2 m3/s, 3 m3/h, 4 cfm and the pressure unit 0 Pa, 1 kPa, 2 inch
// water column, from the next load; other codes change nothing.
ZRAPI void zrdg_set_xunit(int16_t code);
ZRAPI void zrdg_set_yunit(int16_t code);
// The operating point, drawn from the next drawing on.
ZRAPI void zrdg_set_operation_point(float airflow, float pressure);
// The smoothness of the sound-level curves (rounded toward zero to an even number).
ZRAPI void zrdg_setcurveresolution(int32_t level);
// Loads a product record: 0 when the diagram can be drawn, -1 without a record, without an open
// product database, or when its flow data has no usable airflow and pressure range.
ZRAPI int16_t zrdg_initdiagramdata(const BYTE* record);
// The diagram's rectangle in the device units of the target; below 50 x 50 the layout stays.
ZRAPI void zrdg_resize(int32_t left, int32_t top, int32_t right, int32_t bottom);
ZRAPI void zrdg_resize_default();
// Pens and font sized from the diagram's height, made after the resize and deleted after drawing.
ZRAPI void zrdg_create_drawing_tools();
ZRAPI void zrdg_destroy_drawing_tools();
// Draws the loaded diagram; nothing when none is loaded.
ZRAPI void zrdg_draw_diagram(HDC dc);
// The window procedure of "ZRDDGR": the diagram over the whole client area.
ZRAPI LRESULT CALLBACK zrdg_diagram_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Ends the diagram: frees the family and the layout.
ZRAPI void zrdg_release();
// Fills the size list of the dialog with the codes of the product's family, the first selected;
// loads the size selected there.
ZRAPI void zrdg_fillsizeLB(HWND dialog);
ZRAPI void zrdg_update_from_list(HWND dialog);
// The same size list for a host's own diagram: the codes of the family that record heads in list
// box listid of dialog, the first selected, with the family read into family; answers how many.
ZRAPI int zrdg_fill_size_list(HWND dialog, int listid, vdfilehandle db, const BYTE* record, zrfamilytype* family);
// The record of the family member selected in that list box, or null without a selection or such a
// record; the caller releases it.
ZRAPI vdrecord zrdg_selected_size(HWND dialog, int listid, vdfilehandle db, const zrfamilytype* family);
// Fills the combo box with the values of the product's parameter and empties the parameter
// slots; returns how many it added. Applying the selected value: zrca_param_setvalue's result, a
// negative one without a selection, 0 for a product without parameters.
ZRAPI int zrdg_fill_parameter_combo(HWND dialog, int32_t id, int32_t unused);
ZRAPI int zrdg_update_parameter_combo(HWND dialog, int32_t id);

// ---- throw-length diagram (one for each thread) ---------------------------------------------

// Starts over with a product and the airflow unit (0 to 4 as above, 5 m3/h/m, 6 l/s/m, others
// l/s): clears the diagram, registers "ZRDDGRL02" once per process (-1 when that fails), keeps
// the database, record, size list and operation point, and loads the record unless a size list
// is given, returning the load's result; else 0.
ZRAPI int16_t L2dg_init(HINSTANCE instance, vdfilehandle db, const BYTE* record, int16_t listid, float airflow,
                        float throwlength, int16_t airflowunit, int16_t unused);
ZRAPI int16_t L2dg_init_empty(HINSTANCE instance, vdfilehandle db);
// A parameter for the next load as zrdg_set_parameter; the name "G" also selects the throw curve
// of that value.
ZRAPI void L2dg_set_parameter(const char* name, const char* value);
ZRAPI void L2dg_reset_parameters();
ZRAPI void L2dg_set_title(const char* text);
ZRAPI void L2dg_set_damperpos_label(const char* text);
ZRAPI void L2dg_setcurveresolution(int32_t level);
// Loads a product record: 0, or -1 without a record or open database, without throw data, or
// without a usable airflow and pressure range.
ZRAPI int16_t L2dg_initdiagramdata(const BYTE* record);
ZRAPI void L2dg_resize(int32_t left, int32_t top, int32_t right, int32_t bottom);
ZRAPI void L2dg_resize_default();
ZRAPI void L2dg_create_drawing_tools();
ZRAPI void L2dg_destroy_drawing_tools();
ZRAPI void L2dg_draw_diagram(HDC dc);
ZRAPI LRESULT CALLBACK L2dg_diagram_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
ZRAPI void L2dg_release();
ZRAPI void L2dg_fillsizeLB(HWND dialog);
ZRAPI void L2dg_update_from_list(HWND dialog);
// The throw curves' values (or the parameter's) into the combo box, each once where it repeats the
// one before; the parameter slots are emptied. Applying the selected value selects that curve.
ZRAPI int L2dg_fill_parameter_combo(HWND dialog, int32_t id, int32_t unused);
ZRAPI int L2dg_update_parameter_combo(HWND dialog, int32_t id);
