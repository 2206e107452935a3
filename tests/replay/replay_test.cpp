// A kept game plays on exactly: for every end-to-end case and for long random
// games, a game kept up to command k and continued with the rest of the input
// shows the banner and then exactly what the unbroken game showed from
// command k + 1 on, ends with the same status and leaves the same journal;
// --undo N is the game whose journal ends N commands earlier.
//
// The game is the real executable, DUSK_GAME, or the command line in the
// environment variable DUSK_REPLAY_GAME (split at blanks), such as
// "wine /abs/build/windows/duskmire.exe" for the Windows build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_game.h"
#include "scratch_folder.h"
#include "sys/journal.h"

namespace fs = std::filesystem;

namespace {

const std::string kBanner =
    "\n\n\n\n\n\n\n\n Welcome to Escape from Duskmire - The exciting text based adventure game!!\n";
const std::string kPrompt = "||Enter command >> ";

// The game's command line, without the arguments of a run.
std::vector<std::string> Game() {
  const char* game = std::getenv("DUSK_REPLAY_GAME");
  if (game == nullptr || *game == '\0') return {DUSK_GAME};
  std::vector<std::string> words;
  std::istringstream blanks(game);
  for (std::string word; blanks >> word;) words.push_back(word);
  return words;
}

bool OnWindows() {
  const std::vector<std::string> game = Game();
  return std::any_of(game.begin(), game.end(), [](const std::string& word) {
    return word.find(".exe") != std::string::npos;
  });
}

// A CR that the Windows runtime writes before every LF of text mode.
std::string WithoutCarriageReturns(std::string text) {
  if (!OnWindows()) return text;
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    plain += text[i];
  }
  return plain;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The journal a run starts from, written before the run (or removed, with
// no bytes) and again before each new try.
struct Kept {
  std::string file;
  std::optional<std::string> bytes;
};

// Wine, on a busy machine, now and then ends a program before it has written
// a word (nothing at all and exit status 0 or 1, its own complaint on standard
// error, or a death by a signal when its server goes). The game itself always
// writes its welcome to standard output or a line of its own ("duskmire:
// ...") to standard error, and never dies by a signal.
bool WineDidNotRunTheGame(const GameRun& run) {
  constexpr int kKilledBySignal = 128;
  const bool gameSpoke = !run.out.empty() || run.err.find("duskmire: ") != std::string::npos;
  return run.status > kKilledBySignal || !gameSpoke;
}

// The game in the folder `world` with `args`, fed `input`, the journal
// `kept` written first. A run that Wine did not carry out is tried again, up
// to three times, each said on standard error; the last one stands, and a
// failure shows its exit status and standard error (Told, below).
GameRun Play(const ScratchFolder& world, const std::vector<std::string>& args,
             const std::string& input, const Kept& kept = {}) {
  constexpr int kTries = 4;
  std::vector<std::string> command = Game();
  command.insert(command.end(), args.begin(), args.end());
  GameRun run;
  for (int tried = 0; tried < kTries; ++tried) {
    if (kept.bytes) {
      world.write(kept.file, *kept.bytes);
    } else if (!kept.file.empty()) {
      fs::remove(world.path() / kept.file);
    }
    run = RunGame(command, world.path(), input);
    if (!OnWindows() || !WineDidNotRunTheGame(run)) break;
    std::cerr << "replay: Wine did not run the game (exit status " << run.status
              << ", standard error \"" << run.err << "\"); trying again\n";
  }
  run.out = WithoutCarriageReturns(run.out);
  run.err = WithoutCarriageReturns(run.err);
  return run;
}

// What a failure shows of a run: its exit status and standard error, so that
// a game that never started (Wine's own complaint) is told from the game's.
std::string Told(const std::string& run, const GameRun& ran) {
  constexpr std::size_t kShown = 800;
  return run + ": exit status " + std::to_string(ran.status) + ", " +
         std::to_string(ran.out.size()) + " bytes of output, standard error: \"" +
         ran.err.substr(0, kShown) + (ran.err.size() > kShown ? "..." : "") + "\"";
}

// How many bytes of `input` the game read as `read`: the Windows runtime
// drops the CR of a CR LF.
std::size_t RawLength(const std::string& input, const std::string& read) {
  std::size_t raw = 0;
  for (const char c : read) {
    if (c == '\n' && raw + 1 < input.size() && input[raw] == '\r' && input[raw + 1] == '\n') ++raw;
    ++raw;
  }
  return raw;
}

std::string JournalOf(const journal::Journal& kept, std::size_t turns) {
  std::string text = journal::Header(kept.random, kept.world);
  for (std::size_t i = 0; i < turns; ++i) text += journal::Turn(kept.turns[i]);
  return text;
}

// Plays `input` unbroken, then kept up to several commands and continued.
void CheckReplays(const fs::path& world, const std::string& input) {
  const ScratchFolder scratch;
  scratch.copyWorld(world);
  const GameRun plain = Play(scratch, {}, input);
  const GameRun whole = Play(scratch, {"--journal", "whole.journal"}, input, {"whole.journal", {}});
  SCOPED_TRACE(Told("unbroken", plain));
  SCOPED_TRACE(Told("unbroken with --journal", whole));
  EXPECT_EQ(whole.out, plain.out);
  EXPECT_EQ(whole.err, plain.err);
  EXPECT_EQ(whole.status, plain.status);
  const std::string wholeJournal = scratch.read("whole.journal");
  const journal::ReadResult read = journal::Read(wholeJournal);
  // The input ended in the first command, or before it: nothing is kept.
  if (wholeJournal.empty()) return;
  ASSERT_EQ(read.status, journal::ReadResult::Status::Whole);
  const std::vector<std::string>& turns = read.journal.turns;
  const std::size_t n = turns.size();
  const std::size_t banner = plain.out.find(kBanner);
  ASSERT_NE(banner, std::string::npos);
  const std::string loaded = plain.out.substr(0, banner + kBanner.size());
  const std::size_t prompts = Count(plain.out, kPrompt);

  std::string consumed;
  std::vector<std::size_t> offsets = {0};  // of each cut in the raw input
  for (const std::string& turn : turns) {
    consumed += turn;
    offsets.push_back(RawLength(input, consumed));
  }
  const std::set<std::size_t> cuts = {0, 1 % (n + 1), n / 2, n > 0 ? n - 1 : 0, n};
  for (const std::size_t k : cuts) {
    SCOPED_TRACE("kept up to command " + std::to_string(k) + " of " + std::to_string(n));
    const std::string rest = input.substr(offsets[k]);
    const GameRun continued = Play(scratch, {"--continue", "--journal", "kept.journal"}, rest,
                                   {"kept.journal", JournalOf(read.journal, k)});
    SCOPED_TRACE(Told("--continue", continued));
    if (continued.status == 2 && k == n) {
      // A game that ended with quit or was won has nothing to play on.
      EXPECT_EQ(prompts, n) << continued.err;
      EXPECT_TRUE(continued.err.find("nothing to play on") != std::string::npos ||
                  continued.err.find("ended with 'quit'") != std::string::npos)
          << continued.err;
      EXPECT_EQ(continued.out, plain.out.substr(0, banner));
      continue;
    }
    EXPECT_EQ(continued.status, plain.status);
    EXPECT_EQ(scratch.read("kept.journal"), wholeJournal);
    ASSERT_TRUE(continued.out.starts_with(loaded)) << continued.out;
    const std::string shown = continued.out.substr(loaded.size());
    if (k == 0) {
      EXPECT_EQ(continued.out, plain.out);
      EXPECT_EQ(continued.err, plain.err);
      continue;
    }
    // What follows the banner is the unbroken game's text from the start of
    // command k + 1 on: its end, with the prompts of the later commands only.
    ASSERT_TRUE(plain.out.ends_with(shown)) << shown;
    EXPECT_EQ(Count(shown, kPrompt), prompts - k);
    EXPECT_TRUE(shown.starts_with("\nYou are in ") || shown.starts_with("\nPlayer dead")) << shown;
    // Standard error: what loading said, then the end of the unbroken game's.
    bool split = false;
    for (std::size_t at = 0; at <= continued.err.size() && !split; ++at) {
      split = plain.err.starts_with(continued.err.substr(0, at)) &&
              plain.err.ends_with(continued.err.substr(at));
    }
    EXPECT_TRUE(split) << continued.err;

    if (k == n) continue;
    // --undo N from the whole journal is the game kept up to command k.
    const GameRun undone =
        Play(scratch, {"--undo", std::to_string(n - k), "--journal", "undone.journal"}, rest,
             {"undone.journal", wholeJournal});
    SCOPED_TRACE(Told("--undo", undone));
    EXPECT_EQ(undone.out, continued.out);
    EXPECT_EQ(undone.err, continued.err);
    EXPECT_EQ(undone.status, continued.status);
    EXPECT_EQ(scratch.read("undone.journal"), wholeJournal);
  }
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(DUSK_E2E_CASES_DIR)) {
    // A case with arguments is about the command line, not about play.
    if (entry.is_directory() && !fs::exists(entry.path() / "args")) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

class EveryCase : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryCase, ContinuesExactlyFromEveryCut) {
  const fs::path dir = fs::path(DUSK_E2E_CASES_DIR) / GetParam();
  if (OnWindows() && fs::exists(dir / "windows.skip")) GTEST_SKIP() << "windows.skip";
  CheckReplays(dir, FileBytes(dir / "input"));
}

INSTANTIATE_TEST_SUITE_P(Replay, EveryCase, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           return param.param;
                         });

// A long game of commands drawn at random on the shipped world: moves,
// items, fights with their questions, and words the game does not know.
std::string RandomGame(unsigned seed, int commands) {
  static const std::vector<std::string> kVerbs = {
      "n",   "s",      "e",   "w",   "n",    "s",      "e",    "w",     "look",
      "inv", "health", "map", "hit", "kick", "switch", "jump", "y",     "n",
      "0",   "1",      "fly", "get", "drop", "use",    "eat",  "throw", "unlock"};
  static const std::vector<std::string> kNames = {
      "Turnip",      "CellarKey",   "Pitchfork", "IcePick", "CroquetMallet",
      "Candlestick", "CastIronPan", "Lamp",      "Rope",    "nothing"};
  std::mt19937 draw(seed);
  auto pick = [&draw](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(draw)];
  };
  std::string input;
  for (int i = 0; i < commands; ++i) {
    std::string line = pick(kVerbs);
    if (line == "get" || line == "drop" || line == "use" || line == "eat" || line == "throw" ||
        line == "unlock") {
      line += " " + pick(kNames);
    }
    input += line + "\n";
  }
  return input;
}

TEST(Replay, LongRandomGamesContinueExactlyFromEveryCut) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CheckReplays(DUSK_WORLD_DIR, RandomGame(seed, 400));
  }
}

}  // namespace
