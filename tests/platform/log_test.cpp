/*
 * Sends messages of three levels to an in-memory capture and a file sink, and checks that both
 * keep the text with its markup.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/headless.h"
#include "platform/temp_folder.h"

namespace {

TEST(Log, LevelsSinksAndMarkupKeptAsText) {
  testing_support::TempFolder folder;
  engine::HeadlessDevice h;
  auto file = std::make_shared<engine::FileSink>((folder / "game.log").string());
  ASSERT_TRUE(file->IsOpen());
  h->log().AddSink(file);
  engine::DeviceScope scope(h.device());
  engine::LogInfo("<color=red>GenerateDicesForPlayer:OWNER</color>");
  engine::LogWarning("careful");
  engine::LogError("broken");
  auto& c = h.capture();
  EXPECT_TRUE(c.Contains(engine::LogLevel::Info, "<color=red>GenerateDicesForPlayer:OWNER</color>"));
  EXPECT_TRUE(c.Contains(engine::LogLevel::Warning, "careful"));
  // The level has to match exactly: a warning is not found among the infos.
  EXPECT_FALSE(c.Contains(engine::LogLevel::Info, "careful"));
  EXPECT_EQ(c.Count(engine::LogLevel::Error), 1);
  // The sink is taken out and the test's own reference dropped before the file is read, so the
  // check does not depend on text still buffered.
  h->log().RemoveSink(file);
  file.reset();
  std::ifstream in(folder / "game.log");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("[warning] careful"), std::string::npos);
  EXPECT_NE(text.find("<color=red>"), std::string::npos);
}

}  // namespace
