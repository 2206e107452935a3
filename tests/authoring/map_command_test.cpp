// `duskmire-world map` as a command, and what the maps show of an author's
// less usual worlds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "authoring/check/check.h"
#include "authoring/map/map.h"
#include "authoring/model/model.h"
#include "command_run.h"
#include "small_world.h"

namespace {

TEST(MapCommand, DrawsTextOnStandardOutputOrAnSvgIntoItsFile) {
  const ScratchFolder world(GoodWorld());
  const authoring::Model model = authoring::LoadModel(world.dir());

  const CommandRun text = RunCommand(authoring::MapMain, {world.dir() + "/"});
  EXPECT_EQ(text.status, authoring::kExitClean);
  EXPECT_EQ(text.out, authoring::TextMap(model));
  EXPECT_EQ(text.err, "");

  const std::string file = world.dir() + "/map.svg";
  const CommandRun svg = RunCommand(authoring::MapMain, {"--svg", file, world.dir()});
  EXPECT_EQ(svg.status, authoring::kExitClean);
  EXPECT_EQ(svg.out + svg.err, "");
  EXPECT_EQ(FileBytes(file), authoring::SvgMap(model));

  // A folder where the picture should go cannot be written.
  const CommandRun unwritable = RunCommand(authoring::MapMain, {"--svg", world.dir(), world.dir()});
  EXPECT_EQ(unwritable.status, authoring::kExitUnreadable);
  EXPECT_EQ(unwritable.out, "");
  EXPECT_EQ(unwritable.err, "duskmire-world map: cannot write '" + world.dir() + "'\n");
}

// A world that did not load whole is still drawn, text and picture alike,
// with a line on standard error for each file that is missing or stopped,
// and exit status 1.
TEST(MapCommand, TellsWhichFilesTheMapLacks) {
  struct Case {
    const char* about;
    WorldFiles files;
    bool folderForSwitches;  // a folder where switches3.dat should be
    std::string err;         // with DIR/ before each line
  };
  WorldFiles missingFiles = GoodWorld();
  missingFiles.rooms.reset();
  missingFiles.items.reset();
  WorldFiles stopped = GoodWorld();
  // A word among the Vault's exit flags (line 12) stops the room file.
  stopped.rooms = kStartRoom + "25 24\nVault\n~Vault.\n~\n0 1 north\n0\n";
  stopped.enemies = "Rat\n10\n1 0.5\n1 s\n24 24\nBat\n";
  WorldFiles folder = GoodWorld();
  folder.switches.reset();
  const std::vector<Case> cases = {
      {"the whole world", GoodWorld(), false, ""},
      {"two files missing", missingFiles, false,
       "/rooms1.dat: cannot be opened (missing, or not readable); every cell is rock\n"
       "/items1.dat: cannot be opened (missing, or not readable); no items\n"},
      {"two files stopped", stopped, false,
       "/rooms1.dat:12: loading stopped here (duskmire-world check tells why); the map shows "
       "what loaded before it\n"
       "/enemies3.dat:6: loading stopped here (duskmire-world check tells why); the map shows "
       "what loaded before it\n"},
      {"a folder for a file", folder, true,
       "/switches3.dat: is not a plain file (a folder?); the game reads nothing from it: no "
       "switches\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    const ScratchFolder world(c.files);
    if (c.folderForSwitches) std::filesystem::create_directory(world.dir() + "/switches3.dat");
    std::string expectedErr;
    for (std::size_t at = 0, next; at < c.err.size(); at = next) {
      next = c.err.find('\n', at) + 1;
      expectedErr += world.dir() + c.err.substr(at, next - at);
    }
    const int expectedStatus = c.err.empty() ? authoring::kExitClean : authoring::kExitFindings;
    const authoring::Model model = authoring::LoadModel(world.dir());

    const CommandRun text = RunCommand(authoring::MapMain, {world.dir()});
    EXPECT_EQ(text.status, expectedStatus);
    EXPECT_EQ(text.out, authoring::TextMap(model));
    EXPECT_EQ(text.err, expectedErr);

    const std::string file = world.dir() + ".svg";
    const CommandRun svg = RunCommand(authoring::MapMain, {"--svg", file, world.dir()});
    EXPECT_EQ(svg.status, expectedStatus);
    EXPECT_EQ(svg.out, "");
    EXPECT_EQ(svg.err, expectedErr);
    EXPECT_EQ(FileBytes(file), authoring::SvgMap(model));
    std::filesystem::remove(file);
  }
}

// In the current folder the files are named alone.
TEST(MapCommand, NamesTheFilesOfTheCurrentFolderAlone) {
  WorldFiles files = GoodWorld();
  files.enemies.reset();
  const ScratchFolder world(files);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(world.dir());
  const CommandRun drawn = RunCommand(authoring::MapMain, {});
  std::filesystem::current_path(before);
  EXPECT_EQ(drawn.status, authoring::kExitFindings);
  EXPECT_EQ(drawn.err, "enemies3.dat: cannot be opened (missing, or not readable); no enemies\n");
}

TEST(TextMap, NamesEveryItemTypeInTheListOfRooms) {
  WorldFiles files = GoodWorld();
  // A bad type letter on the first item leaves it with no type at all.
  files.items = "24 24\n4\nOddity K\nBread f\nSword w\nWater d\n" + kTapeInVault;
  const ScratchFolder world(files);
  const std::string map = authoring::TextMap(authoring::LoadModel(world.dir()));
  EXPECT_NE(map.find("items: Oddity (no type), Bread (food), Sword (weapon), Water (drink)"),
            std::string::npos)
      << map;
}

TEST(SvgMap, DrawsRockThatHoldsSomethingAndQuotesInTitles) {
  WorldFiles files = GoodWorld();
  files.rooms = RoomRecord(24, 24, "The \"Snug\"", "1 0 0 0") + kVaultRoom;
  files.items = kTapeInVault + "23 24\n1\nLamp t\n";
  const ScratchFolder world(files);
  const std::string svg = authoring::SvgMap(authoring::LoadModel(world.dir()));
  EXPECT_NE(svg.find("The &quot;Snug&quot;"), std::string::npos);
  EXPECT_NE(svg.find("class=\"rock\""), std::string::npos);
}

// The world in the current folder is named after the folder itself.
TEST(SvgMap, NamesTheCurrentFolderByItsOwnName) {
  const ScratchFolder world(GoodWorld());
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(world.dir());
  const authoring::Model model = authoring::LoadModel("");
  const std::string svg = authoring::SvgMap(model);
  std::filesystem::current_path(before);
  EXPECT_EQ(model.dir, "");
  const std::string name = std::filesystem::path(world.dir()).filename().string();
  EXPECT_NE(svg.find("Duskmire world: " + name + ", "), std::string::npos) << name;
}

// The heading names the world's folder, escaped once as any text of the
// picture is: a studio's world is named after its title.
TEST(SvgMap, EscapesTheFolderNameOnce) {
  const ScratchFolder scratch;
  const std::filesystem::path dir = scratch.path() / "Cellars & Crypts";
  std::filesystem::create_directory(dir);
  const ScratchFolder world(GoodWorld());
  for (const auto& file : std::filesystem::directory_iterator(world.path())) {
    std::filesystem::copy_file(file.path(), dir / file.path().filename());
  }
  const std::string svg = authoring::SvgMap(authoring::LoadModel(dir.string()));
  EXPECT_NE(svg.find("Cellars &amp; Crypts, 2 rooms, north up</text>"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("&amp;amp;"), std::string::npos);
}

TEST(CheckFinding, AboutTheWholeWorldInTheCurrentFolderNamesIt) {
  const authoring::Finding finding{authoring::Severity::kWarning, {}, "no rooms at all"};
  EXPECT_EQ(authoring::FormatFinding("", finding), ".: warning: no rooms at all");
  EXPECT_EQ(authoring::FormatFinding("worlds/mine", finding),
            "worlds/mine: warning: no rooms at all");
}

}  // namespace
