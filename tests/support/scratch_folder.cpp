#include "scratch_folder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "data/files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kWorldFileNames[] = {DATA_ROOM_FILE, DATA_ENEMY_FILE, DATA_ITEM_FILE,
                                           DATA_SWITCH_FILE};

}  // namespace

ScratchFolder::ScratchFolder() {
  // mkdtemp picks a name that no folder has yet and makes it in one step.
  std::string name = (fs::temp_directory_path() / "duskmire-test-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no scratch folder: " + name);
  path_ = name;
}

ScratchFolder::ScratchFolder(const WorldFiles& world) : ScratchFolder() {
  const std::optional<std::string>* files[] = {&world.rooms, &world.enemies, &world.items,
                                               &world.switches};
  for (std::size_t i = 0; i < std::size(files); ++i) {
    if (*files[i]) write(kWorldFileNames[i], **files[i]);
  }
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path ScratchFolder::write(std::string_view name, std::string_view bytes) const {
  const fs::path file = path_ / name;
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

std::string ScratchFolder::read(std::string_view name) const { return FileBytes(path_ / name); }

void ScratchFolder::copyWorld(const fs::path& world) const {
  for (const char* name : kWorldFileNames) {
    // A world file that is a folder (a world made wrong on purpose) stays one.
    if (fs::exists(world / name)) fs::copy(world / name, path_ / name);
  }
}

std::string FileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
