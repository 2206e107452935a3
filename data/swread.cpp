#include "data/swread.h"

#include "sys/console.h"

int SwitchesReader(InStream* stream) {
  if (stream == nullptr) {
    console::complain("Invalid data file passed to SwitchesReader!\n");
    return 0;
  }
  // Placeholder until the switch file loader lands: places nothing.
  return 1;
}
