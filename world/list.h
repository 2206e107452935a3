// The item List: a singly linked list of Item copies, appended at the tail and
// found by name without regard to ASCII case, the first match winning.
//
// Results are 1 for success or a true answer, 0 otherwise. The list's own
// messages go to standard output. DestroyList only empties a list, answering
// 1 when it released at least one node; the header itself lives until
// ReleaseList. A list holds at most 32,767 items. Indexes count from 0.
#pragma once

#include <cstdint>
#include <string>

#include "world/records.h"

struct ListNode {
  Item item;
  ListNode* next;
};

struct List {
  ListNode* head;
  ListNode* tail;
  ListNode* cursor;  // the node GetNextListItem hands out next
  std::int16_t count;
};

inline constexpr int LIST_MAX_ITEMS = INT16_MAX;

int CreateList(List** owner);
// Empties the list and releases its header too; the owner's reference
// becomes none. For an owner that replaces its list (a new player's
// inventory) and for tear-down. No list: nothing happens.
void ReleaseList(List** owner);
int DestroyList(List** owner);
// Releases `node` and every node after it.
void RecursiveListDelete(ListNode* node);
int EmptyList(const List* list);
// 1 when no memory for another node can be had.
int FullList(const List* list);
int NumListItems(const List* list);
int AddListItem(List* list, const Item* item);
int DeleteListItemByIndex(List* list, int index);
int DeleteListItemByKey(List* list, const Item* key);
int GetListItemByIndex(const List* list, int index, Item* dest);
// On a match copies the stored item (name as stored, and type) over the key.
int GetListItemByKey(const List* list, Item* key);
int SetListItemByIndex(List* list, int index, const Item* item);
int SetListItemByKey(List* list, const Item* item);
// The items' names as the game lists them, in list order: "a.\n",
// "a and b.\n", "a, b, and c.\n". Empty for an empty list.
std::string ListItemSeries(const List* list);
int ResetListIterator(List* list);
int GetNextListItem(List* list, Item* dest);
