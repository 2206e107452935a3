#include "sys/rng.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

std::function<int()>& source() {
  static std::function<int()> current;
  return current;
}

#if defined(__EMSCRIPTEN__)
// The page draws glibc's numbers, and its old ones for games kept with them.
constexpr std::array<std::string_view, 2> kNames = {"glibc", "emscripten"};

struct Generators {
  GlibcRandom glibc;
  MuslRandom musl;
  bool old = false;  // drawing the old numbers
};

Generators& generators() {
  static Generators current;
  return current;
}

int runtimeNext() {
  Generators& now = generators();
  return now.old ? now.musl.next() : now.glibc.next();
}

void runtimeRestart() {
  const bool old = generators().old;
  generators() = Generators{};
  generators().old = old;
}

void runtimeUse(std::size_t index) { generators().old = index == 1; }

std::size_t runtimeIndex() { return generators().old ? 1 : 0; }
#else
// The C runtime's own rand(): glibc's on Linux, Microsoft's on Windows.
#if defined(_WIN32)
constexpr std::array<std::string_view, 1> kNames = {"msvcrt"};
#else
constexpr std::array<std::string_view, 1> kNames = {"glibc"};
#endif

int runtimeNext() { return std::rand(); }
void runtimeRestart() { std::srand(1); }
void runtimeUse(std::size_t /*index*/) {}
std::size_t runtimeIndex() { return 0; }
#endif

}  // namespace

int rngNext() { return source() ? source()() : runtimeNext(); }

int rngGeneratorNext() { return runtimeNext(); }

void rngSetSource(std::function<int()> replacement) { source() = std::move(replacement); }

void rngRestart() { runtimeRestart(); }

std::string_view rngName() { return kNames[runtimeIndex()]; }

std::span<const std::string_view> rngNames() { return kNames; }

bool rngUse(std::string_view name) {
  const auto found = std::find(kNames.begin(), kNames.end(), name);
  if (found == kNames.end()) return false;
  runtimeUse(static_cast<std::size_t>(found - kNames.begin()));
  return true;
}

GlibcRandom::GlibcRandom() {
  constexpr std::uint64_t kModulus = 2147483647;  // 2^31 - 1
  constexpr std::uint64_t kMultiplier = 16807;
  table_[0] = 1;
  for (int i = 1; i < kDegree; ++i) {
    table_[i] = static_cast<std::uint32_t>(kMultiplier * table_[i - 1] % kModulus);
  }
  constexpr int kDiscarded = 10 * kDegree;
  for (int i = 0; i < kDiscarded; ++i) next();
}

int GlibcRandom::next() {
  table_[front_] += table_[rear_];
  const int drawn = static_cast<int>(table_[front_] >> 1);
  front_ = (front_ + 1) % kDegree;
  rear_ = (rear_ + 1) % kDegree;
  return drawn;
}

int MuslRandom::next() {
  state_ = 6364136223846793005ULL * state_ + 1;
  return static_cast<int>(state_ >> 33);
}
