#include "world/list.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "sys/console.h"
#include "sys/text.h"

namespace {

bool missing(const void* ref, const char* what, const char* operation) {
  if (ref != nullptr) return false;
  console::say(std::string("Invalid ") + what + " passed to " + operation + "!\n");
  return true;
}

// Compares two name fields, each read no further than its NAME_LEN bytes.
bool namesMatch(const char (&a)[NAME_LEN], const char (&b)[NAME_LEN]) {
  return SameText(FieldText(a), FieldText(b));
}

struct Found {
  ListNode* node = nullptr;
  ListNode* previous = nullptr;
};

Found findByKey(const List* list, const Item* key) {
  Found found;
  for (ListNode* node = list->head; node != nullptr; node = node->next) {
    if (namesMatch(key->name, node->item.name)) {
      found.node = node;
      return found;
    }
    found.previous = node;
  }
  return Found{};
}

Found findByIndex(const List* list, int index) {
  Found found{list->head, nullptr};
  for (int i = 0; i < index; ++i) {
    found.previous = found.node;
    found.node = found.node->next;
  }
  return found;
}

void unlink(List* list, Found found) {
  ListNode* node = found.node;
  if (found.previous != nullptr) {
    found.previous->next = node->next;
  } else {
    list->head = node->next;
  }
  if (list->tail == node) list->tail = found.previous;
  if (list->cursor == node) list->cursor = node->next;
  delete node;
  --list->count;
}

bool indexInRange(const List* list, int index) { return index >= 0 && index < list->count; }

}  // namespace

int CreateList(List** owner) {
  if (missing(owner, "list pointer", "CreateList")) return 0;
  *owner = new (std::nothrow) List{nullptr, nullptr, nullptr, 0};
  if (*owner == nullptr) {
    console::say("Unable to create ordered list!\n");
    return 0;
  }
  return 1;
}

void ReleaseList(List** owner) {
  if (owner == nullptr || *owner == nullptr) return;
  RecursiveListDelete((*owner)->head);
  delete *owner;
  *owner = nullptr;
}

int DestroyList(List** owner) {
  if (owner == nullptr || *owner == nullptr) {
    console::say("Invalid list pointer passsed to DestroyList!\n");
    return 0;
  }
  List* list = *owner;
  if (list->count == 0) return 0;
  RecursiveListDelete(list->head);
  *list = List{nullptr, nullptr, nullptr, 0};
  return 1;
}

void RecursiveListDelete(ListNode* node) {
  // Later nodes first, as the name says, but without recursion so that a long
  // list cannot run out of stack.
  std::vector<ListNode*> nodes;
  for (; node != nullptr; node = node->next) nodes.push_back(node);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) delete *it;
}

int EmptyList(const List* list) {
  if (list == nullptr) {
    console::say("Invalid list pointer passed to EmptyList!\n");
    return 0;
  }
  return list->count == 0 ? 1 : 0;
}

int FullList(const List* /*list*/) {
  auto* probe = new (std::nothrow) ListNode;
  if (probe == nullptr) return 1;
  delete probe;
  return 0;
}

int NumListItems(const List* list) {
  if (list == nullptr) {
    console::say("Invalid list passed to NumListItems!\n");
    return 0;
  }
  return list->count;
}

int AddListItem(List* list, const Item* item) {
  if (missing(list, "list pointer", "AddListItem") || missing(item, "item", "AddListItem")) {
    return 0;
  }
  if (list->count >= LIST_MAX_ITEMS || FullList(list)) return 0;
  auto* node = new (std::nothrow) ListNode{*item, nullptr};
  if (node == nullptr) return 0;
  if (list->count == 0) {
    list->head = list->tail = list->cursor = node;
  } else {
    list->tail->next = node;
    list->tail = node;
  }
  ++list->count;
  return 1;
}

int DeleteListItemByIndex(List* list, int index) {
  if (missing(list, "list pointer", "DeleteListItemByIndex")) return 0;
  if (!indexInRange(list, index)) {
    console::say("Invalid index passed to DeleteListItemByIndex!\n");
    return 0;
  }
  unlink(list, findByIndex(list, index));
  return 1;
}

int DeleteListItemByKey(List* list, const Item* key) {
  if (missing(list, "list pointer", "DeleteListItemByKey") ||
      missing(key, "key", "DeleteListItemByKey")) {
    return 0;
  }
  if (list->count == 0) return 0;
  const Found found = findByKey(list, key);
  if (found.node == nullptr) {
    console::say("The item with the specified key was not found!\n");
    return 0;
  }
  unlink(list, found);
  return 1;
}

int GetListItemByIndex(const List* list, int index, Item* dest) {
  if (missing(list, "list pointer", "GetListItemByIndex") ||
      missing(dest, "item", "GetListItemByIndex")) {
    return 0;
  }
  if (list->count == 0) return 0;
  if (!indexInRange(list, index)) {
    console::say("Invalid index passed to GetListItemByIndex!\n");
    return 0;
  }
  *dest = findByIndex(list, index).node->item;
  return 1;
}

int GetListItemByKey(const List* list, Item* key) {
  if (missing(list, "list pointer", "GetListItemByKey") ||
      missing(key, "key", "GetListItemByKey")) {
    return 0;
  }
  if (list->count == 0) return 0;
  const Found found = findByKey(list, key);
  if (found.node == nullptr) return 0;
  *key = found.node->item;
  return 1;
}

int SetListItemByIndex(List* list, int index, const Item* item) {
  if (missing(list, "list pointer", "SetListItemByIndex") ||
      missing(item, "item", "SetListItemByIndex")) {
    return 0;
  }
  if (list->count == 0) return 0;
  if (!indexInRange(list, index)) {
    console::say("Invalid index passed to SetListItemByIndex!\n");
    return 0;
  }
  findByIndex(list, index).node->item = *item;
  return 1;
}

int SetListItemByKey(List* list, const Item* item) {
  if (missing(list, "list pointer", "SetListItemByKey") ||
      missing(item, "item", "SetListItemByKey")) {
    return 0;
  }
  if (list->count == 0) return 0;
  const Found found = findByKey(list, item);
  if (found.node == nullptr) {
    console::say("The data with the specified key was not found!\n");
    return 0;
  }
  found.node->item = *item;
  return 1;
}

std::string ListItemSeries(const List* list) {
  const int count = NumListItems(list);
  std::string series;
  for (int i = 0; i < count; ++i) {
    Item item{};
    GetListItemByIndex(list, i, &item);
    const std::string name(FieldText(item.name));
    if (count == 2 && i == 0) {
      series += name + " ";
    } else if (i < count - 1) {
      series += name + ", ";
    } else if (count == 1) {
      series += name + ".\n";
    } else {
      series += "and " + name + ".\n";
    }
  }
  return series;
}

int ResetListIterator(List* list) {
  if (missing(list, "list pointer", "ResetListIterator")) return 0;
  list->cursor = list->head;
  return 1;
}

int GetNextListItem(List* list, Item* dest) {
  if (missing(list, "list pointer", "GetNextListItem") ||
      missing(dest, "item", "GetNextListItem")) {
    return 0;
  }
  if (list->cursor == nullptr) return 0;
  *dest = list->cursor->item;
  list->cursor = list->cursor->next;
  return 1;
}
