// The world as a puzzle of walking, keys, locks, switches and gems, with every
// fight taken as won and health ignored. Searched exhaustively it proves that
// a world cannot be won at all, and says why; it also tells the route search
// how many steps each moment of a game is from the tape, and which moments
// are dead ends.
//
// The puzzle works on zones: a zone is either one cell that needs a rule of
// its own (a room locked at the start, a room with enemies, the start cell,
// a cell reached only by a warp) or a set of other rooms that can all be
// walked to from each other. Inside a zone, walking is free, so a situation
// names only the zone the player is in, the locks opened so far and where
// each key and gem is. Keys are collected, and the tape found, as soon as
// the player can walk to them and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "puzzle/board.h"

namespace puzzle {

class Puzzle {
 public:
  explicit Puzzle(const Board& board);

  enum class Verdict { kWinnable, kUnwinnable, kTooBig };

  struct Exploration {
    Verdict verdict = Verdict::kTooBig;
    std::size_t situations = 0;
    // With fights avoided: rooms with enemies that can be entered before any
    // fight, and every item that lies where such a route can walk to.
    std::vector<int> firstFights;
    std::vector<int> itemsBefore;
  };

  // Explores every situation reachable from the board's start (where its
  // player stands, with its pack), up to `maxSituations`.
  // With `avoidFights`, rooms with enemies are never entered: the result then
  // says where a first fight can happen.
  Exploration explore(std::size_t maxSituations, bool avoidFights = false);

  static constexpr int kNoWay = -1;
  static constexpr int kUnknown = -2;
  // Steps from this moment to the tape with every fight won, each key and
  // gem still to be taken up counting as one more, after a complete
  // exploration without `avoidFights`; kNoWay for a dead end, kUnknown when
  // the situation was not explored.
  int distance(const Play& play) const;

  // Why the tape cannot be had, after an exploration that found no way.
  std::string reason() const;
  // The same as the end of a sentence, for a game that could be won before:
  // "no key for the Vault (14, 9)", "no way back to ...".
  std::string whyLost() const;

  // One step of the puzzle: what the player does.
  enum class Act : std::uint8_t {
    kWalk,    // walk on; a step out of the rooms that can all be walked
              // between is a one-way step
    kOpen,    // spend a key on a locked room
    kSwitch,  // throw a switch
    kGems,    // bring the gems together on the start cell
  };
  struct Move {
    Act act = Act::kWalk;
    int cell = kNoCell;  // the room stepped into, opened, or with the switch
    // kWalk: the room of the exit taken; kOpen: the room of the exit into the
    // locked room, kNoCell when it is opened from inside (a warp led there).
    int from = kNoCell;
    int key = -1;  // kOpen: the item id of the key spent
    // kWalk and kSwitch: with every key and gem taken up since the start
    // left where it lay (a player need not take anything up).
    bool emptyHanded = false;
  };
  // What a move does, in words: "the BrassKey spent on the Larder (12, 7)".
  std::string describe(const Move& move) const;

  // The first step of a shortest way to the tape from the board's start,
  // with every fight won: the tape itself when it can be walked to now;
  // else the keys and gems to take up first, then `move`.
  struct Next {
    int tape = -1;            // the tape's item id, when it can be walked to
    std::vector<int> takeUp;  // item ids, lying where the player can walk to and back
    // A kOpen's `key` is one the player will hold: one already carried when
    // there is one, since any key opens any lock.
    Move move;
  };
  // After a complete exploration; none when it found no way to the tape.
  std::optional<Next> next() const;

  // A dead end: a move from a situation from which the tape can still be had
  // into one from which it cannot.
  struct DeadEnd {
    Move fatal;
    std::vector<Move> path;  // the fewest moves from the start, `fatal` last
    std::string words;       // what was done, and why no way is left
    // With `fatal.emptyHanded`: the keys and gems it leaves lying (item ids).
    std::vector<int> leftLying;
  };
  // After a complete exploration: every distinct dead end once (one for each
  // lock opened, switch thrown, one-way step taken or gem rule used that
  // leads into one), those found first (the shortest) first.
  std::vector<DeadEnd> deadEnds() const;

  // After a complete exploration, a guide into a dead end: per situation,
  // the fewest moves to one from which `fatal` leads into a dead end,
  // counting that move (0: in such a dead end; kNoWay: none is ahead).
  std::vector<int> towards(const Move& fatal) const;
  // As distance(play), with such a guide: the tape within reach ends a game,
  // so no dead end lies beyond it.
  int distance(const Play& play, const std::vector<int>& guide) const;

 private:
  struct Situation {
    int zone = 0;
    std::vector<std::uint64_t> opened;
    std::vector<std::uint8_t> status;  // per key or gem: see kLying ... kUsed
  };
  struct Region;
  struct Edge {
    int to;    // the zone entered
    int cell;  // the cell entered
    int from;  // the cell of the exit
  };
  struct Link {
    int from;  // situation numbers
    int to;
    Move move;
  };
  struct Zone {
    std::vector<int> cells;
    std::vector<Edge> out;
    std::vector<int> items;     // keys and gems starting here (item ids)
    std::vector<int> tapes;     // tapes lying here
    std::vector<int> switches;  // cells with a switch
    bool special = false;       // one cell with a rule of its own
  };

  void buildZones();
  bool locked(const Situation& s, int cell) const;
  // The gems lying on the start cell's floor.
  GemSet gemsOnStart(const Situation& s) const;
  int landing(const Situation& s, int cell, int* landed) const;
  bool mayBringGems(const Situation& s, const Region& region) const;
  void survey(const Situation& s, Region* region) const;
  bool collect(Situation* s, const Region& region) const;
  std::string key(const Situation& s) const;
  Situation decode(const std::string& bytes) const;
  std::size_t lockWords() const;
  bool worthOpening(const Situation& s, const Region& region, int cell) const;
  void successors(const Situation& s, const Region& region, std::vector<Situation>* out,
                  std::vector<Move>* moves) const;
  Move oneWayStep(const Region& region, int zone) const;
  int keySpent(const Situation& before, const Situation& after) const;
  std::string whyFrom(const Situation& s) const;
  Situation startSituation() const;
  // The keys and gems held in `s` that the player could have left lying.
  std::vector<int> leavable(const Situation& s) const;
  bool useKey(Situation* s, int choice) const;
  std::string lockedWayReason(int tapeCell) const;
  // The tape can be walked to from `zone` with the locks in `closedLocks`
  // shut and every other one open, every switch and the gem rule at hand;
  // with `gemsLaid` (the gems lie together on the start cell) every way into
  // the start cell sends the player on to the gem rule's landing.
  bool tapeReachableWith(int zone, const std::vector<bool>& closedLocks,
                         bool gemsLaid = false) const;
  // The zones walked to on the same terms, each marked.
  std::vector<bool> zonesReachableWith(int zone, const std::vector<bool>& closedLocks,
                                       bool gemsLaid) const;
  int tapeCell() const;
  // The situation of a moment of a game, with its keys and gems within reach
  // taken up: its number (kUnknown when not explored), whether the tape is
  // within reach, and how many keys and gems that took up.
  int situationOf(const Play& play, bool* tape, int* untaken) const;
  // Fills in, for every situation `steps` gives no distance (kNoWay), the
  // fewest links to one it gives a distance (the same for all of those, one
  // more for each link), backwards over the links.
  void spread(std::vector<int>* steps) const;
  static bool sameMove(const Move& a, const Move& b);

  const Board& board_;
  bool avoidFights_ = false;
  std::vector<int> zoneOf_;  // per cell, -1 where no one can stand
  std::vector<Zone> zones_;
  std::vector<int> relevant_;    // per item: index among keys and gems, or -1
  std::vector<int> relevantId_;  // per key or gem: its item id
  std::vector<int> tapes_;       // items named SecurityTape

  std::unordered_map<std::string, int> index_;  // situation key -> number
  std::vector<int> distance_;                   // per situation number
  std::vector<const std::string*> found_;       // per situation number: its key
  std::vector<Link> links_;
  std::vector<int> reachedBy_;  // per situation number: the link that found it, -1 first
  bool complete_ = false;
  std::size_t explored_ = 0;
};

}  // namespace puzzle
