#include "data/load.h"

#include "data/enread.h"
#include "data/files.h"
#include "data/itemread.h"
#include "data/roomread.h"
#include "data/swread.h"
#include "data/utils.h"
#include "sys/console.h"

namespace {

std::unique_ptr<InStream> openIn(const std::string& folder, const char* name) {
  if (folder.empty()) return OpenDataFile(name);
  return OpenDataFile((folder + "/" + name).c_str());
}

// After the loader's own fixed message for a file that did not open: which
// file, in which folder, and what the world is without it.
void reportMissing(const std::string& folder, const char* name) {
  const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + name;
  ReportDataProblem(
      path.c_str(), 0,
      std::string("cannot be opened (missing, or not readable); ") + WithoutDataFile(name),
      DataProblem::kStopped);
}

}  // namespace

const char* WithoutDataFile(std::string_view file) {
  if (file == DATA_ROOM_FILE) return "every cell is rock";
  if (file == DATA_ENEMY_FILE) return "no enemies";
  if (file == DATA_ITEM_FILE) return "no items";
  return "no switches";
}

DataFiles OpenDataFiles(const std::string& folder) {
  // Each member is opened in its own statement, so the order is fixed.
  DataFiles files;
  files.enemies = openIn(folder, DATA_ENEMY_FILE);
  files.rooms = openIn(folder, DATA_ROOM_FILE);
  files.items = openIn(folder, DATA_ITEM_FILE);
  files.switches = openIn(folder, DATA_SWITCH_FILE);
  files.folder = folder;
  return files;
}

void LoadWorld(const DataFiles& files) {
  RoomReader(files.rooms.get());
  if (!files.rooms) reportMissing(files.folder, DATA_ROOM_FILE);
  EnemiesReader(files.enemies.get());
  if (!files.enemies) reportMissing(files.folder, DATA_ENEMY_FILE);
  itemReadDataFile(files.items.get());
  if (!files.items) reportMissing(files.folder, DATA_ITEM_FILE);
  SwitchesReader(files.switches.get());
  if (!files.switches) reportMissing(files.folder, DATA_SWITCH_FILE);
}
