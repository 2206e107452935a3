#include "world/enemy.h"

#include <cstring>
#include <limits>
#include <string>

#include "sys/console.h"
#include "sys/rng.h"
#include "world/world.h"

namespace {

bool missingEnemy(const Enemy* enemy, const char* operation) {
  if (enemy != nullptr) return false;
  console::complain(std::string("Invalid enemy pointer passed to ") + operation + "!\n");
  return true;
}

// Lowers a hit-point count without overflowing, however large the damage.
void lower(std::int32_t& points, std::int64_t damage) {
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  const std::int64_t left = static_cast<std::int64_t>(points) - damage;
  points = static_cast<std::int32_t>(left < kLowest ? kLowest : left);
}

std::string nameOf(const Enemy* enemy) { return std::string(FieldText(enemy->name)); }

}  // namespace

int enCreateEnemy(Enemy* enemy) {
  if (missingEnemy(enemy, "enCreateEnemy")) return 0;
  *enemy = Enemy{{}, EN_ALIVE, EN_CODE, 1, 1, 0.0};
  return 1;
}

int enDestroyEnemy(Enemy* enemy) {
  if (missingEnemy(enemy, "enDestroyEnemy")) return 0;
  *enemy = Enemy{{}, EN_ALIVE, EN_CODE, 1, 1, 0.0};
  return 1;
}

void enSetName(Enemy* enemy, const char* name) {
  if (missingEnemy(enemy, "enSetName")) return;
  if (name == nullptr) {
    console::complain("Invalid name passed to enSetName!\n");
    return;
  }
  SetField(enemy->name, name);
}

void enGetName(const Enemy* enemy, char* dest) {
  if (missingEnemy(enemy, "enGetName")) return;
  if (dest == nullptr) {
    console::complain("Invalid name passed to enGetName!\n");
    return;
  }
  std::memcpy(dest, enemy->name, NAME_LEN);
}

void enSetStrength(Enemy* enemy, std::int32_t strength) {
  if (!missingEnemy(enemy, "enSetStrength")) enemy->strength = strength;
}

void enSetHealth(Enemy* enemy, std::int32_t health) {
  if (!missingEnemy(enemy, "enSetHealth")) enemy->health = health;
}

void enSetState(Enemy* enemy, std::int32_t state) {
  if (missingEnemy(enemy, "enSetState")) return;
  if (state < EN_DEAD || state > EN_DEAD + 2) {
    console::complain("Invalid state passed to enSetState!\n");
    return;
  }
  enemy->state = state;
}

int enGetState(const Enemy* enemy) {
  if (missingEnemy(enemy, "enGetState")) return -1;
  return enemy->state;
}

void enSetHitPer(Enemy* enemy, double hitPer) {
  if (!missingEnemy(enemy, "enSetHitPer")) enemy->hitPer = hitPer;
}

int enAttackPlayer(Enemy* enemy) {
  if (missingEnemy(enemy, "enAttackPlayer")) return 0;
  console::say(nameOf(enemy) + " attacks, ");
  const int roll = rngNext() % 100;
  if (static_cast<double>(roll) * enemy->hitPer > HIT_THRESHOLD) {
    const std::int64_t damage = std::int64_t{rngNext() % 5} + enemy->strength;
    lower(player.health, damage);
    console::say("and does " + std::to_string(damage) + " damage to you!\n");
  } else {
    console::say("but misses you!\n");
  }
  console::say("You have " + std::to_string(player.health) + " health remaining.\n\n");
  return 1;
}

int enDoDamage(Enemy* enemy, std::int32_t base) {
  if (missingEnemy(enemy, "enDoDamage")) return 0;
  if (base < 0) {
    console::complain("enDoDamage: damage must be a positive number!\n");
    return 0;
  }
  const std::int64_t damage = std::int64_t{base} + rngNext() % 100;
  if (enemy->state == EN_ALIVE) {
    lower(enemy->health, damage);
    console::say("The " + nameOf(enemy) + " suffers " + std::to_string(damage) + " damage!\n");
  }
  if (enemy->health <= 0) {
    enemy->state = EN_DEAD;
    console::say("You have defeated the " + nameOf(enemy) + "!\n\n");
  }
  return 1;
}
