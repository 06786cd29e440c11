#pragma once
// A headless match scene for the match flow's tests: the application controller, the scene
// manager's facts, the dice controller and panel, the message and tutorial panels, the match
// timer, the statistics, both users, a seeded board model, and a recorder of published events.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/services/sound_manager.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/stats_manager.h"
#include "match/model/user.h"
#include "match/scene/dices_controller.h"
#include "match/scene/dices_panel.h"
#include "match/scene/game_message_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "match/scene/tutorial_message_panel.h"
#include "platform/audio/audio.h"
#include "platform/engine/headless.h"
#include "platform/ui/ui.h"
#include "../support.h"

// Records every event of the listed types, in order, by a short text.
template <class T>
struct EventLog : MirellFramework::IEventHandler<T> {
  std::vector<std::shared_ptr<T>> seen;
  EventLog() { MirellFramework::ApplicationController::Events().Subscribe<T>(this); }
  ~EventLog() override {
    if (engine::Device::CurrentOrNull()) MirellFramework::ApplicationController::Events().Unsubscribe<T>(this);
  }
  void Handle(T& e) override { seen.push_back(std::make_shared<T>(e)); }
  size_t size() const { return seen.size(); }
};

// A figure with every statistic given.
inline FigurePtr MakePlayer(uint32_t id, FigureType type, int shot, int pass, int faceoff, int interception, int shotblock,
                            int shortpass = 3, int longpass = 3, BonusType bonus = BonusType::none, int bonusValue = 0) {
  FigurePtr f = MakeFigure(id, type, "Player " + std::to_string(id));
  f->shot = shot;
  f->pass = pass;
  f->faceoff = faceoff;
  f->interception = interception;
  f->shotblock = shotblock;
  f->shortpass = shortpass;
  f->longpass = longpass;
  f->bonustype = bonus;
  f->bonusvalue = bonusValue;
  f->bonusactiontype = ActionType::anyAction;
  return f;
}

class MatchSceneTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  RecordedLinks links;
  GameSceneManager* scene = nullptr;
  DicesController* dice = nullptr;
  DicesPanel* dicesPanel = nullptr;
  GameMessagePanel* messages = nullptr;
  TutorialMessagePanel* tutorial = nullptr;
  GameTimer* timer = nullptr;
  std::shared_ptr<StatsManager> stats = std::make_shared<StatsManager>();
  UserPtr owner = std::make_shared<User>();
  UserPtr proxy = std::make_shared<User>();

  void SetUp() override {
    links.Install();
    h->resources().SetRoot(HOCKEY_DATA_DIR);
    engine::GameObject::Create("App")->AddComponent<MirellFramework::ApplicationController>();
    GameConfiguration::instance();
    GameConfiguration::instance().GameMessageDuration(2);
    engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
    engine::GameObject* root = canvas->gameObject();
    scene = engine::GameObject::Create("GameSceneManager")->AddComponent<GameSceneManager>();
    dice = engine::GameObject::Create("DicesController")->AddComponent<DicesController>();
    dicesPanel = DicesPanel::Create(root);
    messages = GameMessagePanel::Create(root);
    tutorial = TutorialMessagePanel::Create(root);
    timer = engine::GameObject::Create("GameTimer")->AddComponent<GameTimer>();
    engine::GameObject::Create("Sound")->AddComponent<MirellFramework::SoundManager>();
    auto& registry = MirellFramework::ApplicationController::Registry();
    registry.Register(stats, "StatsManager", true);
    owner->isOwner = true;
    owner->setDisplayName("Alice");
    proxy->setDisplayName("Bruno");
    registry.Register(owner, "OWNER");
    registry.Register(proxy, "PROXY");
    GameCore::GameReset();
    GameCore::instance().SetPlayer1Type(PlayerType::OWNER);
    GameCore::instance().SetBaseSeedValue(12345);
  }

  GameCore& core() { return GameCore::instance(); }
  void Place(BoardPosition position, FigurePtr figure) { core().figuresPositions[position] = std::move(figure); }

  // A full board: every figure with the given statistics, centres with `faceoff`.
  void FillBoard(int faceoff = 3) {
    uint32_t id = 100;
    for (auto [pos, type] : GameCore::boardFigureTypes()) Place(pos, MakePlayer(id++, type, 3, 3, faceoff, 3, 3));
  }

  // Steps frames until the predicate holds; fails the test after `seconds` of virtual time.
  bool RunUntil(const std::function<bool()>& done, double seconds = 60) {
    int frames = static_cast<int>(seconds / h.frameSeconds()) + 1;
    return h.StepUntil(done, frames);
  }

  // Taps the match message so that a timed message ends now.
  void TapMessage() {
    engine::PointerEventData data;
    messages->OnPointerClick(data);
  }
  void TapTutorial() {
    engine::PointerEventData data;
    tutorial->OnPointerClick(data);
  }
  engine::SilentAudioBackend& audio() { return *engine::AudioSystem::Current().silent(); }
  int Played(const std::string& clipSuffix) {
    int n = 0;
    for (const auto& e : audio().played())
      if (e.clip.size() >= clipSuffix.size() && e.clip.compare(e.clip.size() - clipSuffix.size(), clipSuffix.size(), clipSuffix) == 0) ++n;
    return n;
  }
};
