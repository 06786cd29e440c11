/*
 * Runs the match monitor on a headless device and reads what it leaves behind: lines in the game
 * log's buffer, messages in the captured device log, and a saved entry in the settings. The
 * monitor subscribes in its first frame, so events are published after frames have been stepped.
 * Server time and player id come from replaced service links, which makes the expected text exact.
 */
#include "framework/core/event_dispatcher.h"
#include "match/flow/monitor_debug.h"

#include <gtest/gtest.h>

#include "framework/core/object_extensions.h"
#include "framework/services/game_logger.h"
#include "framework/services/service_links.h"
#include "platform/engine/headless.h"

namespace {

using MirellFramework::GameLogger;
using MirellFramework::ObjectExtensions;

TEST(MonitorDebug, AnnouncedCommandsAndEventsBecomeLinesAndTheLogIsSavedEveryThirtySeconds) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  // The fixed time gives each expected line its [10:00:00] prefix, and the id P1 ends the settings
  // key GameLoggerP1 checked last.
  MirellFramework::ServiceLinks::Current().serverTimeShort = [] { return std::optional<std::string>("10:00:00"); };
  MirellFramework::ServiceLinks::Current().playerId = [] { return std::string("P1"); };
  engine::GameObject::Create("App")->AddComponent<MirellFramework::ApplicationController>();
  GameLogger::SetEnable(true);
  engine::GameObject::Create("Monitor")->AddComponent<MonitorDebug>();
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Im awake"));
  h.StepFrame();  // Start: subscribed, first save asked
  h.StepFrame();
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "save Gamelogger:"), 1);

  auto figure = std::make_shared<Figure>();
  figure->id = 42;
  figure->name = "Harbour Gull";
  // The sender is a plain string, and its text becomes the field after the event's name.
  std::string source = "FigureSelectionPanel";
  ObjectExtensions::Publish(source, std::make_shared<OnExecutePlaceFigureOnBoardCommand>(std::make_shared<PlaceFigureOnBoardCommand>(
                                        PlayerType::OWNER, figure, BoardPosition::OWNER_FORWARD_2)));
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<EndGameEvent>());
  const std::string& buffer = GameLogger::Buffer();
  EXPECT_NE(buffer.find("[10:00:00]OWNER->OnExecutePlaceFigureOnBoardCommand:FigureSelectionPanel:42:Harbour Gull:OWNER_FORWARD_2\n"),
            std::string::npos);
  EXPECT_NE(buffer.find("[10:00:00]OWNER->EndGameEvent:\n"), std::string::npos) << "no sender: an empty second text";
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "EndGameEvent Monitor"));
  // The first save came at the start, so thirty virtual seconds bring the count from 1 to 2.
  h.Advance(30.0);
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "save Gamelogger:"), 2);
  EXPECT_TRUE(h->settings().HasKey("GameLoggerP1"));
}

TEST(MonitorDebug, WithTheLogOffNothingIsWritten) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  engine::GameObject::Create("Monitor")->AddComponent<MonitorDebug>();
  // The monitor must have started before the event is published, or an empty buffer would prove
  // nothing.
  h.StepFrames(2);
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<EndGameEvent>());
  EXPECT_TRUE(GameLogger::Buffer().empty());
}

}  // namespace
