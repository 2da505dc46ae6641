// The common controls as the system sees them: tab control, status bar, list view (report
// form), tree view, tooltips, image lists and progress bar, each a window class of the layer
// painted through GDI, with the messages and notifications Windows gives them.
#pragma once

#include "windows.h"

// ---- initialisation (init.cpp) --------------------------------------------------------------
#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
// The union of the eight bits above, 0x01 to 0x80. The date, extended combo, rebar and standard
// classes lie outside it and have to be asked for by their own bits.
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_DATE_CLASSES 0x00000100
#define ICC_USEREX_CLASSES 0x00000200
#define ICC_COOL_CLASSES 0x00000400
#define ICC_STANDARD_CLASSES 0x00004000

typedef struct tagINITCOMMONCONTROLSEX {
    // Set by the caller to sizeof(INITCOMMONCONTROLSEX) before the call, since a record of another
    // size is refused.
    DWORD dwSize;
    DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

// Registers every class of the module.
WINPORT_API void InitCommonControls(void);
// Registers the classes named by dwICC; FALSE for a record of the wrong size.
WINPORT_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Notification codes shared by the controls, and their common styles and messages.
#define NM_FIRST (0U - 0U)
// Codes count down from an unsigned base and wrap: this one is 0xFFFFFFFF and NM_CLICK 0xFFFFFFFE,
// the bit patterns of -1 and -2. Compare them with the code of NMHDR as unsigned values.
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
// Each control has its own stretch below zero, so a code names its sender's kind: the shared codes
// run from -1 to -8, list view from -100 to -155, tree view from -401 to -412, tooltips from -520
// to -522 and tabs from -550 to -552. A new code must stay inside its stretch.
#define LVN_FIRST (0U - 100U)
#define TVN_FIRST (0U - 400U)
#define TTN_FIRST (0U - 520U)
#define TCN_FIRST (0U - 550U)

// What a mouse notification of a status bar carries (dwItemSpec: the part).
typedef struct tagNMMOUSE {
    // The header stands first in this and the other notification records, so a WM_NOTIFY handler
    // can read lParam as an NMHDR pointer, look at the code and then cast to the full record.
    NMHDR hdr;
    DWORD_PTR dwItemSpec;
    DWORD_PTR dwItemData;
    POINT pt;
    LPARAM dwHitInfo;
} NMMOUSE, *LPNMMOUSE;

#define CCS_TOP 0x00000001L
#define CCS_NOMOVEY 0x00000002L
// CCS_BOTTOM is CCS_TOP and CCS_NOMOVEY together (1 | 2 = 3), so these three are values of a
// two-bit field. Testing a bar at the bottom for CCS_TOP with a plain & would succeed as well;
// compare (style & 3) instead.
#define CCS_BOTTOM 0x00000003L
#define CCS_NORESIZE 0x00000004L
#define CCS_NOPARENTALIGN 0x00000008L
#define CCS_ADJUSTABLE 0x00000020L
#define CCS_NODIVIDER 0x00000040L

#define CCM_FIRST 0x2000
// One number, 0x2001, serves several controls: SB_SETBKCOLOR and PBM_SETBKCOLOR are both aliases
// of it.
#define CCM_SETBKCOLOR (CCM_FIRST + 1)

// Both markers have a non-zero top byte, which RGB() leaves at zero, so neither can be mistaken
// for a real colour. They have to be tested for before the value is used as one.
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

// A pointer with all bits set, a marker and not an address: it says that the owner supplies the
// text when asked through a display-info notification. Code that takes a text pointer has to
// compare with it before reading through it.
#define LPSTR_TEXTCALLBACKA ((LPSTR)(LONG_PTR)-1)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKA
#define I_IMAGECALLBACK (-1)
#define I_IMAGENONE (-2)
// Puts a state image number into bits 12 to 15, the field of LVIS_STATEIMAGEMASK and
// TVIS_STATEIMAGEMASK: 1 gives 0x1000, 2 gives 0x2000. The field holds 0 to 15, with 0 for no
// image; 16 would give 0x10000, outside the mask.
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)

// The controls' macros send their message and give the answer as the type the caller expects.
template <class T>
inline T ZefMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // T occurs only in the return type, so callers must name it. The C-style cast is needed
    // because T may be an integer or a handle: static_cast would not turn the integer answer into
    // a pointer such as HIMAGELIST.
    return (T)SendMessageA(window, message, wParam, lParam);
}
// Drops the answer, for TabCtrl_AdjustRect. A full specialisation does not take inline from its
// template, so it must carry the word itself, or two sources including this header would both
// define the function and fail to link.
template <>
inline void ZefMessage<void>(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SendMessageA(window, message, wParam, lParam);
}

// ---- image lists (imagelist.cpp) ------------------------------------------------------------
// A row of equal-sized images, each with an optional mask, drawn by index.
struct _IMAGELIST;
// The structure is only declared here, so callers can hold and pass the handle but not look
// inside. Being a pointer to a type of its own, it cannot be mixed up with an HTREEITEM without a
// cast.
typedef struct _IMAGELIST* HIMAGELIST;

#define ILC_MASK 0x00000001
// The colour depth sits in bits 1 to 7 (0xFE) and, from ILC_COLOR4 to ILC_COLOR32, is the number
// of bits a pixel: 0x18 is 24. Bit 0 is left for ILC_MASK, so a masked 24-bit list is 0x18 | 0x01
// = 0x19.
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_BLEND25 0x00000002
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND50 0x00000004
#define ILD_SELECTED ILD_BLEND50
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020

// The caller owns the list it gets and gives it back with ImageList_Destroy.
WINPORT_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
WINPORT_API BOOL ImageList_Destroy(HIMAGELIST list);
WINPORT_API int ImageList_GetImageCount(HIMAGELIST list);
WINPORT_API BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Adds as many images as the bitmap is wide; the index of the first, or -1.
WINPORT_API int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Adds the bitmap's images with the pixels of colour `maskColour` transparent.
WINPORT_API int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour);
// Replaces image i by the icon (i = -1 appends it); the index, or -1.
WINPORT_API int ImageList_ReplaceIcon(HIMAGELIST list, int i, HICON icon);
// Appending goes through the replace call with index -1, so the answer is the new image's index,
// or -1 on failure, and not a BOOL.
#define ImageList_AddIcon(list, icon) ImageList_ReplaceIcon(list, -1, icon)
// Removes image i (-1: all of them).
WINPORT_API BOOL ImageList_Remove(HIMAGELIST list, int i);
#define ImageList_RemoveAll(list) ImageList_Remove(list, -1)
WINPORT_API COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);
WINPORT_API COLORREF ImageList_GetBkColor(HIMAGELIST list);
WINPORT_API BOOL ImageList_Draw(HIMAGELIST list, int i, HDC dc, int x, int y, UINT style);
WINPORT_API HICON ImageList_GetIcon(HIMAGELIST list, int i, UINT flags);
// An image list of a bitmap resource cut into images cx wide (uType IMAGE_BITMAP).
WINPORT_API HIMAGELIST ImageList_LoadImageA(HINSTANCE instance, LPCSTR name, int cx, int grow, COLORREF maskColour,
                                            UINT type, UINT flags);
#define ImageList_LoadImage ImageList_LoadImageA
// Fixes the type to a bitmap and the load flags to 0. The number of images follows from the width:
// a bitmap 64 pixels wide with cx = 16 holds four.
#define ImageList_LoadBitmap(instance, name, cx, grow, mask) \
    ImageList_LoadImageA(instance, name, cx, grow, mask, IMAGE_BITMAP, 0)

// ---- tab control (tab.cpp) ------------------------------------------------------------------
#define WC_TABCONTROLA "SysTabControl32"
// The plain names in this header map straight to the A forms, whether or not UNICODE is defined;
// there are no W forms to choose from.
#define WC_TABCONTROL WC_TABCONTROLA

// TCS_TABS and TCS_SINGLELINE are zero and cannot be tested with &. They hold when TCS_BUTTONS and
// TCS_MULTILINE, respectively, are absent.
#define TCS_TABS 0x0000
#define TCS_SINGLELINE 0x0000
#define TCS_BUTTONS 0x0100
#define TCS_MULTILINE 0x0200
#define TCS_FIXEDWIDTH 0x0400
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCS_TOOLTIPS 0x4000
#define TCS_FOCUSNEVER 0x8000

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
// The mask bits differ from control to control: 0x0008 is the parameter here but the state in
// LVIF_STATE and TVIF_STATE. Bits of one control must not be used in another's record.
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010
#define TCIS_BUTTONPRESSED 0x0001
#define TCIS_HIGHLIGHTED 0x0002

typedef struct tagTCITEMA {
    // Names, by TCIF_ bits, the fields that count, for reading as well as writing; a field whose
    // bit is missing is not part of the exchange. To read a text, the caller also points pszText
    // at its own buffer and gives its size in cchTextMax.
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
} TCITEMA, *LPTCITEMA;
typedef TCITEMA TCITEM;
typedef TCITEMA TC_ITEM;

typedef struct tagTCHITTESTINFO {
    // The point goes in and flags comes out. The record has no index field: the tab's index is the
    // answer of TCM_HITTEST itself, -1 for none.
    POINT pt;
    UINT flags;
} TCHITTESTINFO, *LPTCHITTESTINFO;
#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
// A set of two bits, so test flags with & and not ==: a point on the icon gives 0x0002, which is
// not equal to 0x0006.
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMA (TCM_FIRST + 5)
#define TCM_SETITEMA (TCM_FIRST + 6)
#define TCM_INSERTITEMA (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_SETITEMEXTRA (TCM_FIRST + 14)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_GETITEM TCM_GETITEMA
#define TCM_SETITEM TCM_SETITEMA
#define TCM_INSERTITEM TCM_INSERTITEMA

// TCN_SELCHANGING answered TRUE keeps the old tab selected.
#define TCN_KEYDOWN (TCN_FIRST - 0)
// TCN_SELCHANGING comes before the change and can stop it, TCN_SELCHANGE after it. A handler that
// swaps pages hides the old one on the first and shows the new one on the second.
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

#pragma pack(push, 1)
// Packed to one byte, flags follows the two-byte key directly, with no padding: the record is the
// header plus 6 bytes, where normal alignment would make it 8. Sender and handler must both see
// this packing, or flags is read two bytes off.
typedef struct tagNMTCKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMTCKEYDOWN;
#pragma pack(pop)

#define TabCtrl_GetItemCount(w) ZefMessage<int>((w), TCM_GETITEMCOUNT, 0, 0)
// The index goes through int first, so that -1 held in a 32-bit unsigned variable widens to a
// WPARAM with all bits set on 64-bit builds and not to 0x00000000FFFFFFFF.
#define TabCtrl_GetItem(w, i, item) ZefMessage<BOOL>((w), TCM_GETITEMA, (WPARAM)(int)(i), (LPARAM)(item))
#define TabCtrl_SetItem(w, i, item) ZefMessage<BOOL>((w), TCM_SETITEMA, (WPARAM)(int)(i), (LPARAM)(item))
#define TabCtrl_InsertItem(w, i, item) ZefMessage<int>((w), TCM_INSERTITEMA, (WPARAM)(int)(i), (LPARAM)(item))
#define TabCtrl_DeleteItem(w, i) ZefMessage<BOOL>((w), TCM_DELETEITEM, (WPARAM)(int)(i), 0)
#define TabCtrl_DeleteAllItems(w) ZefMessage<BOOL>((w), TCM_DELETEALLITEMS, 0, 0)
#define TabCtrl_GetItemRect(w, i, rect) ZefMessage<BOOL>((w), TCM_GETITEMRECT, (WPARAM)(int)(i), (LPARAM)(rect))
#define TabCtrl_GetCurSel(w) ZefMessage<int>((w), TCM_GETCURSEL, 0, 0)
// Answers with the index of the tab selected before, or -1, so the result is not a success flag: 0
// means that the first tab was selected.
#define TabCtrl_SetCurSel(w, i) ZefMessage<int>((w), TCM_SETCURSEL, (WPARAM)(i), 0)
#define TabCtrl_HitTest(w, info) ZefMessage<int>((w), TCM_HITTEST, 0, (LPARAM)(info))
// Converts in both directions and overwrites the rectangle given: with larger non-zero a display
// area becomes the window rectangle around it, with zero a window rectangle becomes its display
// area.
#define TabCtrl_AdjustRect(w, larger, rect) ZefMessage<void>((w), TCM_ADJUSTRECT, (WPARAM)(BOOL)(larger), (LPARAM)(rect))
#define TabCtrl_SetImageList(w, list) ZefMessage<HIMAGELIST>((w), TCM_SETIMAGELIST, 0, (LPARAM)(list))
#define TabCtrl_GetCurFocus(w) ZefMessage<int>((w), TCM_GETCURFOCUS, 0, 0)
// Sent without ZefMessage, so the expression has SendMessageA's own result type and i is converted
// to WPARAM implicitly.
#define TabCtrl_SetCurFocus(w, i) SendMessageA((w), TCM_SETCURFOCUS, i, 0)

// ---- status bar (status.cpp) ----------------------------------------------------------------
#define STATUSCLASSNAMEA "msctls_statusbar32"
#define STATUSCLASSNAME STATUSCLASSNAMEA

#define SBARS_SIZEGRIP 0x0100
// The drawing kind is or-ed to the part number in the wParam of SB_SETTEXT: part 2 drawn raised is
// 0x0202. These are not window styles, though SBT_NOBORDERS has the same value as SBARS_SIZEGRIP.
#define SBT_OWNERDRAW 0x1000
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
#define SBT_RTLREADING 0x0400
// The part number that stands for the single text of simple mode. It is the highest value of the
// low byte that holds the part number, so ordinary parts must stay below it.
#define SB_SIMPLEID 0x00FF

// Status bar, progress bar and tooltip messages all count from WM_USER and overlap: SB_SETTEXTA,
// PBM_SETRANGE and TTM_ACTIVATE are the same number. Their meaning depends on the class of the
// receiving window, so sending one to the wrong control does something else instead of nothing.
#define SB_SETTEXTA (WM_USER + 1)
#define SB_GETTEXTA (WM_USER + 2)
#define SB_GETTEXTLENGTHA (WM_USER + 3)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SETBKCOLOR CCM_SETBKCOLOR
#define SB_SETTEXT SB_SETTEXTA
#define SB_GETTEXT SB_GETTEXTA
#define SB_GETTEXTLENGTH SB_GETTEXTLENGTHA

// A status bar at the bottom of the parent (style WS_CHILD and the like), with one part.
WINPORT_API HWND CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id);
#define CreateStatusWindow CreateStatusWindowA

// ---- progress bar (progress.cpp) ------------------------------------------------------------
#define PROGRESS_CLASSA "msctls_progress32"
#define PROGRESS_CLASS PROGRESS_CLASSA
#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04

typedef struct {
    int iLow;
    int iHigh;
} PBRANGE, *PPBRANGE;

// Carries both limits as 16-bit halves of lParam, so an upper limit of 100000 would arrive as
// 34464 (100000 - 65536). PBM_SETRANGE32 gives each limit a parameter of its own and is the one
// for larger ranges.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR CCM_SETBKCOLOR

// ---- list view (listview.cpp) ---------------------------------------------------------------
#define WC_LISTVIEWA "SysListView32"
#define WC_LISTVIEW WC_LISTVIEWA

#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
// The four views are values of a two-bit field, not flags: LVS_LIST (3) contains the bits of
// LVS_REPORT (1), and LVS_ICON is 0. Compare (style & LVS_TYPEMASK) with the view wanted.
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000
// Extended styles have their own number space and travel by LVM_SETEXTENDEDLISTVIEWSTYLE. Put
// among the window styles they would mean something else: LVS_EX_CHECKBOXES has the value of
// LVS_SINGLESEL, and LVS_EX_FULLROWSELECT that of LVS_SORTDESCENDING.
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_FULLROWSELECT 0x00000020

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010
#define LVIF_NORECOMPUTE 0x0800
#define LVIF_DI_SETITEM 0x1000

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
// This mask and the next cover four-bit numbers within the state, not flags. A state of 0x2002 is
// a selected item with state image 2; shift right by 12 after masking to get the number.
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000

// The state bits have the values of their LVIS_ counterparts, and the directions lie apart in the
// second byte, so one of each kind can be combined. LVNI_ALL is zero and sets no condition.
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_CUT 0x0004
#define LVNI_DROPHILITED 0x0008
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVNI_TOLEFT 0x0400
#define LVNI_TORIGHT 0x0800

typedef struct tagLVITEMA {
    UINT mask;
    // The item's index travels inside the record, so ListView_GetItem, ListView_SetItem and
    // ListView_InsertItem send a wParam of 0. It must be set before each of them, unlike with
    // tabs, whose index goes in wParam.
    int iItem;
    // 0 is the item itself with its label; 1 and up are the texts of the further columns.
    int iSubItem;
    UINT state;
    // The bits of state that count. A bit set in state but missing here is left out, and a bit set
    // here but clear in state is switched off.
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
} LVITEMA, *LPLVITEMA;
typedef LVITEMA LVITEM;
typedef LVITEMA LV_ITEM;

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003

typedef struct tagLVCOLUMNA {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    // Which of an item's texts the column shows, as distinct from the column's index in the
    // messages and from iOrder, its place from left to right.
    int iSubItem;
    int iImage;
    int iOrder;
} LVCOLUMNA, *LPLVCOLUMNA;
typedef LVCOLUMNA LVCOLUMN;
typedef LVCOLUMNA LV_COLUMN;

// Negative, so neither request can be taken for a width in pixels. ListView_SetColumnWidth sends
// them cut to 16 bits.
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

typedef struct tagLVHITTESTINFO {
    // The point goes in, the rest comes out. iSubItem is an answer of LVM_SUBITEMHITTEST; after a
    // plain LVM_HITTEST it must not be relied on.
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO;
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
// The same bit as LVHT_ONITEMSTATEICON, so LVHT_ONITEM also matches a point above the list. The
// item index of the answer has to tell the two apart.
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010

typedef struct tagLVFINDINFOA {
    // Chooses what is compared: lParam with LVFI_PARAM, the text psz with LVFI_STRING or
    // LVFI_PARTIAL. The other field then needs no value.
    UINT flags;
    LPCSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
} LVFINDINFOA, *LPLVFINDINFOA;
typedef LVFINDINFOA LVFINDINFO;
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020

// Sorting: LVM_SORTITEMS hands the compare function the two items' lParam values,
// LVM_SORTITEMSEX their indices.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM first, LPARAM second, LPARAM sortParam);

// The bases keep the larger controls apart: list view messages reach 0x1051 here, tree view ones
// run from 0x1100 to 0x1127 and tab ones from 0x1302 to 0x1330.
#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEMA (LVM_FIRST + 5)
#define LVM_SETITEMA (LVM_FIRST + 6)
#define LVM_INSERTITEMA (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_FINDITEMA (LVM_FIRST + 13)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_GETSTRINGWIDTHA (LVM_FIRST + 17)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_GETCOLUMNA (LVM_FIRST + 25)
#define LVM_SETCOLUMNA (LVM_FIRST + 26)
#define LVM_INSERTCOLUMNA (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXTA (LVM_FIRST + 45)
#define LVM_SETITEMTEXTA (LVM_FIRST + 46)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
#define LVM_SORTITEMSEX (LVM_FIRST + 81)
#define LVM_GETITEM LVM_GETITEMA
#define LVM_SETITEM LVM_SETITEMA
#define LVM_INSERTITEM LVM_INSERTITEMA
#define LVM_FINDITEM LVM_FINDITEMA
#define LVM_GETCOLUMN LVM_GETCOLUMNA
#define LVM_SETCOLUMN LVM_SETCOLUMNA
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNA
#define LVM_GETITEMTEXT LVM_GETITEMTEXTA
#define LVM_SETITEMTEXT LVM_SETITEMTEXTA

// LVN_ITEMCHANGING answered TRUE keeps the item's state; LVN_DELETEALLITEMS answered TRUE
// spares the LVN_DELETEITEM of each item.
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_GETDISPINFOA (LVN_FIRST - 50)
#define LVN_KEYDOWN (LVN_FIRST - 55)
#define LVN_GETDISPINFO LVN_GETDISPINFOA

typedef struct tagNMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    // The item's state after and before the change, so a handler can see what was gained or lost.
    // From 0x0000 to 0x0003 the item became focused and selected; from 0x0003 to 0x0001 it lost
    // the selection but kept the focus.
    UINT uNewState;
    UINT uOldState;
    // LVIF_ bits, not LVIS_ ones: the two states mean something for a change when LVIF_STATE is
    // set here.
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW;
typedef NMLISTVIEW NM_LISTVIEW;

// Begins with the same fields in the same order as NMLISTVIEW, so code that reads those through an
// NMLISTVIEW pointer works for this record too. uKeyFlags exists only here.
typedef struct tagNMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

typedef struct tagLVDISPINFOA {
    NMHDR hdr;
    // Question and answer in one: mask says what the control wants for the item named by iItem,
    // and the owner writes it into the same record before returning.
    LVITEMA item;
} NMLVDISPINFOA, *LPNMLVDISPINFOA;
typedef NMLVDISPINFOA NMLVDISPINFO;
typedef NMLVDISPINFOA LV_DISPINFO;

#pragma pack(push, 1)
// Laid out byte for byte like NMTCKEYDOWN and NMTVKEYDOWN, under the same packing; a change to one
// that the others do not get would break code that treats them alike.
typedef struct tagLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMLVKEYDOWN, *LPNMLVKEYDOWN;
#pragma pack(pop)

#define ListView_GetItemCount(w) ZefMessage<int>((w), LVM_GETITEMCOUNT, 0, 0)
#define ListView_GetItem(w, item) ZefMessage<BOOL>((w), LVM_GETITEMA, 0, (LPARAM)(item))
#define ListView_SetItem(w, item) ZefMessage<BOOL>((w), LVM_SETITEMA, 0, (LPARAM)(item))
#define ListView_InsertItem(w, item) ZefMessage<int>((w), LVM_INSERTITEMA, 0, (LPARAM)(item))
#define ListView_DeleteItem(w, i) ZefMessage<BOOL>((w), LVM_DELETEITEM, (WPARAM)(int)(i), 0)
#define ListView_DeleteAllItems(w) ZefMessage<BOOL>((w), LVM_DELETEALLITEMS, 0, 0)
// The search starts after item i, so -1 starts at the first item and feeding each answer back in
// walks the matches until -1 comes. The flags are cut to 16 bits, which is enough for the LVNI_
// values.
#define ListView_GetNextItem(w, i, flags) ZefMessage<int>((w), LVM_GETNEXTITEM, (WPARAM)(int)(i), MAKELPARAM((flags), 0))
// The item start itself is not searched: -1 begins with item 0, and passing the last match finds
// the next one.
#define ListView_FindItem(w, start, info) ZefMessage<int>((w), LVM_FINDITEMA, (WPARAM)(int)(start), (LPARAM)(info))
#define ListView_HitTest(w, info) ZefMessage<int>((w), LVM_HITTEST, 0, (LPARAM)(info))
#define ListView_SubItemHitTest(w, info) ZefMessage<int>((w), LVM_SUBITEMHITTEST, 0, (LPARAM)(info))
// A non-zero partial accepts an item that is partly in view and leaves the list where it is.
#define ListView_EnsureVisible(w, i, partial) ZefMessage<BOOL>((w), LVM_ENSUREVISIBLE, (WPARAM)(int)(i), (LPARAM)(partial))
#define ListView_GetColumn(w, i, column) ZefMessage<BOOL>((w), LVM_GETCOLUMNA, (WPARAM)(int)(i), (LPARAM)(column))
#define ListView_SetColumn(w, i, column) ZefMessage<BOOL>((w), LVM_SETCOLUMNA, (WPARAM)(int)(i), (LPARAM)(column))
#define ListView_InsertColumn(w, i, column) ZefMessage<int>((w), LVM_INSERTCOLUMNA, (WPARAM)(int)(i), (LPARAM)(column))
#define ListView_DeleteColumn(w, i) ZefMessage<BOOL>((w), LVM_DELETECOLUMN, (WPARAM)(int)(i), 0)
#define ListView_GetColumnWidth(w, i) ZefMessage<int>((w), LVM_GETCOLUMNWIDTH, (WPARAM)(int)(i), 0)
// Only the low 16 bits of cx are sent: LVSCW_AUTOSIZE arrives as 0x0000FFFF, and the receiver must
// read the low word as a signed number to see -1 again. Read that way, a width above 32767 would
// turn negative.
#define ListView_SetColumnWidth(w, i, cx) ZefMessage<BOOL>((w), LVM_SETCOLUMNWIDTH, (WPARAM)(int)(i), MAKELPARAM((cx), 0))
// One rectangle serves both ways: the LVIR_ code goes in through left and the answer overwrites
// it. That is why a null pointer is turned away before the message, and why the code must be
// stored anew for each call.
inline BOOL ListView_GetItemRect(HWND w, int i, RECT* rect, int code) {
    if (!rect) return FALSE;
    rect->left = code;
    return (BOOL)SendMessageA(w, LVM_GETITEMRECT, (WPARAM)i, (LPARAM)rect);
}
// Changes the bits in mask and leaves the others: data LVIS_SELECTED with mask LVIS_SELECTED |
// LVIS_FOCUSED selects the item and takes the focus from it. The do-while makes the block one
// statement, usable in an unbraced if; it has no value, so failure is not seen.
#define ListView_SetItemState(w, i, data, mask)                                        \
    do {                                                                               \
        LVITEMA item_ = {};                                                            \
        item_.stateMask = (mask);                                                      \
        item_.state = (data);                                                          \
        SendMessageA((w), LVM_SETITEMSTATE, (WPARAM)(i), (LPARAM)&item_);              \
    } while (0)
#define ListView_GetItemState(w, i, mask) ZefMessage<UINT>((w), LVM_GETITEMSTATE, (WPARAM)(i), (LPARAM)(mask))
// Sub-item 0 is the item's label. pszText is not const, so a string literal needs a cast, or
// LPSTR_TEXTCALLBACK can be given.
#define ListView_SetItemText(w, i, sub, text)                                          \
    do {                                                                               \
        LVITEMA item_ = {};                                                            \
        item_.iSubItem = (sub);                                                        \
        item_.pszText = (text);                                                        \
        SendMessageA((w), LVM_SETITEMTEXTA, (WPARAM)(i), (LPARAM)&item_);              \
    } while (0)
// The size counts the terminating zero, so a buffer of 80 takes 79 characters. The macro drops the
// answer; code that needs the length copied has to send LVM_GETITEMTEXTA itself.
#define ListView_GetItemText(w, i, sub, text, size)                                    \
    do {                                                                               \
        LVITEMA item_ = {};                                                            \
        item_.iSubItem = (sub);                                                        \
        item_.cchTextMax = (size);                                                     \
        item_.pszText = (text);                                                        \
        SendMessageA((w), LVM_GETITEMTEXTA, (WPARAM)(i), (LPARAM)&item_);              \
    } while (0)
// The message takes the two the other way round: the parameter in wParam and the function in
// lParam. The double cast lets param be a pointer or a number. The cast of compare hides a wrong
// signature from the compiler, so it must match PFNLVCOMPARE.
#define ListView_SortItems(w, compare, param) ZefMessage<BOOL>((w), LVM_SORTITEMS, (WPARAM)(LPARAM)(param), (LPARAM)(PFNLVCOMPARE)(compare))
#define ListView_SortItemsEx(w, compare, param) ZefMessage<BOOL>((w), LVM_SORTITEMSEX, (WPARAM)(LPARAM)(param), (LPARAM)(PFNLVCOMPARE)(compare))
#define ListView_GetSelectedCount(w) ZefMessage<UINT>((w), LVM_GETSELECTEDCOUNT, 0, 0)
// The wParam of 0 means no mask, so the style given replaces the whole extended style. To add one
// bit, read the present style first and or the bit to it.
#define ListView_SetExtendedListViewStyle(w, style) ZefMessage<DWORD>((w), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (style))
#define ListView_GetExtendedListViewStyle(w) ZefMessage<DWORD>((w), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)
// Answers with the list that was set before, or NULL, so a caller that owns the old list can
// destroy it.
#define ListView_SetImageList(w, list, kind) ZefMessage<HIMAGELIST>((w), LVM_SETIMAGELIST, (WPARAM)(kind), (LPARAM)(list))
#define ListView_GetSelectionMark(w) ZefMessage<int>((w), LVM_GETSELECTIONMARK, 0, 0)
#define ListView_SetSelectionMark(w, i) ZefMessage<int>((w), LVM_SETSELECTIONMARK, 0, (LPARAM)(i))

// ---- tree view (treeview.cpp) ---------------------------------------------------------------
#define WC_TREEVIEWA "SysTreeView32"
#define WC_TREEVIEW WC_TREEVIEWA

struct _TREEITEM;
typedef struct _TREEITEM* HTREEITEM;

#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_FULLROWSELECT 0x1000

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIF_INTEGRAL 0x0080

#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_EXPANDPARTIAL 0x0080
#define TVIS_OVERLAYMASK 0x0F00
#define TVIS_STATEIMAGEMASK 0xF000
#define TVIS_USERMASK 0xF000

// Small negative numbers widened to a pointer: 0xFFFF0000 to 0xFFFF0003 in 32 bits, with the upper
// half all ones in 64. They are markers and do not point at items, so they have to be sorted out
// before a handle is followed.
#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)-0x0FFFD)

#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
// Means the selected item. Read with TVM_GETNEXTITEM it gives the selection, with TVM_SELECTITEM
// it sets it; TVGN_DROPHILITE and TVGN_FIRSTVISIBLE work in both messages in the same way.
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Codes rather than flags: toggle is 3, the bits of collapse and expand together, so compare the
// low two bits as a number. TVE_COLLAPSERESET is the exception, added to TVE_COLLAPSE (0x8001) to
// drop the children as well.
#define TVE_TOGGLE 0x0003
#define TVE_COLLAPSERESET 0x8000

#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

typedef struct tagTVITEMA {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    // Tells whether to show the expand button, not how many children there are. Set to 1 on an
    // item still without children, it lets the owner add them on TVN_ITEMEXPANDING.
    int cChildren;
    LPARAM lParam;
} TVITEMA, *LPTVITEMA;
typedef TVITEMA TVITEM;
typedef TVITEMA TV_ITEM;

// TVITEMA with one field more at the end; the common fields must stay in the same order, because
// TVINSERTSTRUCTA lays the two over each other.
typedef struct tagTVITEMEXA {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
    // Height of the item in multiples of the normal row; it counts only with TVIF_INTEGRAL in
    // mask.
    int iIntegral;
} TVITEMEXA, *LPTVITEMEXA;
typedef TVITEMEXA TVITEMEX;

typedef struct tagTVINSERTSTRUCTA {
    HTREEITEM hParent;
    // The sibling to follow, or one of TVI_FIRST, TVI_LAST and TVI_SORT for a place among the
    // children of hParent.
    HTREEITEM hInsertAfter;
    // Both forms share their leading fields, so a caller may fill either. One that fills item
    // leaves iIntegral unset, so it may be read only when mask has TVIF_INTEGRAL.
    union {
        TVITEMEXA itemex;
        TVITEMA item;
    };
} TVINSERTSTRUCTA, *LPTVINSERTSTRUCTA;
typedef TVINSERTSTRUCTA TVINSERTSTRUCT;
typedef TVINSERTSTRUCTA TV_INSERTSTRUCT;

typedef struct tagTVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
} TVHITTESTINFO, *LPTVHITTESTINFO;
#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
// 0x0046: icon, label and state icon. The button, the indent and the space to the right are left
// out, so a click that expands a branch does not count as one on the item, even though hItem names
// it.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)

// Gets the lParam values of the two items, not their handles, so items to be sorted this way need
// an lParam that leads to their data. The third argument is the lParam of TVSORTCB.
typedef int(CALLBACK* PFNTVCOMPARE)(LPARAM first, LPARAM second, LPARAM sortParam);
typedef struct tagTVSORTCB {
    // Sorting reaches the direct children of this item; deeper levels need a call of their own.
    HTREEITEM hParent;
    PFNTVCOMPARE lpfnCompare;
    LPARAM lParam;
} TVSORTCB, *LPTVSORTCB;

#define TV_FIRST 0x1100
#define TVM_INSERTITEMA (TV_FIRST + 0)
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEMA (TV_FIRST + 12)
#define TVM_SETITEMA (TV_FIRST + 13)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SORTCHILDRENCB (TV_FIRST + 21)
#define TVM_SETBKCOLOR (TV_FIRST + 29)
#define TVM_SETTEXTCOLOR (TV_FIRST + 30)
#define TVM_GETITEMSTATE (TV_FIRST + 39)
#define TVM_INSERTITEM TVM_INSERTITEMA
#define TVM_GETITEM TVM_GETITEMA
#define TVM_SETITEM TVM_SETITEMA

// TVN_SELCHANGING and TVN_ITEMEXPANDING answered TRUE stop the change.
#define TVN_SELCHANGINGA (TVN_FIRST - 1)
#define TVN_SELCHANGEDA (TVN_FIRST - 2)
#define TVN_GETDISPINFOA (TVN_FIRST - 3)
#define TVN_ITEMEXPANDINGA (TVN_FIRST - 5)
#define TVN_ITEMEXPANDEDA (TVN_FIRST - 6)
#define TVN_DELETEITEMA (TVN_FIRST - 9)
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_SELCHANGING TVN_SELCHANGINGA
#define TVN_SELCHANGED TVN_SELCHANGEDA
#define TVN_GETDISPINFO TVN_GETDISPINFOA
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGA
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDA
#define TVN_DELETEITEM TVN_DELETEITEMA

typedef struct tagNMTREEVIEWA {
    NMHDR hdr;
    // Its meaning depends on the code: a TVC_ value for a selection change, a TVE_ value for
    // expanding or collapsing.
    UINT action;
    // For a selection change the item left is here and the item reached in itemNew. TVN_DELETEITEM
    // describes the item going away here, and is the moment to free what its lParam points to.
    TVITEMA itemOld;
    TVITEMA itemNew;
    POINT ptDrag;
} NMTREEVIEWA, *LPNMTREEVIEWA;
typedef NMTREEVIEWA NMTREEVIEW;
typedef NMTREEVIEWA NM_TREEVIEW;
typedef LPNMTREEVIEWA LPNMTREEVIEW;

typedef struct tagTVDISPINFOA {
    NMHDR hdr;
    TVITEMA item;
} NMTVDISPINFOA, *LPNMTVDISPINFOA;
typedef NMTVDISPINFOA NMTVDISPINFO;

#pragma pack(push, 1)
typedef struct tagTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMTVKEYDOWN, *LPNMTVKEYDOWN;
#pragma pack(pop)

#define TreeView_InsertItem(w, insert) ZefMessage<HTREEITEM>((w), TVM_INSERTITEMA, 0, (LPARAM)(insert))
#define TreeView_DeleteItem(w, item) ZefMessage<BOOL>((w), TVM_DELETEITEM, 0, (LPARAM)(HTREEITEM)(item))
// Deleting the root marker removes the whole tree, so no item handle obtained before may be used
// afterwards.
#define TreeView_DeleteAllItems(w) ZefMessage<BOOL>((w), TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT)
#define TreeView_Expand(w, item, code) ZefMessage<BOOL>((w), TVM_EXPAND, (WPARAM)(code), (LPARAM)(HTREEITEM)(item))
#define TreeView_GetCount(w) ZefMessage<UINT>((w), TVM_GETCOUNT, 0, 0)
#define TreeView_GetNextItem(w, item, code) ZefMessage<HTREEITEM>((w), TVM_GETNEXTITEM, (WPARAM)(code), (LPARAM)(HTREEITEM)(item))
#define TreeView_GetChild(w, item) TreeView_GetNextItem(w, item, TVGN_CHILD)
#define TreeView_GetNextSibling(w, item) TreeView_GetNextItem(w, item, TVGN_NEXT)
#define TreeView_GetPrevSibling(w, item) TreeView_GetNextItem(w, item, TVGN_PREVIOUS)
#define TreeView_GetParent(w, item) TreeView_GetNextItem(w, item, TVGN_PARENT)
// The selection and the root do not depend on a starting item, hence the NULL; the sibling, parent
// and child macros need a real one.
#define TreeView_GetSelection(w) TreeView_GetNextItem(w, NULL, TVGN_CARET)
#define TreeView_GetRoot(w) TreeView_GetNextItem(w, NULL, TVGN_ROOT)
#define TreeView_Select(w, item, code) ZefMessage<BOOL>((w), TVM_SELECTITEM, (WPARAM)(code), (LPARAM)(HTREEITEM)(item))
#define TreeView_SelectItem(w, item) TreeView_Select(w, item, TVGN_CARET)
#define TreeView_GetItem(w, item) ZefMessage<BOOL>((w), TVM_GETITEMA, 0, (LPARAM)(item))
#define TreeView_SetItem(w, item) ZefMessage<BOOL>((w), TVM_SETITEMA, 0, (LPARAM)(item))
#define TreeView_HitTest(w, info) ZefMessage<HTREEITEM>((w), TVM_HITTEST, 0, (LPARAM)(info))
#define TreeView_SetImageList(w, list, kind) ZefMessage<HIMAGELIST>((w), TVM_SETIMAGELIST, (WPARAM)(kind), (LPARAM)(list))
#define TreeView_GetItemState(w, item, mask) ZefMessage<UINT>((w), TVM_GETITEMSTATE, (WPARAM)(item), (LPARAM)(mask))
#define TreeView_EnsureVisible(w, item) ZefMessage<BOOL>((w), TVM_ENSUREVISIBLE, 0, (LPARAM)(HTREEITEM)(item))
#define TreeView_SortChildren(w, item, recurse) ZefMessage<BOOL>((w), TVM_SORTCHILDREN, (WPARAM)(recurse), (LPARAM)(HTREEITEM)(item))
// The handle goes in through the rectangle's own memory, over left in 32-bit builds and over left
// and top in 64-bit ones, and the answer then replaces it. So rect must point to a RECT, and the
// item must be stored again for each call. With textOnly the answer covers the label, otherwise
// the whole row.
inline BOOL TreeView_GetItemRect(HWND w, HTREEITEM item, RECT* rect, BOOL textOnly) {
    *(HTREEITEM*)rect = item;
    return (BOOL)SendMessageA(w, TVM_GETITEMRECT, (WPARAM)textOnly, (LPARAM)rect);
}

// ---- tooltips (tooltip.cpp) -----------------------------------------------------------------
#define TOOLTIPS_CLASSA "tooltips_class32"
#define TOOLTIPS_CLASS TOOLTIPS_CLASSA

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_NOANIMATE 0x10
#define TTS_NOFADE 0x20
#define TTS_BALLOON 0x40

// Says that uId is a window handle and the tool is that whole window; without it uId is a number
// of the caller's and rect gives the area.
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
// Lets the tooltip watch the tool's window for mouse messages itself. Without it the owner has to
// pass them on with TTM_RELAYEVENT, or no tip appears.
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

typedef struct tagTOOLINFOA {
    UINT cbSize;
    UINT uFlags;
    // Together with uId this identifies the tool, so later messages about it must give the same
    // pair as TTM_ADDTOOL did.
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    // A text, a resource number to be read from hinst, or LPSTR_TEXTCALLBACK to have the owner
    // asked by TTN_GETDISPINFO each time.
    LPSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
} TTTOOLINFOA, *LPTTTOOLINFOA, TOOLINFOA, *LPTOOLINFOA;
typedef TTTOOLINFOA TOOLINFO;
typedef TTTOOLINFOA TTTOOLINFO;
// The record's size before its last two fields were added: 40 bytes in 32-bit builds, against 44
// with lParam and 48 in full. A caller may give any of these in cbSize, so lParam and lpReserved
// may be touched only when cbSize covers them.
#define TTTOOLINFOA_V1_SIZE offsetof(TTTOOLINFOA, lParam)
#define TTTOOLINFOA_V2_SIZE offsetof(TTTOOLINFOA, lpReserved)

typedef struct tagTTHITTESTINFOA {
    HWND hwnd;
    POINT pt;
    TTTOOLINFOA ti;
} TTHITTESTINFOA, *LPTTHITTESTINFOA;

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOLA (WM_USER + 4)
#define TTM_DELTOOLA (WM_USER + 5)
#define TTM_NEWTOOLRECTA (WM_USER + 6)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLINFOA (WM_USER + 8)
#define TTM_SETTOOLINFOA (WM_USER + 9)
#define TTM_HITTESTA (WM_USER + 10)
#define TTM_GETTEXTA (WM_USER + 11)
#define TTM_UPDATETIPTEXTA (WM_USER + 12)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_GETCURRENTTOOLA (WM_USER + 15)
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_POP (WM_USER + 28)
#define TTM_ADDTOOL TTM_ADDTOOLA
#define TTM_DELTOOL TTM_DELTOOLA
#define TTM_NEWTOOLRECT TTM_NEWTOOLRECTA
#define TTM_GETTOOLINFO TTM_GETTOOLINFOA
#define TTM_SETTOOLINFO TTM_SETTOOLINFOA
#define TTM_HITTEST TTM_HITTESTA
#define TTM_GETTEXT TTM_GETTEXTA
#define TTM_UPDATETIPTEXT TTM_UPDATETIPTEXTA
#define TTM_GETCURRENTTOOL TTM_GETCURRENTTOOLA

// TTN_NEEDTEXT is the older name of the same code, so a switch that lists both has a duplicate
// case and does not compile.
#define TTN_GETDISPINFOA (TTN_FIRST - 0)
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)
#define TTN_NEEDTEXTA TTN_GETDISPINFOA
#define TTN_GETDISPINFO TTN_GETDISPINFOA
#define TTN_NEEDTEXT TTN_NEEDTEXTA

// The text request: the owner sets lpszText (a text, or a resource number with hinst), or
// fills szText.
typedef struct tagNMTTDISPINFOA {
    NMHDR hdr;
    // Must still be valid after the handler returns, so it cannot point at a local buffer of the
    // handler; a text built on the spot goes into szText or static storage.
    LPSTR lpszText;
    // Room for 79 characters and the terminating zero. A longer text has to go through lpszText.
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
} NMTTDISPINFOA, *LPNMTTDISPINFOA;
typedef NMTTDISPINFOA NMTTDISPINFO;
typedef NMTTDISPINFOA TOOLTIPTEXTA;
typedef NMTTDISPINFOA TOOLTIPTEXT;
typedef LPNMTTDISPINFOA LPTOOLTIPTEXT;
