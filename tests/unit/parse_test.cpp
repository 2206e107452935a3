/*
 * Feeds scripted console text to Check_Verb, Check_Object and Check_Parse, then checks the return
 * value, the verb and object handed back, the printed text and the input left over. The first two
 * tests call the word checks directly; the rest go through a fixture whose read() makes one
 * Check_Parse call. A result of 0 means carry on and 1 means the session ends. The ConsoleCapture
 * has to exist before read(), because it supplies the input, and rest() comes after the reads
 * because it drains what they left.
 */
#include "parse/parse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sys/console.h"

namespace {

// Printed once per Check_Parse call, so the number of prompts in the captured output tells how
// many commands were asked for.
constexpr const char* kPrompt = "\n\n||Enter command >> ";

const char* const kVerbs[] = {
    "move",   "n",     "s",   "e",     "w",     "north",  "south", "east", "west",   "unlock",
    "switch", "look",  "inv", "eat",   "drop",  "get",    "hit",   "kick", "health", "quit",
    "jump",   "sleep", "map", "drink", "throw", "status", "i",     "l",    "use"};
// A subset of kVerbs. A verb added to the game needs an entry there, and one here too if it is
// followed by an object name.
const char* const kObjectVerbs[] = {"move",  "use",  "unlock", "eat",
                                    "drink", "drop", "get",    "throw"};

bool TakesObject(const std::string& verb) {
  for (const char* word : kObjectVerbs) {
    if (verb == word) return true;
  }
  return false;
}

std::string Upper(std::string word) {
  for (char& c : word) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return word;
}

TEST(VerbTable, KnowsEveryVerbInAnyCase) {
  for (const std::string verb : kVerbs) {
    // Three spellings are tried: "get" gives "get", "GET" and "Get". For a one-letter verb the
    // last two are the same.
    std::string mixed = verb;
    mixed[0] = Upper(verb)[0];
    for (const std::string& word : {verb, Upper(verb), mixed}) {
      ConsoleCapture capture;
      EXPECT_EQ(Check_Verb(word), 1) << word;
      EXPECT_EQ(Check_Object(word), TakesObject(verb) ? 1 : 0) << word;
      // A known verb prints nothing, even one for which Check_Object answers 0.
      EXPECT_EQ(capture.out() + capture.err(), "") << word;
    }
  }
}

TEST(VerbTable, AnswersAnyOtherWordAsTyped) {
  // Near misses show that the whole word must match: "mov" is too short, "looks" too long, and
  // "quit!" carries punctuation.
  for (const std::string word : {"looks", "mov", "Fly", "n0rth", "l.", "getlamp", "quit!"}) {
    ConsoleCapture capture;
    EXPECT_EQ(Check_Verb(word), 0);
    EXPECT_EQ(Check_Object(word), 0);
    // The message appears once although both checks ran, so an unknown word makes Check_Object
    // return 0 silently.
    EXPECT_EQ(capture.out(), "\nDunno how to " + word);
    EXPECT_EQ(capture.err(), "");
  }
}

// Reads commands from `input` one Check_Parse after another.
class CommandReaderTest : public ::testing::Test {
 protected:
  // The marker text lets a test tell an untouched object from one that was cleared or overwritten.
  explicit CommandReaderTest() { std::strcpy(object, "unchanged"); }

  int read() { return Check_Parse(&verb, object); }
  // Consumes the input up to its end, so a read() after it would meet the end of input.
  std::string rest() {
    std::string left;
    for (int c = console::in().get(); c != END_OF_INPUT; c = console::in().get()) {
      left += static_cast<char>(c);
    }
    return left;
  }

  std::string verb = "previous";
  char object[NAME_LEN + 8] = {};  // room past NAME_LEN to see that nothing is written there
};

TEST_F(CommandReaderTest, AVerbTakingAnObjectReadsTheRestOfTheLine) {
  ConsoleCapture capture("get rusty lamp  \nnext");
  // Eight guard bytes sit just past NAME_LEN; a write beyond the limit would change them.
  std::memset(object + NAME_LEN, 'g', 8);
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(verb, "get");
  // The space after the verb is dropped but the two trailing ones stay: 5 + 1 + 4 + 2 = 12
  // characters, hence the zero check from index 12.
  EXPECT_STREQ(object, "rusty lamp  ");
  for (int i = 12; i < NAME_LEN; ++i) EXPECT_EQ(object[i], '\0') << i;
  EXPECT_EQ(std::string(object + NAME_LEN, 8), std::string(8, 'g'));
  EXPECT_EQ(capture.out(), kPrompt);
  EXPECT_EQ(rest(), "next");
}

TEST_F(CommandReaderTest, AVerbAloneOnItsLineTakesTheNextLineThatIsNotBlankWithoutAPrompt) {
  // The rest of the verb's line, an empty line and a line of spaces are all passed over, and the
  // tab before the name is dropped.
  ConsoleCapture capture("UNLOCK\n\n   \n\tbrasskey\nlook\n");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(verb, "UNLOCK");
  EXPECT_STREQ(object, "brasskey");
  EXPECT_EQ(capture.out(), kPrompt);
  EXPECT_EQ(rest(), "look\n");
}

TEST_F(CommandReaderTest, AVerbWithoutObjectLeavesTheObjectAndTheRestOfTheLine) {
  ConsoleCapture capture("Look around\n");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(verb, "Look");
  EXPECT_STREQ(object, "unchanged");
  EXPECT_EQ(capture.out(), kPrompt);
  // Even the space that ended the verb is still unread.
  EXPECT_EQ(rest(), " around\n");
}

TEST_F(CommandReaderTest, EveryLeftoverWordIsACommandOfItsOwn) {
  ConsoleCapture capture("look around now\n");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(verb, "around");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(verb, "now");
  // Three calls give three prompts. "look" is known and adds no message, while "around" and "now"
  // each add one and still return 0.
  EXPECT_EQ(capture.out(), std::string(kPrompt) + kPrompt + "\nDunno how to around" + kPrompt +
                               "\nDunno how to now");
  EXPECT_STREQ(object, "unchanged");
  EXPECT_EQ(rest(), "\n");
}

TEST_F(CommandReaderTest, AnUnknownWordReadsNothingMore) {
  ConsoleCapture capture("fly lamp\n");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(verb, "fly");
  EXPECT_EQ(capture.out(), std::string(kPrompt) + "\nDunno how to fly");
  EXPECT_EQ(rest(), " lamp\n");
}

TEST_F(CommandReaderTest, QuitInAnyCaseEndsAndReadsNothingMore) {
  for (const char* word : {"quit", "QUIT", "Quit"}) {
    ConsoleCapture capture(std::string(word) + " now\n");
    EXPECT_EQ(read(), 1);
    // The verb is handed back as typed, so callers that compare it must ignore case themselves.
    EXPECT_EQ(verb, word);
    EXPECT_EQ(capture.out(), kPrompt);
    EXPECT_EQ(rest(), " now\n");
  }
}

TEST_F(CommandReaderTest, TheEndOfInputAtThePromptEndsLikeQuit) {
  // Input of nothing but white space counts as the end too, since skipping it finds no word.
  for (const char* input : {"", " \n\t\n"}) {
    ConsoleCapture capture(input);
    EXPECT_EQ(read(), 1);
    EXPECT_EQ(capture.out(), kPrompt);
    EXPECT_EQ(read(), 1);  // and again: nothing spins or waits
  }
}

TEST_F(CommandReaderTest, AnObjectVerbAtTheEndOfInputGetsTheEmptyObjectThenTheEndIsMet) {
  ConsoleCapture capture("get");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(verb, "get");
  // The marker text filled the first nine bytes, so this shows that the object was cleared and not
  // just left alone.
  for (int i = 0; i < NAME_LEN; ++i) EXPECT_EQ(object[i], '\0') << i;
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(capture.out(), std::string(kPrompt) + kPrompt);
}

TEST_F(CommandReaderTest, AnObjectOverThirtyCharactersKeepsThirtyAndDropsTheRestOfTheLine) {
  // 30 + 17 = 47 characters: the first 30 are kept and 17 dropped. Were those left unread, the
  // next read() would take "eyOfTheNorthTower" as its verb instead of "look".
  const std::string name = std::string(30, 'k') + "eyOfTheNorthTower";
  ConsoleCapture capture("get " + name + "\nlook\n");
  std::memset(object + NAME_LEN, 'g', 8);
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(std::string(object), std::string(30, 'k'));
  EXPECT_EQ(std::string(object + NAME_LEN, 8), std::string(8, 'g'));
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(verb, "look");
  EXPECT_EQ(capture.out(), std::string(kPrompt) + kPrompt);
}

TEST_F(CommandReaderTest, ALongWordIsKeptAndEchoedWhole) {
  // The thirty-character limit applies to objects; a verb goes into a std::string and is not cut.
  const std::string word(300, 'z');
  ConsoleCapture capture(word + "\n");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(verb, word);
  EXPECT_EQ(capture.out(), std::string(kPrompt) + "\nDunno how to " + word);
}

TEST_F(CommandReaderTest, TheVerbIsSetOffByAnyWhiteSpace) {
  // "look" ends at the carriage return, and the second read skips "\r\n" before finding "get".
  ConsoleCapture capture("\r\v\f\t look\r\nget\tlamp\r\n");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(verb, "look");
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(verb, "get");
  EXPECT_STREQ(object, "lamp\r");  // the object line keeps its carriage return
}

}  // namespace
