// Maintenance of product database files: copying a product from one file to another, with its
// family's members and the attachment records they link to, and deleting a product with its
// family's members.
#include "productdb.h"

#include "zrfamily.h"
#include "zrproductdb.h"

#include <cstring>

namespace {

using namespace zrd114;

// Copies or deletes a product record, and does the same for the family members when its kind marks
// it as a family head. Copying saves the head first, then each member it finds, and after each
// save copies the attachment record that the saved record links to. Deleting takes the members
// first and the head last. Both read the head's kind before releasing its record, since the kind
// decides whether ForEachMember runs.
constexpr char kAttachmentClass[] = "JVX";

bool IsFamilyHead(int16_t kind) { return kind == 1 || kind == 2; }

// Calls visit with the object ID (terminated) of each member of the family (class, objectid) of db.
template <typename Visit>
void ForEachMember(vdfilehandle db, const char* classid, const char* objectid, Visit visit) {
    zrfamilytype family;
    zrfm_init(&family);
    zrfm_read(&family, db, classid, objectid);
    for (int i = 0; i < family.members.count; ++i) {
        zrfamilymembertype member;
        zrfm_get(&family, i, &member);
        // The stored ID may fill its field without a terminator, so it is copied into a zeroed
        // buffer one byte longer.
        char id[kObjectIDLength + 1] = {};
        std::memcpy(id, member.id, kObjectIDLength);
        visit(id);
    }
    zrfm_release(&family);
}

}  // namespace

namespace zrd114 {

void zrdf_copy_linkedrec(vdfilehandle sourcedb, vdfilehandle targetdb, const BYTE* record) {
    char id[kObjectIDLength + 2] = {};
    // kLinkedRecord is tried only when the record has no kLinkedID.
    if (!vdcopyatt(sourcedb, record, kLinkedID, nullptr, id, sizeof id) &&
        !vdcopyatt(sourcedb, record, kLinkedRecord, nullptr, id, sizeof id - 1))
        return;
    id[sizeof id - 1] = '\0';
    vdrecord linked = vdfindrec(sourcedb, kAttachmentClass, id, 0);
    if (!linked) return;
    int32_t length = 0;
    vdahm attachment = vdgetahm(sourcedb, linked, &length);
    vdsaverecwithahm(targetdb, linked, attachment, attachment ? length : 0);
    vdreleaseahm(attachment);
    vdreleaserec(linked);
}

}  // namespace zrd114

ZRAPI int16_t zrdf_copy_recs(vdfilehandle sourcedb, vdfilehandle targetdb, const char* classid, const char* objectid) {
    if (!classid || !objectid) return -1;
    vdrecord head = vdfindrec(sourcedb, classid, objectid, 0);
    if (!head) return -1;
    const int16_t kind = ProductKind(sourcedb, head);
    vdsaverec(targetdb, head);
    zrdf_copy_linkedrec(sourcedb, targetdb, head);
    // The head's text is fetched while its record is still held; an empty text leaves the members
    // as they are.
    char carried[100] = {};
    vdcopyatt(sourcedb, head, kCarriedText, nullptr, carried, sizeof carried);
    vdreleaserec(head);

    if (IsFamilyHead(kind)) {
        ForEachMember(sourcedb, classid, objectid, [&](const char* id) {
            vdrecord rec = vdfindrec(sourcedb, classid, id, 0);
            if (!rec) return;
            // The insert gets the address of rec because it may replace the record, so the save,
            // the link copy and the release below must use rec as it stands afterwards.
            if (carried[0]) vdinsertatt(sourcedb, &rec, kCarriedText, carried, static_cast<uint16_t>(std::strlen(carried)));
            vdsaverec(targetdb, rec);
            zrdf_copy_linkedrec(sourcedb, targetdb, rec);
            vdreleaserec(rec);
        });
    }
    return 0;
}

ZRAPI int16_t zrdf_delete_recs(vdfilehandle db, const char* classid, const char* objectid) {
    if (!classid || !objectid) return -1;
    vdrecord head = vdfindrec(db, classid, objectid, 0);
    if (!head) return -1;
    const int16_t kind = ProductKind(db, head);
    vdreleaserec(head);

    // The members are found through the head's class and object ID, so the head is deleted after
    // them.
    if (IsFamilyHead(kind)) ForEachMember(db, classid, objectid, [&](const char* id) { vddeleterec(db, classid, id); });
    vddeleterec(db, classid, objectid);
    return 0;
}
