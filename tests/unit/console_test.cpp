#include "sys/console.h"

#include <gtest/gtest.h>

#include "data/utils.h"

TEST(InStream, PushBackIsLastInFirstOutAndTracksLines) {
  auto stream = MemoryStream("a\nb");
  EXPECT_EQ(stream->get(), 'a');
  EXPECT_EQ(stream->get(), '\n');
  EXPECT_EQ(stream->line(), 2);
  stream->unget('\n');
  stream->unget('x');
  EXPECT_EQ(stream->line(), 1);
  EXPECT_EQ(stream->get(), 'x');
  EXPECT_EQ(stream->get(), '\n');
  EXPECT_EQ(stream->get(), 'b');
  EXPECT_EQ(stream->get(), END_OF_INPUT);
  EXPECT_EQ(stream->get(), END_OF_INPUT);  // stays at its end
}

TEST(ConsoleCapture, SeparatesTheStreamsAndRestoresThem) {
  {
    ConsoleCapture capture("typed");
    console::say("to the player");
    console::complain("to the log");
    EXPECT_EQ(capture.out(), "to the player");
    EXPECT_EQ(capture.err(), "to the log");
    EXPECT_EQ(console::in().get(), 't');
  }
  {
    ConsoleCapture nested;
    console::say("again");
    EXPECT_EQ(nested.out(), "again");
  }
}
