// Every finding of `duskmire-world check`, each on a small world of its own
// that is good but for the one mistake: the findings listed are exactly the
// ones expected, with file, line and severity.
#include "authoring/check/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/check/slips.h"
#include "authoring/cli/command.h"
#include "authoring/model/board.h"
#include "authoring/model/model.h"
#include "command_run.h"
#include "puzzle/puzzle.h"
#include "small_world.h"

namespace {

using authoring::CheckWorld;
using authoring::Finding;
using authoring::FormatFinding;
using authoring::LoadModel;

// The findings on a world, as `check` lists them with DIR the working folder.
std::vector<std::string> Check(const ScratchFolder& world) {
  std::vector<std::string> lines;
  // Goes from the files on disk through the loader to the checker, as the command does, so load
  // reports and findings about the world's meaning arrive in one list. The default arguments of
  // CheckWorld are used: what follows from a stop is folded into one note.
  for (const Finding& finding : CheckWorld(LoadModel(world.dir()))) {
    lines.push_back(FormatFinding("", finding));
  }
  return lines;
}

// A line of three rooms north from the start: Start (24, 24), Vault (25, 24)
// and Cellar (26, 24), with nothing beside (24, 26), the Cellar's cell the
// other way round.
const std::string kCellarRooms = kStartRoom + RoomRecord(25, 24, "Vault", "1 1 0 0") +
                                 RoomRecord(26, 24, "Cellar", "0 1 0 0");  // lines 1-21
// Ends the messages about something placed at (24, 26). It is expected where the cell itself is
// rock with no room beside it and its mirror image (26, 24) is a room.
const std::string kSwappedCellar =
    " ((26, 24) 'Cellar' is a room: are x and y the wrong way round? a cell is written x first)";
// Ranges are the reverse of cells in order, and their high bounds are exclusive: 24 25 24 27 is y
// 24 alone and x 24 to 26, the three rooms of kCellarRooms.
const std::string kRangeOrder =
    "the range line gives y first (y low, y high, x low, x high), each high bound one past the "
    "highest";
// This note goes with a load error at the line where loading stopped. The warning below is a
// different finding, given at the first line of the file with a count.
const std::string kCrLfNote =
    "this line ends in a carriage return: the file has Windows line ends (CR LF); save it with "
    "line feeds only";
// The count is of lines that end in CR LF: 3 for an items file of one record with one item, 14 for
// a room file of two records of seven lines.
std::string CrLfWarning(int lines) {
  return "Windows line ends (CR LF) on " + std::to_string(lines) +
         " lines, the first here: on Linux a carriage return stays part of a title, a "
         "description or an enemy name, and between room or enemy records it starts a broken "
         "record; save the file with line feeds only";
}
// Expects text with plain line feeds; a carriage return already there would be kept and a second
// one added. Both arms of the choice are made strings so that they have one type to append.
std::string WithCrLf(std::string text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}
// The note that counts the findings folded after a stop.
std::string Fallout(int findings) {
  // The wording is plural, so it fits counts from 2 up; the cases below use 2 and 3. The caller
  // puts the file and line of the stop before it.
  return std::to_string(findings) +
         " more findings may follow from loading stopping here; fix the cause above and check "
         "again (--all lists them)";
}
const std::string kLockedVault = RoomRecord(25, 24, "Vault", "0 1 0 0", 1);  // lock on line 13

// The Start holds the IronKey and a lever that unlocks the Larder east of
// it; the Vault north, with the tape, needs the key.
WorldFiles KeyOrLever() {
  // The world can be won, but not in any order: the lever has to open the Larder so that the key
  // is left for the Vault. One test below wants the resulting dead end, another wants the search
  // cut short before it is found.
  WorldFiles files = GoodWorld();
  // The Start opens north and east, onto the two locked rooms, so the player can choose the wrong
  // door on the first move.
  files.rooms = RoomRecord(24, 24, "Start", "1 0 1 0") + kLockedVault +
                RoomRecord(24, 25, "Larder", "0 0 0 1", 1);  // lock on line 20
  files.items = "24 24\n1\nIronKey k\n" + kTapeInVault + "24 25\n1\nLamp t\n";
  // An unlock line gives the switch's own cell and then the cell it unlocks, here from (24, 24) to
  // (24, 25). The last 0 says that no warp switches follow.
  files.switches = "Lever 1\n24 24 24 25\n0\n";
  return files;
}

// One world and the full list of findings expected on it. The description also becomes the test's
// name, so two cases must not have descriptions that turn into the same name.
struct Case {
  const char* what;
  WorldFiles files;
  std::vector<std::string> findings;
};

// GoogleTest finds this overload by the argument's type and uses it when it prints a parameter.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

std::vector<Case> Cases() {
  // The world that the cases start from. It is itself the first case, with an empty list, so if it
  // ever gives a finding that case fails and explains the failures of the others.
  const WorldFiles good = GoodWorld();
  // Each change is made on a fresh copy, so no case sees another's mistake. The lambda holds good
  // by reference, which is enough because it is used only while this function runs.
  auto with = [&](auto change) {
    WorldFiles files = good;
    change(files);
    return files;
  };
  return {
      {"a good world", good, {}},

      // What the loaders tell.
      {"a load report where the format breaks",
       with([](WorldFiles& f) {
         f.rooms = kStartRoom + "25 24\nVault\n~The vault.~\n0 1 x 0\n0\n";
       }),
       {"rooms1.dat:11: error: expected four exit flags; loading stopped here",
        "rooms1.dat:11: note: " + Fallout(3)}},
      {"a text cut to its field",
       with([](WorldFiles& f) {
         f.rooms = kStartRoom + RoomRecord(25, 24, std::string(31, 'V'), "0 1 0 0");
       }),
       {"rooms1.dat:9: warning: title longer than 30 characters; cut to its first 30 [text-cut]"}},
      {"a data file missing",
       with([](WorldFiles& f) { f.switches.reset(); }),
       {"switches3.dat: error: cannot be opened (missing, or not readable); no switches"}},
      {"Windows line ends that load",
       with([](WorldFiles& f) { f.items = WithCrLf(kTapeInVault); }),
       {"items1.dat:1: warning: " + CrLfWarning(3) + " [crlf-line-ends]"}},
      {"Windows line ends that break the room file",
       with([](WorldFiles& f) { f.rooms = WithCrLf(kStartRoom + kVaultRoom); }),
       // The cell's line ends in a CR, which ReadLine takes for the title;
       // the title's first letter then opens the description.
       {"rooms1.dat:1: warning: " + CrLfWarning(14) + " [crlf-line-ends]",
        "rooms1.dat:3: error: expected four exit flags; loading stopped here",
        "rooms1.dat:3: note: " + kCrLfNote, "rooms1.dat:3: note: " + Fallout(3)}},
      {"a type letter written as a word",
       with([](WorldFiles& f) { f.items = "24 24\n2\nIronKey key\nLamp t\n" + kTapeInVault; }),
       {"items1.dat:3: error: type letter 'k' is followed by 'ey': only one character is read "
        "as the type letter, and 'ey' is read as the next item's name (or the next record's "
        "cell)",
        // The 'ey' read as the next name puts what follows out of step.
        "items1.dat:4: error: expected the items' cell, two numbers; loading stopped here",
        "items1.dat:4: note: " + Fallout(3)}},
      {"a description whose closing delimiter is forgotten",
       with([](WorldFiles& f) {
         f.rooms = "24 24\nStart\n~The start.\n1 0 0 0\n0\n\n" + kVaultRoom;
         f.items = "24 24\n1\nSecurityTape t\n";
       }),
       {"rooms1.dat:3: error: the description opened here with '~' is not closed: it runs on "
        "over the next room's cell on line 7 and ends at the '~' on line 9; put its closing '~' "
        "before line 4, the room's exit flags",
        "rooms1.dat:9: error: expected four exit flags; loading stopped here",
        "rooms1.dat:9: note: " + Fallout(2)}},
      {"a fixed enemy in a full room",
       with([](WorldFiles& f) {
         f.enemies = "Rat\n5\n1 0.5\n6 s\n25 24\n25 24\n25 24\n25 24\n25 24\n25 24\n";
       }),
       {"enemies3.dat:10: error: room (25, 24) already holds five enemies, so 'Rat' is not "
        "placed there (the game says \"The room cannot hold any more enemies!\")"}},
      {"a random range with x and y swapped",
       with([](WorldFiles& f) { f.enemies = "Bat\n5\n1 0.5\n1 r\n25 26 24 25\n"; }),
       {"enemies3.dat:5: error: no open room of the range has a free enemy slot left; 1 of 1 "
        "enemies dropped",
        "enemies3.dat:5: note: the range holds no open room: y 25 to 25, x 24 to 24; with x and "
        "y the other way round, 24 25 25 26, it would hold 1 room: " +
            kRangeOrder}},
      {"a random range with low and high the other way round",
       with([](WorldFiles& f) {
         // Three rooms in a line are needed so that the corrected range can be told by what it
         // holds.
         f.rooms = kCellarRooms;
         // Two slips in one range. Putting low before high gives 24 27 24 25, which is y 24 to 26
         // and x 24 and holds only the Start. Exchanging x and y as well gives 24 25 24 27, which
         // holds all three rooms, and that is the one suggested.
         f.enemies = "Bat\n5\n1 0.5\n1 r\n27 24 24 25\n";
       }),
       {"enemies3.dat:5: error: range 27 24 24 25 is not y low, y high, x low, x high with 0 <= "
        "low < high <= 50; no enemy placed",
        "enemies3.dat:5: note: likely meant as 24 25 24 27 (low and high the other way round; x "
        "and y the other way round), which holds 3 rooms: " +
            kRangeOrder}},
      {"a random range with a high bound equal to its low one",
       with([](WorldFiles& f) { f.enemies = "Bat\n5\n1 0.5\n1 r\n24 24 24 25\n"; }),
       {"enemies3.dat:5: error: range 24 24 24 25 is not y low, y high, x low, x high with 0 <= "
        "low < high <= 50; no enemy placed",
        "enemies3.dat:5: note: likely meant as 24 25 24 25 (a high bound raised by one), which "
        "holds 1 room: " +
            kRangeOrder}},
      {"a switch target off the grid",
       with([](WorldFiles& f) { f.switches = "Lever 0\n1\n24 24 50 50\n"; }),
       {"switches3.dat:3: error: warp target (50, 50) is off the 50 x 50 grid; the switch keeps "
        "no target and does nothing when thrown"}},

      // The slips that load without a word, each at its own line.
      {"a warp line the count leaves unread",
       with([](WorldFiles& f) { f.switches = "Lever 0\n1\n24 24 25 24\n25 24 24 24\n"; }),
       {"switches3.dat:2: error: the count says 1 warp switch, but 2 follow: the game reads as "
        "many as the count says and never reads line 4 and after; make the count 2"}},
      {"the one warp line of a world whose count says none",
       with([](WorldFiles& f) { f.switches = "Lever 0\n0\n24 24 25 24\n"; }),
       {"switches3.dat:2: error: the count says 0 warp switches, but 1 follows: the game reads as "
        "many as the count says and never reads line 3 and after; make the count 1"}},
      {"the warp count forgotten before a warp line that starts with 0",
       with([](WorldFiles& f) { f.switches = "Lever 0\n0 5 24 24\n"; }),
       {"switches3.dat:2: error: the number of warp switches is missing: this warp-switch line "
        "stands where that count belongs, so its first number, 0, is read as \"0 warp "
        "switches\" and the rest of the file is never read; add a line with the number of warp "
        "switches, 1, before it"}},
      {"a comment after the last warp line",
       with([](WorldFiles& f) { f.switches = "Lever 0\n0\n# no switches yet\n"; }),
       {"switches3.dat:3: error: the game never reads this line or any after it: the switch file "
        "ends after the 0 warp-switch lines counted on line 2; remove it (a data file holds no "
        "comments), or make it a switch line and count it"}},
      {"an empty switch file",
       with([](WorldFiles& f) { f.switches = ""; }),
       {"switches3.dat:1: error: the file is empty, but even a world without switches says so: "
        "a world without switches writes their name and the unlock count 0 on the first line "
        "and the warp count 0 on the next: 'Lever 0', then '0'",
        "switches3.dat:1: error: the file ends before the switches' name; loading stopped here"}},
      {"a switch file of the name alone",
       with([](WorldFiles& f) { f.switches = "Lever\n"; }),
       {"switches3.dat:1: error: the switches' name 'Lever' stands alone: the number of unlock "
        "switches and the number of warp switches follow it; a world without switches writes "
        "their name and the unlock count 0 on the first line and the warp count 0 on the next: "
        "'Lever 0', then '0'",
        "switches3.dat:1: error: the file ends inside this record; loading stopped here"}},
      {"a switch file of the first line alone",
       with([](WorldFiles& f) { f.switches = "Lever 0\n"; }),
       {"switches3.dat:1: error: the number of warp switches is missing after this line; a world "
        "without switches writes their name and the unlock count 0 on the first line and the "
        "warp count 0 on the next: 'Lever 0', then '0'",
        "switches3.dat:1: error: the file ends before the number of warp switches; loading "
        "stopped here"}},
      {"a switch file that counts an unlock switch and ends",
       with([](WorldFiles& f) { f.switches = "Lever 1\n"; }),
       {"switches3.dat:1: error: the file ends before an unlock-switch line; loading stopped "
        "here"}},
      {"a hit factor written as a percentage",
       with([](WorldFiles& f) { f.enemies = "Rat\n5\n1 70\n1 s\n25 24\n"; }),
       {"enemies3.dat:3: warning: the hit factor 70 of 'Rat' is written as a percentage: the "
        "game multiplies a roll of 0 to 99 by it, so 'Rat' hits on 99 turns in 100, as every "
        "factor above 30 does; write it as a factor, 0.7, which hits on 57 turns in 100 "
        "[hit-percentage]"}},
      {"an enemy's name and health on one line",
       with([](WorldFiles& f) { f.enemies = "Rat 5\n1 0.5\n1 s\n25 24\n"; }),
       {"enemies3.dat:1: error: the name line 'Rat 5' ends in a number: the name and the health "
        "are on one line, so the number is part of the name, the health is read from the next "
        "number (1), and every number after it one field early, a decimal read as two; put the "
        "health on a line of its own after the name"}},
      {"an enemy's health left out",
       with([](WorldFiles& f) { f.enemies = "Rat\n1 0.5\n1 s\n25 24\n"; }),
       {"enemies3.dat:2: error: a decimal here is read as two numbers, the strength before its "
        "point and the hit factor after it: a number is missing before it (after the name come "
        "the health, the strength and the hit factor); write all three"}},
      {"a placement letter in upper case",
       with([](WorldFiles& f) { f.enemies = "Rat\n5\n1 0.5\n1 S\n"; }),
       {"enemies3.dat:4: error: the placement letter 'S' is neither s (fixed cells) nor r (a "
        "random range): 'Rat' is placed nowhere and the lines after it are read as the next "
        "enemy; write s or r, in lower case"}},
      {"a placement letter in upper case before its placement line",
       with([](WorldFiles& f) { f.enemies = "Rat\n5\n1 0.5\n1 S\n25 24\n"; }),
       // The placement line is read as the next enemy's name.
       {"enemies3.dat:4: error: the placement letter 'S' is neither s (fixed cells) nor r (a "
        "random range): 'Rat' is placed nowhere and the lines after it are read as the next "
        "enemy; write s or r, in lower case",
        "enemies3.dat:5: error: the file ends inside this record; loading stopped here"}},
      {"an exit flag of 2",
       with([](WorldFiles& f) { f.rooms = kStartRoom + RoomRecord(25, 24, "Vault", "0 2 0 0"); }),
       {"rooms1.dat:5: warning: the exit north of (24, 24) 'Start' into (25, 24) 'Vault' has no "
        "way back: that room has no exit south (fine if the door is meant to be one-way) "
        "[one-way-exit]",
        "rooms1.dat:12: error: the exit flag 2 for south of (25, 24) leaves that exit closed: "
        "only 1 opens an exit; write 1 for an exit, 0 for none"}},
      {"exit flags written clockwise against the Exits: line",
       with([](WorldFiles& f) {
         f.rooms = "24 24\nStart\n~The start.\nExits: north, east.\n~\n1 1 0 0\n0\n\n" +
                   kVaultRoom + RoomRecord(23, 24, "Pit", "1 0 0 0") +
                   RoomRecord(24, 25, "Yard", "0 0 0 1");
       }),
       {"rooms1.dat:6: warning: the description says the room's exits are north and east, but "
        "its exit flags open north and south (the flags are read north, south, east, west): the "
        "flags as written agree with it read in the order north, east, south, west; write them "
        "north, south, east, west [exits-disagree]",
        "rooms1.dat:23: warning: (24, 25) 'Yard' can never be reached from the start by any "
        "route [unreachable-room]",
        "rooms1.dat:27: warning: the exit west of (24, 25) 'Yard' into (24, 24) 'Start' has no "
        "way back: that room has no exit east (fine if the door is meant to be one-way) "
        "[one-way-exit]"}},
      {"an exit flag dropped against the Exits: line",
       with([](WorldFiles& f) {
         f.rooms = "24 24\nStart\n~The start.\nExits: north, east.\n~\n1 0 0 0\n0\n\n" +
                   kVaultRoom + RoomRecord(24, 25, "Yard", "0 0 0 1");
       }),
       {"rooms1.dat:6: warning: the description says the room's exits are north and east, but "
        "its exit flags open north (the flags are read north, south, east, west); make the "
        "flags and the Exits: line agree [exits-disagree]",
        "rooms1.dat:16: warning: (24, 25) 'Yard' can never be reached from the start by any "
        "route [unreachable-room]",
        "rooms1.dat:20: warning: the exit west of (24, 25) 'Yard' into (24, 24) 'Start' has no "
        "way back: that room has no exit east (fine if the door is meant to be one-way) "
        "[one-way-exit]"}},
      {"a description closed at the end of its text",
       with([](WorldFiles& f) {
         f.rooms = kStartRoom + "25 24\nVault\n~The vault.~\n0 1 0 0\n0\n";
       }),
       {"rooms1.dat:10: warning: the description of (25, 24) 'Vault' ends without a line feed: "
        "its closing '~' stands at the end of a line of text, so what the game says next (an "
        "enemy's attack, the prompt) runs on from its last word; put the closing '~' at the "
        "start of the next line [description-line-end]"}},
      {"a key with another type letter",
       with([](WorldFiles& f) { f.items = kTapeInVault + "24 24\n1\nIronKey w\n"; }),
       {"items1.dat:6: warning: 'IronKey' has the type letter 'w', so it is no key and opens no "
        "door; a key's letter is k: write 'IronKey k' [not-a-key]"}},

      // The world's meaning.
      {"the start cell not a room",
       with([](WorldFiles& f) { f.rooms = kVaultRoom; }),
       {"rooms1.dat: error: the start cell (24, 24) is not a room: every game starts there, in "
        "rock, and the player can never move",
        "rooms1.dat:1: warning: (25, 24) 'Vault' can never be reached from the start by any "
        "route [unreachable-room]",
        "rooms1.dat:5: error: the exit south of (25, 24) 'Vault' leads into rock at (24, 24)",
        "items1.dat:3: error: the SecurityTape lies in (25, 24) 'Vault', which can never be "
        "reached: the game can never be won"}},
      {"a room named twice",
       with([](WorldFiles& f) { f.rooms = kStartRoom + kVaultRoom + kStartRoom; }),
       {"rooms1.dat:15: warning: (24, 24) is named again: this record replaces the title and "
        "description of the one on line 1 and adds its exits [named-again]"}},
      {"an exit into rock",
       with([](WorldFiles& f) { f.rooms = RoomRecord(24, 24, "Start", "1 0 1 0") + kVaultRoom; }),
       {"rooms1.dat:5: error: the exit east of (24, 24) 'Start' leads into rock at (24, 25)"}},
      {"an exit off the grid",
       with([](WorldFiles& f) {
         // The grid is 50 x 50 counted from 0, so (49, 49) is its last cell, and a step north
         // would raise the first number to 50. The message names the grid instead of calling the
         // place rock.
         f.rooms = kStartRoom + kVaultRoom + RoomRecord(49, 49, "Corner", "1 0 0 0");
       }),
       {"rooms1.dat:15: warning: (49, 49) 'Corner' can never be reached from the start by any "
        "route [unreachable-room]",
        "rooms1.dat:19: error: the exit north of (49, 49) 'Corner' leads off the 50 x 50 grid"}},
      {"an exit with no way back",
       with([](WorldFiles& f) { f.rooms = kStartRoom + RoomRecord(25, 24, "Vault", "0 0 0 0"); }),
       {"rooms1.dat:5: warning: the exit north of (24, 24) 'Start' into (25, 24) 'Vault' has no "
        "way back: that room has no exit south (fine if the door is meant to be one-way) "
        "[one-way-exit]"}},
      {"a room that cannot be reached",
       with([](WorldFiles& f) {
         // The Island has no exits and no room leads to it, so being out of reach is the one thing
         // to tell; nothing of importance lies in it.
         f.rooms = kStartRoom + kVaultRoom + RoomRecord(10, 10, "Island", "0 0 0 0");
       }),
       {"rooms1.dat:15: warning: (10, 10) 'Island' can never be reached from the start by any "
        "route [unreachable-room]"}},
      {"a room with x and y swapped",
       with([](WorldFiles& f) {
         // The Start opens east onto (24, 25), and the Garden, whose only exit is west, stands at
         // (25, 24), the same numbers exchanged. Both rooms then lead into rock, and the note ties
         // the two errors to one cause.
         f.rooms = RoomRecord(24, 24, "Start", "0 0 1 0") + RoomRecord(25, 24, "Garden", "0 0 0 1");
         // The tape is moved into the Start because the Vault is gone from this world; otherwise
         // errors about the tape would join the list.
         f.items = "24 24\n1\nSecurityTape t\n";
       }),
       {"rooms1.dat:5: error: the exit east of (24, 24) 'Start' leads into rock at (24, 25)",
        "rooms1.dat:8: warning: (25, 24) 'Garden' can never be reached from the start by any "
        "route [unreachable-room]",
        "rooms1.dat:5: note: the exit east of (24, 24) 'Start' leads into the rock at (24, 25): "
        "is the room meant for (24, 25)? a cell is written x first",
        "rooms1.dat:12: error: the exit west of (25, 24) 'Garden' leads into rock at (25, 23)"}},
      {"a room whose swapped cell is also beside rock another exit leads into",
       with([](WorldFiles& f) {
         // The Shed's exit into (25, 25) makes the Garden at (25, 24) as likely
         // a slip of one number as of the order.
         f.rooms = RoomRecord(24, 24, "Start", "0 0 1 0") +
                   RoomRecord(25, 24, "Garden", "0 0 0 0") + RoomRecord(25, 26, "Shed", "0 0 0 1");
         // As in the case before, the tape lies in the Start, so that the rooms out of reach add
         // nothing about winning the game.
         f.items = "24 24\n1\nSecurityTape t\n";
       }),
       {"rooms1.dat:5: error: the exit east of (24, 24) 'Start' leads into rock at (24, 25)",
        "rooms1.dat:8: warning: (25, 24) 'Garden' can never be reached from the start by any "
        "route [unreachable-room]",
        "rooms1.dat:15: warning: (25, 26) 'Shed' can never be reached from the start by any "
        "route [unreachable-room]",
        "rooms1.dat:19: error: the exit west of (25, 26) 'Shed' leads into rock at (25, 25)"}},
      {"an item in rock",
       with([](WorldFiles& f) {
         // The Cellar at (26, 24) is what makes the exchange of x and y a likely explanation for
         // (24, 26). The next case shows the same error without it, at a cell that has a room
         // beside it.
         f.rooms = kCellarRooms;
         f.items = kTapeInVault + "24 26\n1\nLamp t\n";
       }),
       {"items1.dat:6: error: 'Lamp' lies in rock at (24, 26), where no player can reach it" +
        kSwappedCellar}},
      {"an item in rock beside a room, where a slip of one number is as likely as a swap",
       with([](WorldFiles& f) { f.items = kTapeInVault + "24 25\n1\nLamp t\n"; }),
       {"items1.dat:6: error: 'Lamp' lies in rock at (24, 25), where no player can reach it"}},
      {"a fixed enemy in rock",
       with([](WorldFiles& f) {
         f.rooms = kCellarRooms;
         // The enemy's cell is the fifth line, after name, health, strength with hit factor, and
         // count with placement letter.
         f.enemies = "Rat\n5\n1 0.5\n1 s\n24 26\n";
       }),
       {"enemies3.dat:5: error: 'Rat' stands in rock at (24, 26) and can never be met" +
        kSwappedCellar}},
      {"a switch in rock",
       with([](WorldFiles& f) {
         f.rooms = kCellarRooms;
         // The first two numbers are the switch's own cell, in rock; the last two are its target.
         // The target is a room without a lock, which would be a finding for a switch in a room,
         // but here only the rock is told.
         f.switches = "Lever 1\n24 26 25 24\n0\n";
       }),
       {"switches3.dat:2: error: the switch stands in rock at (24, 26), where no player can "
        "throw it" +
        kSwappedCellar}},
      {"a fixed enemy in the start room",
       with([](WorldFiles& f) { f.enemies = "Rat\n5\n1 0.5\n1 s\n24 24\n"; }),
       {"enemies3.dat:5: warning: 'Rat' stands in the start room (24, 24) 'Start': it attacks on "
        "the first turn, before the player has typed a command, and the player cannot leave the "
        "room while it lives [enemy-at-start]"}},
      // Where random draws land differs between platforms' random sources.
      {"a random enemy drawn into the start room",
       with([](WorldFiles& f) { f.enemies = "Bat\n5\n1 0.5\n1 r\n24 25 24 25\n"; }),
       {}},
      {"a random range mostly rock, with x and y the wrong way round",
       with([](WorldFiles& f) {
         f.rooms = kCellarRooms;
         // As written the range is y 24 to 26 with x 24, where one cell in three is a room.
         // Exchanged, it covers the three rooms and no rock, a clear enough gain for the warning.
         f.enemies = "Bat\n5\n1 0.5\n1 r\n24 27 24 25\n";
       }),
       {"enemies3.dat:5: warning: the range y 24 to 26, x 24 to 24 is mostly rock (1 room in 3 "
        "cells); with x and y the other way round, 24 25 24 27, it would hold 3 rooms: " +
        kRangeOrder + " [range-mostly-rock]"}},
      {"a random range mostly rock that x and y the other way round do not explain",
       with([](WorldFiles& f) {
         f.rooms = kCellarRooms;
         // This range has eight cells, two of them rooms. Exchanged, it would have three rooms in
         // eight cells and still be mostly rock, so the order of x and y explains nothing and no
         // warning is given.
         f.enemies = "Bat\n5\n1 0.5\n1 r\n24 28 24 26\n";
       }),
       {}},
      {"a switch replaced by a later line",
       with([](WorldFiles& f) {
         // The Vault is locked and there is no key, so the lever has a real use. With an open
         // Vault the switch that remains would be reported too, for unlocking a room that has no
         // lock.
         f.rooms = kStartRoom + kLockedVault;
         f.switches = "Lever 2\n24 24 25 24\n24 24 25 24\n0\n";
       }),
       {"switches3.dat:2: warning: the switch in (24, 24) is replaced by the one on line 3: a "
        "room holds one switch [replaced-switch]"}},
      {"an unlock target in rock",
       with([](WorldFiles& f) { f.switches = "Lever 1\n24 24 40 40\n0\n"; }),
       {"switches3.dat:2: error: the switch in (24, 24) unlocks (40, 40), which is rock: thrown, "
        "it says \" has been unlocked!\" with no room's name"}},
      {"an unlock target that is not locked",
       with([](WorldFiles& f) { f.switches = "Lever 1\n24 24 25 24\n0\n"; }),
       {"switches3.dat:2: warning: the switch in (24, 24) unlocks (25, 24) 'Vault', which is not "
        "locked: thrown, it only says that the room has already been unlocked "
        "[unlocks-unlocked-room]"}},
      {"a warp target in rock",
       with([](WorldFiles& f) {
         f.rooms = kCellarRooms;
         f.switches = "Lever 0\n1\n24 24 24 26\n";
       }),
       {"switches3.dat:3: error: the switch in (24, 24) sends the player to (24, 26), which is "
        "rock: the player lands in a nameless cell and can never leave" +
        kSwappedCellar}},
      {"a locked room that nothing opens",
       with([](WorldFiles& f) { f.rooms = kStartRoom + kLockedVault; }),
       {"rooms1.dat:13: error: (25, 24) 'Vault' is locked, but no key can be reached and no "
        "switch unlocks it: it can never be opened",
        "items1.dat:3: error: the SecurityTape lies in (25, 24) 'Vault', which can never be "
        "reached: the game can never be won"}},
      {"fewer keys than locks",
       with([](WorldFiles& f) {
         // Two locked rooms open directly off the Start, and neither has a switch, so both draw on
         // the same keys.
         f.rooms = RoomRecord(24, 24, "Start", "1 0 1 0") + kLockedVault +
                   RoomRecord(24, 25, "Shed", "0 0 0 1", 1);
         // One key for two locks leaves one shut. The game can still be won by opening the Vault,
         // so nothing says that it cannot; and the key wasted on the Shed is not told again as a
         // dead end.
         f.items = "24 24\n1\nIronKey k\n" + kTapeInVault;
       }),
       {"rooms1.dat:13: error: 2 locked rooms can only be opened with a key, but only 1 key can "
        "be reached, and each key stays in the lock it opens: 1 of them will stay shut",
        "rooms1.dat:13: note: locked: (25, 24) 'Vault'",
        "rooms1.dat:20: note: locked: (24, 25) 'Shed'",
        "items1.dat:3: note: key 'IronKey' in (24, 24)"}},
      {"no SecurityTape",
       with([](WorldFiles& f) { f.items = ""; }),
       {"items1.dat: error: no item is named SecurityTape: the game can never be won"}},
      {"a room where the player is stuck for good",
       with([](WorldFiles& f) {
         // The Pit can be entered from the Start and has no exits. The tape itself stays in easy
         // reach, so the world can be won and the trap is a warning, not an error.
         f.rooms = RoomRecord(24, 24, "Start", "1 0 1 0") + kVaultRoom +
                   RoomRecord(24, 25, "Pit", "0 0 0 0");
       }),
       {"rooms1.dat:5: warning: the exit east of (24, 24) 'Start' into (24, 25) 'Pit' has no way "
        "back: that room has no exit west (fine if the door is meant to be one-way) "
        "[one-way-exit]",
        "rooms1.dat:15: warning: from (24, 25) 'Pit' the SecurityTape can no longer be reached: "
        "a player who comes here is stuck for good [stuck-room]"}},
      // The order of a player's steps: the puzzle searched from the start.
      {"a key spent on a door that a lever opens",
       KeyOrLever(),
       {"rooms1.dat:20: warning: the IronKey spent on the Larder (24, 25) leaves no key for the "
        "Vault (25, 24) [dead-end]"}},
      {"a one-way step taken before the key",
       with([](WorldFiles& f) {
         // The Hall opens north onto the locked Vault but not back west. A player who has gone
         // east cannot fetch anything from the Start any more.
         f.rooms = RoomRecord(24, 24, "Start", "0 0 1 0") + RoomRecord(24, 25, "Hall", "1 0 0 0") +
                   RoomRecord(25, 25, "Vault", "0 1 0 0", 1);
         // The key lies at the start, so the player who takes it first wins. The dead end belongs
         // to the step taken without it, and is given at the exit's line, next to the plain
         // one-way warning.
         f.items = "24 24\n1\nIronKey k\n25 25\n1\nSecurityTape t\n";
       }),
       {"rooms1.dat:5: warning: the exit east of (24, 24) 'Start' into (24, 25) 'Hall' has no way "
        "back: that room has no exit west (fine if the door is meant to be one-way) "
        "[one-way-exit]",
        "rooms1.dat:5: warning: the one-way step east from the Start (24, 24) into the Hall "
        "(24, 25) without the IronKey leaves no key for the Vault (25, 25) [dead-end]"}},
      {"a warp thrown before the key is taken",
       with([](WorldFiles& f) {
         // The Start has no exits, so the warp is the only way out, and no exit leads back.
         f.rooms = RoomRecord(24, 24, "Start", "0 0 0 0") + RoomRecord(24, 30, "Hall", "1 0 0 0") +
                   RoomRecord(25, 30, "Vault", "0 1 0 0", 1);
         f.items = "24 24\n1\nIronKey k\n25 30\n1\nSecurityTape t\n";
         // The warp sends the player from (24, 24) to (24, 30). Unlike a one-way exit, a warp gets
         // no warning for having no way back; only the order in which key and lever are used is
         // told.
         f.switches = "Lever 0\n1\n24 24 24 30\n";
       }),
       {"switches3.dat:3: warning: the switch in the Start (24, 24) thrown, which sends the player "
        "to the Hall (24, 30) without the IronKey leaves no key for the Vault (25, 30) "
        "[dead-end]"}},
      {"the gems brought together before the tape, when (0, 0) leads back to them",
       with([](WorldFiles& f) {
         // No exit leads to or from the room at (0, 0): the player gets there by bringing the gems
         // together, and gets out by its switch.
         f.rooms = kStartRoom + RoomRecord(25, 24, "Hall", "1 1 0 0") +
                   RoomRecord(26, 24, "Vault", "0 1 0 0", 1) +
                   RoomRecord(0, 0, "Cellar", "0 0 0 0");
         f.items =
             "24 24\n1\nIronKey k\n25 24\n3\nRuby g\nSapphire g\nDiamond g\n"
             "26 24\n1\nSecurityTape t\n";
         // The switch at (0, 0) sends the player to the Start, where the three gems now lie, so
         // this way out does not lead on to the Vault.
         f.switches = "Lever 0\n1\n0 0 24 24\n";
       }),
       {"items1.dat:6: warning: the Ruby, Sapphire and Diamond brought together in the Start "
        "(24, 24), which sends the player to the Cellar (0, 0) leaves no way back to the "
        "SecurityTape in the Vault (26, 24) [dead-end]"}},
      {"a one-way step into a room where the player is stuck, told once",
       with([](WorldFiles& f) {
         // East of the Start is a Pit without exits, and north of it the locked Vault. The step
         // east is both a one-way exit and the end of the game.
         f.rooms = RoomRecord(24, 24, "Start", "1 0 1 0") + kLockedVault +
                   RoomRecord(24, 25, "Pit", "0 0 0 0");
         // Entering the Pit loses the tape whatever is carried, so stuck-room tells it and no
         // dead-end warning repeats the same step. The RustyKey lies where it can be taken but not
         // brought out.
         f.items = "24 24\n1\nIronKey k\n" + kTapeInVault + "24 25\n1\nRustyKey k\n";
       }),
       {"rooms1.dat:5: warning: the exit east of (24, 24) 'Start' into (24, 25) 'Pit' has no way "
        "back: that room has no exit west (fine if the door is meant to be one-way) "
        "[one-way-exit]",
        "rooms1.dat:15: warning: from (24, 25) 'Pit' the SecurityTape can no longer be reached: "
        "a player who comes here is stuck for good [stuck-room]"}},
      {"gems that can never be brought together, every room reached",
       with([](WorldFiles& f) {
         // The Cellar at (0, 0) has no exit leading to it, so the gems are the only way in. It
         // gets no unreachable-room warning, because each room and gem can be reached when looked
         // at alone.
         f.rooms = RoomRecord(24, 24, "Start", "0 1 0 0") + RoomRecord(23, 24, "Pit", "0 0 0 0") +
                   RoomRecord(0, 0, "Cellar", "0 0 0 0");
         // The Diamond lies in the Pit, which cannot be left, and the other two gems lie in the
         // Start. Going for the third gem ends the chance to bring it to the others, which only a
         // search through the player's steps can show.
         f.items = "24 24\n2\nRuby g\nSapphire g\n23 24\n1\nDiamond g\n0 0\n1\nSecurityTape t\n";
       }),
       {"rooms1.dat:5: warning: the exit south of (24, 24) 'Start' into (23, 24) 'Pit' has no way "
        "back: that room has no exit north (fine if the door is meant to be one-way) "
        "[one-way-exit]",
        "rooms1.dat:8: warning: from (23, 24) 'Pit' the SecurityTape can no longer be reached: a "
        "player who comes here is stuck for good [stuck-room]",
        "items1.dat:10: error: the game can never be won: the SecurityTape lies in Cellar (0, 0), "
        "and no order of keys, switches and gems leads there (3 situations tried)"}},
      {"too few keys, told once with the proof that the game cannot be won",
       with([](WorldFiles& f) {
         // The two locked rooms stand one behind the other, so both have to be opened to get to
         // the tape, unlike the case of fewer keys than locks, where they stand side by side and
         // one is enough.
         f.rooms = kStartRoom + RoomRecord(25, 24, "Antechamber", "1 1 0 0", 1) +
                   RoomRecord(26, 24, "Vault", "0 1 0 0", 1);
         // The single key is used up at the Antechamber. The proof that the game is lost comes as
         // a note beneath the error about the keys, so one mistake is not counted as two errors.
         f.items = "24 24\n1\nIronKey k\n26 24\n1\nSecurityTape t\n";
       }),
       {"rooms1.dat:13: error: 2 locked rooms can only be opened with a key, but only 1 key can "
        "be reached, and each key stays in the lock it opens: 1 of them will stay shut",
        "rooms1.dat:13: note: locked: (25, 24) 'Antechamber'",
        "rooms1.dat:20: note: locked: (26, 24) 'Vault'",
        "items1.dat:3: note: key 'IronKey' in (24, 24)",
        "items1.dat:6: note: the game can never be won: the SecurityTape lies in Vault (26, 24); "
        "every way there passes the locked rooms Antechamber (25, 24) and Vault (26, 24); the "
        "only key to be found (IronKey) is used up before the last of them is reached, whatever "
        "the order"}},
      {"only two of the gems",
       with([](WorldFiles& f) { f.items = kTapeInVault + "24 24\n2\nRuby g\nSapphire g\n"; }),
       {"items1.dat:6: warning: Ruby and Sapphire are placed but no Diamond: the gems can never "
        "send the player to (0, 0) [missing-gem]"}},
      {"the gems with (0, 0) not a room",
       with([](WorldFiles& f) {
         f.items = kTapeInVault + "24 24\n3\nRuby g\nSapphire g\nDiamond g\n";
       }),
       {"items1.dat:6: error: the Ruby, Sapphire and Diamond lying together in the start room "
        "send the player to (0, 0), which is rock: the player lands in a nameless cell and can "
        "never leave"}},
      {"a gem out of reach",
       with([](WorldFiles& f) {
         // With a room at (0, 0), the destination of the gems is sound and the error of the case
         // before does not arise; the only way to it is through the gems.
         f.rooms = kStartRoom + kVaultRoom + RoomRecord(0, 0, "Cellar", "0 0 0 0") +
                   RoomRecord(10, 10, "Island", "0 0 0 0");
         // The Diamond lies on the Island, out of reach, so the gems can never open the way to the
         // Cellar. That is why a single mistake gives three warnings here: the Cellar, the Island
         // and the gem.
         f.items = kTapeInVault + "24 24\n2\nRuby g\nSapphire g\n10 10\n1\nDiamond g\n";
       }),
       {"rooms1.dat:15: warning: (0, 0) 'Cellar' can never be reached from the start by any "
        "route [unreachable-room]",
        "rooms1.dat:22: warning: (10, 10) 'Island' can never be reached from the start by any "
        "route [unreachable-room]",
        "items1.dat:10: warning: the Diamond lies in (10, 10) 'Island', which can never be "
        "reached: the gems can never be brought together [unreachable-gem]"}},
  };
}

// Empty on purpose: it adds no set-up and only ties the tests to their parameter type.
class CheckFindings : public ::testing::TestWithParam<Case> {};

TEST_P(CheckFindings, AreExactlyTheExpectedOnes) {
  // The unnamed folder lasts to the end of the full expression, long enough for Check to read it.
  // The lists are compared as a whole, so a finding too many, one too few or one out of order all
  // fail.
  EXPECT_EQ(Check(ScratchFolder(GetParam().files)), GetParam().findings);
}

// GoogleTest takes letters, digits and underscores in the name of a parameterised test, and
// refuses two equal names in one suite.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* c = info.param.what; *c != '\0'; ++c) {
    // The ranges are spelled out, so the result does not depend on the locale, nor on the sign of
    // char as the functions of <cctype> do.
    const bool alnum =
        (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
    // One underscore stands for one character, with runs kept: "with (0, 0) not" becomes
    // "with__0__0__not".
    name += alnum ? *c : '_';
  }
  return name;
}

// CaseName is passed last, so a failing case appears under its description and can be chosen with
// a filter instead of by its index.
INSTANTIATE_TEST_SUITE_P(OneMistakeEach, CheckFindings, ::testing::ValuesIn(Cases()), CaseName);

// The exits a description's "Exits:" line names, in the game's order; none
// where the line names anything but directions.
TEST(CheckExitsLine, ReadsTheDirectionsItNames) {
  using Exits = std::array<bool, 4>;
  // The flags are in the order north, south, east, west, as in the room file. The first row names
  // north, east and west, so its second value is false; it also shows that a capital letter and
  // the word "and" do no harm.
  const struct {
    const char* descrip;
    // An empty value and four times false are different answers: "Exits: none." says that the room
    // has no exits, while a missing line or one with "(locked)" in it says nothing that the flags
    // could be compared with.
    std::optional<Exits> exits;
  } kCases[] = {
      {"A hall.\nExits: north, east and West.\n", Exits{true, false, true, true}},
      {"A cell.\n  Exits: none.\n", Exits{}},
      {"A hall.\nExits: north (locked), east.\n", std::nullopt},
      {"A hall with no such line.\n", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(authoring::ExitsLineOf(c.descrip), c.exits) << c.descrip;
}

// Every world of the solver's tests that the puzzle proves cannot be won
// (a key beyond a one-way cellar, a lever behind a locked door, ...) is an
// error in check too, never "0 errors".
TEST(CheckPuzzle, EveryWorldThePuzzleProvesLostIsAnError) {
  // Counts the worlds that really were tested, for the check after the loop.
  int lost = 0;
  // Goes through the folders of the solver's tests, so a world added there is covered here without
  // a change. The order in which a directory is listed is not fixed, and nothing below depends on
  // it.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(DUSK_AUTHORING_TEST_DIR) + "/solve")) {
    const authoring::Model model = LoadModel(entry.path().string());
    const puzzle::Board board = authoring::MakeBoard(model);
    puzzle::Puzzle game(board);
    // The search gets the same limit that check uses. A world that is winnable, or that is not
    // decided within this limit, is skipped, since check could not be expected to prove it lost
    // either.
    if (game.explore(authoring::kCheckSituations).verdict != puzzle::Puzzle::Verdict::kUnwinnable) {
      continue;
    }
    ++lost;
    const std::vector<Finding> findings = CheckWorld(model);
    // Any error will do: a lost world may be told by a missing key or a locked room just as well
    // as by the proof from the search.
    EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const Finding& finding) {
      return finding.severity == authoring::Severity::kError;
    })) << entry.path();
  }
  // Without this the test would pass even if no world had been found lost, for instance after the
  // folder's contents had moved.
  EXPECT_GE(lost, 10);
}

// A world whose puzzle is larger than check searches gets a note instead of
// its dead ends.
TEST(CheckPuzzle, AWorldTooLargeToSearchGetsANote) {
  // This world has a dead end that the default limit finds, as one of the cases above expects, so
  // its absence below comes from the limit alone.
  const ScratchFolder world(KeyOrLever());
  std::vector<std::string> lines;
  // The last argument is the number of situations to search. At 1 the search gives up at once, and
  // kFolded is written out only because it comes before that argument.
  for (const Finding& finding :
       CheckWorld(LoadModel(world.dir()), authoring::Fallout::kFolded, 1)) {
    lines.push_back(FormatFinding("", finding));
  }
  // The note replaces the dead-end warning and must not sound like a pass: it says that neither
  // dead ends nor winning were decided. The limit of 1 appears in its text.
  EXPECT_EQ(lines,
            std::vector<std::string>{
                "rooms1.dat: note: the order of keys, switches and gems has more than 1 situation, "
                "too many to search here: no dead end is told, nor whether the world can "
                "be won (duskmire-world solve and solve --dead-ends search further)"});
}

// `check` itself: what it prints and its exit status.
TEST(CheckCommand, ExitStatusTellsErrorsWarningsAndUnreadableWorlds) {
  // Five worlds, one for each way the command can end: good, with a warning, with an error, with a
  // file missing, and with a folder in the place of a file.
  const ScratchFolder good(GoodWorld());
  WorldFiles oneWay = GoodWorld();
  oneWay.rooms = kStartRoom + RoomRecord(25, 24, "Vault", "0 0 0 0");
  const ScratchFolder warned(oneWay);
  WorldFiles rockExit = GoodWorld();
  // The south flag leads to (23, 24), where there is no room, so this world has one error and no
  // warning.
  rockExit.rooms = RoomRecord(24, 24, "Start", "1 1 0 0") + kVaultRoom;
  const ScratchFolder wrong(rockExit);
  WorldFiles noItems = GoodWorld();
  noItems.items.reset();
  const ScratchFolder missing(noItems);
  WorldFiles folderForFile = GoodWorld();
  folderForFile.switches.reset();
  const ScratchFolder folder(folderForFile);
  // The name exists but is not a file that can be read. On Linux a folder can be opened for
  // reading and fails only when something is read from it, so a test of opening alone would not
  // notice.
  std::filesystem::create_directory(folder.dir() + "/switches3.dat");

  // The same world with a warning appears twice: it passes plainly and fails with --werror, with
  // the same summary. The last two rows show that an unreadable file has a status of its own,
  // which wins over the one for findings although errors are counted too.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string lastLine;
  } table[] = {
      {{good.dir()}, authoring::kExitClean, "0 errors, 0 warnings"},
      {{warned.dir()}, authoring::kExitClean, "0 errors, 1 warning"},
      {{"--werror", warned.dir()}, authoring::kExitFindings, "0 errors, 1 warning"},
      {{wrong.dir()}, authoring::kExitFindings, "1 error, 0 warnings"},
      {{missing.dir()}, authoring::kExitUnreadable, "2 errors, 0 warnings"},
      {{folder.dir()}, authoring::kExitUnreadable, "2 errors, 0 warnings"},
  };
  for (const auto& row : table) {
    const CommandRun run = RunCommand(authoring::CheckMain, row.args);
    // The folder is the last argument in every row, so back() tells which world failed.
    EXPECT_EQ(run.status, row.status) << row.args.back();
    // Findings, even errors, belong to the standard output; the error stream stays empty when the
    // folder could be checked.
    EXPECT_EQ(run.err, "");
    // Has to stop the test here: for an empty text the size less one, taken below, would wrap
    // round.
    ASSERT_FALSE(run.out.empty());
    // Drops the final line feed, so that the search for the last one finds the start of the
    // summary and not its end.
    const std::string text = run.out.substr(0, run.out.size() - 1);
    // When the summary is the only line, as for the good world, rfind gives npos, and npos + 1 is
    // 0, so the whole text is compared.
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), row.lastLine) << run.out;
  }
}

TEST(CheckCommand, FindingsNameTheFolderAsGiven) {
  WorldFiles rockExit = GoodWorld();
  rockExit.rooms = RoomRecord(24, 24, "Start", "1 1 0 0") + kVaultRoom;
  const ScratchFolder wrong(rockExit);
  // The same folder is given once without and once with a slash at its end. Both must print the
  // same path, with a single slash before the file name.
  for (const std::string& given : {wrong.dir(), wrong.dir() + "/"}) {
    const CommandRun run = RunCommand(authoring::CheckMain, {given});
    EXPECT_EQ(run.out, wrong.dir() +
                           "/rooms1.dat:5: error: the exit south of (24, 24) 'Start' leads into "
                           "rock at (23, 24)\n1 error, 0 warnings\n");
  }
}

// Three things lie beside the missing file: one with a close name, one with a name unlike it, and
// a folder with a close name. Only the first may be suggested.
TEST(CheckCommand, AMissingFileNamesTheFilesOfACloseName) {
  WorldFiles files = GoodWorld();
  files.switches.reset();
  const ScratchFolder world(files);
  std::ofstream(world.dir() + "/switches.dat") << kNoSwitches;
  std::ofstream(world.dir() + "/notes.txt") << "to do\n";
  // A folder cannot be the data file under another name, so it is left out however close its name
  // is.
  std::filesystem::create_directory(world.dir() + "/switches");
  // The note follows the error it explains and is placed at the file that was found, not at the
  // one that is missing.
  EXPECT_EQ(Check(world),
            (std::vector<std::string>{
                "switches3.dat: error: cannot be opened (missing, or not readable); no switches",
                "switches.dat: note: its name is close to switches3.dat: if it is that file, "
                "rename it; the game opens only the exact name, letter case included"}));
}

TEST(CheckCommand, AFolderThatCannotBeReadOrAWrongCommandLineGivesTwo) {
  const ScratchFolder good(GoodWorld());
  // A folder that does not exist stops the command before any finding, so the message goes to the
  // error stream and there is no summary line.
  const CommandRun none = RunCommand(authoring::CheckMain, {good.dir() + "/no-such-folder"});
  EXPECT_EQ(none.status, authoring::kExitUnreadable);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err,
            "duskmire-world check: cannot read the folder '" + good.dir() + "/no-such-folder'\n");
  // An unknown option and a second folder are both mistakes in the command line. The good folder
  // in the call below shows that the number of arguments is at fault, not the world.
  EXPECT_EQ(RunCommand(authoring::CheckMain, {"--strict"}).status, authoring::kExitUsage);
  EXPECT_EQ(RunCommand(authoring::CheckMain, {good.dir(), good.dir()}).status,
            authoring::kExitUsage);
}

}  // namespace
