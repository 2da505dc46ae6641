// First-cut page builders of the printout, each answering as a page without content until its
// own file defines it; an entry leaves this file when its page is built.
#include "Printout/BLPrintout.h"

int C_BLPrintout::PrintRoom(DLG_PRINTOUT_OPTIONS) { return 0; }

int C_BLPrintout::PrintTechnicalPages() { return 0; }

int C_BLPrintout::PrintSummaryPage(bool) { return 0; }
