/* A host written in C: the public header must stay plain C, with the records' layouts the library
 * shares and every export declared. Built into the test program as C. */
#include "felkarn.h"

int felkarn_c_host_record_sizes(void);

int felkarn_c_host_record_sizes(void) {
  /* Calls as a C host writes them, not made (the test program loads the library by name). */
  (void)sizeof(lnkAllocateRequest("settings.dat", "prefix", "suffix"));
  (void)sizeof(DrawModel(2, "plan.png", 0, 0, 480, 360, 0, 5));
  return (int)(sizeof(DLG_DEVICE_RECORD) + sizeof(DLG_OBSTACLE_RECORD) + sizeof(DLG_RESULT_RECORD));
}
