// The documents exchanged with the CAD product and the plug-in files.
#include "Bl/internal/BLKandoriDoc.h"

#include "Bl/internal/BLXml.h"

#include <windows.h>
#include <winport.h>

#include <cmath>
#include <cstring>

namespace {

// Largest magnitudes accepted from the CAD product: coordinates in mm, airflows in l/s.
constexpr double kMaxCoordinate = 1e9;
constexpr double kMaxAirFlow = 1e6;

// Reads one attribute triple of an element into point; false with the element named in *error.
bool ReadPoint(TiXmlHandle element, const std::string& where, POINT3D* point, std::string* error) {
  double* xyz[3] = {&point->x, &point->y, &point->z};
  const char* names[3] = {"x", "y", "z"};
  for (int i = 0; i < 3; i++) {
    // The limit applies to both signs and includes its bound: 1e9 passes, -2e9 is refused. The
    // message quotes the attribute's own text, so the sender sees what was written.
    if (!BL_XmlGetAttributeDouble(element, names[i], 0, xyz[i]) || std::fabs(*xyz[i]) > kMaxCoordinate) {
      *error = "Bad number in " + where + " attribute " + names[i] + ": \"" +
               BL_XmlGetAttribute(element, names[i], "") + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

const char kBLKandoriErrorDocument[] =
    "<?xml version=\"1.0\"?><ZeforaKdData><Error>Error in XML parameters</Error></ZeforaKdData>";

// Returns 0 when all was read, 1 when a value is not acceptable and *error names it, and -1 when
// the text is empty, too large or not well formed. After a 1 *input is only partly filled and must
// not be used.
int BL_ReadKandoriInput(const char* xml, BL_KandoriInput* input, std::string* error) {
  // The limits are checked on the raw text, before the parser builds a tree from it.
  if (xml == nullptr || xml[0] == '\0' || !BL_XmlWithinLimits(xml, strlen(xml)))
    return -1;
  TiXmlDocument document;
  document.Parse(xml);
  if (document.Error() || document.RootElement() == nullptr)
    return -1;
  *input = BL_KandoriInput();
  TiXmlHandle root(document.RootElement());
  TiXmlHandle room = root.FirstChildElement("Room");
  // The index counts from 0 while the message counts from 1, so a fault in the second corner is
  // reported as "Room/Corner 2".
  for (int i = 0; i < 2; i++) {
    if (!ReadPoint(room.ChildElement("Corner", i), "Room/Corner " + std::to_string(i + 1), &input->corner[i], error))
      return 1;
  }
  // The devices: the first "Device" of "Devices" and every element after it, whatever its name.
  TiXmlElement* element = root.FirstChildElement("Devices").FirstChildElement("Device").Element();
  for (int n = 1; element; element = element->NextSiblingElement(), n++) {
    const std::string where = "Device " + std::to_string(n);
    TiXmlHandle device(element);
    BL_KandoriDevice d;
    d.productId = BL_XmlGetText(device.FirstChildElement("ProductID"), "");
    d.acadHandle = BL_XmlGetText(device.FirstChildElement("AcadHandle"), "");
    d.partId = BL_XmlGetText(device.FirstChildElement("PartID"), "");
    // A class that is no number names no device the system makes.
    if (!BL_XmlGetTextInt(device.FirstChildElement("PartClassID"), 0, &d.partClass))
      d.partClass = 0;
    // Accepts 0 to 1e6. One bad airflow ends the reading of the whole document, even on a device
    // whose class would be passed over later.
    if (!BL_XmlGetTextDouble(device.FirstChildElement("AirFlow"), 0, &d.airFlow) || d.airFlow < 0 ||
        d.airFlow > kMaxAirFlow) {
      *error = "Bad number in " + where + "/AirFlow: \"" + BL_XmlGetText(device.FirstChildElement("AirFlow"), "") +
               "\"";
      return 1;
    }
    // Evaluation stops at the first triple that fails, so *error names that one.
    if (!ReadPoint(device.FirstChildElement("Position"), where + "/Position", &d.position, error) ||
        !ReadPoint(device.FirstChildElement("Direction"), where + "/Direction", &d.direction, error) ||
        !ReadPoint(device.FirstChildElement("Normal"), where + "/Normal", &d.normal, error))
      return 1;
    input->devices.push_back(std::move(d));
  }
  return 0;
}

std::string BL_KandoriAnswer(int sessionId, const std::string& error, const std::string& warning) {
  TiXmlDocument document;
  // The document owns the element once it is linked and frees it with itself.
  TiXmlNode* root = document.LinkEndChild(new TiXmlElement("ZeforaKdData"));
  BL_XmlAddTextF(root, "SessionID", "%d", sessionId);
  // An empty text leaves its element out altogether, so the presence of Error or Warning is itself
  // the signal.
  if (!error.empty())
    BL_XmlAddText(root, "Error", error.c_str());
  if (!warning.empty())
    BL_XmlAddText(root, "Warning", warning.c_str());
  return BL_XmlPrint(document);
}

std::string BL_KandoriOutput(const std::vector<BL_KandoriOutputDevice>& devices) {
  TiXmlDocument document;
  TiXmlNode* root = document.LinkEndChild(new TiXmlElement("ZeforaKdData"));
  // Written even when there are no devices, so the reader finds an empty list rather than none.
  TiXmlElement* list = BL_XmlAddElement(root, "Devices");
  for (const BL_KandoriOutputDevice& d : devices) {
    TiXmlElement* device = BL_XmlAddElement(list, "Device");
    BL_XmlAddText(device, "AcadHandle", d.acadHandle.c_str());
    BL_XmlAddText(device, "PartID", d.partId.c_str());
    BL_XmlAddText(device, "ProductID", d.productId.c_str());
    BL_XmlAddText(device, "AirFlow", d.airFlow.c_str());
  }
  return BL_XmlPrint(document);
}

// The name is appended to the base path as it stands, without a separator: "C:/job/" gives
// "C:/job/init_in" and "C:/job/a_" gives "C:/job/a_init_in". False is returned for an empty path,
// a step upwards or a folder that does not exist.
bool BL_PlugInFile(const char* basePath, const char* name, std::string* path) {
  if (basePath == nullptr || basePath[0] == '\0')
    return false;
  std::string base(basePath);
  for (char& c : base)
    if (c == '\\')
      c = '/';
  // No step out of the folder the CAD product named.
  for (size_t start = 0; start <= base.size();) {
    size_t end = base.find('/', start);
    if (end == std::string::npos)
      end = base.size();
    // Compares whole path segments, so "a/../b" is refused while a name such as "a..b" passes.
    if (base.compare(start, end - start, "..") == 0)
      return false;
    start = end + 1;
  }
  const size_t slash = base.rfind('/');
  // The folder is what stands before the last slash; without a slash it is the current folder, and
  // a slash in first place is kept as the root.
  const std::string folder = slash == std::string::npos ? "." : base.substr(0, slash == 0 ? 1 : slash);
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  *path = std::string(basePath) + name;
  return true;
}

// Returns -2 when the file is not there or cannot be opened, and -1 when it is no plain file, is
// empty, is too large or fails while being read. In these cases the file stays where it is.
int BL_ReadPlugInFile(const std::string& path, std::string* text) {
  text->clear();
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return -2;
  // Only a plain file is read and consumed; a folder or a link is left alone.
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
    return -1;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return -2;
  std::string bytes;
  char block[4096];
  DWORD got = 0;
  bool ok = true;
  // A successful read of 0 bytes is the end of the file; a failed read leaves ok false, and what
  // was gathered so far is dropped.
  while ((ok = ReadFile(file, block, sizeof(block), &got, nullptr) != FALSE) && got > 0) {
    bytes.append(block, got);
    // Checked after each block, so an oversized file is given up at most one block past the limit.
    if (bytes.size() > kBLXmlMaxSize) {
      ok = false;
      break;
    }
  }
  CloseHandle(file);
  if (!ok || bytes.empty())
    return -1;
  // The input is used up once it has been read in full, even if its content is refused later. The
  // handle is closed first because an open one would block the deletion.
  DeleteFileA(path.c_str());
  // Drops a carriage return only in front of a line feed: "a\r\nb\rc" becomes "a\nb\rc".
  for (size_t i = 0; i < bytes.size(); i++)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
      *text += bytes[i];
  return 0;
}

int BL_WritePlugInFile(const std::string& path, const std::string& text) {
  std::string bytes;
  // Room for one added byte per 16 characters, 1700 for a text of 1600; with more line breaks the
  // string grows by itself.
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // The reverse of the reading side: each line feed gets a carriage return before it, so the
    // text passed in should hold bare line feeds.
    if (c == '\n')
      bytes += '\r';
    bytes += c;
  }
  return winport::ReplaceFileContents(winport::NativePath(path.c_str()), bytes) == 0 ? 0 : -1;
}
