#include "data/load.h"

#include "data/enread.h"
#include "data/files.h"
#include "data/itemread.h"
#include "data/roomread.h"
#include "data/swread.h"
#include "sys/console.h"

namespace {

std::unique_ptr<InStream> openIn(const std::string& folder, const char* name) {
  if (folder.empty()) return OpenDataFile(name);
  return OpenDataFile((folder + "/" + name).c_str());
}

}  // namespace

DataFiles OpenDataFiles(const std::string& folder) {
  // Each member is opened in its own statement, so the order is fixed.
  DataFiles files;
  files.enemies = openIn(folder, DATA_ENEMY_FILE);
  files.rooms = openIn(folder, DATA_ROOM_FILE);
  files.items = openIn(folder, DATA_ITEM_FILE);
  files.switches = openIn(folder, DATA_SWITCH_FILE);
  return files;
}

void LoadWorld(const DataFiles& files) {
  RoomReader(files.rooms.get());
  EnemiesReader(files.enemies.get());
  itemReadDataFile(files.items.get());
  SwitchesReader(files.switches.get());
}
