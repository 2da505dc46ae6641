// Fuzz target of the product database access over damaged records: a small product database in
// memory is filled with records of any IDs (patterns, separators and wildcards likely) and any
// text, shape, kind, duct-size, member-list and link attributes, and then every product text,
// shape, duct size and code template is read, every record is read as a family and as an id-set
// range (adjusted to every record's ID), and every record is copied to a second file and deleted.
// Input: one byte of settings, then records: a class byte, an ID length byte and the ID's bytes
// (mapped onto a small alphabet), an attribute count byte, and per attribute a byte choosing it, an
// item count byte and the item bytes (cut to what the input still holds).
#include <zrd114.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct ProductAttribute {
    int16_t id;
    uint16_t itemSize;  // user types: registered with this size; others: their type's size
};

const ProductAttribute kAttributes[] = {
    {1102, 2}, {1110, 2}, {1150, 2},  {1501, 1}, {1503, 1}, {1505, 1},  {1511, 1},  {1513, 1},
    {1525, 1}, {1604, 30}, {1649, 20}, {1650, 22}, {1669, 31}, {9501, 1}, {9552, 1},
};
constexpr size_t kAttributeCount = sizeof kAttributes / sizeof kAttributes[0];
const char* const kClasses[] = {"ASD", "AED", "CCB", "JVX"};
const char kAlphabet[] = "AB12-*+ ./{}D:";
constexpr size_t kMaxRecords = 24;

vdd_databasehandle Dictionary() {
    static vdd_databasehandle db = [] {
        vdsetwarningmode(0);
        vdd_databasehandle d = vdd_createdatabase("Kandzrd", 4096, 0, 1, 3, 30, 0);
        for (const ProductAttribute& a : kAttributes)
            if (a.id % 1000 >= 600) vdd_registerdatatype(d, a.id, a.itemSize);
        return d;
    }();
    return db;
}

// A new, empty product database in memory.
vdfilehandle MemoryFile() {
    const vdfilehandle fh = vdd_initfile(Dictionary(), nullptr, 0, 0);
    if (fh >= 0 && vdcreatefile(fh) != 0) {
        vdreleasefile(fh);
        return -1;
    }
    return fh;
}

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
};

struct Key {
    std::string cls, id;
};

// Reads one record from the input and saves it; its key.
Key SaveRecord(Input& in, vdfilehandle fh) {
    Key key{kClasses[in.Byte() % 4], ""};
    const int length = in.Byte() % 31;
    for (int i = 0; i < length; ++i) key.id += kAlphabet[in.Byte() % (sizeof kAlphabet - 1)];
    vdrecord rec = vdcreaterec(fh, key.cls.c_str(), key.id.c_str());
    if (!rec) return key;
    const int attributes = in.Byte() % 8;
    for (int a = 0; a < attributes && in.More(); ++a) {
        const ProductAttribute& att = kAttributes[in.Byte() % kAttributeCount];
        size_t count = in.Byte();
        const size_t left = in.size - in.at;
        if (count > left / att.itemSize) count = left / att.itemSize;
        if (count > 0) vdinsertatt(fh, &rec, att.id, in.data + in.at, static_cast<uint16_t>(count));
        in.at += count * att.itemSize;
    }
    if (key.cls == "JVX") vdsaverecwithahm(fh, rec, in.data, static_cast<int32_t>(in.at));
    else vdsaverec(fh, rec);
    vdreleaserec(rec);
    return key;
}

void ReadRecord(vdfilehandle fh, const BYTE* rec) {
    char text[64];
    zrdf_copyproductcode(fh, rec, text, 31);
    zrdf_copyproductcode(fh, rec, text, sizeof text);
    zrdf_copyproductdesc(fh, rec, text, sizeof text);
    zrdf_load_installationdef(fh, rec, text, 8);
    ovuductsizetype duct;
    zrdf_load_ductsize(fh, rec, &duct);
    int16_t shape[50];
    for (int16_t maxcount : {1, 3, 50}) {
        zrdf_load_shapedata(fh, rec, nullptr, shape, maxcount);
        zrdf_load_shapedata(fh, rec, &duct, shape, maxcount);
    }
    const ovuductsizetype rect{1, 600, 300}, round{0, 125, 125};
    zrd_build_productId_ds(fh, text, rec, &duct, nullptr);
    zrd_build_productId_ds(fh, text, rec, &rect, &round);
    zrd_build_productId_ds(fh, text, rec, &round, &rect);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || Dictionary() < 0) return 0;
    Input in{data, size};
    const uint8_t settings = in.Byte();
    zrdcore_init(settings & 1 ? 1513 : 1512, settings & 2 ? "swe" : nullptr, nullptr);

    const vdfilehandle fh = MemoryFile(), target = MemoryFile();
    std::vector<Key> keys;
    while (in.More() && keys.size() < kMaxRecords && fh >= 0) keys.push_back(SaveRecord(in, fh));

    for (vdrecord rec = fh >= 0 ? vdfirstrec(fh) : nullptr; rec;) {
        ReadRecord(fh, rec);
        vdrecord next = vdnextrec(fh, rec);
        vdreleaserec(rec);
        rec = next;
    }
    zrdidsettype set;
    zrdidset_init(&set);
    if (settings & 4) zrdidset_set_separators(&set, "/ ");
    if (settings & 8) zrdidset_set_wildchars(&set, "*.");
    for (const Key& key : keys) {
        zrfamilytype family;
        zrfm_init(&family);
        zrfm_read(&family, fh, key.cls.c_str(), key.id.c_str());
        zrfamilymembertype member;
        for (int i = 0; zrfm_get(&family, i, &member) == 0; ++i) zrfm_is_member(&family, member.id);
        zrfm_release(&family);

        if (zrdidset_read(&set, fh, key.cls.c_str(), key.id.c_str()) == 0) {
            for (const Key& product : keys) {
                if (zrdidset_adjust(&set, fh, product.id.c_str()) != 0) continue;
                char text[40];
                int16_t values[50];
                uint16_t count;
                zrdidset_findatt(&set, fh, 1505, &count, text, sizeof text);
                zrdidset_findatt(&set, fh, 1110, &count, values, sizeof values);
                zrdidset_findatt(&set, fh, 1604, &count, nullptr, 0);
            }
        }
        zrdf_copy_recs(fh, target, key.cls.c_str(), key.id.c_str());
    }
    zrdidset_release(&set);
    for (const Key& key : keys) zrdf_delete_recs(fh, key.cls.c_str(), key.id.c_str());
    if (fh >= 0) vdreleasefile(fh);
    if (target >= 0) vdreleasefile(target);
    zrdcore_init(0, nullptr, nullptr);
    return 0;
}
