// The game's text at a terminal: wrapped to the window at word boundaries,
// paragraphs wider than the window reflowed, prompts on screen before the player types, the shell's
// prompt on a row of its own after the game.
#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "terminal.h"

namespace {

using tty::kEnter;
using tty::kPrompt;
using tty::Terminal;
using tty::TerminalSetup;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    lines.emplace_back(text.substr(start, end - start));
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// What the terminal shows, row by row, without its own wrapping: a carriage
// return goes back to the start of the row and what follows overwrites it (the
// line editor draws the prompt again that way); control sequences are skipped.
std::vector<std::string> Rows(std::string_view transcript) {
  std::vector<std::string> rows(1);
  std::size_t column = 0;
  for (std::size_t i = 0; i < transcript.size(); ++i) {
    const char c = transcript[i];
    if (c == '\n') {
      rows.emplace_back();
      column = 0;
    } else if (c == '\r') {
      column = 0;
    } else if (c == '\x1b' && i + 1 < transcript.size() && transcript[i + 1] == '[') {
      i += 2;
      while (i < transcript.size() && (transcript[i] < '@' || transcript[i] > '~')) ++i;
    } else if (static_cast<unsigned char>(c) >= ' ') {
      std::string& row = rows.back();
      if (column < row.size()) {
        row[column] = c;
      } else {
        row += c;
      }
      ++column;
    }
  }
  return rows;
}

testing::AssertionResult RowsFit(const std::vector<std::string>& rows, std::size_t width) {
  for (const std::string& row : rows) {
    if (row.size() > width) {
      return testing::AssertionFailure()
             << row.size() << " columns, more than " << width << ": \"" << row << "\"";
    }
  }
  return testing::AssertionSuccess();
}

// The rows that show the map: a row ending in the map's top border and the
// 51 rows after it, in the piped transcript's lines.
constexpr std::size_t kMapRows = 52;
const std::string kMapBorder(kMapRows, '*');

std::vector<std::vector<std::string>> Maps(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> maps;
  for (std::size_t i = 0; i + kMapRows <= lines.size(); ++i) {
    if (lines[i].ends_with(kMapBorder)) {
      maps.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(i),
                        lines.begin() + static_cast<std::ptrdiff_t>(i + kMapRows));
      i += kMapRows - 1;
    }
  }
  return maps;
}

bool IsMapRow(const std::vector<std::vector<std::string>>& maps, const std::string& row) {
  return std::any_of(maps.begin(), maps.end(), [&](const std::vector<std::string>& map) {
    return std::find(map.begin(), map.end(), row) != map.end();
  });
}

// Every map shows as its rows one after another, none broken or joined.
testing::AssertionResult MapsUnbroken(const std::vector<std::string>& rows,
                                      const std::vector<std::vector<std::string>>& maps) {
  auto from = rows.begin();
  for (const std::vector<std::string>& map : maps) {
    from = std::search(from, rows.end(), map.begin(), map.end());
    if (from == rows.end()) {
      return testing::AssertionFailure() << "no map starting \"" << map.front() << "\" in the rows";
    }
    from += static_cast<std::ptrdiff_t>(map.size());
  }
  return testing::AssertionSuccess();
}

// The words of the rows that are `counted`, in order.
std::vector<std::string> WordsOf(const std::vector<std::string>& rows,
                                 bool (*counted)(const std::string&)) {
  std::vector<std::string> words;
  for (const std::string& row : rows) {
    if (!counted(row)) continue;
    for (std::string& word : Words(row)) words.push_back(std::move(word));
  }
  return words;
}

std::size_t CountRows(const std::vector<std::string>& rows, bool (*counted)(const std::string&)) {
  return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), counted));
}

std::string_view WithoutEndBlanks(std::string_view row) {
  const std::size_t end = row.find_last_not_of(" \t");
  return end == std::string_view::npos ? std::string_view() : row.substr(0, end + 1);
}

// A row may end early where a sentence ends or the game asks a question; the
// answer came through the pipe, so the game's next words follow on a new row.
bool MayEndEarly(std::string_view row) {
  row = WithoutEndBlanks(row);
  for (const std::string_view question : {">>", ":>", "Enter key name:"}) {
    if (row.ends_with(question)) return true;
  }
  while (!row.empty() && std::string_view("\"')]").find(row.back()) != std::string_view::npos) {
    row.remove_suffix(1);
  }
  return !row.empty() && std::string_view(".!?").find(row.back()) != std::string_view::npos;
}

// No row ends where the next word of its sentence would still have fitted on
// it (a reflowed paragraph leaves no fragments), but for the map, blank rows
// and indented ones, which stay as the game printed them.
testing::AssertionResult NoRowEndsEarly(const std::vector<std::string>& rows, std::size_t width,
                                        const std::vector<std::vector<std::string>>& maps) {
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const std::string_view row = WithoutEndBlanks(rows[i]);
    const std::string& next = rows[i + 1];
    if (row.empty() || next.empty() || next.front() == ' ' || MayEndEarly(row) ||
        IsMapRow(maps, rows[i]) || IsMapRow(maps, next)) {
      continue;
    }
    const std::size_t nextWord = next.find(' ') == std::string::npos ? next.size() : next.find(' ');
    if (row.size() + 1 + nextWord <= width) {
      return testing::AssertionFailure()
             << "the row\n  \"" << rows[i] << "\"\nends before\n  \"" << next << "\"";
    }
  }
  return testing::AssertionSuccess();
}

// The game's output when its standard output is a pipe, as the end-to-end
// cases see it.
std::string PipedTranscript(const tty::fs::path& folder, const std::string& input) {
  return RunGame({DUSK_GAME}, folder, input).out;
}

// The words of `rows` from the first that starts with `from` up to the row
// before the next that starts with `to` (with no `to`, up to the end).
std::vector<std::string> WordsBetween(const std::vector<std::string>& rows, std::string_view from,
                                      std::string_view to) {
  std::vector<std::string> words;
  bool inside = false;
  for (const std::string& row : rows) {
    if (!inside) {
      inside = row.starts_with(from);
    } else if (!to.empty() && row.starts_with(to)) {
      break;
    }
    if (inside) {
      for (std::string& word : Words(row)) words.push_back(std::move(word));
    }
  }
  return words;
}

// The walkthrough of the shipped world, with a look at the map at its start
// and before its end, piped in as one text while the screen is a terminal:
// the screen shows the words that a pipe receives, the paragraphs of the
// world's text and of the ending reflowed to the window, the map as it is.
struct WalkthroughRun {
  const char* name;
  unsigned short columns;
  const char* wrapSetting;  // DUSKMIRE_WRAP, or none
  std::size_t width;        // the rows' width it gives; 0 for no wrapping
};

class Walkthrough : public testing::TestWithParam<WalkthroughRun> {};

// The widest line of the shipped world's descriptions.
constexpr std::size_t kWorldTextWidth = 76;

bool IsEmpty(const std::string& row) { return row.empty(); }
bool IsIndented(const std::string& row) { return row.starts_with(' '); }
bool IsExits(const std::string& row) { return row.starts_with("Exits:"); }

TEST_P(Walkthrough, ShowsTheTranscriptsWordsReflowedAndTheMapAsItIs) {
  const WalkthroughRun& run = GetParam();
  const tty::fs::path folder = DUSK_WALKTHROUGH_CASE_DIR;
  std::vector<std::string> commands = Lines(FileBytes(folder / "input"));
  const auto tape = std::find(commands.begin(), commands.end(), "get SecurityTape");
  ASSERT_NE(tape, commands.end());
  commands.insert(tape, "map");
  commands.insert(commands.begin(), "map");
  std::string input;
  for (std::size_t i = 0; i < commands.size(); ++i) input += (i > 0 ? "\n" : "") + commands[i];

  // The transcript ends without a line feed after the last question, which
  // nobody answered at the keyboard: the game ends that row itself.
  const std::string piped = PipedTranscript(folder, input);
  ASSERT_TRUE(piped.ends_with("Press enter to exit..."));
  const std::vector<std::string> lines = Lines(piped);
  const std::vector<std::vector<std::string>> maps = Maps(lines);
  ASSERT_EQ(maps.size(), 2u);

  TerminalSetup setup;
  setup.columns = run.columns;
  setup.inputThroughPipe = true;
  if (run.wrapSetting != nullptr) setup.environment.emplace_back("DUSKMIRE_WRAP", run.wrapSetting);
  Terminal game(folder, setup);
  game.type(input);
  game.closeInput();
  ASSERT_EQ(game.exitStatus(), 1);
  std::vector<std::string> rows = Rows(game.transcript());
  ASSERT_EQ(rows.back(), "");
  rows.pop_back();
  if (run.width == 0) {
    EXPECT_EQ(rows, lines);
    return;
  }

  std::vector<std::string> prose;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(prose),
               [&](const std::string& row) { return !IsMapRow(maps, row); });
  EXPECT_TRUE(RowsFit(prose, run.width));
  EXPECT_EQ(Words(game.transcript()), Words(piped));
  EXPECT_TRUE(MapsUnbroken(rows, maps));
  // A window as wide as the world's text shows it as printed, and reflows
  // only the ending's long paragraphs.
  const auto ending = std::find_if(rows.begin(), rows.end(), [](const std::string& row) {
    return row.starts_with("\"Ha, ha!\"");
  });
  ASSERT_NE(ending, rows.end());
  if (run.width < kWorldTextWidth) {
    EXPECT_TRUE(NoRowEndsEarly(rows, run.width, maps));
  } else {
    EXPECT_TRUE(NoRowEndsEarly({ending, rows.end()}, run.width, maps));
    auto row = rows.begin();
    for (auto line = lines.begin(); !line->starts_with("\"Ha, ha!\""); ++line) {
      if (line->size() > run.width) continue;
      row = std::find(row, ending, *line);
      ASSERT_NE(row, ending) << "no row shows the line \"" << *line << "\" as printed";
      ++row;
    }
  }
  // Blank lines and a description's "Exits:" line are kept; an indented line
  // keeps its indent in every row it takes.
  EXPECT_EQ(CountRows(rows, IsEmpty), CountRows(lines, IsEmpty));
  EXPECT_EQ(WordsOf(rows, IsIndented), WordsOf(lines, IsIndented));
  EXPECT_EQ(CountRows(rows, IsExits), CountRows(lines, IsExits));
}

INSTANTIATE_TEST_SUITE_P(
    TerminalWidths, Walkthrough,
    testing::Values(WalkthroughRun{"At40Columns", 40, nullptr, 40},
                    WalkthroughRun{"At50Columns", 50, nullptr, 50},
                    WalkthroughRun{"At80Columns", 80, nullptr, 80},
                    WalkthroughRun{"Forced40At80Columns", 80, "40", 40},
                    WalkthroughRun{"NotANumberGivesTheTerminalsWidth", 40, "wide", 40},
                    WalkthroughRun{"NegativeGivesTheTerminalsWidth", 40, "-1", 40},
                    WalkthroughRun{"ZeroTurnsWrappingOff", 40, "0", 0}),
    [](const testing::TestParamInfo<WalkthroughRun>& named) { return named.param.name; });

// A room with a long description and nine items to take, the tape last.
WorldFiles HutWithTape() {
  WorldFiles files = tty::ReedHut();
  files.rooms =
      "24 24\nReed Hut\n~A hut of woven reeds, leaning against the wind that comes off the "
      "marsh every evening, with a smoking brazier in the middle and a loft above it.\n~\n"
      "0 0 0 0\n0\n";
  files.items =
      "24 24\n9\nPorkPie f\nPickledEgg f\nFrozenPeas f\nCroquetMallet w\nWellWater d\n"
      "Encyclopedia w\nRedHerring f\nGardenGnome w\nSecurityTape t\n";
  return files;
}

const std::vector<std::string> kTaken{"PorkPie",   "PickledEgg",   "FrozenPeas", "CroquetMallet",
                                      "WellWater", "Encyclopedia", "RedHerring", "GardenGnome"};

// The player types at the terminal, through the line editor when the game has one.
class Typed : public testing::TestWithParam<unsigned short> {};

TEST_P(Typed, InventoryAndEndingWrappedPromptsShownBeforeTyping) {
  const unsigned short columns = GetParam();
  const ScratchFolder world(HutWithTape());
  TerminalSetup setup;
  setup.columns = columns;
  Terminal game(world.path(), setup);
  for (const std::string& name : kTaken) {
    ASSERT_TRUE(game.waitToType(kPrompt));
    game.type("get " + name);
    game.type(kEnter);
  }
  ASSERT_TRUE(game.waitToType(kPrompt));
  game.type("inv");
  game.type(kEnter);
  ASSERT_TRUE(game.waitToType(kPrompt));
  game.type("get SecurityTape");
  game.type(kEnter);
  ASSERT_TRUE(game.waitToType("Press enter to continue..."));
  game.type(kEnter);
  ASSERT_TRUE(game.waitToType("Press enter to exit..."));
  game.type(kEnter);
  EXPECT_EQ(game.exitStatus(), 1);

  const std::vector<std::string> rows = Rows(game.transcript());
  EXPECT_TRUE(RowsFit(rows, columns));

  std::vector<std::string> listing{"You", "have", "8", "items:"};
  for (const std::string& name : kTaken) listing.push_back(name + ",");
  listing.back() = "and";
  listing.push_back(kTaken.back() + ".");
  EXPECT_EQ(WordsBetween(rows, "You have 8 items:", "You are in"), listing);

  const std::vector<std::string> piped =
      Rows(FileBytes(tty::fs::path(DUSK_WALKTHROUGH_CASE_DIR) / "expected.out"));
  const std::vector<std::string> ending = WordsBetween(piped, "\"Ha, ha!\"", "");
  ASSERT_GT(ending.size(), 400u);
  EXPECT_EQ(WordsBetween(rows, "\"Ha, ha!\"", ""), ending);

  // The Enter typed at the last question ended its row: nothing more follows.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows.back(), "");
  EXPECT_EQ(rows[rows.size() - 2], "Press enter to exit...");
}

TEST_P(Typed, TheNewWidthAppliesOnceTheWindowIsResized) {
  const unsigned short columns = GetParam();
  const ScratchFolder world(HutWithTape());
  TerminalSetup setup;
  setup.columns = columns == 80 ? 40 : 80;
  Terminal game(world.path(), setup);
  ASSERT_TRUE(game.waitToType(kPrompt));
  game.resize(columns);
  game.type("look");
  game.type(kEnter);
  ASSERT_TRUE(game.waitToType(kPrompt));
  game.type("quit");
  game.type(kEnter);
  EXPECT_EQ(game.exitStatus(), 0);

  std::vector<std::string> rows = Rows(game.transcript());
  const auto look = std::find(rows.begin(), rows.end(), std::string(kPrompt) + "look");
  ASSERT_NE(look, rows.end());
  rows.erase(rows.begin(), look + 1);
  EXPECT_TRUE(RowsFit(rows, columns));
  EXPECT_EQ(
      WordsBetween(rows, "Reed Hut", "You take a look"),
      Words("Reed Hut A hut of woven reeds, leaning against the wind that comes off the "
            "marsh every evening, with a smoking brazier in the middle and a loft above it."));
  // Wider rows once the window has grown.
  if (columns == 80) {
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [](const std::string& row) { return row.size() > 40; }));
  }
}

INSTANTIATE_TEST_SUITE_P(TerminalWidths, Typed, testing::Values(40, 80),
                         [](const testing::TestParamInfo<unsigned short>& named) {
                           return std::to_string(named.param) + "Columns";
                         });

// A prompt whose last word starts a row of its own is on screen before the
// player types, with the line editor and without.
TEST(WrapAtATerminal, PromptsLastWordShownBeforeTheWait) {
  for (const bool inputThroughPipe : {false, true}) {
    SCOPED_TRACE(inputThroughPipe ? "input through a pipe" : "input typed at the terminal");
    const ScratchFolder world(HutWithTape());
    TerminalSetup setup;
    setup.environment.emplace_back("DUSKMIRE_WRAP", "12");
    setup.inputThroughPipe = inputThroughPipe;
    Terminal game(world.path(), setup);
    const auto typeLine = [&](std::string_view line) {
      game.type(line);
      game.type(inputThroughPipe ? "\n" : kEnter);
    };
    ASSERT_TRUE(inputThroughPipe ? game.waitFor("||Enter\r\ncommand >> ")
                                 : game.waitToType("||Enter\r\ncommand >>"));
    typeLine("get SecurityTape");
    ASSERT_TRUE(inputThroughPipe ? game.waitFor("to\r\ncontinue...")
                                 : game.waitToType("to\r\ncontinue..."));
    typeLine("");
    ASSERT_TRUE(inputThroughPipe ? game.waitFor("Press enter\r\nto exit...")
                                 : game.waitToType("Press enter\r\nto exit..."));
    typeLine("");
    EXPECT_EQ(game.exitStatus(), 1);
  }
}

// Error reports on the same terminal come in order with the game's text and
// are wrapped with it; a game that ends at the start of a row adds nothing.
TEST(WrapAtATerminal, ErrorReportsInOrderAndWrappedAlike) {
  WorldFiles itemsAlone;  // and that one empty
  itemsAlone.items = "";
  const ScratchFolder world(itemsAlone);
  TerminalSetup setup;
  setup.columns = 30;
  setup.inputThroughPipe = true;
  Terminal game(world.path(), setup);
  game.type("quit\n");
  game.closeInput();
  EXPECT_EQ(game.exitStatus(), 0);
  EXPECT_EQ(
      game.transcript(),
      "Invalid data file passed to\r\nRoomReader!\r\n"
      "./rooms1.dat: cannot be opened\r\n(missing, or not readable);\r\nevery cell is rock\r\n"
      "Invalid data file passed to\r\nEnemiesReader!\r\n"
      "./enemies3.dat: cannot be\r\nopened (missing, or not\r\nreadable); no enemies\r\n"
      "Invalid data file passed to\r\nSwitchesReader!\r\n"
      "./switches3.dat: cannot be\r\nopened (missing, or not\r\nreadable); no switches\r\n"
      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
      " Welcome to Escape from\r\n Duskmire - The exciting text\r\n based adventure game!!\r\n"
      "\r\nYou are in \r\n\r\n\r\n\r\n||Enter command >> \r\n"
      "Thanks for quitting loser!\r\n\r\n");
}

}  // namespace
