// Arbitrary bytes as a journal: the reader ends, says where a bad one is
// damaged, and gives back only whole turns, which written out again read back
// the same; those turns are then replayed on the fixed world, where a replay
// that does not go as kept must stop silently and leave the world whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_world.h"
#include "game/dusk_end.h"
#include "game/dusk_main.h"
#include "sys/console.h"
#include "sys/journal.h"

namespace {

void check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "journal reader: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = Bytes(data, size);
  const journal::ReadResult read = journal::Read(bytes);
  using Status = journal::ReadResult::Status;
  std::size_t kept = 0;
  for (const std::string& turn : read.journal.turns) kept += turn.size();
  check(kept <= size, "turns hold more bytes than the journal");
  check(read.status != Status::Damaged || (read.line >= 1 && !read.problem.empty()),
        "damage without a line and a problem");
  if (read.status != Status::Whole && read.status != Status::Cut) return 0;

  std::string again = journal::Header(read.journal.random, read.journal.world);
  for (const std::string& turn : read.journal.turns) again += journal::Turn(turn);
  const journal::ReadResult reread = journal::Read(again);
  check(reread.status == Status::Whole, "a journal written again does not read back whole");
  check(reread.journal.turns == read.journal.turns, "turns written again read back otherwise");

  ConsoleCapture capture("");
  FreshWorld();
  LoadFixedWorld();
  dusk_play(read.journal.turns, nullptr);
  CheckWorld();
  dusk_end();
  dusk_release();
  return 0;
}
