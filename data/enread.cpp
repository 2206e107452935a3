#include "data/enread.h"

#include "sys/console.h"

int EnemiesReader(InStream* stream) {
  if (stream == nullptr) {
    console::say("Invalid data file passed to EnemiesReader!\n");
    return 0;
  }
  // Placeholder until the enemy file loader lands: places nothing.
  return 1;
}
