#include "game/dusk_end.h"
#include "game/dusk_init.h"
#include "game/dusk_main.h"
#include "sys/console.h"

int main() {
  dusk_init();
  dusk_main();
  const int status = dusk_end();
  dusk_release();
  console::flushAll();
  return status;
}
