// The records the whole game shares: the grid's sizes, the fixed-width text
// fields, the numeric codes and the plain Room, Item, Enemy, Switch and
// Player records. Records are copied whole wherever they are stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr int GRID_SIZE = 50;
inline constexpr int MAX_ENEMIES = 5;
inline constexpr int FULL_HEALTH = 500;

// Text widths, terminator included: a name or title holds at most 30
// characters, a description at most 2,000.
inline constexpr int NAME_LEN = 31;
inline constexpr int TITLE_LEN = 31;
inline constexpr int DESCRIP_LEN = 2001;

// Exit indexes. North is x + 1, south x - 1, east y + 1, west y - 1.
inline constexpr int DIR_NORTH = 0;
inline constexpr int DIR_SOUTH = 1;
inline constexpr int DIR_EAST = 2;
inline constexpr int DIR_WEST = 3;

inline constexpr std::int32_t EN_DEAD = 400;
inline constexpr std::int32_t EN_ALIVE = 401;
inline constexpr std::int32_t EN_CODE = 404;  // every enemy's `code`

inline constexpr std::int32_t SW_OFF = 500;
inline constexpr std::int32_t SW_ON = 501;
inline constexpr std::int32_t SW_JOB_WARP = 502;
inline constexpr std::int32_t SW_JOB_UNLOCK = 503;
inline constexpr std::int32_t SW_NO_TARGET = -1;

inline constexpr std::int32_t ITEM_KEY = 700;
inline constexpr std::int32_t ITEM_FOOD = 701;
inline constexpr std::int32_t ITEM_G = 702;
inline constexpr std::int32_t ITEM_WEAPON = 703;
inline constexpr std::int32_t ITEM_T = 704;
inline constexpr std::int32_t ITEM_DRINK = 705;

struct List;

struct Item {
  char name[NAME_LEN];
  std::int32_t type;
};

struct Enemy {
  char name[NAME_LEN];
  std::int32_t state;
  std::int32_t code;
  std::int32_t health;
  std::int32_t strength;
  double hitPer;
};

struct Switch {
  char name[NAME_LEN];
  std::int32_t state;
  std::int32_t job;
  std::int32_t unlockX;
  std::int32_t unlockY;
  std::int32_t warpX;
  std::int32_t warpY;
};

struct Room {
  std::int32_t isWall;
  std::int32_t isLocked;
  std::int32_t isVisited;
  std::int32_t hasSwitch;
  char title[TITLE_LEN];
  char descrip[DESCRIP_LEN];
  List* items;
  Switch roomSwitch;
  Enemy enemies[MAX_ENEMIES];
  std::int32_t numEnemies;
  std::int32_t validExits[4];
};

struct Player {
  std::int32_t x;
  std::int32_t y;
  std::int32_t health;
  List* inventory;
};

// True when (x, y) names a cell of the grid.
constexpr bool OnGrid(int x, int y) { return x >= 0 && x < GRID_SIZE && y >= 0 && y < GRID_SIZE; }

// Copies a text into a fixed field, cut to the field's width less the
// terminator, and fills the rest of the field with zero bytes.
template <int N>
void SetField(char (&field)[N], const char* text) {
  int i = 0;
  for (; i < N - 1 && text[i] != '\0'; ++i) field[i] = text[i];
  for (; i < N; ++i) field[i] = '\0';
}

// The text held in a fixed field: up to its first zero byte, never past the
// field's end.
template <int N>
constexpr std::string_view FieldText(const char (&field)[N]) {
  int length = 0;
  while (length < N && field[length] != '\0') ++length;
  return std::string_view(field, static_cast<std::size_t>(length));
}
