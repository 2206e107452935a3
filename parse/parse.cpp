#include "parse/parse.h"

#include <array>
#include <string_view>

#include "data/utils.h"
#include "player/player.h"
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
    {"move", true},    {"n", false},     {"s", false},    {"e", false},      {"w", false},
    {"north", false},  {"south", false}, {"east", false}, {"west", false},   {"unlock", true},
    {"switch", false}, {"look", false},  {"inv", false},  {"eat", true},     {"drop", true},
    {"get", true},     {"hit", false},   {"kick", false}, {"health", false}, {"quit", false},
    {"jump", false},   {"sleep", false}, {"map", false},  {"drink", true},   {"throw", true},
    {"status", false}, {"i", false},     {"l", false},    {"use", true},
}};

// What each verb does. The movement verbs name their direction in capitals;
// the move action compares directions without regard to case.
struct Action {
  std::string_view word;
  void (*run)(const char* object, const VisitMap* map);
};

// In the order they are compared; the first match wins.
constexpr std::array<Action, 28> kActions{{
    {"move", [](const char* object, const VisitMap*) { Player_MOVE(object); }},
    {"north", [](const char*, const VisitMap*) { Player_MOVE("NORTH"); }},
    {"n", [](const char*, const VisitMap*) { Player_MOVE("NORTH"); }},
    {"south", [](const char*, const VisitMap*) { Player_MOVE("SOUTH"); }},
    {"s", [](const char*, const VisitMap*) { Player_MOVE("SOUTH"); }},
    {"east", [](const char*, const VisitMap*) { Player_MOVE("EAST"); }},
    {"e", [](const char*, const VisitMap*) { Player_MOVE("EAST"); }},
    {"west", [](const char*, const VisitMap*) { Player_MOVE("WEST"); }},
    {"w", [](const char*, const VisitMap*) { Player_MOVE("WEST"); }},
    {"map", [](const char*, const VisitMap* map) { PrintMap(map); }},
    {"use", [](const char* object, const VisitMap*) { Player_USE(object); }},
    {"unlock", [](const char* object, const VisitMap*) { Player_UNLOCK(object); }},
    {"switch", [](const char*, const VisitMap*) { Player_SWITCH(); }},
    {"look", [](const char*, const VisitMap*) { Player_LOOK(); }},
    {"l", [](const char*, const VisitMap*) { Player_LOOK(); }},
    {"inv", [](const char*, const VisitMap*) { Player_INV(); }},
    {"i", [](const char*, const VisitMap*) { Player_INV(); }},
    {"eat", [](const char* object, const VisitMap*) { Player_EAT(object); }},
    {"drink", [](const char* object, const VisitMap*) { Player_DRINK(object); }},
    {"drop", [](const char* object, const VisitMap*) { Player_DROP(object); }},
    {"get", [](const char* object, const VisitMap*) { Player_GET(object); }},
    {"hit", [](const char*, const VisitMap*) { Player_HIT(); }},
    {"kick", [](const char*, const VisitMap*) { Player_KICK(); }},
    {"health", [](const char*, const VisitMap*) { Player_HEALTH(); }},
    {"status",
     [](const char*, const VisitMap*) {
       console::say("You aren't dead yet...your status is LUCKY, ha, ha, ha...\n");
     }},
    {"throw", [](const char* object, const VisitMap*) { Player_THROW(object); }},
    {"jump",
     [](const char*, const VisitMap*) {
       console::say("You jumpped. Nothing happened. You feel silly now don't you?!\n");
     }},
    {"sleep", [](const char*, const VisitMap*) { console::say("There's no bed here!\n"); }},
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

int Command_Call(const std::string& verb, const char* object, const VisitMap* map) {
  for (const Action& action : kActions) {
    if (SameText(verb, action.word)) {
      action.run(object, map);
      return 1;
    }
  }
  console::say("\nYou must start a sentence with an action Player!");
  return 0;
}
