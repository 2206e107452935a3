#include "sys/rng.h"

#include <cstdlib>
#include <utility>

namespace {

std::function<int()>& source() {
  static std::function<int()> current;
  return current;
}

}  // namespace

int rngNext() { return source() ? source()() : std::rand(); }

void rngSetSource(std::function<int()> replacement) { source() = std::move(replacement); }

void rngRestart() { std::srand(1); }
