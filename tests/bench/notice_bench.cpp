// What watching for a lost game costs the game a turn: the shipped world's
// walkthrough played in this process, the watch asked after every turn as a
// game at a terminal asks it, each look timed. Prints the turns, how many
// needed no verdict (no lock or item changed, and the player moved at most
// one two-way step), and the median, 95th percentile and largest time of a
// look. A benchmark, not a test: tools/bench-notice builds it optimised and
// runs it.
//
//   bench_notice WORLD_DIR INPUT [RUNS]
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/load.h"
#include "game/dusk_end.h"
#include "game/dusk_main.h"
#include "game/dusk_notice.h"
#include "sys/console.h"
#include "sys/rng.h"
#include "world/world.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Look {
  double micros;
  bool judged;  // the puzzle was asked
};

double Micros(Clock::duration took) {
  return std::chrono::duration<double, std::micro>(took).count();
}

// Plays the whole input once on a freshly loaded world; the time of each
// look after a command, and whether the game was won.
bool PlayOnce(const std::string& worldDir, const std::string& input, std::vector<Look>* looks) {
  ResetRooms();
  rngRestart();
  ConsoleCapture silent(input);
  LoadWorld(OpenDataFiles(worldDir));
  DuskGame game;
  DuskLossWatch watch;
  watch.look(0);
  for (std::size_t command = 1;; ++command) {
    game.beginTurn();
    if (game.over()) break;
    game.playCommand();
    const std::size_t asked = watch.verdicts();
    const Clock::time_point start = Clock::now();
    watch.look(command);
    const Clock::duration took = Clock::now() - start;
    looks->push_back({Micros(took), watch.verdicts() > asked});
    if (game.over()) break;
  }
  const bool won = game.ending() == DuskEnding::Won;
  dusk_end();
  return won;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[at];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fputs("usage: bench_notice WORLD_DIR INPUT [RUNS]\n", stderr);
    return 2;
  }
  const std::string worldDir = argv[1];
  std::ifstream file(argv[2], std::ios::binary);
  const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;

  std::vector<Look> looks;
  std::size_t turns = 0;
  std::size_t judged = 0;
  for (int run = 0; run < runs; ++run) {
    std::vector<Look> once;
    if (!PlayOnce(worldDir, input, &once)) {
      std::fputs("bench_notice: the input does not win the world\n", stderr);
      return 1;
    }
    turns = once.size();
    judged = static_cast<std::size_t>(
        std::count_if(once.begin(), once.end(), [](const Look& look) { return look.judged; }));
    looks.insert(looks.end(), once.begin(), once.end());
  }
  std::vector<double> all;
  std::vector<double> verdicts;
  std::vector<double> prints;
  for (const Look& look : looks) {
    all.push_back(look.micros);
    (look.judged ? verdicts : prints).push_back(look.micros);
  }
  std::printf("the walkthrough: %zu turns, %zu of them needed no verdict (%zu asked the puzzle)\n",
              turns, turns - judged, judged);
  std::printf("the watch's time a turn, over %d runs (microseconds):\n", runs);
  std::printf("  every turn            median %8.1f   95th percentile %8.1f   largest %8.1f\n",
              Percentile(all, 0.5), Percentile(all, 0.95), Percentile(all, 1.0));
  std::printf("  turns with a verdict  median %8.1f   95th percentile %8.1f   largest %8.1f\n",
              Percentile(verdicts, 0.5), Percentile(verdicts, 0.95), Percentile(verdicts, 1.0));
  std::printf("  turns without         median %8.1f   95th percentile %8.1f   largest %8.1f\n",
              Percentile(prints, 0.5), Percentile(prints, 0.95), Percentile(prints, 1.0));
  dusk_release();
  return 0;
}
