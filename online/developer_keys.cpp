/*
 * Developer hot keys are wired in by handing CheckDeveloperKeys to the network manager as a hook,
 * which reads the UI system's input and passes each pressed key to Run. Run is one switch whose
 * cases publish test events, print timings or change the local player's data. What belongs to the
 * online layer is reached through the OnlineLinks hooks, which may be unset, so they are tested
 * before a call. The dice measure needs a seeded GameCore and sets a seed itself when there is
 * none.
 */
#include "online/developer_keys.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/game_logger.h"
#include "match/model/game_core.h"
#include "match/model/user.h"
#include "match/scene/scene_events.h"
#include "online/jek_network_manager.h"
#include "online/online_links.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "platform/services/local_configuration.h"
#include "platform/ui/ui.h"

namespace {

// The registered local player, or null when none is registered; the key cases test the result
// before they use it.
UserPtr Owner() { return MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER"); }

// Whole seconds since the clock's epoch; the cast cuts off the fraction, so 12.9 s gives "12".
std::string TimeText(std::chrono::system_clock::time_point t) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
  return std::to_string(seconds);
}

// A fraction with two decimals, not a percentage: Share(1, 4) gives "0.25". The cast to double
// avoids integer division, and a whole of zero gives "0.00" instead of dividing by zero.
std::string Share(int part, int whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", whole > 0 ? static_cast<double>(part) / whole : 0.0);
  return text;
}

// 100,000 rolls of 2 to 9 dice, each face counted; the file named in the settings gets the
// shares and every roll.
void DiceStatistics() {
  engine::Device& device = engine::Device::Current();
  // The positions must match the switch below and the order in which the counts are written out.
  std::array<int, 4> counts{};  // NONE, LOSING, WINNING, WINNINGEXTRA
  // The rolls are collected in memory because the shares, known only at the end, stand before them
  // in the file.
  std::ostringstream rolls;
  int dice = 0;
  // Outside a match the generator has no seed yet.
  GameCore& core = GameCore::instance();
  if (!core.baseSeedValueIsSet()) core.SetBaseSeedValue(device.shuffleRandom().Range(0, 1 << 30));
  for (int count = 0; count < 100000; ++count) {
    const int n = device.shuffleRandom().Range(2, 10);
    auto roll = GameCore::GetNewDices(n, PlayerType::OWNER, false, AIDifficulty::medium);
    // A call that yields no roll is skipped: it adds no dice and no line, so the file may hold
    // fewer than 100,000 rolls.
    if (!roll) continue;
    for (const DiceResult& result : *roll) {
      const Dice face = result.dice;
      switch (face) {
        case Dice::NONE: ++counts[0]; break;
        case Dice::LOSING: ++counts[1]; break;
        case Dice::WINNING: ++counts[2]; break;
        case Dice::WINNINGEXTRA: ++counts[3]; break;
      }
      rolls << " " << ToString(face) << " ";
      // NONE faces count here too, so the three written shares can add up to less than 1: with 10
      // NONE among 100 dice they reach about 0.90.
      ++dice;
    }
    rolls << "\n";
  }
  std::filesystem::path file = engine::services::LocalConfiguration::Current().diceStatisticsFile;
  // A relative path is placed under the device's data folder, an absolute one is used as it
  // stands.
  if (file.is_relative()) file = device.dataFolder() / file;
  // Append mode keeps the results of earlier runs in the file.
  std::ofstream out(file, std::ios::app);
  out << "Losing:" << Share(counts[1], dice) << " Winning:" << Share(counts[2], dice) << " XWinning:" << Share(counts[3], dice)
      << " on " << dice << " dices\n"
      << rolls.str();
  if (!out) engine::LogError("dice statistics: cannot write " + file.string());
  engine::LogError(std::to_string(counts[0]) + ":" + std::to_string(counts[1]) + ":" + std::to_string(counts[2]) + ":" +
                   std::to_string(counts[3]));
}

void Run(engine::Key key) {
  OnlineLinks& links = OnlineLinks::Current();
  PlayFabManager& backend = PlayFabManager::Instance();
  switch (key) {
    case engine::Key::F1:
      engine::LogInfo("Emoticon Stats test:");
      MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<EmoticonEvent>(PlayerType::OWNER, KindOfEmoticon::Texte, 0));
      return;
    case engine::Key::F2:
      engine::LogInfo("Emoticon Stats test:");
      UserDataManager::ShowEndOfSeasonLeaderBoard(2, 8, 34, 456);
      return;
    case engine::Key::F4:
      for (const char* line : {"hello", "text ca va", "comment ca va"}) MirellFramework::GameLogger::AddText(line);
      return;
    case engine::Key::F5: {
      engine::Device& device = engine::Device::Current();
      engine::LogError("realtimeSinceStartup " + std::to_string(device.time().realtimeSinceStartup()));
      engine::LogError("LoginDate " + (backend.LoginDate ? TimeText(*backend.LoginDate) : std::string()));
      // This value is read from the backend manager, while the first print reads the device's own
      // clock.
      engine::LogError("realtimeSinceLogin " + std::to_string(backend.realtimeSinceLogin));
      engine::LogError("time secure" + (links.challengeServerTime ? links.challengeServerTime() : std::string()));
      engine::LogError("time note secure " + TimeText(device.time().UtcNow()));
      return;
    }
    case engine::Key::F6:
    case engine::Key::F7:
      if (links.developerHarness) links.developerHarness(key == engine::Key::F6 ? 6 : 7);
      return;
    case engine::Key::F8: {
      // An unset hook reads as an empty list, so the key still prints a count of 0.
      const std::vector<std::string> weekly = links.weeklyChallengeIds ? links.weeklyChallengeIds() : std::vector<std::string>{};
      engine::LogError("LoadChallengeEntities : " + std::to_string(weekly.size()));
      for (const std::string& id : weekly) engine::LogError("LoadChallengeEntities : " + id);
      return;
    }
    case engine::Key::F9:
      if (UserPtr owner = Owner()) {
        // The streak is raised by one in the local statistics first, so that PushStats runs with
        // the new value.
        owner->UserStatistics.Set(UserStatType::ConsecutiveWin, owner->UserStatistics.Get(UserStatType::ConsecutiveWin) + 1);
        backend.PushStats();
      }
      return;
    case engine::Key::F10:
      if (UserPtr owner = Owner()) owner->setCups(0);
      return;
    case engine::Key::F11:
      if (UserPtr owner = Owner()) owner->setCups(owner->cups() + 100);
      return;
    case engine::Key::F12:
      DiceStatistics();
      if (links.developerHarness) links.developerHarness(12);
      return;
    default:
      return;
  }
}

}  // namespace

void InstallDeveloperKeys() { JekNetworkManager::Instance().developerKeys = CheckDeveloperKeys; }

void CheckDeveloperKeys() {
  engine::Device& device = engine::Device::Current();
  // Without a UI system there is no input to read, so this test comes before Current() is used.
  if (!device.Find<engine::UiSystem>()) return;
  const engine::Input& input = engine::UiSystem::Current().input();
  constexpr engine::Key keys[] = {engine::Key::F1, engine::Key::F2, engine::Key::F3, engine::Key::F4,
                                  engine::Key::F5, engine::Key::F6, engine::Key::F7, engine::Key::F8,
                                  engine::Key::F9, engine::Key::F10, engine::Key::F11, engine::Key::F12};
  for (engine::Key key : keys)
    if (input.GetKeyDown(key)) Run(key);
}
