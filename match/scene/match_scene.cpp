#include "match/scene/match_scene.h"

#include <memory>

#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/stats_manager.h"
#include "match/scene/dices_controller.h"
#include "match/scene/dices_panel.h"
#include "match/scene/end_game_presentation_panel.h"
#include "match/scene/game_message_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "match/scene/goaler_player_panel.h"
#include "match/scene/main_hud_panel.h"
#include "match/scene/player_positions_panel.h"
#include "match/scene/players_presentation_panel.h"
#include "match/scene/tutorial_message_panel.h"
#include "platform/ui/ui.h"

MatchSceneObjects BuildMatchScene() {
  MatchSceneObjects objects;
  auto& registry = MirellFramework::ApplicationController::Registry();
  if (!registry.Resolve<StatsManager>("StatsManager")) registry.Register(std::make_shared<StatsManager>(), "StatsManager", true);
  engine::Canvas* canvas = engine::ui::CreateCanvas("MatchCanvas");
  objects.canvas = canvas->gameObject();
  objects.scene = engine::GameObject::Create("GameSceneManager")->AddComponent<GameSceneManager>();
  objects.dice = engine::GameObject::Create("DicesController")->AddComponent<DicesController>();
  objects.timer = engine::GameObject::Create("GameTimer")->AddComponent<GameTimer>();
  engine::GameObject* board = engine::ui::CreateRect("PlayerPositionsPanel", objects.canvas);
  board->AddComponent<PlayerPositionsPanel>();
  MainHUDPanel::Create(objects.canvas);
  DicesPanel::Create(objects.canvas);
  GameMessagePanel::Create(objects.canvas);
  GoalerPlayerPanel::Create(objects.canvas);
  PlayersPresentationPanel::Create(objects.canvas);
  EndGamePresentationPanel::Create(objects.canvas);
  TutorialMessagePanel::Create(objects.canvas);
  return objects;
}
