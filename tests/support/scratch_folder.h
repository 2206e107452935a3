// The scratch folder of every test: a folder of its own under the system's
// temporary folder (other tests, builds and runs may use theirs at the same
// time), removed with everything in it when the object goes; and the files
// of a world written into one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The four files of a world; a file left out (std::nullopt) is not written.
struct WorldFiles {
  std::optional<std::string> rooms;
  std::optional<std::string> enemies;
  std::optional<std::string> items;
  std::optional<std::string> switches;
};

class ScratchFolder {
 public:
  // An empty folder.
  ScratchFolder();
  // A folder holding the files of `world` that are given.
  explicit ScratchFolder(const WorldFiles& world);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string dir() const { return path_.string(); }

  // Writes `bytes` as they are into the file `name` of the folder; gives its path.
  std::filesystem::path write(std::string_view name, std::string_view bytes) const;
  // The bytes of the file `name` of the folder; "" when there is none.
  std::string read(std::string_view name) const;
  // Copies those of the four world files that the folder `world` holds, a
  // folder in a world file's place as a folder.
  void copyWorld(const std::filesystem::path& world) const;

 private:
  std::filesystem::path path_;
};

// The bytes of the file at `path`; "" when there is none.
std::string FileBytes(const std::filesystem::path& path);
