#pragma once
// One board slot: the figure placed on a position (seen from behind on OWNER's side, from the
// front on PROXY's), the puck while that figure holds it, the ring that highlights the slot, a
// stat panel and an action text. The slot turns the player's presses, drags and taps into match
// commands (aims, faceoff targets, intervenants, swaps, the chooser and the figure card).

#include <memory>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "match/flow/match_events.h"
#include "match/model/figure.h"
#include "match/scene/game_ui_manager.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui.h"

class PlayerPositionsPanel;

// The statistic a slot's stat panel shows.
enum class StatType : int { none = 0, shot, pass, faceoff, shotBlock, interception, shortPass, longPass, points };
std::string ToString(StatType value);

// A few sprites that fly out of the slot and fade.
class SlotParticles : public engine::Behaviour {
 public:
  void Play();
  bool isPlaying() const { return _running.IsRunning(); }
  const char* TypeName() const override { return "SlotParticles"; }

 private:
  engine::Task Burst();
  engine::TaskHandle _running;
};

class PlayerPosition : public engine::Behaviour,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerClickHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler,
                       public MirellFramework::IEventHandler<ChooseMovePositionEvent>,
                       public MirellFramework::IEventHandler<MovePositionChosenEvent>,
                       public MirellFramework::IEventHandler<ShowIntervenantEvent>,
                       public MirellFramework::IEventHandler<IntervenantChosenEvent>,
                       public MirellFramework::IEventHandler<ReadyToSwapPlayersEvent>,
                       public MirellFramework::IEventHandler<EndGameEvent>,
                       public MirellFramework::IEventHandler<OnGameResetEvent>,
                       public MirellFramework::IEventHandler<UIStateChangeEvent>,
                       public MirellFramework::IEventHandler<PlaceFigureOnBoardEvent>,
                       public MirellFramework::IEventHandler<PlaceFigureOnBoardDoneEvent>,
                       public MirellFramework::IEventHandler<SwapFigureInInventoryEvent>,
                       public MirellFramework::IEventHandler<SwapFigureOnBoardEvent>,
                       public MirellFramework::IEventHandler<ChooseFaceOffPositionEvent> {
 public:
  BoardPosition _position = BoardPosition::NONE;
  engine::Ref<engine::Image> _highlight;
  engine::Ref<engine::Image> _playerImage;
  engine::Ref<engine::GameObject> _puckImage;
  engine::Ref<engine::GameObject> statPanel;
  engine::Ref<engine::Image> statPanelImage;
  engine::Ref<engine::Text> statText, statValue;
  engine::Ref<engine::Text> actionText;
  engine::Ref<SlotParticles> selectionParticulesBlue, selectionParticulesRed;
  Color32 ownerColor{27, 53, 88, 255};
  Color32 proxyColor{88, 27, 36, 255};
  FigurePtr currentFigure;
  engine::Ref<engine::GameObject> imageStop;
  UIState _currentUIState = UIState::None;
  PlayerType _playerTurn = PlayerType::OWNER;
  PlayerPositionsPanel* _playerPositionsPanel = nullptr;
  bool _isOwnerPosition = false;
  engine::Vector2 _beginPosition;
  bool _canBeSelectedToPlaceFigure = false;
  engine::Ref<engine::AudioSource> _audioSource;
  Color32 _ownerColor{66, 203, 245, 255};
  Color32 _proxyColor{248, 88, 87, 255};
  float _lerpSpeed = 10;
  BoardPosition _presetTutorialTarget = BoardPosition::NONE;
  BoardPosition _swapPresetPosition = BoardPosition::NONE;
  bool isPossibleIntervenant = false;
  bool PosSet = false;

  BoardPosition position() const { return _position; }
  bool hasPuck() const { return _hasPuck; }
  void hasPuck(bool value);
  engine::GameObject* puckTransform() const { return _puckImage.Get(); }
  PlayerType positionPlayerType() const;
  FigureType positionFigureType() const;
  engine::Animation* playerImageAnimationComponent();
  bool canBeSelectedToPlaceFigure() const { return _canBeSelectedToPlaceFigure; }
  // The ring's colour now (for tests and the board's screenshots).
  engine::Color highlightColor() const;

  void SetCurrentFigure(FigurePtr figure, bool animate);
  void SetHighlight(bool isON);
  void SetHighlightColor(PlayerType type, int transparency);
  void SetTransparency(engine::Color color, int transparency);
  void SetGlowHighLight(bool isON);
  void ShowActionText(const std::string& text);
  void HideActionText();
  void ShowStat(StatType stat);
  void HideStat();
  void ResetPos();
  // Whether the slot takes pointer events (a dragged slot lets them through to the slots below).
  void SetReceivesPointer(bool receives);
  bool receivesPointer() const;

  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  void Handle(ChooseMovePositionEvent& e) override;
  void Handle(MovePositionChosenEvent& e) override;
  void Handle(ShowIntervenantEvent& e) override;
  void Handle(IntervenantChosenEvent& e) override;
  void Handle(ReadyToSwapPlayersEvent& e) override;
  void Handle(EndGameEvent& e) override;
  void Handle(OnGameResetEvent& e) override;
  void Handle(UIStateChangeEvent& e) override;
  void Handle(PlaceFigureOnBoardEvent& e) override;
  void Handle(PlaceFigureOnBoardDoneEvent& e) override;
  void Handle(SwapFigureInInventoryEvent& e) override;
  void Handle(SwapFigureOnBoardEvent& e) override;
  void Handle(ChooseFaceOffPositionEvent& e) override;

  // Builds a slot for the position under the board panel at a local point, with its ring, figure
  // art, puck, stat panel, action text and particles.
  static PlayerPosition* Create(engine::GameObject* parent, BoardPosition position, engine::Vector2 at);

  const char* TypeName() const override { return "PlayerPosition"; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  bool TurnGuard() const;
  bool SideRule() const;
  bool OwnTurn() const { return _playerTurn == positionPlayerType(); }
  bool Dragging() const;
  void PlayParticles();
  void ReturnToRest();
  void FollowPointer(engine::Vector2 screen, engine::PointerEventData& e);
  engine::Task GlowHighLight();
  engine::Task GlowHighLightOnSelect();
  engine::Task GenericGlowHighLight();
  engine::Task LerpFigureImage();
  engine::Task PlayInterceptAnimation();

  bool _hasPuck = false;
  engine::Ref<engine::Animation> _imageAnimation;
  engine::TaskHandle _blink, _placementPulse, _intervenantPulse, _flyIn, _intercept;
  MirellFramework::Subscriptions subscriptions_;
};
