// The base library's public headers in one: diagnostics, tracked memory, registry settings, byte
// streams, e-mail, dates, files and version strings, moist air, the gw library's state, memory
// blocks, arrays, files, locks, text, path and memo functions, pens and brushes, message boxes,
// dialog value exchange and placing, run-time menus, modeless dialogs, dialog fonts, anchors and
// control colours, file dialogs and the clipboard, and the no-value markers.
#pragma once

#include "PLib/PDebug.h"
#include "PLib/MemoryTrack.h"
#include "PLib/NullValues.h"
#include "PLib/DataTable.h"
#include "PLib/Registry.h"
#include "PLib/PRegistry.h"
#include "PLib/StorageIO.h"
#include "PLib/PMail.h"
#include "PLib/Dates.h"
#include "PLib/DateTypes.h"
#include "PLib/Files.h"
#include "PLib/VersionStr.h"
#include "PLib/MoistAir.h"
#include "PLib/gwstate.h"
#include "PLib/gwmemory.h"
#include "PLib/gwarray.h"
#include "PLib/gwfile.h"
#include "PLib/gwflock.h"
#include "PLib/gwutil.h"
#include "PLib/gwstring.h"
#include "PLib/gwpath.h"
#include "PLib/gwmemo.h"
#include "PLib/gwpenbrush.h"
#include "PLib/gwmsgbox.h"
#include "PLib/gwdlgvalue.h"
#include "PLib/gwdlgvaluelist.h"
#include "PLib/gwdlgvalueview.h"
#include "PLib/gwdlgplace.h"
#include "PLib/gwmenu.h"
#include "PLib/gwdialog.h"
#include "PLib/gwcommdlg.h"
#include "PLib/gwclip.h"
// GDI helpers, the diagram plotter and smooth curves.
#include "PLib/gwgdi.h"
#include "PLib/gwdiagram.h"
#include "PLib/gwcurve.h"
