// Arbitrary bytes as the items file: loading must end, never touch memory
// outside its buffers or the grid, and leave every room whole.
#include <cstddef>
#include <cstdint>

#include "data/itemread.h"
#include "fuzz/fuzz_world.h"
#include "game/dusk_end.h"
#include "sys/console.h"
#include "world/item.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ConsoleCapture capture;
  FreshWorld();
  LoadFixedRooms();  // open cells for the records to land in
  auto stream = MemoryStream(Bytes(data, size));
  itemReadDataFile(stream.get());
  CheckWorld();
  dusk_end();
  dusk_release();
  return 0;
}
