#pragma once
// The match scene's interface manager: besides the panels and the overlay canvases, the board's
// input mode and the side that is to act in it, both taken from the match flow's events, and the
// GoToPanel command of the scene.

#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/ui/go_to_panel.h"
#include "framework/ui/ui_manager.h"
#include "match/flow/match_events.h"

// The board's input mode.
enum class UIState : int { None = 0, ChooseMovePosition = 1, ChooseIntervenant = 2, SwapPlayers = 3, ChooseFaceoffPuckHolder = 4 };

// The board's input mode changed; the side that is to act in it.
class UIStateChangeEvent : public MirellFramework::Event {
 public:
  UIStateChangeEvent(UIState s, PlayerType turn) : state(s), playerTurn(turn) {}
  UIState state;
  PlayerType playerTurn;
};

class GameUIManager : public MirellFramework::UI::UIManager,
                      public MirellFramework::ICommandHandler<MirellFramework::UI::GoToPanel>,
                      public MirellFramework::IEventHandler<ChooseMovePositionEvent>,
                      public MirellFramework::IEventHandler<MovePositionChosenEvent>,
                      public MirellFramework::IEventHandler<ShowIntervenantEvent>,
                      public MirellFramework::IEventHandler<IntervenantChosenEvent>,
                      public MirellFramework::IEventHandler<ReadyToSwapPlayersEvent>,
                      public MirellFramework::IEventHandler<SwapFigureInInventoryEvent>,
                      public MirellFramework::IEventHandler<SwapFigureOnBoardEvent>,
                      public MirellFramework::IEventHandler<ChooseFaceOffPositionEvent> {
 public:
  static constexpr const char* kModalWindowCanvas = "CANVAS:ModalWindow";

  UIState currentUIState() const { return _currentUIState; }
  // A new mode is stored and announced with the side on turn; the same mode announces nothing.
  void currentUIState(UIState value);
  PlayerType playerTurn() const { return _playerTurn; }

  // Opens the panel and closes every other registered panel on a canvas of its sorting order.
  void GoToPanel(MirellFramework::UI::Panel* panel);

  // The canvas of the scene's object "CANVAS:ModalWindow" (made by the base when the scene has
  // none).
  engine::Canvas* CreateModalWindowCanvas() override;

  void Execute(MirellFramework::UI::GoToPanel& command) override;
  void Handle(ChooseMovePositionEvent& e) override;
  void Handle(MovePositionChosenEvent& e) override;
  void Handle(ShowIntervenantEvent& e) override;
  void Handle(IntervenantChosenEvent& e) override;
  void Handle(ReadyToSwapPlayersEvent& e) override;
  void Handle(SwapFigureInInventoryEvent& e) override;
  void Handle(SwapFigureOnBoardEvent& e) override;
  void Handle(ChooseFaceOffPositionEvent& e) override;

  // The match scene's manager, none outside the match scene.
  static GameUIManager* CurrentOrNull();
  const char* TypeName() const override { return "GameUIManager"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Set(PlayerType turn, UIState state);
  UIState _currentUIState = UIState::None;
  PlayerType _playerTurn = PlayerType::NONE;
};
