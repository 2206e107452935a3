// Arbitrary bytes as a world for the authors' toolkit: check, the text and
// SVG maps, and solve (with small limits, its scripts replayed in the game)
// must end, touch no memory they do not own and release what they take.
//
// The bytes are the world's four files in the order the game loads them,
// then its acceptance file, separated by a byte 0x01; files beyond the last
// part are missing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "authoring/check/accept.h"
#include "authoring/check/check.h"
#include "authoring/map/map.h"
#include "authoring/model/model.h"
#include "authoring/solve/solve.h"
#include "data/files.h"
#include "fuzz/fuzz_world.h"
#include "sys/console.h"

namespace {

constexpr char kSeparator = '\x01';
constexpr const char* kFiles[] = {DATA_ROOM_FILE, DATA_ENEMY_FILE, DATA_ITEM_FILE, DATA_SWITCH_FILE,
                                  authoring::kAcceptanceFile};

// The folder the world is written to, one per process, removed at exit.
class WorldFolder {
 public:
  WorldFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("duskmire-toolkit-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~WorldFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  WorldFolder(const WorldFolder&) = delete;
  WorldFolder& operator=(const WorldFolder&) = delete;

  // Writes the parts of `bytes` as the five files; a file without a part is removed.
  void write(std::string_view bytes) const {
    std::optional<std::string_view> rest = bytes;
    for (const char* name : kFiles) {
      const std::filesystem::path file = path_ / name;
      if (!rest) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        continue;
      }
      const std::size_t end = rest->find(kSeparator);
      std::ofstream(file, std::ios::binary) << rest->substr(0, end);
      rest = end == std::string_view::npos ? std::nullopt : std::optional(rest->substr(end + 1));
    }
  }

  std::string dir() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "toolkit: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const WorldFolder folder;
  const std::string bytes = Bytes(data, size);
  folder.write(bytes);
  ConsoleCapture capture;

  const authoring::Model model = authoring::LoadModel(folder.dir());
  std::vector<authoring::Finding> findings = authoring::CheckWorld(model);
  authoring::ApplyAcceptances(authoring::LoadAcceptances(model.dir), &findings);
  for (const authoring::Finding& finding : findings) {
    require(!authoring::FormatFinding(model.dir, finding).empty(), "a finding without words");
  }
  require(!authoring::TextMap(model).empty(), "an empty text map");
  require(authoring::SvgMap(model).find("<svg") != std::string::npos, "an SVG map that is none");

  authoring::SolveLimits limits;
  limits.puzzleSituations = 5000;
  limits.routeSituations = 100;
  limits.seconds = 0.25;
  limits.proofTurns = 5000;
  const authoring::Solution solution = authoring::SolveWorld(folder.dir(), limits);
  require(solution.status >= authoring::kExitSolved && solution.status <= authoring::kExitUndecided,
          "a verdict that is none");
  require((solution.status == authoring::kExitSolved) == !solution.script.empty(),
          "a script without a win, or a win without a script");
  return 0;
}
