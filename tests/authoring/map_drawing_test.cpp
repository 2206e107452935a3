// The maps of `duskmire-world map`: the text map of the small test world is
// a golden file; the SVG escapes what authors write; rock that holds
// something is drawn.
#include <gtest/gtest.h>

#include <string>

#include "authoring/map/map.h"
#include "authoring/model/model.h"
#include "small_world.h"

namespace {

// After a change to the map that is meant, from the top folder:
//   build/dev/authoring/duskmire-world map tests/authoring/small > tests/authoring/small-map.txt
TEST(TextMap, OfTheSmallWorldIsTheGoldenFile) {
  authoring::Model model = authoring::LoadModel(std::string(DUSK_AUTHORING_TEST_DIR) + "/small");
  model.dir = "tests/authoring/small";  // as the command names it from the top folder
  EXPECT_EQ(authoring::TextMap(model),
            FileBytes(std::string(DUSK_AUTHORING_TEST_DIR) + "/small-map.txt"));
}

TEST(TextMap, DrawsRockThatHoldsSomethingAndSwitchTargetsInRock) {
  WorldFiles files = GoodWorld();
  files.items = kTapeInVault + "23 24\n1\nLamp t\n";
  files.switches = "Lever 0\n1\n24 24 26 24\n";
  const ScratchFolder world(files);
  const std::string map = authoring::TextMap(authoring::LoadModel(world.dir()));
  EXPECT_NE(map.find("#..i.#"), std::string::npos) << map;  // the lamp in (23, 24)
  EXPECT_NE(map.find("#....#"), std::string::npos) << map;  // the warp target (26, 24)
  EXPECT_NE(map.find("[@w..]"), std::string::npos) << map;
  EXPECT_NE(map.find("(23, 24) rock; items: Lamp (t)"), std::string::npos) << map;
}

TEST(SvgMap, EscapesTheAuthorsTextAndHasNoControlBytes) {
  WorldFiles files = GoodWorld();
  files.rooms = RoomRecord(24, 24, "Salt & <Pepper>\r", "1 0 0 0") + kVaultRoom;
  const ScratchFolder world(files);
  const std::string svg = authoring::SvgMap(authoring::LoadModel(world.dir()));
  EXPECT_NE(svg.find("Salt &amp; &lt;Pepper&gt;?"), std::string::npos);
  EXPECT_EQ(svg.find("<Pepper"), std::string::npos);
  EXPECT_EQ(svg.find('\r'), std::string::npos);
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

}  // namespace
