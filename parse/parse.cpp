#include "parse/parse.h"

#include <array>
#include <string_view>

#include "data/utils.h"
#include "sys/console.h"
#include "sys/text.h"
#include "world/records.h"

namespace {

struct Verb {
  std::string_view word;
  bool takesObject;
};

// In the order they are tested.
constexpr std::array<Verb, 29> kVerbs{{
    {"move", true},   {"n", false},     {"s", false},      {"e", false},     {"w", false},
    {"north", false}, {"south", false}, {"east", false},   {"west", false},  {"unlock", true},
    {"switch", false}, {"look", false}, {"inv", false},    {"eat", true},    {"drop", true},
    {"get", true},    {"hit", false},   {"kick", false},   {"health", false}, {"quit", false},
    {"jump", false},  {"sleep", false}, {"map", false},    {"drink", true},  {"throw", true},
    {"status", false}, {"i", false},    {"l", false},      {"use", true},
}};

const Verb* findVerb(std::string_view word) {
  for (const Verb& verb : kVerbs) {
    if (SameText(word, verb.word)) return &verb;
  }
  return nullptr;
}

}  // namespace

int Check_Verb(const std::string& verb) {
  if (findVerb(verb) != nullptr) return 1;
  console::say("\nDunno how to " + verb);
  return 0;
}

int Check_Object(const std::string& verb) {
  const Verb* found = findVerb(verb);
  return found != nullptr && found->takesObject ? 1 : 0;
}

int Check_Parse(std::string* verb, char* object) {
  console::say("\n\n||Enter command >> ");
  if (!ReadWord(&console::in(), verb)) return 1;  // the end of input ends the game like "quit"
  if (Check_Verb(*verb) == 0) return 0;
  if (SameText(*verb, "quit")) return 1;
  if (Check_Object(*verb) != 0) ReadLine(object, NAME_LEN, &console::in());
  return 0;
}

int Command_Call(const std::string& /*verb*/, const char* /*object*/, const VisitMap* /*map*/) {
  // Placeholder until the actions land: every word gets the fallback reply.
  console::say("\nYou must start a sentence with an action Player!");
  return 0;
}
