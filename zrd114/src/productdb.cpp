// Reading a product record of the product database: its texts (code, description, installation
// definition), its shape data in the current coding and its duct size; opening the file.
#include "productdb.h"

#include "gw.h"
#include "zrcode.h"
#include "zrproductdb.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zrd114 {

bool RecordKey(vdfilehandle fh, const BYTE* rec, char* classid, char* id) {
    char owner[VD_MAXOWNERLEN] = {};
    char member[VD_MAXIDLEN] = {};
    const bool read = vdgetID(fh, rec, owner, member) == 0;
    // Overwrites whatever a failed read may have left, so the caller gets blanks and no partial
    // key.
    if (!read) std::memset(member, ' ', sizeof member), std::memset(owner, ' ', sizeof owner);
    if (classid) BlankPadded(classid, owner, 3);
    if (id) {
        BlankPadded(id, member, kObjectIDLength);
        id[kObjectIDLength] = '\0';
    }
    return read;
}

void BlankPadded(char* field, const char* text, int n) {
    std::memset(field, ' ', static_cast<size_t>(n));
    // strnlen stops at n, so a text of n or more characters needs no terminator. A null text
    // leaves the field all blanks.
    if (text) std::memcpy(field, text, strnlen(text, static_cast<size_t>(n)));
}

int16_t ProductKind(vdfilehandle fh, const BYTE* rec) {
    int16_t kind = 0;
    if (!vdcopyatt(fh, rec, kProductKind, nullptr, &kind, sizeof kind)) return 0;
    return kind;
}

}  // namespace zrd114

using namespace zrd114;

ZRAPI vdfilehandle zrdf_open_database(const char* path, int16_t create) {
    if (!path) return -1;
    // Unless create is set, a missing file is refused here, before the database layer is asked to
    // open it.
    if (create == 0 && GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return -1;
    return vdopendatabase(zrdcore_vddFilename(), path, create);
}

// Tries the sources from the most specific to the most general: the text for the current market,
// the product text, the product code and last the object ID. Returns 1 in every case, even when
// the buffer is unusable and nothing is written.
ZRAPI int16_t zrdf_copyproductcode(vdfilehandle db, const BYTE* record, char* text, int16_t size) {
    if (!text || size < 1) return 1;
    const uint16_t bytes = static_cast<uint16_t>(size);
    text[0] = '\0';
    const int16_t market = zrdcore_pcodeAttId();
    if (market != 0 && vdcopyatt(db, record, market, nullptr, text, bytes)) return 1;
    if (vdcopyatt(db, record, kProductText, nullptr, text, bytes)) return 1;
    if (vdcopyatt(db, record, kProductCode, nullptr, text, bytes)) return 1;
    char id[kObjectIDLength + 1];
    RecordID(db, record, id);
    // One byte stays free for the terminator: a size of 10 takes at most 9 characters of the ID.
    gwmakesz(text, id, std::min<int>(kObjectIDLength, size - 1));
    return 1;
}

// Returns 1 when a description was copied. With no attribute for the current language, or none in
// the record, text is empty and the result is 0.
ZRAPI int16_t zrdf_copyproductdesc(vdfilehandle db, const BYTE* record, char* text, int16_t size) {
    if (!text || size < 1) return 0;
    text[0] = '\0';
    const int16_t language = zrdcore_pdescAttId();
    if (language == 0) return 0;
    return vdcopyatt(db, record, language, nullptr, text, static_cast<uint16_t>(size)) ? 1 : 0;
}

// Rewrites the values in place and returns 0 whether or not it changed anything. The buffer needs
// room for 10 values whatever count says, because code 104 grows to that length.
ZRAPI int16_t zrdf_check_shapedata(int16_t* values, int16_t* count, const ovuductsizetype* ductsize) {
    if (!values || !count || *count < 1) return 0;
    int16_t* v = values;
    switch (v[0]) {
    case 104: {
        // A copy is needed because the new order overwrites values that are still to be read. 104,
        // 300, 200, 5, 11, 12, 13, 14 becomes 118, 5, 300, 150, 300, 200, 11, 12, 13, 14.
        const int16_t old[8] = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
        v[0] = 118;
        v[1] = old[3];
        v[2] = old[1];
        v[3] = static_cast<int16_t>(old[1] / 2);
        v[4] = old[1];
        v[5] = old[2];
        for (int i = 6; i <= 9; ++i) v[i] = old[i - 2];
        *count = 10;
        break;
    }
    case 130:
        // Fills in only what is absent: 130, 80 becomes 130, 80, 500 and keeps its 80, while 130
        // alone becomes 130, 50, 500.
        if (*count < 3 || v[2] < 1) {
            if (*count < 2) v[1] = 50;
            v[2] = 500;
            *count = 3;
        }
        break;
    case 140:
    case 150:
        if (*count < 2 || v[1] < 1) {
            v[1] = 200;
            *count = 2;
        }
        break;
    case 181:
        // Turns margins around the duct into full sizes: duct width 400 with margin 25 gives 450.
        // The code changes with them, so a second call does not add the duct again; without a duct
        // size the values stay as they are.
        if (ductsize) {
            v[0] = 180;
            v[2] = static_cast<int16_t>(ductsize->b + 2 * v[2]);
            v[3] = static_cast<int16_t>(ductsize->h + 2 * v[3]);
        }
        break;
    case 183:
        if (ductsize) {
            v[0] = 182;
            v[2] = static_cast<int16_t>(ductsize->b + 2 * v[2]);
        }
        break;
    default:
        break;
    }
    return 0;
}

ZRAPI int16_t zrdf_load_shapedata(vdfilehandle db, const BYTE* record, const ovuductsizetype* ductsize,
                                  int16_t* values, int16_t maxcount) {
    if (!values || maxcount < 1) return 0;
    // Normalising may write more values than the caller has room for: it works on its own copy.
    std::vector<int16_t> shape(std::max<size_t>(static_cast<size_t>(maxcount), 10), 0);
    uint16_t stored = 0;
    if (!vdcopyatt(db, record, kShapeData, &stored, shape.data(), static_cast<uint16_t>(2 * maxcount))) return 0;
    int16_t count = static_cast<int16_t>(std::min<int>(stored, maxcount));
    if (count == 0) return 0;
    zrdf_check_shapedata(shape.data(), &count, ductsize);
    // Normalising may have raised the count past the caller's room: with maxcount 8 a code 104
    // record becomes 10 values, of which the first 8 are returned.
    count = std::min(count, maxcount);
    std::memcpy(values, shape.data(), sizeof(int16_t) * static_cast<size_t>(count));
    return count;
}

// Returns 0 only when the size comes from the connection attribute. The fallbacks fill in ductsize
// as well but return -1, as does a record without any size, which leaves zeros.
ZRAPI int16_t zrdf_load_ductsize(vdfilehandle db, const BYTE* record, ovuductsizetype* ductsize) {
    *ductsize = ovuductsizetype{0, 0, 0};
    zrconntype connection{};
    if (vdcopyatt(db, record, kConnection, nullptr, &connection, sizeof connection)) {
        // A height of 0 marks a round duct, whose diameter then stands in both b and h.
        if (connection.h != 0) *ductsize = ovuductsizetype{1, connection.b, connection.h};
        else *ductsize = ovuductsizetype{0, connection.b, connection.b};
        return 0;
    }
    RoundConnection round{};
    if (vdcopyatt(db, record, kRoundConnection, nullptr, &round, sizeof round)) {
        *ductsize = ovuductsizetype{0, round.diameter, round.diameter};
        return -1;
    }
    int16_t diameter = 0;
    if (vdcopyatt(db, record, kDuctDiameters, nullptr, &diameter, sizeof diameter))
        *ductsize = ovuductsizetype{0, diameter, diameter};
    return -1;
}

// Returns 0 when the text was found and -1 otherwise, unlike zrdf_copyproductdesc, where 1 means
// found.
ZRAPI int16_t zrdf_load_installationdef(vdfilehandle db, const BYTE* record, char* text, int16_t size) {
    if (!text || size < 1) return -1;
    text[0] = '\0';
    return vdcopyatt(db, record, kInstallation, nullptr, text, static_cast<uint16_t>(size)) ? 0 : -1;
}
