// Control identifiers of the common dialogs, by which a test (or a hook) finds their controls.
#pragma once

#define chx1 0x0410  // read-only check box
#define pshHelp 0x040e
#define stc2 0x0441  // "Files of type:"
#define stc3 0x0442  // "File name:"
#define stc4 0x0443  // "Look in:"
#define lst1 0x0460  // the folder's entries
#define cmb1 0x0470  // file types
#define cmb2 0x0471  // "Look in:" (the folder and the folders above it)
#define ctl1 0x04A0  // Up One Level
#define edt1 0x0480  // file name

#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_MIX 719  // "Define Custom Colors >>"
// The swatches of the colour dialog: the 48 basic colours row by row, then the 16 custom colours.
#define COLOR_BASIC_FIRST 0x0600
#define COLOR_CUSTOM_FIRST 0x0630
