// The game's one source of chance.
//
// By default it is the C runtime's rand(), which the game never seeds: on one
// platform the course of a game is fixed by its commands. The web build has no
// glibc, so it draws glibc's numbers from a generator of its own (GlibcRandom)
// and the page plays the Linux game; it also keeps the numbers its own runtime
// drew before (MuslRandom), for games kept in browsers with them. Tests
// script the values.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// The next pseudo-random number, never negative.
int rngNext();

// Replaces the source; an empty function restores the generator in use.
void rngSetSource(std::function<int()> source);

// The next number of the generator in use, whatever source replaces it: for
// a source that counts or keeps the generator's own draws.
int rngGeneratorNext();

// A fresh start: puts the generators back where they stand when a process
// begins. The C runtime starts rand() as if seeded with 1, so seeding it with
// 1 again gives the draws of a fresh run: for whatever loads a world or plays
// a game more than once in one process.
void rngRestart();

// The name of the random numbers drawn, as a journal keeps it: "glibc" (the
// Linux build, and the web build's new games), "msvcrt" (the Windows build),
// "emscripten" (the web build's numbers of old).
std::string_view rngName();

// The names of the random numbers this build can draw, the one it starts
// with first.
std::span<const std::string_view> rngNames();

// Draws the numbers named `name` from now on, each generator going on from
// where it stands; false, and nothing changes, when this build has no such
// generator.
bool rngUse(std::string_view name);

// glibc's rand() as a process starts it: the additive feedback generator of
// random_r's TYPE_3 table, seeded with 1. r[i] = r[i-31] + r[i-3] (mod 2^32)
// after a table filled by 16807 * r[i-1] mod (2^31 - 1), its first 310 draws
// thrown away; each draw is r[i] >> 1.
class GlibcRandom {
 public:
  GlibcRandom();
  int next();

 private:
  static constexpr int kDegree = 31;
  static constexpr int kSeparation = 3;
  std::array<std::uint32_t, kDegree> table_{};
  int front_ = kSeparation;
  int rear_ = 0;
};

// rand() of the web build's runtime (Emscripten's musl) as a process starts
// it: a 64-bit linear congruential generator whose state starts at 0, each
// draw its 31 high bits.
class MuslRandom {
 public:
  int next();

 private:
  std::uint64_t state_ = 0;
};
