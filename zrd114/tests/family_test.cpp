// Product families: the test of a code against a family's pattern, reading a family by pattern or
// by its list of members into the caller's record, and the families of the catalogue.
#include "zrd_test_support.h"

#include <array>
#include <string>
#include <vector>

namespace {

using zrtest::ProductFile;
using zrtest::ProductRecord;
using zrtest::ScratchProductFile;

// A family record with only its pattern set, as zrfm_read leaves it.
zrfamilytype Pattern(const char* pattern) {
    // Builds the pattern fields by hand so that the matching can be tested without a file. The
    // pattern is blank-padded and has no terminator, hence the separate length. "ABC-*-20" gets
    // length 8 and star position 4; without a star the position equals the length. The caller
    // releases the result.
    zrfamilytype f;
    zrfm_init(&f);
    std::memset(f.pattern, ' ', sizeof f.pattern);
    std::memcpy(f.pattern, pattern, std::strlen(pattern));
    f.patternlen = static_cast<int16_t>(std::strlen(pattern));
    const char* star = std::strchr(pattern, '*');
    f.starpos = static_cast<int16_t>(star ? star - pattern : f.patternlen);
    return f;
}

// Collects the IDs in the order the family holds them, until zrfm_get reports the end. The ID
// field is 30 characters wide and blank-padded, so its length is given explicitly and the trailing
// blanks are cut; a wholly blank ID becomes an empty string.
std::vector<std::string> MemberIDs(const zrfamilytype& f) {
    std::vector<std::string> ids;
    zrfamilymembertype m;
    for (int i = 0; zrfm_get(&f, i, &m) == 0; ++i) {
        std::string id(m.id, 30);
        ids.push_back(id.substr(0, id.find_last_not_of(' ') + 1));
    }
    return ids;
}

// Three results are told apart: 0 for a member, 1 for a code that already differs in the part
// before the star, and -1 for one that agrees there but does not fit the rest. So "ABD-100-20"
// gives 1 and "ABC-100" gives -1 against "ABC-*-20".
TEST(Family, CodesAgainstAPattern) {
    struct Case {
        const char* pattern;
        const char* code;
        int result;
    };
    // The last code is 37 characters long, more than the 30 of an ID, with 30 of them standing for
    // the star; it is refused although its separators and its end fit.
    const Case cases[] = {
        {"ABC-*-20", "ABC-100-20", 0},
        {"ABC-*-20", "ABC-125-20", 0},
        {"ABC-*-20", "ABC-100-200", 0},  // the last part begins with the pattern's part
        {"ABC-*-20", "ABC-100+20", -1},  // another separator
        {"ABC-*-20", "ABC-100-2", -1},
        {"ABC-*-20", "ABC-100", -1},
        {"ABC-*-20", "ABC--20", -1},  // the separator at the star is stepped over: no empty part
        {"ABC-*-20", "ABC-*-20", -1},  // the family record itself
        {"ABC-*-20", "ABD-100-20", 1},
        {"ABC-*-20", "AB", 1},
        {"ABC-*", "ABC-100-20", 0},
        {"ABC-*.*", "ABC-1.2", 0},
        {"ABC-*.*", "ABC-1/2", -1},
        {"ABC*", "ABC-100", 0},  // a separator right at the star is stepped over
        {"ABC-100", "ABC-100-20", -1},  // without a star no code is a member
        {"ABC-100", "ABC-125", 1},
        {"ABC-*-20", "ABC-123456789012345678901234567890-20", -1},
    };
    for (const Case& c : cases) {
        zrfamilytype f = Pattern(c.pattern);
        EXPECT_EQ(zrfm_is_member(&f, c.code), c.result) << c.pattern << " " << c.code;
        zrfm_release(&f);
    }
    // Just these five characters part a code, the blank included; the star, the underscore, the
    // comma, letters and digits do not.
    for (char c : std::string(" +-./")) EXPECT_EQ(zrfm_is_codeparam_separator(c), 1) << c;
    for (char c : std::string("x*_,0A")) EXPECT_EQ(zrfm_is_codeparam_separator(c), 0) << c;
}

// A scratch product file with one family of each kind, set in attribute 1150, and codes that
// nearly fit the pattern "ABC-*-20". The expected lists and counts in the tests below depend on
// exactly these records, so a new code beginning with "ABC-" can change them.
class FamilyFile : public ::testing::Test {
protected:
    void SetUp() override {
        zrdcore_init(1512, nullptr, nullptr);
        ASSERT_GE(file_.handle(), 0);
        const vdfilehandle fh = file_.handle();
        ProductRecord(fh, "ASD", "ABB-1").Save();
        ProductRecord(fh, "ASD", "ABC-*-20").Set<int16_t>(1150, int16_t{1}).Text(1505, "ABC family")
            .Text(9552, "ABC devices").Text(1513, "Ceiling").Save();
        // Sorts ahead of the first member, as + comes before -, so a reader that stopped at the
        // first code that does not fit would find no members.
        ProductRecord(fh, "ASD", "ABC-100+20").Save();
        ProductRecord(fh, "ASD", "ABC-100-20").Text(1505, "ABC-100-20 text").Text(9552, "ABC 100")
            .Text(1513, "Wall").Set<int16_t>(1102, int16_t{100}).Save();
        // No code text, no installation text and more shape values than a member holds: this
        // record exercises the fallbacks and the limit.
        ProductRecord(fh, "ASD", "ABC-100-200").Set<int16_t>(1110, std::vector<int16_t>(60, 7)).Save();
        ProductRecord(fh, "ASD", "ABC-125-20").Set<int16_t>(1110, std::vector<int16_t>{112, 125, 40}).Save();
        ProductRecord(fh, "ASD", "ABCD-1-20").Save();
        ProductRecord(fh, "ASD", "ABC-9-20X").Save();
        // Fits the pattern but is of another class, so it must not turn up among the ASD members.
        ProductRecord(fh, "AED", "ABC-130-20").Save();
        // The list is deliberately out of key order and names a record that does not exist.
        ProductRecord(fh, "ASD", "LIST-*").Set<int16_t>(1150, int16_t{2})
            .Set(1604, zrtest::MemberIDs({"ABC-125-20", "GONE", "ABB-1"})).Save();
        ProductRecord(fh, "ASD", "NOSTAR").Set<int16_t>(1150, int16_t{1}).Save();
        ProductRecord(fh, "ASD", "NOSTAR-1").Save();
        // Has no attribute 1150, which reads as kind 0.
        ProductRecord(fh, "ASD", "ONE-*").Text(1513, "Floor").Save();
        ProductRecord(fh, "ASD", "ODD-*").Set<int16_t>(1150, int16_t{7}).Save();
        ProductRecord(fh, "ASD", "NEG-*").Set<int16_t>(1150, int16_t{-1}).Save();
    }
    void TearDown() override { zrdcore_init(0, nullptr, nullptr); }

    ScratchProductFile file_;
};

// The members come from a scan of the class: ABB-1 and ABCD-1-20 lie outside the prefix, and the
// family record and ABC-100+20 lie inside it but do not fit. ABC-9-20X counts because its last
// part only has to begin with 20.
TEST_F(FamilyFile, ByPatternInKeyOrder) {
    zrfamilytype f;
    zrfm_init(&f);
    ASSERT_EQ(zrfm_read(&f, file_.handle(), "ASD", "ABC-*-20"), 4);
    EXPECT_EQ(MemberIDs(f), (std::vector<std::string>{"ABC-100-20", "ABC-100-200", "ABC-125-20", "ABC-9-20X"}));
    EXPECT_EQ(std::string(f.classid, 3), "ASD");
    EXPECT_EQ(std::string(f.pattern, 30), "ABC-*-20" + std::string(22, ' '));
    EXPECT_STREQ(f.pcode, "ABC family");
    EXPECT_STREQ(f.desc, "ABC devices");
    EXPECT_STREQ(f.installdef, "Ceiling");
    // The unary plus hands the macro an int copy instead of a reference to the record's field. The
    // star position counts from 0.
    EXPECT_EQ(+f.patternlen, 8);
    EXPECT_EQ(+f.starpos, 4);
    EXPECT_EQ(+f.kind, 1);

    zrfamilymembertype m;
    ASSERT_EQ(zrfm_get(&f, 0, &m), 0);
    EXPECT_STREQ(m.pcode, "ABC-100-20 text");
    EXPECT_STREQ(m.desc, "ABC 100");
    EXPECT_STREQ(m.installdef, "Wall") << "its own";
    // The width comes from attribute 1102 of the member's own record.
    EXPECT_EQ(+m.ductsize.b, 100);
    ASSERT_EQ(zrfm_get(&f, 1, &m), 0);
    EXPECT_STREQ(m.pcode, "ABC-100-200") << "the ID when it has no code";
    EXPECT_STREQ(m.installdef, "Ceiling") << "the family's";
    EXPECT_EQ(+m.nshape, 50) << "60 stored values: the 50 held";
    ASSERT_EQ(zrfm_get(&f, 2, &m), 0);
    EXPECT_EQ(+m.nshape, 3);
    EXPECT_EQ(+m.shape[0], 112);

    // Out of range: -1 and a zeroed member.
    for (int index : {4, -1}) {
        // The fill makes sure that the zeros found afterwards were written by zrfm_get. Index 4 is
        // the first one past the four members.
        std::memset(&m, 0x55, sizeof m);
        EXPECT_EQ(zrfm_get(&f, index, &m), -1);
        EXPECT_EQ(+m.nshape, 0);
        EXPECT_EQ(m.id[0], 0);
    }
    zrfm_release(&f);
}

// The members keep the order of the list, not that of the keys: ABC-125-20 stays ahead of ABB-1.
// GONE is left out of the count as well, so three entries give 2.
TEST_F(FamilyFile, ByListSkipsMissingMembers) {
    zrfamilytype f;
    zrfm_init(&f);
    EXPECT_EQ(zrfm_read(&f, file_.handle(), "ASD", "LIST-*"), 2);
    EXPECT_EQ(MemberIDs(f), (std::vector<std::string>{"ABC-125-20", "ABB-1"}));
    zrfm_release(&f);
}

// One family record serves all the reads without a reset in between, so each read has to replace
// the members of the one before; otherwise the counts would add up.
TEST_F(FamilyFile, OtherKindsAndMissingFamilies) {
    zrfamilytype f;
    zrfm_init(&f);
    EXPECT_EQ(zrfm_read(&f, file_.handle(), "ASD", "NOSTAR"), 0) << "no code fits a pattern without a star";
    EXPECT_EQ(zrfm_read(&f, file_.handle(), "ASD", "ONE-*"), 1) << "kind 0: the record itself";
    zrfamilymembertype m;
    ASSERT_EQ(zrfm_get(&f, 0, &m), 0);
    EXPECT_EQ(std::string(m.id, 5), "ONE-*");
    EXPECT_STREQ(m.installdef, "Floor");
    EXPECT_EQ(zrfm_read(&f, file_.handle(), "ASD", "ODD-*"), 1) << "kind above 2: the record itself";
    // A negative kind gives no members but the family itself was found, so its kind is filled in.
    // The missing family below leaves an empty record instead, which is how a caller can tell the
    // two apart.
    EXPECT_EQ(zrfm_read(&f, file_.handle(), "ASD", "NEG-*"), 0);
    EXPECT_EQ(+f.kind, -1);
    EXPECT_EQ(zrfm_read(&f, file_.handle(), "ASD", "NONE-*"), 0);
    EXPECT_EQ(f.classid[0], 0) << "reset";
    // The class AED has a code that would fit but no such family record, and without that nothing
    // is searched.
    EXPECT_EQ(zrfm_read(&f, file_.handle(), "AED", "ABC-*-20"), 0);
    // A code given blank-padded to 30 characters reads the same family.
    const std::string padded = "ABC-*-20" + std::string(22, ' ');
    // Just the first three characters of the class count, so "ASDX" reads as ASD.
    EXPECT_EQ(zrfm_read(&f, file_.handle(), "ASDX", padded.c_str()), 4);
    // A reset drops the members but leaves the list set up, with its size still 338; the release
    // clears that too.
    zrfm_reset(&f);
    EXPECT_EQ(f.members.count, 0);
    EXPECT_EQ(f.members.size, 338);
    zrfm_release(&f);
    EXPECT_EQ(f.members.size, 0);
}

// Every family of the catalogue reads its sizes, and copying a family head brings them along.
TEST(CatalogueFamilies, ReadTheirMembersAndCopyTheirRecords) {
    zrdcore_init(1512, nullptr, nullptr);
    ProductFile catalogue;
    ASSERT_GE(catalogue.handle(), 0);
    struct Case {
        const char* cls;
        const char* family;
        int16_t kind;
        std::vector<std::string> members;
        const char* installdef;
    };
    // The members stand in the order they are expected from the family, since the lists are
    // compared element by element. The installation text is one per family and is expected of
    // every member.
    const std::vector<Case> cases = {
        {"ASD", "TSD-*", 1, {"TSD-200", "TSD-250", "TSD-300", "TSD-400", "TSD-500", "TSD-600"}, "Ceiling"},
        {"ASD", "TWG-*", 1, {"TWG-300x100", "TWG-400x150", "TWG-600x200"}, "Wall"},
        {"ASD", "TDL-*", 2, {"TDL-200", "TDL-315"}, "Floor"},
        {"AED", "TEV-*", 1, {"TEV-100", "TEV-125", "TEV-160"}, "Ceiling or wall"},
    };
    ScratchProductFile copy;
    ASSERT_GE(copy.handle(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        zrfamilytype f;
        zrfm_init(&f);
        ASSERT_EQ(zrfm_read(&f, catalogue.handle(), c.cls, c.family), static_cast<int>(c.members.size()));
        EXPECT_EQ(+f.kind, c.kind);
        EXPECT_EQ(MemberIDs(f), c.members);
        zrfamilymembertype m;
        for (int i = 0; zrfm_get(&f, i, &m) == 0; ++i) {
            EXPECT_STREQ(m.installdef, c.installdef);
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the code text begins with the member's ID and a blank.
            EXPECT_EQ(std::string(m.pcode).rfind(c.members[static_cast<size_t>(i)] + " ", 0), 0u) << m.pcode;
            EXPECT_NE(m.desc[0], 0);
            EXPECT_GT(+m.ductsize.b, 0);
            EXPECT_GT(+m.nshape, 2);
        }
        zrfm_release(&f);

        // Only the family's code is passed; that the members arrive in the copy as well is what
        // the rest of the loop checks.
        EXPECT_EQ(zrdf_copy_recs(catalogue.handle(), copy.handle(), c.cls, c.family), 0);
        char carried[100] = {};
        // The text is taken from the family record, and each copied member must hold the same one
        // under this attribute. The assertion that it is not empty keeps the comparison from
        // passing on two empty strings.
        vdfindatt(catalogue.handle(), c.cls, c.family, 1503, nullptr, carried, sizeof carried);
        ASSERT_NE(carried[0], 0);
        for (const std::string& id : c.members) {
            char text[100] = {};
            EXPECT_NE(vdfindatt(copy.handle(), c.cls, id.c_str(), 1503, nullptr, text, sizeof text), nullptr) << id;
            EXPECT_STREQ(text, carried);
            // The copy loads the same flow data.
            vdrecord original = vdfindrec(catalogue.handle(), c.cls, id.c_str(), 0);
            vdrecord copied = vdfindrec(copy.handle(), c.cls, id.c_str(), 0);
            // Neither record is initialised here, so comparing them byte for byte also requires
            // the load to set the parts for which a product has no data.
            zrflowdatatype a, b;
            ASSERT_EQ(zrca_load_flowdata(static_cast<uint16_t>(catalogue.handle()), original, &a), 0);
            ASSERT_EQ(zrca_load_flowdata(static_cast<uint16_t>(copy.handle()), copied, &b), 0);
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << id;
            // Each found record is held by the caller and released once per member, in the file it
            // came from and in the copy.
            vdreleaserec(original);
            vdreleaserec(copied);
        }
    }
    // The family records are copied along with their members: three heads and 6 + 3 + 2 sizes make
    // 14 in ASD, one head and three sizes make 4 in AED. A duplicate or a stray record would raise
    // the count.
    EXPECT_EQ(copy.IDs("ASD").size(), 3 + 6 + 3 + 2u);
    EXPECT_EQ(copy.IDs("AED").size(), 1 + 3u);
    zrdcore_init(0, nullptr, nullptr);
}

}  // namespace
