#include "parse/parse.h"

#include <string_view>

#include "player/player.h"
#include "sys/console.h"
#include "sys/readers.h"
#include "sys/text.h"
#include "world/records.h"

namespace {

using Action = void (*)(const char* object, const VisitMap* map);

// One verb: its word, whether it reads an object, and what it does ("quit"
// does nothing here: the turn loop ends the game before any dispatch).
struct Verb {
  std::string_view word;
  bool takesObject;
  Action run;
};

void say(std::string_view text) { console::say(text); }

// The movement verbs name their direction in capitals; the move action
// compares directions without regard to case. Both the reader and the
// dispatcher look words up here; as no word appears twice, the order decides
// nothing but is kept as the reader tests it. A new verb is one more row.
constexpr Verb kVerbs[] = {
    {"move", true, [](const char* object, const VisitMap*) { Player_MOVE(object); }},
    {"n", false, [](const char*, const VisitMap*) { Player_MOVE("NORTH"); }},
    {"s", false, [](const char*, const VisitMap*) { Player_MOVE("SOUTH"); }},
    {"e", false, [](const char*, const VisitMap*) { Player_MOVE("EAST"); }},
    {"w", false, [](const char*, const VisitMap*) { Player_MOVE("WEST"); }},
    {"north", false, [](const char*, const VisitMap*) { Player_MOVE("NORTH"); }},
    {"south", false, [](const char*, const VisitMap*) { Player_MOVE("SOUTH"); }},
    {"east", false, [](const char*, const VisitMap*) { Player_MOVE("EAST"); }},
    {"west", false, [](const char*, const VisitMap*) { Player_MOVE("WEST"); }},
    {"unlock", true, [](const char* object, const VisitMap*) { Player_UNLOCK(object); }},
    {"switch", false, [](const char*, const VisitMap*) { Player_SWITCH(); }},
    {"look", false, [](const char*, const VisitMap*) { Player_LOOK(); }},
    {"inv", false, [](const char*, const VisitMap*) { Player_INV(); }},
    {"eat", true, [](const char* object, const VisitMap*) { Player_EAT(object); }},
    {"drop", true, [](const char* object, const VisitMap*) { Player_DROP(object); }},
    {"get", true, [](const char* object, const VisitMap*) { Player_GET(object); }},
    {"hit", false, [](const char*, const VisitMap*) { Player_HIT(); }},
    {"kick", false, [](const char*, const VisitMap*) { Player_KICK(); }},
    {"health", false, [](const char*, const VisitMap*) { Player_HEALTH(); }},
    {"quit", false, nullptr},
    {"jump", false,
     [](const char*, const VisitMap*) {
       say("You jumpped. Nothing happened. You feel silly now don't you?!\n");
     }},
    {"sleep", false, [](const char*, const VisitMap*) { say("There's no bed here!\n"); }},
    {"map", false, [](const char*, const VisitMap* map) { PrintMap(map); }},
    {"drink", true, [](const char* object, const VisitMap*) { Player_DRINK(object); }},
    {"throw", true, [](const char* object, const VisitMap*) { Player_THROW(object); }},
    {"status", false,
     [](const char*, const VisitMap*) {
       say("You aren't dead yet...your status is LUCKY, ha, ha, ha...\n");
     }},
    {"i", false, [](const char*, const VisitMap*) { Player_INV(); }},
    {"l", false, [](const char*, const VisitMap*) { Player_LOOK(); }},
    {"use", true, [](const char* object, const VisitMap*) { Player_USE(object); }},
};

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
  const Verb* found = findVerb(verb);
  if (found != nullptr && found->run != nullptr) {
    found->run(object, map);
    return 1;
  }
  console::say("\nYou must start a sentence with an action Player!");
  return 0;
}
