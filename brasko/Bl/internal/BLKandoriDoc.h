// The documents exchanged with the CAD product, apart from the room they act on: reading the
// input document into plain values (checked strictly: it is outside input), building the answer,
// the output and the fixed error document, and the plug-in files beside the CAD product.
#pragma once

#include "Bl/Point3D.h"

#include <string>
#include <vector>

// One air device of the input document.
struct BL_KandoriDevice {
  std::string productId;
  double airFlow = 0;  // l/s
  std::string acadHandle;
  std::string partId;
  int partClass = 0;        // 83 supply device, 72 exhaust device; 0 for a text that is no number
  POINT3D position;         // mm, the CAD product's coordinates
  POINT3D direction;
  POINT3D normal;
};

struct BL_KandoriInput {
  POINT3D corner[2];  // opposite corners of the room box, mm
  std::vector<BL_KandoriDevice> devices;
};

// Reads the input document. 0 when read; -1 when the text is missing, too large, too deeply
// nested or no document; 1 when a number or value is not acceptable, with a text naming the
// element in *error (nothing of the document is to be used then).
int BL_ReadKandoriInput(const char* xml, BL_KandoriInput* input, std::string* error);

// The answer: root "ZeforaKdData" with "SessionID", then "Error" and "Warning" when not empty.
std::string BL_KandoriAnswer(int sessionId, const std::string& error, const std::string& warning);

// One device of the output document.
struct BL_KandoriOutputDevice {
  std::string acadHandle, partId, productId, airFlow;
};
// The output: root "ZeforaKdData" with "Devices" holding one "Device" per entry.
std::string BL_KandoriOutput(const std::vector<BL_KandoriOutputDevice>& devices);

// The document written to a plug-in file whenever the exchange fails (one line, no line feed).
extern const char kBLKandoriErrorDocument[];

// The plug-in file `name` of the base path (the base path and the name joined as they are).
// False when the base path is empty, holds a ".." step, or its folder does not exist.
bool BL_PlugInFile(const char* basePath, const char* name, std::string* path);
// Reads a plug-in file in text mode (CR LF as LF) and deletes it when it is a regular file that
// was read whole. 0; -1 when it is empty, too large or unreadable; -2 when it is missing.
int BL_ReadPlugInFile(const std::string& path, std::string* text);
// Writes the text as the whole file in text mode (each LF as CR LF). 0, or -1.
int BL_WritePlugInFile(const std::string& path, const std::string& text);
