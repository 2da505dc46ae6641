// What the two product dialogs (device properties and product catalogue) share: the one
// device-properties record with its record cycle, the view of a product (choice lists, pictures,
// dimensions, sound data, room attenuation, placement), the product printout and the
// "Pressure loss diagram" window. Only one of the two dialogs is open at a time.
#pragma once

#include "pagecycle.h"

#include "Bl/BLPageRecords.h"
#include "PText/TextDialog.h"

#include <windows.h>

#define IDC_PRODUCT_DIAGRAM 200
#define IDC_PRODUCT_THROW 202
#define IDC_PRODUCT_TYPE 203
#define IDC_PRODUCT_SIZE 205
#define IDC_PRODUCT_PLACEMENT 212
#define IDC_PRODUCT_PRINT 213
#define IDC_PRODUCT_DIMENSIONS 215
#define IDC_PRODUCT_PICTURE 216
#define IDC_PRODUCT_SOUND 217
#define IDC_PRODUCT_ERROR 218
#define IDC_PRODUCT_DRAWING 219
#define IDC_PRODUCT_CHANGEALL 220
#define IDC_PRODUCT_ATTENUATION 244

#define PRODUCT_SUPPLY 210
#define PRODUCT_EXHAUST 220

// The two ways of fitting a picture into its control.
enum ProductFit {
  PRODUCT_FIT_BY_EXCESS,  // the side that exceeds its control more is fitted first
  PRODUCT_FIT_BY_SHAPE,   // a landscape picture is fitted by its width, any other by its height
};
// Fits a picture of w x h pixels into a control of cw x ch: the rule first, then, when the other
// side is still too large, that side too, keeping the proportions. Never enlarged; divisions
// truncate.
void productFitPicture(int& w, int& h, int cw, int ch, ProductFit rule);

// What the dialog shown asks of the record when it is read.
struct ProductRequest {
  int32_t partType;   // 210, 220, or 0 for the current part
  int32_t principle;  // 0: the current room's
  int32_t devices;    // number of devices for the air flow per device
  char productCode[128];
};
// What a dialog adds to the refresh of the view (its enabling rules, its own controls), called
// after the shared controls are written and before the snapshot is taken.
typedef void (*ProductRefreshHook)(HWND dialog, const DLG_DEVICE_PROPERTIES& record);
// Starts a dialog's use of the record: the request, the picture rule, whether the diagram marks
// the room's working point, and the dialog's part of the refresh.
void productBegin(const ProductRequest& request, ProductFit fit, bool workingPoint, ProductRefreshHook hook);
// The record cycle of the dialog shown (made by productBegin).
RecordCycle<DLG_DEVICE_PROPERTIES>& productCycle();
// Ends it: the picture bitmaps deleted, the record released.
void productEnd();

// What one product dialog adds to the shared message handling: its control texts, its help
// context and its commands (called only while no refresh runs).
struct ProductDialogKind {
  const TEXTTABLE* texts;
  int helpContext;
  void (*command)(HWND dialog, WPARAM wParam);
};
// The messages every product dialog handles alike: opening (centred over its owner, caption,
// texts, the sound-data columns, the record read and shown, the focus on Close), the close box,
// help, the owner-drawn controls (nothing drawn) and the commands, which go to the kind.
INT_PTR productDialogMessage(const ProductDialogKind& kind, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// After the person chose another throw (clears type and size), type (clears the size) or size:
// the record recomputed and the view refreshed. The choice lists are read by the caller.
void productChoiceChanged(int control);
// Recomputes the record from its choices (the product code emptied) and refreshes the view.
void productRecompute();
// Refreshes the view, invalidating what changed when invalidate is true.
void productRefresh(bool invalidate);
// Reads the three choice lists into the record.
void productReadChoices(HWND dialog, DLG_DEVICE_PROPERTIES& r);

// Makes the product printout and opens it; every failure is said in a message box.
// projectName: the open project's path goes into the name block.
void productPrint(HWND dialog, bool withProjectName, int32_t deviceOnly, int32_t principle);
