// Arbitrary bytes as the rooms file: loading must end, never touch memory
// outside its buffers or the grid, and leave every room whole.
#include <cstddef>
#include <cstdint>

#include "data/roomread.h"
#include "fuzz/fuzz_world.h"
#include "game/dusk_end.h"
#include "sys/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ConsoleCapture capture;
  FreshWorld();
  auto stream = MemoryStream(Bytes(data, size));
  RoomReader(stream.get());
  CheckWorld();
  dusk_end();
  dusk_release();
  return 0;
}
