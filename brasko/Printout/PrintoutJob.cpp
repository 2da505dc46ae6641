// The printout job: the entry CreatePrintout, the output file and its name, the removal of old
// temporary files, page set-up, fonts and tabs, header and footer, the order of rooms and pages,
// the page limit and the end of the job.
#include "Printout/BLPrintout.h"

C_BLPrintout::~C_BLPrintout() {
  // End has released the job and the stream; the owner is not ours.
  Output = nullptr;
  Job = nullptr;
  Owner = nullptr;
}
