#include "sys/rng.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

// Enough draws to go round glibc's table many times over.
constexpr int kDraws = 100000;

// The web build's own generator draws what glibc's rand() draws from a fresh
// start, and rngRestart() gives that start again after any number of draws.
TEST(RngTest, GlibcRandomDrawsGlibcsSequence) {
  rngRestart();
  GlibcRandom own;
  for (int i = 0; i < kDraws; ++i) ASSERT_EQ(own.next(), std::rand()) << "draw " << i;
  for (int i = 0; i < 123; ++i) rngNext();
  rngRestart();
  GlibcRandom again;
  for (int i = 0; i < kDraws; ++i) ASSERT_EQ(again.next(), rngNext()) << "draw " << i;
}

// The first draws of the web build's runtime, as its rand() gave them to the
// page's games of old (printed by a program built with the same Emscripten).
TEST(RngTest, MuslRandomDrawsThePagesOldSequence) {
  constexpr std::array<int, 8> kFirst = {0,          740882966, 1616430695, 1708849955,
                                         1669437588, 406334850, 276737754,  1296416700};
  MuslRandom old;
  for (const int drawn : kFirst) EXPECT_EQ(old.next(), drawn);
}

// This build draws only its own runtime's numbers: a journal names them, and
// another name is refused without changing what is drawn.
TEST(RngTest, ABuildUsesOnlyTheNumbersItHas) {
  ASSERT_EQ(rngNames().size(), 1U);
  EXPECT_EQ(rngNames()[0], "glibc");
  EXPECT_EQ(rngName(), "glibc");
  for (const std::string_view other : {"emscripten", "msvcrt", ""}) {
    EXPECT_FALSE(rngUse(other)) << other;
    EXPECT_EQ(rngName(), "glibc");
  }
  rngRestart();
  const int first = std::rand();
  rngRestart();
  EXPECT_TRUE(rngUse("glibc"));
  EXPECT_EQ(rngNext(), first);
}

}  // namespace
