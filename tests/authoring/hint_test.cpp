// The guesses behind check's hints that its table of small worlds does not
// show one by one: which files of a folder are close to a missing one's name.
#include "authoring/check/hint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CloseFileNames, NameTheFilesAMissingOneWasLikelySavedAs) {
  const struct {
    const char* missing;
    std::vector<std::string> folder;
    std::vector<std::string> close;
  } table[] = {
      {"switches3.dat", {"switches.dat", "rooms1.dat", "README.txt"}, {"switches.dat"}},
      {"rooms1.dat",
       {"Rooms1.dat", "rooms1.txt", "rooms1.dat.txt", "ROOMS1", "room1.dat", "rooms12.dat"},
       {"ROOMS1", "Rooms1.dat", "room1.dat", "rooms1.dat.txt", "rooms1.txt", "rooms12.dat"}},
      // Two letters apart, or another data file of the world: not named.
      {"rooms1.dat",
       {"items1.dat", "enemies3.dat", "room.dat", "rooms123.dat", "1rooms.dat", ".rooms1.dat.swp"},
       {}},
      {"items1.dat",
       {"item1.dat", "items1", "tems1.dat", "itmes1.dat"},
       {"item1.dat", "items1", "tems1.dat"}},
  };
  for (const auto& row : table) {
    EXPECT_EQ(authoring::CloseFileNames(row.folder, row.missing), row.close) << row.missing;
  }
}

}  // namespace
