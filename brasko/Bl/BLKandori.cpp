// The exchange with the CAD product.
#include "Bl/internal/BLDll2.h"

int C_BLDll2::FromKandori_XML(const char*, int, char**) { return -1; }
int C_BLDll2::ToKandori_XML(char**) { return -1; }
int C_BLDll2::FreeKandori_XML(char*) { return 0; }
int C_BLDll2::KandoriPlugIn_Init(const char*) { return -1; }
int C_BLDll2::KandoriPlugIn_Close(const char*) { return -1; }
int C_BLDll2::SetDevicePosFromKandori(POINT3D*, POINT3D*, POINT3D*) { return -1; }
