/*
 * Turns events of the match flow into one input mode and one side on turn, and publishes a
 * UIStateChangeEvent when the mode changes. Each event handler picks its pair of side and mode and
 * hands it to Set. The GoToPanel command takes a separate path: it resolves its panel and switches
 * panels within one canvas layer. Awake and OnDestroy name the same command and the same eight
 * events, so an event added to one belongs in the other too.
 */
#include "match/scene/game_ui_manager.h"

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/core/object_extensions.h"
#include "match/model/game_core.h"
#include "platform/engine/device.h"

using MirellFramework::ApplicationController;

// The cast gives null both without a current manager and with one of another kind, so callers have
// to test the result.
GameUIManager* GameUIManager::CurrentOrNull() { return dynamic_cast<GameUIManager*>(MirellFramework::UI::UIManager::Current()); }

void GameUIManager::Awake() {
  UIManager::Awake();
  ApplicationController::Commands().RegisterHandler<MirellFramework::UI::GoToPanel>(this);
  auto& events = ApplicationController::Events();
  events.Subscribe<ChooseMovePositionEvent>(this);
  events.Subscribe<MovePositionChosenEvent>(this);
  events.Subscribe<ShowIntervenantEvent>(this);
  events.Subscribe<IntervenantChosenEvent>(this);
  events.Subscribe<ReadyToSwapPlayersEvent>(this);
  events.Subscribe<SwapFigureInInventoryEvent>(this);
  events.Subscribe<SwapFigureOnBoardEvent>(this);
  events.Subscribe<ChooseFaceOffPositionEvent>(this);
}

void GameUIManager::OnDestroy() {
  ApplicationController::Commands().UnregisterHandler<MirellFramework::UI::GoToPanel>(this);
  auto& events = ApplicationController::Events();
  events.Unsubscribe<ChooseMovePositionEvent>(this);
  events.Unsubscribe<MovePositionChosenEvent>(this);
  events.Unsubscribe<ShowIntervenantEvent>(this);
  events.Unsubscribe<IntervenantChosenEvent>(this);
  events.Unsubscribe<ReadyToSwapPlayersEvent>(this);
  events.Unsubscribe<SwapFigureInInventoryEvent>(this);
  events.Unsubscribe<SwapFigureOnBoardEvent>(this);
  events.Unsubscribe<ChooseFaceOffPositionEvent>(this);
}

engine::Canvas* GameUIManager::CreateModalWindowCanvas() {
  if (engine::GameObject* g = engine::Device::Current().world().Find(kModalWindowCanvas))
    if (auto* canvas = g->GetComponent<engine::Canvas>()) return canvas;
  // Reached when the scene lacks the named object, and also when the object is there but carries
  // no Canvas.
  return UIManager::CreateModalWindowCanvas();
}

void GameUIManager::currentUIState(UIState value) {
  if (value == _currentUIState) return;
  _currentUIState = value;
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<UIStateChangeEvent>(value, _playerTurn));
}

void GameUIManager::Set(PlayerType turn, UIState state) {
  // The side is stored first because currentUIState publishes _playerTurn with the new mode; the
  // other way round, listeners would get the previous side.
  _playerTurn = turn;
  currentUIState(state);
}

void GameUIManager::Handle(ChooseMovePositionEvent& e) {
  Set(GameCore::GameGetPlayerType(e.puckPosition), UIState::ChooseMovePosition);
}
void GameUIManager::Handle(MovePositionChosenEvent&) { Set(PlayerType::NONE, UIState::None); }
void GameUIManager::Handle(ShowIntervenantEvent& e) {
  // The first position decides the side. The empty test protects front(), which is undefined on an
  // empty container; an empty list still enters ChooseIntervenant, with NONE on turn.
  PlayerType side = e.intervenantsPosition.empty() ? PlayerType::NONE : GameCore::GameGetPlayerType(e.intervenantsPosition.front());
  Set(side, UIState::ChooseIntervenant);
}
void GameUIManager::Handle(IntervenantChosenEvent&) { Set(PlayerType::NONE, UIState::None); }
void GameUIManager::Handle(ReadyToSwapPlayersEvent& e) { Set(e.playerType, UIState::SwapPlayers); }
void GameUIManager::Handle(SwapFigureInInventoryEvent&) { Set(PlayerType::NONE, UIState::None); }
void GameUIManager::Handle(SwapFigureOnBoardEvent&) { Set(PlayerType::NONE, UIState::None); }
void GameUIManager::Handle(ChooseFaceOffPositionEvent& e) { Set(e.playerType, UIState::ChooseFaceoffPuckHolder); }

void GameUIManager::Execute(MirellFramework::UI::GoToPanel& command) {
  if (MirellFramework::UI::Panel* panel = command.panel.Get()) GoToPanel(panel);
}

void GameUIManager::GoToPanel(MirellFramework::UI::Panel* panel) {
  if (!panel) return;
  engine::Canvas* own = panel->parentCanvas();
  // A panel without a canvas counts as layer 0, here and in the loop. Going to a panel on layer 10
  // leaves open panels on layer 0 alone.
  const int layer = own ? own->sortingOrder : 0;
  for (MirellFramework::UI::Panel* other : GetPanels()) {
    engine::Canvas* canvas = other->parentCanvas();
    if ((canvas ? canvas->sortingOrder : 0) != layer) continue;
    if (other == panel)
      other->Open();
    else
      other->Close();
  }
}
