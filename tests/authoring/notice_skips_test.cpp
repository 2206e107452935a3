// The turns on which the game's notice of a lost game asks the puzzle
// nothing, held against the puzzle itself: in random games on the solver's
// small worlds (one-way steps, warps, the gem rule, keys that must be kept)
// and on the shipped world, the puzzle's verdict after every such turn is the
// verdict of the turn before; and a game once lost stays lost.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine_play.h"
#include "game/dusk_notice.h"
#include "puzzle/board.h"
#include "puzzle/standing.h"
#include "world/rules.h"
#include "world/world.h"

namespace {

// One random command, with answers for a door's questions after it: a move
// (often, so that the player wanders), get or drop of a name in the world,
// or the switch.
std::string RandomCommand(std::mt19937& draw, const std::vector<std::string>& names) {
  const auto pick = [&draw](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(draw);
  };
  const std::string name = names.empty() ? "nothing" : names[pick(names.size())];
  switch (pick(8)) {
    case 0:
      return "get " + name + "\n";
    case 1:
      return "drop " + name + "\n";
    case 2:
      return "switch\n";
    default:
      return std::string(DIRECTIONS[pick(DIRECTIONS.size())].word) + "\ny\n" + name + "\n";
  }
}

TEST(NoticeSkips, NoTurnTheNoticeLetsPassChangesThePuzzlesVerdict) {
  const std::string solve = std::string(DUSK_AUTHORING_TEST_DIR) + "/solve/";
  struct World {
    std::string dir;
    int games;
    std::size_t commands;
  };
  const std::vector<World> worlds = {
      {solve + "one_key_two_doors", 6, 30},  {solve + "key_kept_for_the_vault", 6, 40},
      {solve + "one_way_trap", 6, 30},       {solve + "one_way_to_the_tape", 6, 30},
      {solve + "warp_switch", 6, 30},        {solve + "warp_into_locked_room", 6, 30},
      {solve + "gem_rule", 6, 40},           {solve + "two_locked_ways", 6, 30},
      {std::string(DUSK_WORLD_DIR), 1, 150},
  };
  std::size_t skipped = 0;
  std::size_t stepsSkipped = 0;
  for (const World& world : worlds) {
    for (int game = 0; game < world.games; ++game) {
      SCOPED_TRACE(world.dir + ", game " + std::to_string(game));
      std::mt19937 draw(static_cast<unsigned>(game) + 1);
      EngineGame engine(world.dir, [lcg = std::uint32_t{7}]() mutable {
        lcg = lcg * 1103515245U + 12345U;
        return static_cast<int>((lcg >> 16) & 0x7fff);
      });
      std::vector<std::string> names;
      for (const puzzle::BoardItem& item : puzzle::BoardNow().items) names.push_back(item.name);
      puzzle::Verdict last;
      DuskLossWatch watch([&last] { return last = puzzle::StandingNow(); });
      watch.look(0);
      std::string played;
      for (std::size_t command = 1; command <= world.commands && !engine.over(); ++command) {
        const std::string typed = RandomCommand(draw, names);
        played += typed;
        const GridCell before{player.x, player.y};
        engine.play(typed);
        const std::size_t asked = watch.verdicts();
        const std::size_t passed = watch.unchanged();
        watch.look(command);
        if (watch.verdicts() > asked) continue;
        // Let pass: nothing changed, a two-way step, or a game lost for good.
        ++skipped;
        if (watch.unchanged() > passed && GridCell{player.x, player.y} != before) ++stepsSkipped;
        const puzzle::Verdict now = puzzle::StandingNow();
        EXPECT_EQ(now.standing, last.standing) << "after:\n" << played;
        EXPECT_EQ(now.why, last.why) << "after:\n" << played;
      }
    }
  }
  // The property held on turns of both kinds: nothing changed, and a step.
  EXPECT_GT(skipped, stepsSkipped);
  EXPECT_GT(stepsSkipped, 0u);
}

}  // namespace
