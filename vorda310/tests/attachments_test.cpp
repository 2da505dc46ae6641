// Attachments (slot forms, chains, keeping and removing) and object streams (bytes of an empty
// stream, files and memory buffers read back into virtual files, filters, refusals and
// damaged streams).
#include "tree.h"

namespace {

using namespace vtest;

class AttachmentTest : public EngineTest {};

// Bytes that step by 13 from the seed and wrap at 256, so seed 1 gives 1, 14, 27. As 13 is odd,
// 256 bytes in a row are all different, and a shifted or misplaced piece shows up in a comparison.
std::vector<uint8_t> Pattern(size_t n, int seed = 1) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 13 + seed);
    return v;
}

TEST_F(AttachmentTest, SmallAttachmentLivesBehindItsReference) {
    StoreFile f(Path("a.db"), 512);
    vdrecord rec = MakeRecord(f.fh(), "clA", "r", 40);
    const std::vector<uint8_t> ahm = Pattern(10);
    ASSERT_EQ(vdsaverecwithahm(f.fh(), rec, ahm.data(), 10), 0);
    std::vector<uint8_t> b = f.Bytes();
    // Page 3 of 512 bytes, behind its 3-byte page head: the first slot of that page.
    const size_t slot = 3 * 512 + 3;
    // The sign of the slot's length marks an attachment. The size is 50: the 40 record bytes and a
    // 10-byte reference put in behind the first 25 of them.
    EXPECT_EQ(I16(b, slot), -(40 + 10));
    EXPECT_EQ(U16(b, slot + 25), 0);  // attribute bytes in the slot
    EXPECT_EQ(U32(b, slot + 31), 10u);
    // The reference takes slot bytes 25 to 34, so the record's 15 attribute bytes (25 to 39) move
    // up to 35.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + slot + 35, b.begin() + slot + 50),
              std::vector<uint8_t>(rec + 25, rec + 40));
    EXPECT_EQ(CheckTree(b), "");

    int32_t length = 0;
    vdahm back = vdgetahm(f.fh(), rec, &length);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(length, 10);
    EXPECT_EQ(std::memcmp(back, ahm.data(), 10), 0);
    vdreleaseahm(back);
    vdrecord found = vdfindrec(f.fh(), "clA", "r", 0);
    EXPECT_EQ(RecordBytes(found), RecordBytes(rec));
    vdreleaserec(found);

    ASSERT_EQ(vdsaverec(f.fh(), rec), 0);  // a plain save keeps it
    EXPECT_EQ(vdgetahmlen(f.fh(), rec), 10);
    // Removing the attachment takes the reference out too: the slot's length is again the plain,
    // positive 40.
    ASSERT_EQ(vddeleteahm(f.fh(), rec), 0);
    EXPECT_EQ(vdgetahmlen(f.fh(), rec), 0);
    EXPECT_EQ(vdgetahm(f.fh(), rec, &length), nullptr);
    EXPECT_EQ(I16(f.Bytes(), slot), 40);
    // This record is made but not saved. Asking for its attachment's length and deleting the
    // attachment both give 0, not an error.
    vdrecord missing = vdcreaterec(f.fh(), "clA", "none");
    EXPECT_EQ(vdgetahmlen(f.fh(), missing), 0);
    EXPECT_EQ(vddeleteahm(f.fh(), missing), 0);
    EXPECT_EQ(vdreleaseahm(nullptr), 0);
    // No file has handle 99. The result is a pointer, so the error code comes back through the
    // length argument.
    EXPECT_EQ(vdgetahm(99, rec, &length), nullptr);
    EXPECT_EQ(length, VDERR_FILEHANDLE);
    vdreleaserec(missing);
    vdreleaserec(rec);
}

TEST_F(AttachmentTest, LargeAttachmentTakes49PagesAndGoesToTheFreeList) {
    StoreFile f(Path("a.db"), 2048);
    vdrecord rec = MakeRecord(f.fh(), "clA", "big", 1500);  // out of line with the 10 bytes
    const std::vector<uint8_t> ahm = Pattern(100000, 5);
    ASSERT_EQ(vdsaverecwithahm(f.fh(), rec, ahm.data(), 100000), 0);
    std::vector<uint8_t> b = f.Bytes();
    const size_t slot = 3 * 2048 + 3;
    // Only the 25 leading bytes and the 10-byte reference stay in the slot; the 1475 attribute
    // bytes are elsewhere.
    EXPECT_EQ(I16(b, slot), -(25 + 10));
    int pages = 0;
    // Follows the attachment's chain from the page number at byte 29 of the slot. Each page has
    // its successor at byte 3, with -1 at the end; the limit of 100 ends the loop should the chain
    // run in a circle.
    for (int n = U16(b, slot + 29); n >= 1 && pages < 100; n = I16(b, n * 2048 + 3), ++pages)
        if (I16(b, n * 2048 + 3) == -1) {
            // A page carries 2048 - 5 = 2043 bytes. 48 full pages take 98064 of the 100000, which
            // leaves 1936 for the last; its used count includes the 5 bytes of page head.
            EXPECT_EQ(U16(b, n * 2048 + 1), 1936 + 5);
        }
    EXPECT_EQ(pages, 49);
    EXPECT_EQ(CheckTree(b), "");
    int32_t length = 0;
    vdahm back = vdgetahm(f.fh(), rec, &length);
    ASSERT_EQ(length, 100000);
    EXPECT_EQ(std::memcmp(back, ahm.data(), 100000), 0);
    vdreleaseahm(back);
    vdrecord found = vdfindrec(f.fh(), "clA", "big", 0);
    EXPECT_EQ(RecordBytes(found), RecordBytes(rec));
    vdreleaserec(found);
    ASSERT_EQ(vddeleteahm(f.fh(), rec), 0);
    b = f.Bytes();
    int freed = 0;
    // The free list starts at byte 20 of the file, and a free page has its link at byte 1, not at
    // byte 3 as in a chain.
    for (int n = I16(b, 20); n != -1 && freed < 100; n = I16(b, n * 2048 + 1)) ++freed;
    EXPECT_EQ(freed, 49);
    EXPECT_EQ(CheckTree(b), "");
    vdreleaserec(rec);
}

class StreamTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fh_ = vdopendatabase(TestDictionary().c_str(), Path("s.db").c_str(), 1);
        ASSERT_GE(fh_, 0);
    }
    void TearDown() override {
        vdreleasefile(fh_);
        EngineTest::TearDown();
    }
    // Saves m00 to m39, the even ones in clA and the odd ones in clB, with lengths from 30 to 693
    // bytes. Every third record is saved through the attachment call with i * 50 bytes: 0 for m00,
    // 1950 for m39.
    void Fill() {
        for (int i = 0; i < 40; ++i) {
            char member[21];
            std::snprintf(member, sizeof member, "m%02d", i);
            vdrecord rec = MakeRecord(fh_, i % 2 ? "clB" : "clA", member, 30 + i * 17, i);
            const std::vector<uint8_t> ahm = Pattern(static_cast<size_t>(i * 50), i);
            ASSERT_EQ(i % 3 ? vdsaverec(fh_, rec) : vdsaverecwithahm(fh_, rec, ahm.data(), i * 50), 0);
            vdreleaserec(rec);
        }
    }
    // Records (and attachment lengths) of a file in key order.
    std::vector<std::vector<uint8_t>> Contents(vdfilehandle fh) {
        std::vector<std::vector<uint8_t>> out;
        for (vdrecord rec = vdfirstrec(fh); rec;) {
            out.push_back(RecordBytes(rec));
            int32_t length = 0;
            vdahm ahm = vdgetahm(fh, rec, &length);
            // Each record adds two entries, the second empty when there is no attachment. The
            // length counts only with a non-null pointer, as it can hold an error code otherwise.
            out.push_back(std::vector<uint8_t>(static_cast<uint8_t*>(ahm), static_cast<uint8_t*>(ahm) + (ahm ? length : 0)));
            vdreleaseahm(ahm);
            // The next record is looked up from this one, so this one is released only afterwards.
            vdrecord next = vdnextrec(fh, rec);
            vdreleaserec(rec);
            rec = next;
        }
        return out;
    }
    vdfilehandle fh_ = -1;
};

TEST_F(StreamTest, EmptyStreamIs38BytesWithoutUserTypes) {
    StoreFile f(Path("e.db"), 512);
    int32_t length = -1;
    void* buffer = vdcreatestreambuf(f.fh(), &length);
    ASSERT_NE(buffer, nullptr);
    // 32 bytes of stream head and one end chunk of 6: the kind 9999 in two bytes and a length of 0
    // in four.
    ASSERT_EQ(length, 38);
    const uint8_t* b = static_cast<const uint8_t*>(buffer);
    EXPECT_EQ(std::memcmp(b, "VORDAOSTREAM", 12), 0);
    EXPECT_EQ(b[12] | (b[13] << 8), 300);
    EXPECT_EQ(b[18] | (b[19] << 8), 512);
    // The key length: 3 for the class ID and 20 for the member.
    EXPECT_EQ(b[20] | (b[21] << 8), 23);
    EXPECT_EQ(b[32] | (b[33] << 8), 9999);
    vdreleasestreambuf(buffer);
}

TEST_F(StreamTest, FileAndBufferStreamsRebuildTheFile) {
    Fill();
    ASSERT_EQ(vdsetupdatevernmb(fh_, 77), 0);
    const auto contents = Contents(fh_);
    // 40 records with two entries each. The check keeps the comparisons below from passing on two
    // empty lists.
    ASSERT_EQ(contents.size(), 80u);
    const std::string stream = Path("copy.vos");
    ASSERT_EQ(vdwritestream(fh_, stream.c_str()), 0);
    EXPECT_EQ(vdgetfiletype(stream.c_str()), VD_FILETYPE_STREAM);
    vdfilehandle copy = vdreadstream(stream.c_str());
    ASSERT_GE(copy, 0);
    char name[VD_MAXFILENAME + 1];
    vdgetfilename(copy, name);
    EXPECT_STREQ(name, "VIRTUAL");
    EXPECT_EQ(Contents(copy), contents);
    EXPECT_EQ(vdgetupdatevernmb(copy), 77);
    // User types came along: the 40-byte type is known to the virtual file's dictionary.
    EXPECT_EQ(vdd_datatypesize(vdgetvdd(copy), 1650), 40);
    vdreleasefile(copy);

    int32_t length = 0;
    void* buffer = vdcreatestreambuf(fh_, &length);
    ASSERT_NE(buffer, nullptr);
    // The file and the buffer hold streams of the same length.
    EXPECT_EQ(static_cast<size_t>(length), ReadBytes(stream).size());
    copy = vdreadstreambuf(buffer, length);
    ASSERT_GE(copy, 0);
    EXPECT_EQ(Contents(copy), contents);
    vdreleasefile(copy);
    vdreleasestreambuf(buffer);

    // Into an existing file of the same layout: attachments replace, records are added.
    vdfilehandle other = vdopendatabase(TestDictionary().c_str(), Path("other.db").c_str(), 1);
    ASSERT_EQ(vdreadstreamto(other, stream.c_str()), 0);
    EXPECT_EQ(Contents(other), contents);
    vdreleasefile(other);
}

TEST_F(StreamTest, FilterDecidesWhatGoesIntoTheStream) {
    Fill();
    ASSERT_EQ(vdsetfilter(fh_, 0, ">=", "m30", 3), 0);
    int32_t length = 0;
    void* buffer = vdcreatestreambuf(fh_, &length);
    vdfilehandle copy = vdreadstreambuf(buffer, length);
    ASSERT_GE(copy, 0);
    // m30 to m39, from both classes.
    EXPECT_EQ(vdgetnrecs(copy), 10);
    vdreleasefile(copy);
    vdreleasestreambuf(buffer);
}

TEST_F(StreamTest, RefusedAndDamagedStreams) {
    Fill();
    int32_t length = 0;
    uint8_t* buffer = static_cast<uint8_t*>(vdcreatestreambuf(fh_, &length));
    ASSERT_NE(buffer, nullptr);
    // A copy of the undamaged stream, from which each case below starts again.
    std::vector<uint8_t> good(buffer, buffer + length);
    vdreleasestreambuf(buffer);
    vdsetwarningmode(0);

    std::vector<uint8_t> bytes = good;
    Put16(bytes, 12, 301);
    EXPECT_EQ(vdreadstreambuf(bytes.data(), length), VDERR_FORMAT);
    bytes = good;
    bytes[0] = 'X';
    EXPECT_EQ(vdreadstreambuf(bytes.data(), length), VDERR_NOTVORDA);
    EXPECT_EQ(vdreadstreambuf(good.data(), length - 6), VDERR_STREAMOVERFLOW);  // no end chunk

    // A different member length refuses the load.
    vdd_databasehandle db = vdd_createdatabase("narrow", 512, 0, 1, 3, 10, 0);
    vdfilehandle narrow = vdd_initfile(db, Path("narrow.db").c_str(), 0, 0);
    ASSERT_EQ(vdcreatefile(narrow), 0);
    const std::string stream = Path("s.vos");
    WriteBytes(stream, good);
    EXPECT_EQ(vdreadstreamto(narrow, stream.c_str()), VDERR_STRUCTURE);
    vdreleasefile(narrow);
    vdd_releasedatabase(db);
    // The same missing end chunk as above, but read from a file it is an I/O error instead of an
    // overflow.
    WriteBytes(stream, std::vector<uint8_t>(good.begin(), good.end() - 6));
    EXPECT_EQ(vdreadstream(stream.c_str()), VDERR_IO);

    // Cuts anywhere, and every chunk's kind and length damaged: an error or a file, never a
    // read past the end of the buffer.
    for (int32_t cut = 0; cut < length; cut += 97) EXPECT_LT(vdreadstreambuf(good.data(), cut), 0) << cut;
    std::vector<size_t> heads;
    // Collects where each chunk starts, the end chunk included. The first is at 32, and a chunk of
    // length 3 puts the next one 6 + 3 = 9 bytes on. The condition keeps the length read inside
    // the vector.
    for (size_t at = 32; at + 6 <= good.size(); at += 6 + U32(good, at + 2)) heads.push_back(at);
    for (size_t at : heads) {
        // The last change wraps round and so takes one off: a length of 3 becomes 4, 1000003 and
        // 2, and the end chunk's 0 becomes 0xFFFFFFFF.
        for (uint32_t change : {1u, 1000000u, 0xFFFFFFFFu}) {
            bytes = good;
            Put32(bytes, at + 2, U32(bytes, at + 2) + change);
            vdfilehandle copy = vdreadstreambuf(bytes.data(), static_cast<int32_t>(bytes.size()));
            // Either outcome is accepted, but a file that did load must be released for the count
            // below to hold.
            if (copy >= 0) vdreleasefile(copy);
        }
        bytes = good;
        // Kind 12 is a record chunk, so the bytes of every other kind are read as a record here.
        Put16(bytes, at, 12);
        vdfilehandle copy = vdreadstreambuf(bytes.data(), static_cast<int32_t>(bytes.size()));
        if (copy >= 0) vdreleasefile(copy);
    }
    // Only the fixture's own file is still open: the refused loads left none behind.
    EXPECT_EQ(vdgetnvd(), 1);

    // A chunk of an unknown kind is skipped.
    bytes.assign(good.begin(), good.begin() + 32);
    // Kind 77 with 3 bytes of content, then the end chunk (0x270F is 9999).
    const uint8_t unknown[] = {77, 0, 3, 0, 0, 0, 1, 2, 3, 0x0F, 0x27, 0, 0, 0, 0};
    bytes.insert(bytes.end(), unknown, unknown + sizeof unknown);
    vdfilehandle copy = vdreadstreambuf(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_GE(copy, 0);
    vdreleasefile(copy);

    // A record chunk shorter than its own length field is refused before that field is read.
    for (uint8_t shortLength : {1, 2}) {
        SCOPED_TRACE(shortLength);
        bytes.assign(good.begin(), good.begin() + 32);
        const uint8_t record[] = {12, 0, shortLength, 0, 0, 0, 0x41, 0x41};
        // Takes the 6-byte chunk head and only as many of the two content bytes as the length
        // states.
        bytes.insert(bytes.end(), record, record + 6 + shortLength);
        // With a proper end chunk in place, the refusal can only come from the record chunk.
        const uint8_t end[] = {0x0F, 0x27, 0, 0, 0, 0};
        bytes.insert(bytes.end(), end, end + sizeof end);
        EXPECT_EQ(vdreadstreambuf(bytes.data(), static_cast<int32_t>(bytes.size())), VDERR_RECSIZE);
    }
    EXPECT_EQ(vdgetnvd(), 1);
}

}  // namespace
