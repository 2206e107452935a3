// Arbitrary bytes as standard input to a whole game on the fixed world: every
// command, question and dialogue is within reach. The game must end (the end
// of the input ends it), never touch memory it does not own, and leave the
// world whole.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_world.h"
#include "game/dusk_end.h"
#include "game/dusk_main.h"
#include "sys/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ConsoleCapture capture(Bytes(data, size));
  FreshWorld();
  LoadFixedWorld();
  dusk_main();
  CheckWorld();
  dusk_end();
  dusk_release();
  return 0;
}
