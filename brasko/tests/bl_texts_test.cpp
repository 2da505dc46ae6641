// Language texts with numbered parameters, values against limits, character sets, the error
// list and the device model of a product.
#include "bl_test_support.h"

#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PText/TextAPI.h"

#include <cstring>
#include <string>

namespace {

class BlTexts : public ::testing::Test {
protected:
  bltest::Instance bl_{false};
};

TEST_F(BlTexts, PlainTextWithoutAFormat) {
  EXPECT_STREQ(bl_->GetStrParam(1, nullptr), "Zefora web");
  EXPECT_STREQ(bl_->GetStrParam(80136, nullptr), "Sound level");
}

TEST_F(BlTexts, NumberedParametersTakeThePrintedPiecesInOrder) {
  // 20059 "%1 must lie between %2 and %3."
  EXPECT_STREQ(bl_->GetStrParam(20059, "%s%d%.1f", "Height", 2, 4.25), "Height must lie between 2 and 4.2.");
  // 81055 "x = %1 m, y = %2 m": literal text after a conversion stays in its piece.
  EXPECT_STREQ(bl_->GetStrParam(81055, "%d m%d", 1, 2), "x = 1 m m, y = 2 m");
  // A percent sign in the caller's format is one literal character of its piece.
  EXPECT_STREQ(bl_->GetStrParam(81058, "%d%%", 40), "Pressure drop 40%");
  // A text without parameters is returned unchanged, arguments or not.
  EXPECT_STREQ(bl_->GetStrParam(80136, "%d", 7), "Sound level");
}

TEST_F(BlTexts, AMissingParameterGivesNull) {
  EXPECT_EQ(bl_->GetStrParam(20059, "%d", 7), nullptr);
  EXPECT_EQ(bl_->GetStrParam(20059, "", 7), nullptr);
}

// A parameter text is copied as it is: a printf conversion inside a piece or in the language
// text is never interpreted again.
TEST(BlTextsOwnDatabase, TextsAreNeverFormats) {
  bltest::Installation installation;
  bltest::Instance bl(false);
  ASSERT_EQ(TextAPI_SetStringValue(bl->TextTable, 1512, 20059, "%1 %s %n %2 %0 %x %%"), 0);
  EXPECT_STREQ(bl->GetStrParam(20059, "%s%s", "%n%s", "b"), "%n%s %s %n b %0 %x %%");
}

// Every room type of the shipped room-type table is named in both languages of the texts.
TEST_F(BlTexts, RoomTypesHaveTheirNames) {
  bltest::Instance bl;
  DB_Room* room = bl->Project->GetCurrentRoom();
  ASSERT_NE(room, nullptr);
  for (int type = 1; type <= 5; ++type) {
    room->RoomType = type;
    const int id = room->GetRoomTypeTextId();
    EXPECT_EQ(id, 89619 + type);
    for (short language : {1512, 1513}) {
      char* name = TextAPI_StrLngAlloc(bl->TextTable, language, id);
      ASSERT_NE(name, nullptr) << type << " " << language;
      EXPECT_GT(std::strlen(name), 2u) << type << " " << language;
      TextAPI_StrLngRelease(name);
    }
  }
}

TEST_F(BlTexts, FormatValueLimits) {
  struct Case {
    double a, b, c;
    int flags;
    const char* text;
  };
  const Case cases[] = {
      {0, 120, 30, 0, "-/>100/30"}, {0, 120, 30, 2, "-/-/-"}, {10, 50, 60, 1, "-/50/60"}, {10, 50, 60, 0, "<20/50/60"},
  };
  for (const Case& c : cases) {
    char out[64];
    EXPECT_EQ(bl_->FormatValueLimits(out, sizeof(out), c.a, c.b, c.c, 20, 100, 0, c.flags), out);
    EXPECT_STREQ(out, c.text);
  }
  char out[64];
  bl_->FormatValueLimits(out, sizeof(out), 25.456, 25.454, -1, 20, 100, 2, 0);
  EXPECT_STREQ(out, "25.46/25.45/-");
  char small[5];
  bl_->FormatValueLimits(small, sizeof(small), 30, 40, 50, 20, 100, 0, 0);
  EXPECT_STREQ(small, "30/4");
  EXPECT_EQ(bl_->FormatValueLimits(nullptr, 10, 1, 2, 3, 0, 10, 0, 0), nullptr);
}

TEST_F(BlTexts, LanguageCharsets) {
  for (int id : {1518, 1520, 1522})
    EXPECT_EQ(bl_->GetLanguageCharset(id), 238);
  for (int id : {1525, 1526, 1527})
    EXPECT_EQ(bl_->GetLanguageCharset(id), 186);
  EXPECT_EQ(bl_->GetLanguageCharset(1528), 204);
  EXPECT_EQ(bl_->GetLanguageCharset(1512), 1);
  EXPECT_EQ(bl_->GetLanguageCharset(-5), 1);
}

TEST_F(BlTexts, ErrorList) {
  bl_->ErrorListEnabled = 1;
  EXPECT_EQ(bl_->ErrorList_Add(5, "ABCDEFGHIJKLMNOPQRS", "first", -1, 7, "detail"), 1);
  EXPECT_EQ(bl_->ErrorList_Add(6, nullptr, nullptr, 2, 0, nullptr), 2);
  EXPECT_EQ(bl_->ErrorList_GetCount(), 2);
  EXPECT_EQ(bl_->ErrorList_GetErrorCount(), 1);
  const BL_ERROR_ITEM* item = bl_->ErrorList_GetItem(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(std::string(item->id, sizeof(item->id)), "ABCDEFGHIJKLMNOP");
  EXPECT_STREQ(item->text, "first");
  EXPECT_STREQ(item->detail, "detail");
  EXPECT_EQ(item->value, 7);
  EXPECT_EQ(bl_->ErrorList_GetItem(1)->text[0], '\0');
  EXPECT_EQ(bl_->ErrorList_GetItem(-1), nullptr);
  EXPECT_EQ(bl_->ErrorList_GetItem(2), nullptr);
  BL_ERROR_LIST all;
  EXPECT_EQ(bl_->ErrorList_GetAll(&all), &all);
  EXPECT_EQ(all.count, 2);
  EXPECT_EQ(all.items, bl_->ErrorList_GetItem(0));
  bl_->ErrorList_Clear();
  EXPECT_EQ(bl_->ErrorList_GetCount(), 0);
  EXPECT_EQ(bl_->ErrorList_Add(1, "x", "y", 0, 0, "z"), 1);  // still enabled
}

class BlDeviceModel : public BlTexts {
protected:
  struct Model {
    int result;
    POINT3D size;
    int turned, kind;
  };
  Model Get(const char* code, int kind = 1100, int group = 0, const char* cls = "ASD") {
    Model m{};
    m.result = bl_->GetDeviceModel(cls, code, kind, group, &m.size, &m.turned, &m.kind);
    return m;
  }
};

TEST_F(BlDeviceModel, SizesOfTheCatalogue) {
  struct Case {
    const char* cls;
    const char* code;
    int group;
    double x, y, z;
    int turned, kind;
  };
  const Case cases[] = {
      {"ASD", "TSD-300", 0, 300, 300, 15, 0, 1},         // type 103: s3, s3, s5
      {"ASD", "TSD-300", 12000000, 15, 300, 300, 1, 1},  // turned in a wall group
      {"ASD", "TDL-200", 0, 260, 550, 900, 0, 1},        // type 120: s4, s3, s2, a standing box
      {"ASD", "TDL-200", 12000000, 260, 550, 900, 0, 1}, // never turned from type 120 on
      {"ASD", "TWG-300x100", 0, 45, 325, 10, 0, 1},      // type 109, z 0 raised to 10
      {"AED", "TEV-100", 0, 145, 145, 40, 0, 2},         // type 112, a round body
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const Model m = Get(c.code, 1100, c.group, c.cls);
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(m.size.x, c.x);
    EXPECT_EQ(m.size.y, c.y);
    EXPECT_EQ(m.size.z, c.z);
    EXPECT_EQ(m.turned, c.turned);
    EXPECT_EQ(m.kind, c.kind);
  }
}

TEST_F(BlDeviceModel, WithoutAShapeTheDefaultBox) {
  const Model missing = Get("NOSUCH-100");
  EXPECT_EQ(missing.result, -1);
  EXPECT_EQ(missing.size.x, 200);
  EXPECT_EQ(missing.size.y, 200);
  EXPECT_EQ(missing.size.z, 30);
  EXPECT_EQ(missing.turned, 0);
  EXPECT_EQ(missing.kind, 1);
  const Model empty = Get("");
  EXPECT_EQ(empty.result, 0);
  EXPECT_EQ(empty.size.z, 30);
  POINT3D size;
  int turned = 0;
  EXPECT_EQ(bl_->GetDeviceModel("ASD", "TSD-300", 0, 0, &size, &turned, nullptr), -1);
}

}  // namespace
