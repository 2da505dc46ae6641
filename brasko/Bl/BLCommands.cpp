// The project, room and part commands over the room model.
#include "Bl/internal/BLDll2.h"

int C_BLDll2::NewProject() { return -1; }
void C_BLDll2::CloseProject() {}
int C_BLDll2::LoadProject(const char*, int) { return -1; }
int C_BLDll2::SaveProject(const char*) { return -1; }
int C_BLDll2::SetCurrentRoom(int) { return -1; }
int C_BLDll2::AddRoom() { return -1; }
int C_BLDll2::CopyRoom() { return -1; }
int C_BLDll2::DeleteRoom() { return -1; }
int C_BLDll2::SetRoomSplit(int*, int*) { return -1; }
int C_BLDll2::SetCurrentPart(int) { return -1; }
int C_BLDll2::AddDevice(int, const char*) { return -1; }
int C_BLDll2::AddObstacle() { return -1; }
int C_BLDll2::CopyDevice() { return -1; }
int C_BLDll2::DeletePart() { return -1; }
int C_BLDll2::DeleteAllDevices() { return -1; }
int C_BLDll2::HasDevices() { return -1; }
int C_BLDll2::HasDeviceAlternatives() { return -1; }
int C_BLDll2::UpdateDevice(const char*, bool) { return -1; }
int C_BLDll2::CalculateSoundLevelStringAtPoint(double, double, double, char*, int) { return -1; }
bool C_BLDll2::IsProjectFileInUse(const char*) { return false; }
int C_BLDll2::SetFavoriteDevice(int, const char*) { return -1; }
int C_BLDll2::SetPartPosWCS(int, double, double, double) { return -1; }
int C_BLDll2::GetDeviceThrowText(char*, int) { return -1; }
int C_BLDll2::FitPartToRoom(CDB_Part*) { return -1; }
int C_BLDll2::ConvertProject() { return -1; }
int C_BLDll2::ConvertRoom(DB_Room*) { return -1; }
int C_BLDll2::DeleteAllObstacles() { return -1; }
