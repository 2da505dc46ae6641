// The operations whose work belongs to the room views and the product diagrams. Until those are
// built each one answers -1 (or does nothing), so a front end sees a refusal and never a
// half-made result.
#include "Bl/internal/BLDll2.h"
#include "views/internal/BLDrawList.h"

int C_BLDll2::CreateModelObjects(PDraw*, int) { return -1; }

// The drawing of the room's objects by their kind.
int BL_DrawList::DrawRoom(BL_DrawItem*) { return -1; }
int BL_DrawList::DrawObstacle(BL_DrawItem*) { return -1; }
int BL_DrawList::DrawSupplyDevice(BL_DrawItem*) { return -1; }
int BL_DrawList::DrawBubble(BL_DrawItem*) { return -1; }
int BL_DrawList::SelectObjectPen(BL_DrawItem*) { return -1; }
