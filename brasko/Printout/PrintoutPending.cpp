// First-cut page builders of the printout, each answering as a page without content until its
// own file defines it; an entry leaves this file when its page is built.
#include "Printout/BLPrintout.h"

// Room pages and device blocks.
int C_BLPrintout::PrintRoom(DLG_PRINTOUT_OPTIONS) { return 0; }
int C_BLPrintout::PrintProjectBlock() { return 0; }
int C_BLPrintout::PrintRoomBlock() { return 0; }
int C_BLPrintout::PrintRoomBody(DLG_PRINTOUT_OPTIONS) { return 0; }
int C_BLPrintout::PrintDevicePage(DLG_DEVICE_PROPERTIES, int, int) { return 0; }
int C_BLPrintout::PrintSoundTable(DLG_DEVICE_PROPERTIES) { return 0; }
int C_BLPrintout::PrintProductPicture(DLG_DEVICE_PROPERTIES) { return 0; }
int C_BLPrintout::PrintProductData(DLG_DEVICE_PROPERTIES) { return 0; }
