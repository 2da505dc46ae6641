// Shared by the throw, jet-path and bubble files: the room and device values they all read.
#pragma once

class DB_Room;
class DB_SupDevice;

namespace calc {

// Room temperature minus supply temperature (degrees); 0, the isothermal case, when either is not
// known or there is no room.
double RoomDeltaT(const DB_Room* room);
// Width in millimetres of the cells of the room split along axis 0 (x) or 1 (y); false when the
// split has no cells (a negative count or a room of no size along the axis).
bool RoomCells(const DB_Room* room, int axis, double* width);
// The outlet velocity v0 in m/s: device airflow / 1000 / TAeff_m2; 0 when either is not above 0.
double OutletVelocity(DB_SupDevice* device);
// True for products whose code begins with "KESTLA".
bool IsKestla(const DB_SupDevice* device);
// The value of a table of n values at the fraction f (cut to 0..1): the first value up to 1/n,
// then linear between neighbours, the last value from (n - 1)/n on.
double TableLookup(const double* table, int n, double f);

}  // namespace calc
