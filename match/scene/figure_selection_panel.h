#pragma once
// The figure chooser: slides up from the bottom of the board with the cards of the figures one
// side owns that fit one slot (favourites first, then the cheapest), their costs after the salary
// discount and, in red, those the side cannot take. It serves the placement of a figure on an
// empty slot and the swap of a board figure with one from the bench, and runs the first two
// steps of the tutorial match. It keeps each side's placed figures and points left from the
// match flow's events.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/ui/panel.h"
#include "match/flow/match_events.h"

class PlayerPosition;
class FigureSelectionElement;
class TutorialMessagePanel;

class FigureSelectionPanel : public MirellFramework::UI::Panel,
                             public MirellFramework::IEventHandler<PlaceFigureOnBoardEvent>,
                             public MirellFramework::IEventHandler<PlaceFigureOnBoardDoneEvent>,
                             public MirellFramework::IEventHandler<SwapFigureInInventoryEvent>,
                             public MirellFramework::IEventHandler<SwapFigureOnBoardEvent>,
                             public MirellFramework::IEventHandler<OnGameResetEvent> {
 public:
  engine::Ref<engine::Text> _instructionText;
  engine::Ref<engine::GameObject> _listContent;
  // The card template.
  engine::Ref<engine::GameObject> cardTemplate;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Text> pointsLeftValue;
  engine::Ref<engine::GameObject> _iceTransform, _bgTransform;
  engine::Ref<engine::ScrollRect> scroll;
  // The container that slides.
  engine::Ref<engine::GameObject> parent;
  float speed = 5;
  engine::Ref<PlayerPosition> _currentPlayerPosition;
  PlayerType _currentPlayerType = PlayerType::OWNER;
  bool _isForSwap = false;
  std::map<PlayerType, std::vector<uint32_t>> placedFigures;
  std::array<int, 2> pointsLeft{25, 25};
  // The cards of the list now shown, by figure id.
  std::map<uint32_t, engine::Ref<engine::GameObject>> _currentFigures;
  std::vector<uint32_t> availableFiguresId;
  TutorialMessagePanel* tutorialPanel = nullptr;
  int _currentUsed = 0;
  std::vector<engine::Ref<engine::GameObject>> _figureListElementList;

  void ShowOwnedFiguresList(PlayerType playerType, PlayerPosition* position, bool isForSwap);
  std::vector<FigurePtr> SortFigures() const;
  engine::GameObject* GetPlayerCard();
  void Show();
  void Hide();
  void UpdateFiguresPosition();
  void TriggerTutorial();
  void OnCloseButtonClicked();
  // The cost of a figure for the side after the salary discount of its placed figures.
  int CostFor(const Figure& figure, PlayerType side) const;
  // The container's vertical offset: 0 down, the panel's height up.
  float offset() const;
  float height() const;

  void Handle(PlaceFigureOnBoardEvent& e) override;
  void Handle(PlaceFigureOnBoardDoneEvent& e) override;
  void Handle(SwapFigureInInventoryEvent& e) override;
  void Handle(SwapFigureOnBoardEvent& e) override;
  void Handle(OnGameResetEvent& e) override;

  // The chooser of the scene's interface manager, else the one made last on this device.
  static FigureSelectionPanel* CurrentOrNull();
  // Builds the chooser (down) with its card template under `parent`.
  static FigureSelectionPanel* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "FigureSelectionPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  TutorialMessagePanel* Tutorial();
  void FillCard(engine::GameObject* card, const FigurePtr& figure, bool canShowStatsCard);
  void SetOffset(float value);
  engine::Task SlideIn();
  engine::Task SlideOut();
  engine::TaskHandle _slide;
  MirellFramework::Subscriptions subscriptions_;
};

// The quality's part of a mini card's picture name ("Locker/MiniCards/<quality>_..."); the
// special edition's pictures are "EDITION".
std::string MiniCardQualityName(int quality);
