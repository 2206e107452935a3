// The lock that a kept game holds beside its journal: one holder at a time,
// let go with the holder, and a lock that cannot be made refuses no one.
#include "sys/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scratch_folder.h"

namespace {

using State = platform::FileLock::State;

TEST(FileLock, OneHolderAtATimeAndTheFileGoesWithTheHolder) {
  const ScratchFolder folder;
  const std::string path = (folder.path() / "game.journal.lock").string();
  {
    const platform::FileLock first(path);
    EXPECT_EQ(first.state(), State::Taken);
    {
      const platform::FileLock second(path);
      EXPECT_EQ(second.state(), State::Elsewhere);
    }
    // The refused one let nothing go.
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(platform::FileLock(path).state(), State::Elsewhere);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(platform::FileLock(path).state(), State::Taken);
}

TEST(FileLock, AFileLeftBehindIsTakenOverAndAMissingFolderLocksNothing) {
  const ScratchFolder folder;
  // As a game killed outright leaves it.
  const std::string left = folder.write("game.journal.lock", "").string();
  EXPECT_EQ(platform::FileLock(left).state(), State::Taken);
  EXPECT_EQ(platform::FileLock((folder.path() / "gone" / "game.journal.lock").string()).state(),
            State::Unknown);
}

}  // namespace
