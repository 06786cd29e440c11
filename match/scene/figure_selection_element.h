#pragma once
// One card of the figure chooser: dragged upward past the drop line it places its figure on the
// chooser's slot (or brings it in from the bench in a swap); tapped, it opens the figure card; a
// sideways or downward drag scrolls the list.

#include "match/model/figure.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui.h"

class PlayerPosition;

class FigureSelectionElement : public engine::Cloneable<FigureSelectionElement, engine::Behaviour>,
                               public engine::IPointerClickHandler,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler {
 public:
  FigurePtr figure;
  PlayerType _currentPlayerType = PlayerType::OWNER;
  bool _isForSwap = false;
  engine::Ref<PlayerPosition> currentPlayerPosition;
  engine::Vector2 beginPosition;
  engine::Ref<engine::GameObject> figurine;
  bool isFavorite = false;
  engine::Ref<engine::GameObject> ImageFollowMouse, ImageEndDrag;
  engine::Ref<engine::Canvas> parentCanvas;
  bool CanBeSelected = true;
  engine::Ref<engine::AudioSource> audioSource;
  bool canShowStatsCard = false;
  bool isDragging = false;
  bool isDraggingFigure = false;

  // Shows the child "Favorite" exactly when the figure is a favourite.
  void UpdateFavoriteMarker();
  // The drop line: begin height + current height (screen pixels) above the canvas's pixel height
  // divided by 2.5.
  bool DropCondition(engine::Vector2 current) const;
  // Executes the placement or the swap of a completed drop.
  void CallDragCompletedAction();

  void OnPointerClick(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  const char* TypeName() const override { return "FigureSelectionElement"; }

 protected:
  void Awake() override;

 private:
  engine::GameObject* CopyFigurine(const char* name);
  engine::Vector2 ToCanvas(engine::Vector2 screen) const;
};

// The three rows of pucks of one statistic of the figure card.
class SkillPanel : public engine::Cloneable<SkillPanel, engine::Behaviour> {
 public:
  std::vector<engine::Ref<engine::Image>> basePucks, hotPucks, coldPucks;
  const char* TypeName() const override { return "SkillPanel"; }
};
