// Attachments: one opaque block of bytes per record, kept in an overflow chain that the
// record's slot refers to. Saving a record with one, reading it and its length, removing it.
// Each call keeps the cursor key and owner of the file block as they were.
#include "engine.h"

#include <cstring>

namespace vorda {
namespace {

// Keeps the cursor key and owner across a call; the cursor position is not trusted after it.
struct KeepCursor {
    explicit KeepCursor(vdfileblock* fb) : fb_(fb) {
        std::memcpy(key_, fb->cursorKey, sizeof key_);
        std::memcpy(owner_, fb->cursorOwner, sizeof owner_);
    }
    ~KeepCursor() {
        std::memcpy(fb_->cursorKey, key_, sizeof key_);
        std::memcpy(fb_->cursorOwner, owner_, sizeof owner_);
        fb_->cursor.valid = 0;
    }
    vdfileblock* fb_;
    uint8_t key_[VD_MAXIDLEN];
    uint8_t owner_[VD_MAXOWNERLEN];
};

// Saves inside the open-if-needed step; a negative length removes the stored attachment: the
// stored record is saved again without it.
int16_t SaveWithin(vdfileblock* fb, const BYTE* rec, const uint8_t* ahm, int32_t length) {
    return Update(fb, [&]() -> int16_t {
        if (length >= 0) return SaveRecord(fb, rec, ahm, length);
        vdrecord stored = static_cast<vdrecord>(ReadRecord(fb, kReadExact, rec + fb->keyOffset, true, kReadRecord, nullptr));
        if (!stored) return 0;
        const int16_t result = SaveRecord(fb, stored, nullptr, -1);
        vdreleaserec(stored);
        return result;
    });
}

}  // namespace
}  // namespace vorda

using namespace vorda;

VDAPI int16_t vdsaverecwithahm(vdfilehandle fh, const BYTE* rec, const void* ahm, int32_t length) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    if (!rec) return Fail(fb, VDERR_NORECORD);
    KeepCursor keep(fb);
    if (!ahm) length = 0;
    return SaveWithin(fb, rec, static_cast<const uint8_t*>(ahm), length > 0 ? length : 0);
}

VDAPI vdahm vdgetahm(vdfilehandle fh, const BYTE* rec, int32_t* length) {
    if (length) *length = 0;
    vdfileblock* fb = FileBlock(fh);
    if (!fb) {
        if (length) *length = VDERR_FILEHANDLE;
        return nullptr;
    }
    if (!rec) return nullptr;
    KeepCursor keep(fb);
    return ReadRecord(fb, kReadExact, rec + fb->keyOffset, true, kReadAttachment, length);
}

VDAPI int32_t vdgetahmlen(vdfilehandle fh, const BYTE* rec) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    if (!rec) return 0;
    KeepCursor keep(fb);
    int32_t length = 0;
    ReadRecord(fb, kReadExact, rec + fb->keyOffset, true, kReadAttachmentLength, &length);
    return length;
}

VDAPI int16_t vddeleteahm(vdfilehandle fh, const BYTE* rec) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    if (!rec) return 0;
    KeepCursor keep(fb);
    return SaveWithin(fb, rec, nullptr, -1);
}

VDAPI int16_t vdreleaseahm(vdahm ahm) {
    if (!ahm) return 0;
    Free(ahm);
    CountDown(kCountAttachments);
    return 0;
}
