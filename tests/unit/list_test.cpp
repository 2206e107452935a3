/*
 * Pins down how the linked list of items behaves, through its functions and, where the links
 * themselves matter, through its head, tail and cursor fields. A fresh list is made before each
 * fixture test and released after it; tests fill it by appending, then read it back by index or
 * with the iterator and compare the names. Calls that succeed answer 1 and refused ones answer 0,
 * so console output is captured to tell a silent refusal from a reported one. The last test does
 * without the fixture and passes null lists instead.
 */
#include "world/list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support.h"
#include "sys/console.h"

namespace {

class ListTest : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test goes on with a list that
  // was not created.
  void SetUp() override { ASSERT_EQ(CreateList(&list), 1); }
  void TearDown() override { ReleaseList(&list); }

  // ASSERT_EQ leaves only this helper, not the calling test: a failed append is recorded and the
  // test carries on. The default letter serves tests that look at names alone.
  void add(const char* name, char letter = 'k') {
    const Item item = MakeItem(name, letter);
    ASSERT_EQ(AddListItem(list, &item), 1);
  }

  // The names in list order, read by index.
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (int i = 0; i < NumListItems(list); ++i) {
      // Zeroed anew on each pass. The result of the read is not checked, so a failed read shows up
      // as an empty name in the comparison rather than as the previous name repeated.
      Item item{};
      GetListItemByIndex(list, i, &item);
      result.emplace_back(item.name);
    }
    return result;
  }

  std::string next() {
    Item item{};
    // The end of the list becomes an ordinary string, so a test can compare each step the same
    // way. No test may add an item with this name.
    return GetNextListItem(list, &item) == 1 ? std::string(item.name) : "<none>";
  }

  List* list = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(ListTest, ANewListIsEmpty) {
  EXPECT_EQ(EmptyList(list), 1);
  EXPECT_EQ(NumListItems(list), 0);
  EXPECT_EQ(list->head, nullptr);
  EXPECT_EQ(list->tail, nullptr);
  EXPECT_EQ(list->cursor, nullptr);
  EXPECT_EQ(FullList(list), 0);
}

TEST_F(ListTest, ItemsAreAppendedAtTheTailAsCopies) {
  Item apple = MakeItem("Apple", 'f');
  ASSERT_EQ(AddListItem(list, &apple), 1);
  // Changing the caller's item after the append must not reach the list: names() still shows
  // "Apple" first, so the node holds its own copy.
  itemSetName(&apple, "Changed");
  add("Sword", 'w');
  add("Apple", 'd');  // duplicates are appended too
  EXPECT_EQ(names(), (Names{"Apple", "Sword", "Apple"}));
  EXPECT_EQ(EmptyList(list), 0);
  Item second{};
  ASSERT_EQ(GetListItemByIndex(list, 1, &second), 1);
  EXPECT_EQ(second.type, ITEM_WEAPON);
  EXPECT_EQ(list->tail->next, nullptr);
}

TEST_F(ListTest, KeySearchIgnoresCaseAndHandsBackTheStoredItem) {
  add("Apple", 'f');
  add("RustyKey", 'k');
  // The key differs from the stored item in case and in type, so the match rests on the name
  // alone. On success the key is overwritten: "RUSTYKEY" becomes "RustyKey" and the type becomes
  // ITEM_KEY.
  Item key = MakeItem("RUSTYKEY", 'd');
  ASSERT_EQ(GetListItemByKey(list, &key), 1);
  EXPECT_STREQ(key.name, "RustyKey");
  EXPECT_EQ(key.type, ITEM_KEY);
  EXPECT_EQ(NumListItems(list), 2);  // a search removes nothing
}

TEST_F(ListTest, KeySearchMatchesWholeNamesOnlyAndIsSilentWhenNothingMatches) {
  add("Apple");
  ConsoleCapture capture;
  // One letter too many, a prefix, a suffix and no name at all. After a failed search the key must
  // still hold what the caller put in.
  for (const char* name : {"Apples", "Appl", "pple", ""}) {
    Item key = MakeItem(name, 'f');
    EXPECT_EQ(GetListItemByKey(list, &key), 0) << name;
    EXPECT_STREQ(key.name, name);
  }
  EXPECT_EQ(capture.out(), "");
}

TEST_F(ListTest, ThirtyCharacterNamesAreFoundWithoutLoss) {
  // Thirty characters is also where the loaders cut item names, so a copy or comparison that
  // dropped the last character would show here.
  const std::string upper(30, 'Q');
  const std::string lower(30, 'q');
  add(upper.c_str());
  Item key = MakeItem(lower.c_str(), 'f');
  ASSERT_EQ(GetListItemByKey(list, &key), 1);
  EXPECT_EQ(std::string(key.name), upper);
}

TEST_F(ListTest, OfTwoNamesDifferingInCaseTheFirstAddedIsFoundAndDeletedFirst) {
  add("lamp", 'f');
  add("LAMP", 'w');
  Item key = MakeItem("Lamp", 'k');
  ASSERT_EQ(GetListItemByKey(list, &key), 1);
  EXPECT_STREQ(key.name, "lamp");
  // The same key serves twice: the first call removes "lamp", which leaves "LAMP" as the first
  // match for the second call.
  const Item deleteKey = MakeItem("LaMp", 'k');
  ASSERT_EQ(DeleteListItemByKey(list, &deleteKey), 1);
  EXPECT_EQ(names(), (Names{"LAMP"}));
  ASSERT_EQ(DeleteListItemByKey(list, &deleteKey), 1);
  EXPECT_EQ(EmptyList(list), 1);
}

TEST_F(ListTest, OnAnEmptyListTheOperationsAnswerZeroSilently) {
  // On an empty list even index 0 is refused without a word, while on a filled list a bad index is
  // reported. One capture spans all these calls, so a message from any of them would show.
  ConsoleCapture capture;
  Item item = MakeItem("Apple", 'f');
  EXPECT_EQ(DeleteListItemByKey(list, &item), 0);
  EXPECT_EQ(GetListItemByKey(list, &item), 0);
  EXPECT_EQ(GetListItemByIndex(list, 0, &item), 0);
  EXPECT_EQ(SetListItemByIndex(list, 0, &item), 0);
  EXPECT_EQ(SetListItemByKey(list, &item), 0);
  EXPECT_EQ(GetNextListItem(list, &item), 0);
  EXPECT_EQ(capture.out(), "");
  // Deleting by index has no such shortcut.
  EXPECT_EQ(DeleteListItemByIndex(list, 0), 0);
  EXPECT_EQ(capture.out(), "Invalid index passed to DeleteListItemByIndex!\n");
  EXPECT_EQ(capture.err(), "");
}

TEST_F(ListTest, IndexesOutsideTheListAreReportedOnStandardOutput) {
  add("Apple");
  add("Sword");
  const std::string get = "Invalid index passed to GetListItemByIndex!\n";
  const std::string set = "Invalid index passed to SetListItemByIndex!\n";
  const std::string del = "Invalid index passed to DeleteListItemByIndex!\n";
  Item item = MakeItem("Other", 'f');
  // Each call is wrapped in a function so that it runs in the loop below, after that row's own
  // capture has started. With two items stored, 2 is the first index past the end and -1 the last
  // one before the start.
  const struct {
    std::function<int()> call;
    std::string message;
  } table[] = {
      {[&] { return GetListItemByIndex(list, 2, &item); }, get},
      {[&] { return GetListItemByIndex(list, -1, &item); }, get},
      {[&] { return SetListItemByIndex(list, 2, &item); }, set},
      {[&] { return SetListItemByIndex(list, -1, &item); }, set},
      {[&] { return DeleteListItemByIndex(list, 2); }, del},
      {[&] { return DeleteListItemByIndex(list, -1); }, del},
  };
  for (const auto& row : table) {
    ConsoleCapture capture;
    EXPECT_EQ(row.call(), 0);
    EXPECT_EQ(capture.out(), row.message);
    EXPECT_EQ(capture.err(), "");
  }
  // The refused set and delete calls must have left both items as they were.
  EXPECT_EQ(names(), (Names{"Apple", "Sword"}));
}

TEST_F(ListTest, MissingKeysAreReportedByDeleteAndSet) {
  add("Apple");
  const Item key = MakeItem("Pear", 'f');
  ConsoleCapture capture;
  EXPECT_EQ(DeleteListItemByKey(list, &key), 0);
  EXPECT_EQ(capture.out(), "The item with the specified key was not found!\n");
  // Without this the next comparison would see the delete message as well.
  capture.clear();
  EXPECT_EQ(SetListItemByKey(list, &key), 0);
  EXPECT_EQ(capture.out(), "The data with the specified key was not found!\n");
  EXPECT_EQ(names(), (Names{"Apple"}));
}

TEST_F(ListTest, SettersOverwriteTheStoredItemWholeNameCaseIncluded) {
  add("Apple", 'f');
  add("Sword", 'w');
  // The key plays two parts: its name finds "Apple" whatever the case, then the whole key replaces
  // the stored item. So the name turns into "APPLE" and the type goes from food letter 'f' to
  // ITEM_DRINK.
  const Item byKey = MakeItem("APPLE", 'd');
  ASSERT_EQ(SetListItemByKey(list, &byKey), 1);
  const Item byIndex = MakeItem("Shield", 'k');
  ASSERT_EQ(SetListItemByIndex(list, 1, &byIndex), 1);
  EXPECT_EQ(names(), (Names{"APPLE", "Shield"}));
  Item first{};
  GetListItemByIndex(list, 0, &first);
  EXPECT_EQ(first.type, ITEM_DRINK);
}

TEST_F(ListTest, DeletingTheTailRelinksTheNextAppend) {
  add("A");
  add("B");
  add("C");
  // Index 2 is the tail, so tail has to step back to "B". If it stayed on the removed node, "D"
  // would be linked behind that node and be missing from names().
  ASSERT_EQ(DeleteListItemByIndex(list, 2), 1);
  EXPECT_STREQ(list->tail->item.name, "B");
  add("D");
  EXPECT_EQ(names(), (Names{"A", "B", "D"}));
  // Removes the tail "D" once more, this time through the delete by key, which must move tail back
  // as well.
  const Item key = MakeItem("d", 'k');
  ASSERT_EQ(DeleteListItemByKey(list, &key), 1);
  add("E");
  EXPECT_EQ(names(), (Names{"A", "B", "E"}));
  EXPECT_EQ(NumListItems(list), 3);
}

TEST_F(ListTest, DeletingTheHeadAndAMiddleNodeKeepsTheChain) {
  add("A");
  add("B");
  add("C");
  add("D");
  ASSERT_EQ(DeleteListItemByIndex(list, 0), 1);
  // Indexes shift after a delete: with "A" gone the list is B, C, D, so index 1 now means "C", a
  // middle node.
  ASSERT_EQ(DeleteListItemByIndex(list, 1), 1);
  EXPECT_EQ(names(), (Names{"B", "D"}));
  EXPECT_STREQ(list->head->item.name, "B");
  EXPECT_STREQ(list->tail->item.name, "D");
}

TEST_F(ListTest, DeletingTheOnlyNodeAndAddingAgainStartsAFreshChain) {
  add("A");
  ASSERT_EQ(DeleteListItemByIndex(list, 0), 1);
  EXPECT_EQ(list->head, nullptr);
  EXPECT_EQ(list->tail, nullptr);
  EXPECT_EQ(list->cursor, nullptr);
  add("B");
  EXPECT_EQ(list->head, list->tail);
  // The first append to an empty list also sets the cursor, so a walk can begin without a reset.
  EXPECT_EQ(list->cursor, list->head);
  EXPECT_EQ(names(), (Names{"B"}));
}

TEST_F(ListTest, TheIteratorWalksInOrderAndStopsAtTheEnd) {
  add("A");
  add("B");
  ASSERT_EQ(ResetListIterator(list), 1);
  EXPECT_EQ(next(), "A");
  add("C");  // appending leaves the cursor where it was
  EXPECT_EQ(next(), "B");
  EXPECT_EQ(next(), "C");
  EXPECT_EQ(next(), "<none>");
  add("D");  // appended after the cursor ran off the end
  EXPECT_EQ(next(), "<none>");
  ResetListIterator(list);
  EXPECT_EQ(next(), "A");
}

// After next() has returned "A" the cursor already rests on "B". Deleting "B" must push the cursor
// on to "C", or the next step would read a removed node.
TEST_F(ListTest, DeletingTheNodeUnderTheCursorMovesItOn) {
  add("A");
  add("B");
  add("C");
  ResetListIterator(list);
  EXPECT_EQ(next(), "A");
  const Item key = MakeItem("B", 'k');
  ASSERT_EQ(DeleteListItemByKey(list, &key), 1);
  EXPECT_EQ(next(), "C");
}

TEST_F(ListTest, DestroyAnswersWhetherItReleasedAnythingAndLeavesAUsableList) {
  ConsoleCapture capture;
  EXPECT_EQ(DestroyList(&list), 0);
  add("A");
  add("B");
  // Destroying removes the nodes but keeps the list object, so the pointer must be the same
  // afterwards and appending must work again. TearDown still has that object to release.
  List* const header = list;
  EXPECT_EQ(DestroyList(&list), 1);
  EXPECT_EQ(list, header);
  EXPECT_EQ(EmptyList(list), 1);
  EXPECT_EQ(list->head, nullptr);
  EXPECT_EQ(list->tail, nullptr);
  EXPECT_EQ(list->cursor, nullptr);
  add("C");
  EXPECT_EQ(names(), (Names{"C"}));
  EXPECT_EQ(capture.out(), "");
}

TEST_F(ListTest, HoldsAtMost32767Items) {
  const Item item = MakeItem("Pebble", 'g');
  for (int i = 0; i < 32767; ++i) ASSERT_EQ(AddListItem(list, &item), 1);
  ConsoleCapture capture;
  // One append past the limit is refused silently and leaves the count alone. The valid indexes
  // then run from 0 to 32766.
  EXPECT_EQ(AddListItem(list, &item), 0);
  EXPECT_EQ(NumListItems(list), 32767);
  EXPECT_EQ(capture.out(), "");
  // Still a whole list: the last index reads, and emptying it releases all.
  Item last{};
  EXPECT_EQ(GetListItemByIndex(list, 32766, &last), 1);
  EXPECT_EQ(DestroyList(&list), 1);
  EXPECT_EQ(NumListItems(list), 0);
}

TEST(ListWithoutList, IsReportedOnStandardOutputAndAnsweredWithZero) {
  // DestroyList can be handed the address of a null pointer or a null address, and both are
  // refused alike. CreateList is tried only with a null address, because a pointer that is still
  // null is its normal input, as in SetUp.
  List* none = nullptr;
  Item item = MakeItem("Apple", 'f');
  const struct {
    std::function<int()> call;
    std::string message;
  } table[] = {
      {[&] { return DestroyList(&none); }, "Invalid list pointer passsed to DestroyList!\n"},
      {[&] { return DestroyList(nullptr); }, "Invalid list pointer passsed to DestroyList!\n"},
      {[&] { return EmptyList(nullptr); }, "Invalid list pointer passed to EmptyList!\n"},
      {[&] { return NumListItems(nullptr); }, "Invalid list passed to NumListItems!\n"},
      {[&] { return CreateList(nullptr); }, "Invalid list pointer passed to CreateList!\n"},
      {[&] { return AddListItem(nullptr, &item); },
       "Invalid list pointer passed to AddListItem!\n"},
      {[&] { return DeleteListItemByIndex(nullptr, 0); },
       "Invalid list pointer passed to DeleteListItemByIndex!\n"},
      {[&] { return DeleteListItemByKey(nullptr, &item); },
       "Invalid list pointer passed to DeleteListItemByKey!\n"},
      {[&] { return GetListItemByIndex(nullptr, 0, &item); },
       "Invalid list pointer passed to GetListItemByIndex!\n"},
      {[&] { return GetListItemByKey(nullptr, &item); },
       "Invalid list pointer passed to GetListItemByKey!\n"},
      {[&] { return SetListItemByIndex(nullptr, 0, &item); },
       "Invalid list pointer passed to SetListItemByIndex!\n"},
      {[&] { return SetListItemByKey(nullptr, &item); },
       "Invalid list pointer passed to SetListItemByKey!\n"},
      {[&] { return ResetListIterator(nullptr); },
       "Invalid list pointer passed to ResetListIterator!\n"},
      {[&] { return GetNextListItem(nullptr, &item); },
       "Invalid list pointer passed to GetNextListItem!\n"},
  };
  for (const auto& row : table) {
    ConsoleCapture capture;
    EXPECT_EQ(row.call(), 0) << row.message;
    // The message matters as much as the zero: EmptyList and NumListItems also answer 0 for valid
    // lists, so the result alone would not show that the call was refused.
    EXPECT_EQ(capture.out(), row.message);
    EXPECT_EQ(capture.err(), "");
  }
}

}  // namespace
