#include "world/rules.h"

#include "world/item.h"
#include "world/list.h"

bool HoldsTape(const List* pack) {
  Item tape{};
  itemSetName(&tape, TAPE_NAME);
  return GetListItemByKey(pack, &tape) != 0;
}
