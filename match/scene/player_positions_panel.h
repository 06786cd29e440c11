#pragma once
// The board panel of the match scene: it holds the twelve board slots and the drag state they
// share, draws the local aim arrow, the confirmed arrow with its puck and the arrow that follows
// the peer's aim, previews the statistics of an aimed move, and shows the bench icon of the swap
// phase. The rules model places the puck along the confirmed arrow (SetPuckPosition).
//
// The panel is stretched over its parent with a centred pivot: its local frame has the board's
// centre at the origin, so the peer's aim point p mirrored as S - p (S, the size setting, is zero)
// is the reflection through the centre.

#include <map>
#include <optional>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/ui/panel.h"
#include "match/flow/match_events.h"
#include "match/model/game_core.h"
#include "match/scene/game_ui_manager.h"
#include "match/scene/scene_events.h"

class PlayerPosition;

using IntervenantGroups = std::optional<std::vector<IntervenantGroup>>;

class PlayerPositionsPanel : public MirellFramework::UI::Panel,
                             public MirellFramework::IEventHandler<ReadyToSwapPlayersEvent>,
                             public MirellFramework::IEventHandler<SwapFigureInInventoryEvent>,
                             public MirellFramework::IEventHandler<SwapFigureOnBoardEvent>,
                             public MirellFramework::IEventHandler<EndGameEvent>,
                             public MirellFramework::IEventHandler<MovePositionChosenEvent>,
                             public MirellFramework::IEventHandler<NewPuckPositionEvent>,
                             public MirellFramework::IEventHandler<UIStateChangeEvent>,
                             public MirellFramework::IEventHandler<OnShowCurrentIntervenantsEvent>,
                             public MirellFramework::IEventHandler<SyncArrowEvent> {
 public:
  // Arrow roots (at the arrow's start, turned toward its end) and their shafts (the shaft's
  // height is the drawn length).
  engine::Ref<engine::GameObject> arrowActionTransform, arrowConfirmedTransform;
  engine::Ref<engine::GameObject> arrowActionImageTransform, arrowConfirmedImageTransform;
  engine::Ref<engine::GameObject> arrowSyncTransform, arrowSyncImageTransform;
  engine::Ref<engine::GameObject> imageStopOnArrow;
  // The puck on the confirmed arrow, shown and hidden with its shaft.
  engine::Ref<engine::GameObject> puck;

  // The shared drag state of the slots.
  engine::Ref<PlayerPosition> dragSelectedStartPosition, dragSelectedEndPosition;
  // The puck holder's slot while it is lifted above the arrows.
  engine::Ref<PlayerPosition> firstPlayerPosition;
  std::vector<engine::Ref<PlayerPosition>> _playersPositions;
  std::map<BoardPosition, engine::Ref<PlayerPosition>> _playersPositionsByBoardPosition;

  // The bench icon of the swap phase (its `SwapIconPanel` opens the chooser for a bench swap).
  engine::Ref<engine::GameObject> swapIcon;
  bool canShowArrow = false;
  bool dragToSwap = false;
  bool dragToOpenInventory = false;
  UIState currentUIState = UIState::None;

  float _arrowAnimationSpeed = 2;
  Color32 ownerColor{66, 203, 245, 255};
  Color32 proxyColor{248, 88, 87, 255};
  // Divisors that place the puck along the confirmed arrow.
  float firstBlockDistance = 3.5f;
  float secondBlockDistance = 1.4f;
  float goalieBlockDistance = 1.2f;
  float goalieForwardDistance = 1.3f;

  // The aim updates sent to the peer.
  float nextTimeSyncArrow = 0;
  bool senthideArrowSync = false;
  engine::Vector2 lastMousePositionInRatio{0, 0};
  engine::Vector2 arrowSyncCurrentEndPosition, arrowSyncDesiredEndPosition;
  float syncSpeed = 5;

  PlayerPosition* GetPlayerPosition(BoardPosition position) const;
  const std::map<BoardPosition, engine::Ref<PlayerPosition>>& getPlayersPositions() const {
    return _playersPositionsByBoardPosition;
  }
  std::vector<PlayerPosition*> GetPlayerPositions() const;
  BoardPosition currentPuckHolder() const { return GameCore::instance().currentPuckPosition(); }

  // The local aim preview; publishes the aimed target for the peer (OWNER's aim only).
  void ShowPossibleIntervenants(BoardPosition positionEnd, const IntervenantGroups& intervenants);
  void SetCurrentIntervenants(BoardPosition positionEnd, const IntervenantGroups& intervenants);
  void ShowOpponentArrow(BoardPosition startPosition, BoardPosition endposition);
  void HideOpponentArrow();
  void DisplayPlayerArrow();
  void HidePlayerArrow();
  void ShowPuck();
  void HidePuck();

  // Step -1 when a defender shoots at the far goal, 0 otherwise.
  void SetPuckPosition(BoardPosition startPosition, BoardPosition endPosition);
  // Steps -1, 1, 2, 3: the puck at the shaft's height divided by the matching distance (its x
  // kept); any other step: at the arrow's start.
  void SetPuckPosition(int step);

  // Turns the arrow toward the end and stretches its shaft; points in the panel's frame.
  void SetArrowPositionFromLocalPoint(engine::GameObject* arrow, engine::GameObject* arrowimage,
                                      engine::Vector2 startpositionLocal, engine::Vector2 endpositionLocal);
  void SetArrowPositionFromScreenPoint(engine::GameObject* arrow, engine::GameObject* arrowimage,
                                       engine::Vector2 startpositionLocal, engine::Vector2 endpositionScreen);
  engine::TaskHandle AnimateConfirmedArrow(BoardPosition startPosition, BoardPosition endPosition, float delay);

  // The bench icon: shown when the swapping side is OWNER; never hidden by ShowSwapIcon.
  void ShowSwapIcon(PlayerType playerType);
  void HideSwapIcon();

  // The position as the other device sees it (1-7, 2-10, 3-9, 4-8, 5-12, 6-11), else NONE.
  static BoardPosition GetOppositeBoardPosition(BoardPosition position);
  engine::Vector2 getOppositePositionVector2(engine::Vector2 pos) const;

  // A point of the panel's frame for a screen point.
  engine::Vector2 ScreenToLocal(engine::Vector2 screen) const;
  // The local position of a slot (or of an object of the panel's frame) in the panel's frame.
  engine::Vector2 LocalPositionOf(const engine::GameObject* g) const;

  void Handle(ReadyToSwapPlayersEvent& e) override;
  void Handle(SwapFigureInInventoryEvent& e) override;
  void Handle(SwapFigureOnBoardEvent& e) override;
  void Handle(EndGameEvent& e) override;
  void Handle(MovePositionChosenEvent& e) override;
  void Handle(NewPuckPositionEvent& e) override;
  void Handle(UIStateChangeEvent& e) override;
  void Handle(OnShowCurrentIntervenantsEvent& e) override;
  void Handle(SyncArrowEvent& e) override;

  // Collects the slots among the panel's descendants (done when the panel is created).
  void CollectPlayerPositions();

  // The board panel of the scene's interface manager, else the one made last on this device.
  static PlayerPositionsPanel* CurrentOrNull();
  // Builds the board: the panel stretched over `parent`, the twelve slots, the arrows, the stop
  // marker and the bench icon.
  static PlayerPositionsPanel* Create(engine::GameObject* parent);

  const char* TypeName() const override { return "PlayerPositionsPanel"; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Task ConfirmedArrowRoutine(BoardPosition startPosition, BoardPosition endPosition, float delay);
  void LiftPuckHolder(PlayerPosition* slot);
  void PlaceAtPuckOf(engine::GameObject* arrowRoot, PlayerPosition* slot);
  void SetShaftColour(engine::GameObject* shaft, bool proxy);
  static bool Shows(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }
  static void SetShown(const engine::Ref<engine::GameObject>& g, bool shown) {
    if (g) g->SetActive(shown);
  }
  engine::TaskHandle _confirmedArrow;
  MirellFramework::Subscriptions subscriptions_;
};
