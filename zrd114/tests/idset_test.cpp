// Product id sets: matching IDs against range patterns, the order of the sub-records, reading a
// range, adjusting it to a product and finding attributes from the most specific record.
#include "zrd_test_support.h"

#include <idset.h>

#include <array>
#include <string>
#include <vector>

namespace {

using zrtest::ProductFile;
using zrtest::ProductRecord;
using zrtest::ScratchProductFile;

// Exercises a set of product records that share a range, such as ABC-*-*. A set is initialised,
// filled by zrdidset_read with the main record's ID and the sub-records, then fitted to one
// product by zrdidset_adjust, which puts the matching sub-records first. Only after that does
// zrdidset_findatt answer, asking the product's own record, the matching sub-records and at last
// the main record. One range can be adjusted to several products in turn without reading it again.
// Matching and ordering are also tested directly, without a file.
class IdSet : public ::testing::Test {
protected:
    void SetUp() override { zrdidset_init(&set_); }
    void TearDown() override { zrdidset_release(&set_); }

    // The list holds its items as untyped memory, hence the cast. The IDs come back in the set's
    // present order, which zrdidset_adjust changes.
    std::vector<std::string> ItemIDs() const {
        std::vector<std::string> ids;
        for (int i = 0; i < set_.items.count; ++i) ids.push_back(static_cast<zrdidsetitem*>(set_.items.data)[i].id);
        return ids;
    }
    // The short attribute the most specific record gives, or -1.
    int16_t Short(vdfilehandle fh, int16_t attribute) {
        int16_t value = -1;
        // Starts at a value no test expects, so a call that does not write the count is noticed.
        uint16_t count = 99;
        const int16_t found = zrdidset_findatt(&set_, fh, attribute, &count, &value, sizeof value);
        // The count must be above zero exactly when the attribute was found. This also checks that
        // a failed search sets it to 0.
        EXPECT_EQ(found == 1, count > 0);
        return found == 1 ? value : -1;
    }
    std::string Text(vdfilehandle fh, int16_t attribute) {
        // The buffer starts as zeros, so a text shorter than it is terminated whatever the search
        // copies.
        char text[64] = {};
        return zrdidset_findatt(&set_, fh, attribute, nullptr, text, sizeof text) == 1 ? text : "(none)";
    }

    zrdidsettype set_;
};

TEST_F(IdSet, Matching) {
    struct Case {
        const char* text;
        const char* pattern;
        int match;
    };
    // A wildcard stands for one part between separators, and that part may be empty, as in "A--B".
    // The number of parts must agree, so "ABC-100" does not fit "ABC-*-*". Letter case counts, and
    // an empty text or pattern matches nothing.
    const Case cases[] = {
        {"ABC-100-200", "ABC-*-*", 1}, {"ABC-100", "ABC-*-*", 0},     {"ABD-100-200", "ABC-*-*", 0},
        {"A--B", "A-*-B", 1},          {"A-x+y-B", "A-*+*-B", 1},     {"ABC-100-200", "ABC-100-200", 1},
        {"abc-100-200", "ABC-*-*", 0}, {"ABC-100-200", "ABC-*", 0},   {"ABC-100-200", "*-*-*", 1},
        {"", "*", 0},                  {"ABC", "", 0},                {"ABC-1", "ABC-*", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zrd114::zrdidset_match(&set_, c.text, c.pattern), c.match) << c.text << " " << c.pattern;
    EXPECT_EQ(zrd114::zrdidset_match(&set_, nullptr, "*"), 0);
    // Other separators and wildcards.
    ASSERT_EQ(zrdidset_set_separators(&set_, "/"), 0);
    // The characters replace the defaults: "!" and "#" now act as "*" did, and "-" is an ordinary
    // character.
    ASSERT_EQ(zrdidset_set_wildchars(&set_, "!#"), 0);
    EXPECT_EQ(zrd114::zrdidset_match(&set_, "AB/12/x", "AB/!/#"), 1);
    EXPECT_EQ(zrd114::zrdidset_match(&set_, "AB-12-x", "AB-!-#"), 0);
}

TEST_F(IdSet, WildcardsAndSeparatorsBelowTheDigits) {
    // "%" lies below "0" in the character table and is accepted. "?" lies above the digits, and
    // "0" itself is already too high.
    EXPECT_EQ(zrdidset_set_wildchars(&set_, "*%"), 0);
    EXPECT_STREQ(set_.wildcards, "*%");
    EXPECT_EQ(zrdidset_set_wildchars(&set_, "*?"), -1);
    EXPECT_EQ(zrdidset_set_separators(&set_, "-0"), -1);
    // Bytes from 128 up are letters in the texts' code pages (the library used to let them pass).
    EXPECT_EQ(zrdidset_set_separators(&set_, "-\xE4"), -1);
    EXPECT_EQ(zrdidset_set_wildchars(&set_, nullptr), -1);
    // The two refused calls left the last accepted wildcards in place.
    EXPECT_STREQ(set_.wildcards, "*%");
    EXPECT_STREQ(set_.separators, "-+");
    // A text that is too long is no error: it is cut to the 19 characters that are kept.
    EXPECT_EQ(zrdidset_set_separators(&set_, std::string(30, '/').c_str()), 0);
    EXPECT_EQ(std::string(set_.separators), std::string(19, '/'));
}

TEST_F(IdSet, OrderOfTheSubRecords) {
    // Builds an item with only the fields the comparison is tested on. The ID must fit the item's
    // field, since strcpy does not check its length.
    auto item = [](const char* id, uint8_t match) {
        zrdidsetitem it{};
        std::strcpy(it.id, id);
        it.match = match;
        return it;
    };
    struct Case {
        zrdidsetitem a, b;
        int sign;
    };
    // Several pairs appear in both orders, because a sort needs the sign to turn when the
    // arguments are swapped.
    const Case cases[] = {
        {item("ABC-100-200", 1), item("ABC-100-*", 1), -1},  // fewer wildcards first
        {item("ABC-100-*", 1), item("ABC-*-200", 1), -1},    // wildcards in later parts first
        {item("ABC-*-200", 1), item("ABC-100-*", 1), 1},
        {item("ABC-*-*", 1), item("ABC-100-*", 1), 1},
        {item("ABC-100-*", 0), item("ABC-*-*", 1), 1},  // a sub-record that does not match goes last
        {item("ABC-*-*", 1), item("ABC-100-*", 0), -1},
        {item("ABC-1-*", 1), item("ABC-1-*", 1), 0},
        {item("AB*-1", 1), item("A*C-1", 1), -1},  // the same weights: the first fixed character
        {item("A*C-1", 1), item("AB*-1", 1), 1},
    };
    for (const Case& c : cases) {
        const int result = zrd114::zrdidset_compare(&set_, &c.a, &c.b);
        // Reduces the result to -1, 0 or 1, as only its sign matters.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a.id << " " << c.b.id;
    }
}

class IdSetFile : public IdSet {
protected:
    void SetUp() override {
        // This SetUp replaces the one of the base class, so the set has to be initialised by
        // calling it here.
        IdSet::SetUp();
        ASSERT_GE(file_.handle(), 0);
        const vdfilehandle fh = file_.handle();
        // In attribute 1150 the value 10 marks a main record and 11 a sub-record. ABB-1 here and
        // ABD-*-* below enclose the ABC records, so reading has to begin and stop at the prefix.
        ProductRecord(fh, "ASD", "ABB-1").Set<int16_t>(1150, int16_t{10}).Save();
        // Attributes 1102 and 1110 hold a different number in each record, which tells the tests
        // the record an answer came from.
        ProductRecord(fh, "ASD", "ABC-*-*").Set<int16_t>(1150, int16_t{10}).Set<int16_t>(1102, int16_t{1})
            .Set<int16_t>(1110, int16_t{1}).Set(1649, std::array<int16_t, 10>{}).Save();
        ProductRecord(fh, "ASD", "ABC-*-200").Set<int16_t>(1150, int16_t{11}).Set<int16_t>(1102, int16_t{2})
            .Set<int16_t>(1110, int16_t{2}).Save();
        ProductRecord(fh, "ASD", "ABC-100-*").Set<int16_t>(1150, int16_t{11}).Set<int16_t>(1102, int16_t{3}).Save();
        ProductRecord(fh, "ASD", "ABC-100-200").Set<int16_t>(1150, int16_t{11}).Text(1505, "sub-record").Save();
        // Without attribute 1150 this is a plain product record. It does not appear among the
        // items, but is found as the product's own record.
        ProductRecord(fh, "ASD", "ABC-100-300").Text(1505, "own record").Save();
        ProductRecord(fh, "ASD", "ABC-125-*").Set<int16_t>(1150, int16_t{11}).Set<int16_t>(1102, int16_t{4}).Save();
        ProductRecord(fh, "ASD", "ABD-*-*").Set<int16_t>(1150, int16_t{10}).Save();
        ProductRecord(fh, "AED", "ABC-*-*").Set<int16_t>(1150, int16_t{10}).Save();
        // DUP-* and DUP-2 are both marked as main records, which makes the range unusable.
        ProductRecord(fh, "ASD", "DUP-*").Set<int16_t>(1150, int16_t{10}).Save();
        ProductRecord(fh, "ASD", "DUP-1").Set<int16_t>(1150, int16_t{11}).Save();
        ProductRecord(fh, "ASD", "DUP-2").Set<int16_t>(1150, int16_t{10}).Save();
        ProductRecord(fh, "ASD", "NOMAIN-*").Set<int16_t>(1150, int16_t{11}).Save();
    }

    ScratchProductFile file_;
};

TEST_F(IdSetFile, ReadAdjustAndFind) {
    const vdfilehandle fh = file_.handle();
    EXPECT_EQ(zrdidset_findatt(&set_, fh, 1102, nullptr, nullptr, 0), -1) << "no range read";
    ASSERT_EQ(zrdidset_read(&set_, fh, "ASD", "ABC-*-*"), 0);
    EXPECT_STREQ(set_.mainid, "ABC-*-*");
    // Before the adjustment the items are in ID order, where "*" sorts before the digits. The main
    // record is kept apart in mainid.
    EXPECT_EQ(ItemIDs(), (std::vector<std::string>{"ABC-*-200", "ABC-100-*", "ABC-100-200", "ABC-125-*"}));
    // A count that is not 0 beforehand shows that the failing call resets it.
    uint16_t count = 7;
    EXPECT_EQ(zrdidset_findatt(&set_, fh, 1102, &count, nullptr, 0), -3) << "not adjusted";
    EXPECT_EQ(count, 0);

    // Trailing spaces are removed from the product ID.
    ASSERT_EQ(zrdidset_adjust(&set_, fh, "ABC-100-200   "), 0);
    EXPECT_STREQ(set_.productid, "ABC-100-200");
    // The exact ID comes first, then the wildcard in the last part, then the one in the middle.
    // ABC-125-* does not match and goes to the end.
    EXPECT_EQ(ItemIDs(), (std::vector<std::string>{"ABC-100-200", "ABC-100-*", "ABC-*-200", "ABC-125-*"}));
    EXPECT_EQ(Text(fh, 1505), "sub-record");
    EXPECT_EQ(Short(fh, 1102), 3) << "ABC-100-* before ABC-*-200";
    // Neither ABC-100-200 nor ABC-100-* has attribute 1110, so the search goes on to ABC-*-200 and
    // stops before the main record's 1.
    EXPECT_EQ(Short(fh, 1110), 2);
    EXPECT_EQ(Short(fh, 1150), 11);
    EXPECT_EQ(Text(fh, 1513), "(none)");
    // Only the count, without a buffer.
    count = 0;
    EXPECT_EQ(zrdidset_findatt(&set_, fh, 1649, &count, nullptr, 0), 1);
    // The attribute is an array of ten shorts but counts as one value.
    EXPECT_EQ(count, 1);

    // The product's own record comes first; sub-records that do not match are not asked.
    ASSERT_EQ(zrdidset_adjust(&set_, fh, "ABC-100-300"), 0);
    EXPECT_EQ(Text(fh, 1505), "own record");
    EXPECT_EQ(Short(fh, 1102), 3);
    // ABC-*-200 has this attribute too, but does not match a product ending in 300.
    EXPECT_EQ(Short(fh, 1110), 1) << "from the main record";
    // No sub-record matches this product, so the main record alone answers.
    ASSERT_EQ(zrdidset_adjust(&set_, fh, "ABC-150-400"), 0);
    EXPECT_EQ(Short(fh, 1102), 1);
    EXPECT_EQ(Text(fh, 1505), "(none)");

    // A product outside the range: not adjusted, but still read.
    EXPECT_EQ(zrdidset_adjust(&set_, fh, "ABC-100"), -3);
    // The failed call also drops the product selected before, so no search can answer for the old
    // one.
    EXPECT_STREQ(set_.productid, "");
    EXPECT_EQ(zrdidset_findatt(&set_, fh, 1102, nullptr, nullptr, 0), -3);
    // Works without another zrdidset_read, as the failed adjustment kept the range.
    EXPECT_EQ(zrdidset_adjust(&set_, fh, "ABC-125-1"), 0);
    EXPECT_EQ(Short(fh, 1102), 4);

    zrdidset_reset(&set_);
    // After a reset the answer is -1, as before any range was read, and not the -3 of a product
    // outside the range.
    EXPECT_EQ(zrdidset_adjust(&set_, fh, "ABC-125-1"), -1);
    EXPECT_EQ(set_.items.count, 0);
}

TEST_F(IdSetFile, RangesThatCannotBeUsed) {
    const vdfilehandle fh = file_.handle();
    EXPECT_EQ(zrdidset_read(&set_, fh, "ASD", "ABC"), -1) << "no separator";
    // This text has a separator, so it is refused for another reason than the one above.
    EXPECT_EQ(zrdidset_read(&set_, fh, "ASD", std::string(40, 'A').append("-").c_str()), -1);
    {
        // Collects the message boxes, so the error text can be checked and nothing waits for a
        // user.
        zrtest::Boxes boxes;
        EXPECT_EQ(zrdidset_read(&set_, fh, "ASD", "DUP-*"), -1);
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Duplicate mainrecord\r\nin product DUP-"}));
        // The failed read leaves an empty set, not the part read before the second main record was
        // met.
        EXPECT_STREQ(set_.mainid, "");
        EXPECT_EQ(set_.items.count, 0);
    }
    // A range without a main record reads, but cannot be adjusted.
    EXPECT_EQ(zrdidset_read(&set_, fh, "ASD", "NOMAIN-*"), 0);
    EXPECT_EQ(set_.items.count, 1);
    EXPECT_EQ(zrdidset_adjust(&set_, fh, "NOMAIN-1"), -1);
    // Only the records of the class that begin with the prefix.
    EXPECT_EQ(zrdidset_read(&set_, fh, "AED", "ABC-"), 0);
    EXPECT_STREQ(set_.mainid, "ABC-*-*");
    EXPECT_EQ(set_.items.count, 0);
    // The class has no such records. That is not an error: the set is just empty.
    EXPECT_EQ(zrdidset_read(&set_, fh, "CCB", "ABC-"), 0);
    EXPECT_STREQ(set_.mainid, "");
}

TEST_F(IdSet, CataloguePlenumBoxes) {
    // Uses the product catalogue instead of records made here, so the expected counts and texts
    // depend on its contents.
    ProductFile catalogue;
    const vdfilehandle fh = catalogue.handle();
    ASSERT_GE(fh, 0);
    ASSERT_EQ(zrdidset_read(&set_, fh, "CCB", "TPB-*-*"), 0);
    EXPECT_STREQ(set_.mainid, "TPB-*-*");
    // Five sub-records, not counting the main record.
    EXPECT_EQ(set_.items.count, 5);
    struct Case {
        const char* product;
        int16_t diameter;  // 1102
        int16_t height;    // value 4 of the shape
        const char* text;  // 1505
    };
    // The first two products differ only in height, so diameter and text stay the same while the
    // shape changes. The last two get texts of their own from more specific records.
    const Case cases[] = {
        {"TPB-200-300", 200, 300, "TPB plenum box, 595x595"},
        {"TPB-200-400", 200, 400, "TPB plenum box, 595x595"},
        {"TPB-250-300", 250, 300, "TPB-250-300 plenum box, stock size"},
        {"TPB-315-400", 315, 400, "TPB plenum box, 595x595, insulated"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(zrdidset_adjust(&set_, fh, c.product), 0) << c.product;
        EXPECT_EQ(Short(fh, 1102), c.diameter) << c.product;
        int16_t shape[10] = {};
        // The size passed is that of the whole array in bytes, enough for all ten values.
        ASSERT_EQ(zrdidset_findatt(&set_, fh, 1110, nullptr, shape, sizeof shape), 1);
        EXPECT_EQ(shape[4], c.height) << c.product;
        EXPECT_EQ(Text(fh, 1505), c.text);
        EXPECT_EQ(Text(fh, 1513), "Ceiling");
    }
    // Two parts cannot match a range of three.
    EXPECT_EQ(zrdidset_adjust(&set_, fh, "TPB-200"), -3);
}

}  // namespace
