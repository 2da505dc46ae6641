// The choice lists of the pages: appending, copying and searching lists, reading the technical
// database's choice tables, filling combo boxes, the room selector's list, and the cascading
// product choices.
#include "bl_test_support.h"

#include "Bl/BLPageRecords.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PLib/NullValues.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// A list has no stored length: it ends at the item whose value is NULLFLOAT. A null list counts as
// empty, so the helpers below accept one too.
int Count(const DLG_COMBO_ITEM* list) {
  int n = 0;
  while (list && list[n].value != NULLFLOAT)
    n++;
  return n;
}

std::vector<std::string> Texts(const DLG_COMBO_ITEM* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < Count(list); i++)
    texts.emplace_back(list[i].text);
  return texts;
}

std::vector<float> Values(const DLG_COMBO_ITEM* list) {
  std::vector<float> values;
  for (int i = 0; i < Count(list); i++)
    values.push_back(list[i].value);
  return values;
}

// The list is allocated by the instance and must be freed through it. TearDown runs before the
// members are destroyed, so bl_ still exists, and ComboData_FreeVar also accepts a list that is
// already null.
class BlChoices : public ::testing::Test {
protected:
  void TearDown() override { bl_->ComboData_FreeVar(&list_); }
  bltest::Instance bl_;
  DLG_COMBO_ITEM* list_ = nullptr;
};

TEST_F(BlChoices, AppendMakesOneBlockEndingWithTheEndItem) {
  EXPECT_EQ(bl_->ComboData_Add(nullptr, 1, 0, "x"), -1);
  ASSERT_EQ(bl_->ComboData_Add(&list_, 1, 5, "one"), 0);
  // The new item and the end item.
  EXPECT_EQ(list_[1].value, NULLFLOAT);
  EXPECT_EQ(list_[1].textId, 0);
  EXPECT_EQ(list_[1].text[0], '\0');
  // A text longer than an item can hold is cut to 1023 characters, not refused.
  const std::string longText(2000, 'a');
  ASSERT_EQ(bl_->ComboData_Add(&list_, 2.5, 0, longText.c_str()), 0);
  EXPECT_EQ(Count(list_), 2);
  EXPECT_EQ(std::string(list_[1].text), longText.substr(0, 1023));
  EXPECT_EQ(list_[1].value, 2.5f);
  // Appending to a filled list must carry the earlier items over with their text ids.
  EXPECT_EQ(list_[0].textId, 5);
  EXPECT_EQ(bl_->ComboData_FreeVar(&list_), 0);
  EXPECT_EQ(list_, nullptr);
  // The first call set the pointer to null, so freeing again does nothing and still succeeds.
  EXPECT_EQ(bl_->ComboData_FreeVar(&list_), 0);
}

TEST_F(BlChoices, FindValueWithinAFourthDecimal) {
  ASSERT_EQ(bl_->ComboData_Add(&list_, 1, 0, "one"), 0);
  ASSERT_EQ(bl_->ComboData_Add(&list_, 2, 0, "two"), 0);
  // Differences of 0.00005 and 0.00004 count as equal and 0.0002 does not, which lets a value that
  // went through float still find its item.
  const struct {
    double value;
    bool found;
  } cases[] = {{1.00005, true}, {1.0002, false}, {0.99996, true}, {2, true}, {3, false}};
  for (const auto& c : cases)
    EXPECT_EQ(bl_->ComboData_FindValue(list_, c.value) != nullptr, c.found) << c.value;
  EXPECT_EQ(bl_->ComboData_FindValue(nullptr, 1), nullptr);
}

TEST_F(BlChoices, CopyTakesTheItemsUpToTheFirstEndItem) {
  DLG_COMBO_ITEM from[4] = {};
  from[0].value = 3;
  from[1].value = 4;
  from[2].value = NULLFLOAT;
  from[3].value = 9;  // past the end: not copied
  ASSERT_EQ(bl_->ComboData_Add(&list_, 1, 0, "old"), 0);
  // Copying replaces the target, so "old" disappears.
  EXPECT_EQ(bl_->ComboData_Copy(&list_, from), 0);
  EXPECT_EQ(Values(list_), (std::vector<float>{3, 4}));
  // A null source succeeds and leaves the target as it was, with its two items.
  EXPECT_EQ(bl_->ComboData_Copy(&list_, nullptr), 0);
  EXPECT_EQ(Count(list_), 2);
}

TEST_F(BlChoices, TablesReadWithTheirValuesPrinted) {
  char absorption[] = "AbsorptionFactors", positions[] = "DevicePositions", missing[] = "NoSuchTable";
  ASSERT_EQ(bl_->ComboData_ReadVar(&list_, bl_->TechDb, absorption), 0);
  // This table has no text ids, so the printed value serves as the text.
  EXPECT_EQ(Texts(list_)[1], "0.15");
  EXPECT_EQ(list_[1].textId, 0);
  ASSERT_EQ(bl_->ComboData_ReadVar(&list_, bl_->TechDb, positions), 0);
  // Reading into a filled list replaces it. The text is the printed value even though the item has
  // a text id; ComboData_GetItem, by contrast, delivers the text belonging to the id.
  EXPECT_EQ(Texts(list_)[0], "11000000");
  EXPECT_EQ(list_[0].textId, 89600);
  EXPECT_EQ(bl_->ComboData_ReadVar(&list_, bl_->TechDb, missing), -2);
  // A missing table still discards the previous contents, so after -2 a caller has no list left.
  EXPECT_EQ(list_, nullptr);
  EXPECT_EQ(bl_->ComboData_ReadVar(&list_, bl_->TechDb, nullptr), -1);
  EXPECT_EQ(bl_->ComboData_ReadVar(&list_, 0, positions), -1);
}

TEST_F(BlChoices, OneChoiceOfATable) {
  DLG_COMBO_ITEM item;
  EXPECT_EQ(bl_->ComboData_GetItem(&item, bl_->TechDb, "DevicePositions", 17000000), 0);
  EXPECT_EQ(item.textId, 89601);
  EXPECT_STREQ(item.text, "Wall, near the ceiling");
  // A value the table lacks is not an error: the item comes back with that value and no text id. A
  // negative value is refused with -1, as shown below.
  EXPECT_EQ(bl_->ComboData_GetItem(&item, bl_->TechDb, "DevicePositions", 5), 0);
  EXPECT_EQ(item.textId, 0);
  EXPECT_EQ(item.value, 5.0f);
  EXPECT_EQ(bl_->ComboData_GetItem(&item, bl_->TechDb, "MaxSoundLevels_dBA", 35), 0);
  EXPECT_STREQ(item.text, "35");
  EXPECT_EQ(bl_->ComboData_GetItem(&item, bl_->TechDb, "NoSuchTable", 1), -2);
  EXPECT_EQ(bl_->ComboData_GetItem(&item, bl_->TechDb, "DevicePositions", -1), -1);
  EXPECT_EQ(bl_->ComboData_GetItem(nullptr, bl_->TechDb, "DevicePositions", 1), -1);
}

TEST_F(BlChoices, RoomListNamesEachRoomByItsPlace) {
  bl_->Project->GetCurrentRoom()->RoomName[0] = 0;
  snprintf(bl_->Project->GetCurrentRoom()->RoomName, 256, "Office");
  ASSERT_EQ(bl_->AddRoom(), 0);
  DLG_MENU_AND_TAB menu = {};
  EXPECT_EQ(bl_->MenuAndTab_UpdateCurrentRoomList(&menu), 0);
  // The number is the room's place in the project and "---" stands for an empty name. The item's
  // value is the room's id, so a selection can be traced to the room without parsing the text.
  EXPECT_EQ(Texts(+menu.rooms), (std::vector<std::string>{"1: Office", "2: ---"}));
  EXPECT_EQ(+menu.rooms[1].value, static_cast<float>(bl_->Project->Rooms.GetAt(1)->GetId()));
  EXPECT_EQ(bl_->MenuAndTab_FreeVar(&menu), 0);
  // The unary plus yields a temporary, so the macro does not bind a reference to the structure's
  // member itself.
  EXPECT_EQ(+menu.rooms, nullptr);
}

TEST_F(BlChoices, FillingAComboBoxSelectsByValueOrText) {
  bltest::ComboBox combo;
  ASSERT_NE(GetDlgItem(combo.dialog(), 100), nullptr);
  EXPECT_EQ(bl_->ComboData_FillByValue(combo.dialog(), 100, nullptr, 1), 0);
  ASSERT_EQ(bl_->ComboData_Add(&list_, 1, 0, "a"), 0);
  ASSERT_EQ(bl_->ComboData_Add(&list_, 5, 0, "b"), 0);
  ASSERT_EQ(bl_->ComboData_Add(&list_, 5, 89600, "c"), 0);
  const struct {
    double value;
    LRESULT selected;
  } cases[] = {{5, 2}, {7, 0}, {1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(bl_->ComboData_FillByValue(combo.dialog(), 100, list_, c.value), 3);
    EXPECT_EQ(combo.send(CB_GETCURSEL), c.selected) << c.value;
  }
  EXPECT_EQ(combo.send(CB_GETITEMDATA, 1), 5);
  char text[64] = {};
  combo.send(CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
  // The item's own text is "c", but its text id 89600 takes precedence and is shown as "Ceiling".
  EXPECT_STREQ(text, "Ceiling");
  char wanted[] = "b";
  EXPECT_EQ(bl_->ComboData_FillByText(combo.dialog(), 100, list_, wanted), 3);
  EXPECT_EQ(combo.send(CB_GETCURSEL), 1);
  char unknown[] = "zz";
  bl_->ComboData_FillByText(combo.dialog(), 100, list_, unknown);
  EXPECT_EQ(combo.send(CB_GETCURSEL), 0);

  // The row without id and text ends the table. The row for 9 has both and yields two entries, so
  // three rows make four entries. The count of 4 also shows that filling empties the box first.
  DLG_COMBO_TABLE_ROW table[] = {{7, 89600, nullptr}, {8, 0, "own"}, {9, 89601, "both"}, {0, 0, nullptr}};
  EXPECT_EQ(bl_->ComboData_FillFromTable(combo.dialog(), 100, table), 4);
  EXPECT_EQ(combo.send(CB_GETCOUNT), 4);
  EXPECT_EQ(combo.send(CB_GETITEMDATA, 3), 9);
}

// ---- product lists ------------------------------------------------------------------------------

class BlProductLists : public ::testing::Test {
protected:
  // The body of the destructor runs before the members are destroyed, so the lists can still be
  // returned through bl_.
  ~BlProductLists() override {
    for (DLG_COMBO_ITEM** list : {&positions_, &throws_, &groups_, &ids_, &names_, &dampers_, &products_, &sizes_})
      bl_->ComboData_FreeVar(list);
  }
  // The request holds pointers into the fixture: GetProductLists builds the lists there and may
  // overwrite the chosen values. A test sets its choices in the members before the call and reads
  // the outcome from the same members.
  BL_PRODUCT_LISTS Selection(int principle) {
    BL_PRODUCT_LISTS a;
    a.deviceClass = "clD";
    a.productClass = "ASD";
    a.principle = principle;
    a.positions = &positions_, a.position = &position_, a.positionMustMatch = true;
    a.throws = &throws_, a.throwCode = &throw_, a.throwMustMatch = true;
    a.groups = &groups_, a.group = &group_, a.groupMustMatch = true, a.groupAllItem = true;
    a.deviceIds = &ids_, a.device = &device_, a.deviceMustMatch = true, a.deviceNames = &names_,
    a.deviceAllItem = true;
    a.dampers = &dampers_, a.damper = &damper_, a.damperMustMatch = true;
    return a;
  }

  // Members are constructed in order, so the installation with the test database must stand before
  // the instance that opens it, and it outlives that instance.
  bltest::Installation install_{"", "testdata/PagesTest.db"};
  bltest::Instance bl_;
  DLG_COMBO_ITEM *positions_ = nullptr, *throws_ = nullptr, *groups_ = nullptr, *ids_ = nullptr, *names_ = nullptr,
                 *dampers_ = nullptr, *products_ = nullptr, *sizes_ = nullptr;
  // -10 is the choice of all groups or devices, which the AllItem flags add to the lists. The -1
  // for the product means that none is chosen yet.
  int position_ = 17000000, throw_ = 1500, group_ = -10, device_ = -10, damper_ = 1, product_ = -1;
};

TEST_F(BlProductLists, WallPositionsMeetAndTheChoicesCascade) {
  BL_PRODUCT_LISTS a = Selection(1);
  ASSERT_EQ(bl_->GetProductLists(a), 0);
  // 12000000 and 13000000 both show as 17000000; the displacement family is left out.
  EXPECT_EQ(Values(positions_), (std::vector<float>{17000000}));
  // Only the first family passes the throw; the second adds its throw before it is left out.
  EXPECT_EQ(Values(throws_), (std::vector<float>{1100, 1500}));
  // The leading -10 is the item asked for by groupAllItem. In the device names the corresponding
  // item has an empty text.
  EXPECT_EQ(Values(groups_), (std::vector<float>{-10, 1}));
  EXPECT_EQ(groups_[0].textId, 81210);
  EXPECT_EQ(Texts(names_), (std::vector<std::string>{"", "Twin"}));
  EXPECT_EQ(throw_, 1500);
  EXPECT_EQ(damper_, 1);
  // A throw no remaining family has is replaced by the first of the rebuilt list.
  throw_ = 1700;
  ASSERT_EQ(bl_->GetProductLists(a), 0);
  EXPECT_EQ(throw_, 1500);
  EXPECT_EQ(Values(dampers_), (std::vector<float>{1}));
  // A group of -10 keeps every family of the principle.
  EXPECT_EQ(group_, -10);

  BL_PRODUCT_LISTS none;
  // Without a device class the request is invalid and gives -1; a class the database does not know
  // gives -2.
  EXPECT_EQ(bl_->GetProductLists(none), -1);
  none.deviceClass = "clX";
  EXPECT_EQ(bl_->GetProductLists(none), -2);
}

TEST_F(BlProductLists, ProductsOfTheChosenDevice) {
  BL_PRODUCT_LISTS a;
  a.deviceClass = "clD";
  a.productClass = "ASD";
  a.principle = 1;
  a.deviceIds = &ids_, a.device = &device_, a.deviceMustMatch = true, a.deviceNames = &names_;
  a.products = &products_, a.product = &product_, a.productNames = &sizes_;
  // Nothing is chosen at the start, so both the device and the product must come back as 0, the
  // first entry.
  device_ = -1;
  ASSERT_EQ(bl_->GetProductLists(a), 0);
  EXPECT_EQ(device_, 0);
  EXPECT_EQ(Texts(ids_), (std::vector<std::string>{"AA-*"}));
  EXPECT_EQ(Texts(products_), (std::vector<std::string>{"AA-1"}));
  EXPECT_EQ(product_, 0);
}

TEST_F(BlProductLists, ChoicesThatPushEachOtherOutStopAfterABoundedNumberOfBuilds) {
  // The two families share their name: asking for a product of the second moves the device to
  // it, and the name list, which holds only the first, moves it back.
  BL_PRODUCT_LISTS a;
  a.deviceClass = "clD";
  a.principle = 1;
  a.deviceIds = &ids_, a.device = &device_, a.deviceNames = &names_;
  a.productCode = "BB-1";
  device_ = -1;
  EXPECT_EQ(bl_->GetProductLists(a), 0);
  // Either device is accepted, because the bound on the builds decides where the alternation
  // stops. What matters is that the call returns, with success and a device that exists.
  EXPECT_TRUE(device_ == 0 || device_ == 1);
}

}  // namespace
