// The store of drawing objects: in-memory objects with typed attributes whose values live in
// arenas, and the routing of the same attribute operations to the persistent objects of the
// drawing's project database by the handle's value.
#include <algorithm>
#include <cstring>

#include "PDraw.h"
#include "PDraw/Draw-private.h"
#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"
#include "PProj/PProj.h"

namespace {

// Splits the handle range in two: handles from DR_FIRST_PERSISTENT up belong to the project
// database, smaller ones are looked up in the objects list. FindObj knows only the list, so
// callers that serve both kinds must test this first.
bool IsPersistent(long h) { return h >= DR_FIRST_PERSISTENT; }

void ReportAtt(const char* source, int line, const char* label, long a) {
  DrawReport(source, line, PDebug::FormatOutputString("PDraw: %s : hatt = %i", label, static_cast<int>(a)));
}

}  // namespace

// ---- arenas ----

unsigned char* PDraw::allocData(int n) {
  // A request for zero bytes also gives null. SetAtt checks the length as well, so an empty value
  // is not taken for a memory failure.
  if (n < 1) return nullptr;
  if (n > DR_DATAAREA_SIZE) return nullptr;
  // Only the newest arena is allocated from. When a value does not fit in its remainder, that
  // remainder stays unused and a new arena is chained in front.
  if (!dataArea || dataArea->used + n > DR_DATAAREA_SIZE) {
    DR_DATAAREA* area = static_cast<DR_DATAAREA*>(MT_Alloc(sizeof(DR_DATAAREA), __FILE__, __LINE__));
    if (!area) return nullptr;
    memset(area, 0, sizeof *area);
    area->previous = dataArea;
    dataArea = area;
  }
  // The address is taken before the fill mark moves. For example, 5 bytes at used = 16 get offset
  // 16, and the mark moves by (5 + 7) & ~7 = 8 to 24.
  unsigned char* room = dataArea->data + dataArea->used;
  // The next value starts on an 8-byte boundary (the last one may end the arena exactly).
  dataArea->used = std::min(DR_DATAAREA_SIZE, dataArea->used + ((n + 7) & ~7));
  return room;
}

void PDraw::releaseDataArea() {
  while (dataArea) {
    // The link lies inside the block being freed, so it must be read first.
    DR_DATAAREA* previous = dataArea->previous;
    MT_Free(dataArea, __FILE__, __LINE__);
    dataArea = previous;
  }
}

// ---- objects ----

int PDraw::CreateObjSys() { return DeleteObjSys(); }

// Attribute values point into the arenas, so the objects and arenas have to go together. Handles
// start again from DR_FIRST_HANDLE afterwards, so a handle kept from before may then name a
// different object.
int PDraw::DeleteObjSys() {
  objects.clear();
  releaseDataArea();
  return 0;
}

long PDraw::CreateObj() {
  DR_OBJECT object;
  // The handle encodes the position in the list: with three records present, the next gets
  // DR_FIRST_HANDLE + 3. This holds because single records are never erased, only marked as
  // deleted.
  object.handle = static_cast<int32_t>(DR_FIRST_HANDLE + objects.size());
  object.live = true;
  objects.push_back(object);
  return object.handle;
}

// Deleted objects are found too. Callers test live themselves, which lets them tell a deleted
// handle from an unknown one.
DR_OBJECT* PDraw::FindObj(long h) {
  long index = h - DR_FIRST_HANDLE;
  if (index < 0 || index >= static_cast<long>(objects.size())) return nullptr;
  return &objects[static_cast<size_t>(index)];
}

DR_ATTRIBUTE* PDraw::FindAtt(long h, long a) {
  DR_OBJECT* object = FindObj(h);
  if (!object || !object->live) return nullptr;
  for (DR_ATTRIBUTE& att : object->attributes)
    if (att.id == a) return &att;
  return nullptr;
}

int PDraw::DeleteObj(long h) {
  if (IsPersistent(h)) return deleteProjObj(static_cast<int>(h));
  DR_OBJECT* object = FindObj(h);
  if (!object) return -1;
  if (!object->live) return 1;
  // The record stays as a placeholder so that later handles keep their positions. Its values keep
  // their arena space until DeleteObjSys.
  object->live = false;
  return 0;
}

int PDraw::GetObjList(Pvector<long, 32>& list) {
  for (const DR_OBJECT& object : objects)
    if (object.live) list.Insert(list.Count(), static_cast<long>(object.handle));
  // The list is not emptied first, so the result also counts entries the caller already had in it.
  return list.Count();
}

long* PDraw::GetObjList(int* count) {
  if (count) *count = 0;
  if (objects.empty()) return nullptr;
  // Sized for all records, deleted ones included, so the live handles fill only the front. If
  // every object is deleted, the result is a non-null list with a count of 0. The caller hands it
  // back through ReleaseObjList.
  long* list = static_cast<long*>(MT_Alloc(static_cast<DWORD>(sizeof(long) * objects.size()), __FILE__, __LINE__));
  if (!list) return nullptr;
  int n = 0;
  for (const DR_OBJECT& object : objects)
    if (object.live) list[n++] = object.handle;
  if (count) *count = n;
  return list;
}

int PDraw::ReleaseObjList(long* list) {
  if (!list) return -1;
  MT_Free(list, __FILE__, __LINE__);
  return 0;
}

// ---- typed attributes of in-memory objects ----

int PDraw::SetAtt(long h, long a, const void* data, int length) {
  if (IsPersistent(h)) {
    ReportAtt(PDRAW_SRC_OBJECT, __LINE__, "Dr_SetAtt", a);
    return DR_ERR_PERSISTENT;
  }
  if (!data) return DR_ERR_NODATA;
  DR_OBJECT* object = FindObj(h);
  if (!object) return DR_ERR_BADHANDLE;
  if (!object->live) return DR_ERR_DELETED;
  if (length < 0 || length > DR_DATAAREA_SIZE) {
    // A value lives in one stretch of one arena: a longer one is refused, never written past it.
    ReportAtt(PDRAW_SRC_OBJECT, __LINE__, "Dr_SetAtt: value longer than an arena", a);
    return DR_ERR_TOOLARGE;
  }
  DR_ATTRIBUTE* att = FindAtt(h, a);
  // A value that fits the capacity is overwritten in place. A text growing from 4 to 11 bytes gets
  // new room and its old bytes stay unused in the arena; shrinking back to 4 keeps the capacity of
  // 11.
  if (!att || att->capacity < length) {
    unsigned char* room = allocData(length);
    if (!room && length > 0) {
      ReportAtt(PDRAW_SRC_OBJECT, __LINE__, "Dr_SetAtt: no memory for the value", a);
      return DR_ERR_NODATA;
    }
    // The attribute is added only once its room is secured, so a failed allocation leaves the
    // object as it was.
    if (!att) {
      object->attributes.push_back(DR_ATTRIBUTE{static_cast<int32_t>(a), 0, 0, nullptr});
      att = &object->attributes.back();
    }
    att->value = room;
    att->capacity = length;
  }
  // An empty value may have a null address, so nothing is copied for it.
  if (length > 0) memcpy(att->value, data, static_cast<size_t>(length));
  att->length = length;
  return 0;
}

int PDraw::SetIntAtt(long h, long a, int value) {
  if (IsPersistent(h)) return Proj_SetIntAtt(projectHandle, static_cast<int>(h), static_cast<int>(a), value);
  int32_t v = value;
  return SetAtt(h, a, &v, 4);
}

int PDraw::SetFloatAtt(long h, long a, float value) {
  if (IsPersistent(h)) return Proj_SetFloatAtt(projectHandle, static_cast<int>(h), static_cast<int>(a), value);
  return SetAtt(h, a, &value, 4);
}

int PDraw::SetDoubleAtt(long h, long a, double value) {
  // Project objects use the same call for float and double. In memory the two differ in width, 4
  // against 8 bytes.
  if (IsPersistent(h)) return Proj_SetFloatAtt(projectHandle, static_cast<int>(h), static_cast<int>(a), value);
  return SetAtt(h, a, &value, 8);
}

int PDraw::SetStringAtt(long h, long a, const char* text) {
  if (!text) return DR_ERR_NODATA;
  if (IsPersistent(h)) return Proj_SetStringAtt(projectHandle, static_cast<int>(h), static_cast<int>(a), text);
  // The terminating zero is stored too, so "abc" takes 4 bytes; GetStringAtt refuses a value
  // without one.
  return SetAtt(h, a, text, static_cast<int>(strlen(text) + 1));
}

int PDraw::SetPointAtt(long h, long a, const double p[3]) {
  if (IsPersistent(h)) {
    ReportAtt(PDRAW_SRC_OBJECT, __LINE__, "Dr_SetPointAtt", a);
    return DR_ERR_PERSISTENT;
  }
  // Three doubles of 8 bytes each.
  return SetAtt(h, a, p, 24);
}

int PDraw::SetCSAtt(long h, long a, const double m[4][4]) {
  if (IsPersistent(h)) {
    ReportAtt(PDRAW_SRC_OBJECT, __LINE__, "Dr_SetCSAtt()", a);
    return DR_ERR_PERSISTENT;
  }
  // Sixteen doubles of 8 bytes each, copied row by row as they lie in memory.
  return SetAtt(h, a, m, 128);
}

// The result points into the arena, not to a copy: a later SetAtt that fits changes the bytes
// behind it, and DeleteObjSys frees them.
void* PDraw::GetAtt(long h, long a, int* length) {
  if (length) *length = 0;
  if (IsPersistent(h)) {
    ReportAtt(PDRAW_SRC_OBJECT, __LINE__, "this->GetAtt()", a);
    return nullptr;
  }
  DR_ATTRIBUTE* att = FindAtt(h, a);
  if (!att) return nullptr;
  if (length) *length = att->length;
  return att->value;
}

// The in-memory value of a fixed width, or null when missing or shorter.
const void* PDraw::FixedAtt(long h, long a, int width) {
  DR_ATTRIBUTE* att = FindAtt(h, a);
  // Only the width is checked, since no type is stored with a value. A 4-byte float read through
  // GetDoubleAtt counts as missing and gives 0.0.
  return att && att->length >= width ? att->value : nullptr;
}

// A missing attribute, an unknown handle and a deleted object all give 0, the same as a stored 0.
int PDraw::GetIntAtt(long h, long a) {
  if (IsPersistent(h)) return Proj_GetIntAtt(projectHandle, static_cast<int>(h), static_cast<int>(a), 0);
  int32_t v = 0;
  if (const void* value = FixedAtt(h, a, 4)) memcpy(&v, value, 4);
  return v;
}

float PDraw::GetFloatAtt(long h, long a) {
  if (IsPersistent(h))
    return static_cast<float>(Proj_GetFloatAtt(projectHandle, static_cast<int>(h), static_cast<int>(a), 0.0));
  float v = 0.0f;
  if (const void* value = FixedAtt(h, a, 4)) memcpy(&v, value, 4);
  return v;
}

double PDraw::GetDoubleAtt(long h, long a) {
  if (IsPersistent(h)) return Proj_GetFloatAtt(projectHandle, static_cast<int>(h), static_cast<int>(a), 0.0);
  double v = 0.0;
  if (const void* value = FixedAtt(h, a, 8)) memcpy(&v, value, 8);
  return v;
}

const char* PDraw::GetStringAtt(long h, long a) {
  if (IsPersistent(h)) return Proj_GetStringAtt(projectHandle, static_cast<int>(h), static_cast<int>(a), nullptr);
  DR_ATTRIBUTE* att = FindAtt(h, a);
  // Only a value that holds its terminating zero is a text.
  if (!att || att->length < 1 || !memchr(att->value, 0, static_cast<size_t>(att->length))) return nullptr;
  return reinterpret_cast<const char*>(att->value);
}

// Returns 1 when the point was read. On 0 or DR_ERR_PERSISTENT, p is left untouched.
int PDraw::GetPointAtt(long h, long a, double p[3]) {
  if (IsPersistent(h)) {
    ReportAtt(PDRAW_SRC_OBJECT, __LINE__, "Dr_GetPointAtt", a);
    return DR_ERR_PERSISTENT;
  }
  const void* value = FixedAtt(h, a, 24);
  if (!value) return 0;
  memcpy(p, value, 24);
  return 1;
}

int PDraw::GetCSAtt(long h, long a, double m[4][4]) {
  if (IsPersistent(h)) {
    ReportAtt(PDRAW_SRC_OBJECT, __LINE__, "Dr_GetCSAtt", a);
    return DR_ERR_PERSISTENT;
  }
  const void* value = FixedAtt(h, a, 128);
  if (!value) return 0;
  memcpy(m, value, 128);
  return 1;
}

int PDraw::DeleteAtt(long h, long a) {
  if (IsPersistent(h)) return Proj_DeleteAtt(projectHandle, static_cast<int>(h), static_cast<int>(a));
  DR_OBJECT* object = FindObj(h);
  if (!object || !object->live) return 0;
  size_t before = object->attributes.size();
  std::vector<DR_ATTRIBUTE>& atts = object->attributes;
  // Runs from the back so that erasing an entry shifts only those already checked. The value's
  // arena space is not reclaimed, and setting the attribute again takes new room.
  for (size_t k = atts.size(); k-- > 0;)
    if (atts[k].id == a) atts.erase(atts.begin() + static_cast<long>(k));
  return atts.size() < before ? 1 : 0;
}
