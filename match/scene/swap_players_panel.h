#pragma once
// The swap phase's two views: the swap panel with its skip button, which checks a board swap
// asked by the slots and sends it (or the skip) as the swap command, and the bench icon on the
// board, which opens the figure chooser for a swap with the bench.

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/ui/panel.h"
#include "match/flow/match_events.h"
#include "platform/ui/ui.h"

class PlayerPosition;
class PlayerPositionsPanel;

class SwapPlayersPanel : public MirellFramework::UI::Panel,
                         public MirellFramework::IEventHandler<ReadyToSwapPlayersEvent>,
                         public MirellFramework::IEventHandler<SwapFigureInInventoryEvent>,
                         public MirellFramework::IEventHandler<SwapFigureOnBoardEvent>,
                         public MirellFramework::IEventHandler<EndGameEvent>,
                         public MirellFramework::IEventHandler<OnGameResetEvent> {
 public:
  engine::Ref<engine::Button> skipButton;
  // The slots of the last board swap sent.
  engine::Ref<PlayerPosition> position1, position2;
  PlayerType _playerType = PlayerType::NONE;
  bool _endGame = false;

  // Checks a board swap of two slots and sends it; true when the command was sent.
  bool TryToSwapPlayers(PlayerPosition* position1, PlayerPosition* position2);
  void DoSwap();
  void OnSkipButtonClicked();
  void OnConfirmButtonClicked();
  void OnCancelButtonClicked();

  void Handle(ReadyToSwapPlayersEvent& e) override;
  void Handle(SwapFigureInInventoryEvent& e) override;
  void Handle(SwapFigureOnBoardEvent& e) override;
  void Handle(EndGameEvent& e) override;
  // A rematch plays on in the same scene: board swaps are allowed again.
  void Handle(OnGameResetEvent& e) override;

  static SwapPlayersPanel* CurrentOrNull();
  // Builds the panel with its skip button under `parent`, hidden.
  static SwapPlayersPanel* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "SwapPlayersPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
};

// The bench icon of the board (its `swapIcon`): a drag of a slot over it, or a tap on it, opens
// the figure chooser for a swap with OWNER's bench.
class SwapIconPanel : public engine::Behaviour, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
 public:
  PlayerPositionsPanel* playerPositionsPanel = nullptr;
  engine::Ref<engine::Button> inventoryButton;

  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OpenInventory();
  const char* TypeName() const override { return "SwapIconPanel"; }

 protected:
  void Awake() override;
};
