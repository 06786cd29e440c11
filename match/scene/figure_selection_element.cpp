/*
 * Turns pointer input on one chooser card into a list scroll, a stat card or a command. Drag begin
 * decides once whether the gesture moves the figure or the list, and the later drag calls follow
 * that decision. A figure drag hides the card's figurine and moves a copy on the canvas; the
 * release removes the copies and, past the drop line, executes the placement or swap. The fields
 * describing figure, side and slot must be filled by the panel before any input arrives.
 */
#include "match/scene/figure_selection_element.h"

#include "framework/services/sound_manager.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_events.h"
#include "match/flow/match_facts.h"
#include "match/model/model_links.h"
#include "match/scene/player_position.h"

void FigureSelectionElement::Awake() {
  if (!parentCanvas) parentCanvas = gameObject()->GetComponentInParent<engine::Canvas>(true);
}

void FigureSelectionElement::UpdateFavoriteMarker() {
  if (engine::GameObject* marker = gameObject()->Find("Favorite")) marker->SetActive(isFavorite);
}

bool FigureSelectionElement::DropCondition(engine::Vector2 current) const {
  // With a canvas 1000 pixels high the line is 400: a drag begun at y 150 completes above y 250,
  // since 150 + 250 = 400 is not enough. Without a canvas the line is 0.
  engine::Canvas* canvas = parentCanvas.Get();
  const float pixelHeight = canvas ? canvas->pixelRect().height : 0;
  return beginPosition.y + current.y > pixelHeight / 2.5f;
}

engine::Vector2 FigureSelectionElement::ToCanvas(engine::Vector2 screen) const {
  engine::Vector2 local;
  engine::Canvas* canvas = parentCanvas.Get();
  if (canvas)
    engine::rects::ScreenPointToLocalPointInRectangle(canvas->gameObject(), screen, canvas->eventCamera(), local);
  return local;
}

engine::GameObject* FigureSelectionElement::CopyFigurine(const char* name) {
  engine::Canvas* canvas = parentCanvas.Get();
  engine::GameObject* original = figurine.Get();
  if (!canvas || !original) return nullptr;
  engine::GameObject* copy = engine::Instantiate(original, canvas->gameObject());
  copy->SetName(name);
  // The copy may be taken from a figurine that is already hidden, as the slot preview is, so it
  // has to be switched on here.
  copy->SetActive(true);
  engine::RectTransform& r = copy->rectTransform();
  r.anchorMin = r.anchorMax = {0.5f, 0.5f};
  r.sizeDelta = {300, 300};
  r.localRotation = engine::rects::WorldRotation(original);
  return copy;
}

void FigureSelectionElement::OnBeginDrag(engine::PointerEventData& e) {
  if (!parentCanvas) parentCanvas = gameObject()->GetComponentInParent<engine::Canvas>(true);
  isDragging = true;
  // Strictly between 45 and 135 degrees from the right, and upward.
  const engine::Vector2 move = e.position - e.pressPosition;
  isDraggingFigure = CanBeSelected && move.y > std::abs(move.x);
  // Until the owner has seen one of the two tutorial steps, an upward drag only scrolls, which
  // leaves the tap on the card as the way forward.
  if (_currentPlayerType == PlayerType::OWNER && MatchFacts::isTutorial() && canShowStatsCard) {
    UserPtr user = flow::UserOf(PlayerType::OWNER);
    if (user && !user->HasSeenRequiredTutorialStep(TutorialSteps::placeFigure) &&
        !user->HasSeenRequiredTutorialStep(TutorialSteps::checkFigureStats))
      isDraggingFigure = false;
  }
  if (!isDraggingFigure) {
    engine::events::ForwardBeginDrag(gameObject()->parent(), e);
    return;
  }
  engine::LogInfo("OnBeginDrag");
  if (!CanBeSelected) return;
  beginPosition = e.position;
  if (engine::GameObject* follow = CopyFigurine("Figure Dragging")) {
    follow->rectTransform().anchoredPosition = ToCanvas(e.position);
    ImageFollowMouse = follow;
  }
  if (figurine) figurine->SetActive(false);
  // A swap shows only the copy under the pointer; the half-transparent preview on the slot belongs
  // to placements.
  if (_isForSwap) return;
  if (engine::GameObject* preview = CopyFigurine("Figure End Dragging")) {
    if (PlayerPosition* slot = currentPlayerPosition.Get())
      engine::rects::SetWorldPosition(preview, engine::rects::WorldPosition(slot->gameObject()));
    if (auto* image = preview->GetComponent<engine::Image>()) image->color = engine::Color(1, 1, 1, 0.5f);
    // Hidden until OnDrag finds the pointer past the drop line.
    preview->SetActive(false);
    ImageEndDrag = preview;
  }
}

void FigureSelectionElement::OnDrag(engine::PointerEventData& e) {
  if (!isDraggingFigure) {
    engine::events::ForwardDrag(gameObject()->parent(), e);
    return;
  }
  if (!CanBeSelected) return;
  if (ImageFollowMouse) ImageFollowMouse->rectTransform().anchoredPosition = ToCanvas(e.position);
  if (ImageEndDrag) ImageEndDrag->SetActive(DropCondition(e.position));
}

void FigureSelectionElement::OnEndDrag(engine::PointerEventData& e) {
  if (!isDraggingFigure) {
    engine::events::ForwardEndDrag(gameObject()->parent(), e);
  } else if (CanBeSelected) {
    if (engine::AudioSource* sound = audioSource.Get()) sound->Stop();
    audioSource = nullptr;
    // Cards are reused for other figures, so the hidden figurine must come back even when the drop
    // is not completed.
    if (figurine) figurine->SetActive(true);
    if (ImageFollowMouse) engine::Destroy(ImageFollowMouse.Get());
    if (ImageEndDrag) engine::Destroy(ImageEndDrag.Get());
    ImageFollowMouse = nullptr;
    ImageEndDrag = nullptr;
    if (DropCondition(e.position)) CallDragCompletedAction();
  }
  isDragging = false;
}

void FigureSelectionElement::CallDragCompletedAction() {
  PlayerPosition* slot = currentPlayerPosition.Get();
  if (!slot) return;
  if (_isForSwap)
    AnnounceAndExecute<OnExecuteSwapFigureInInventoryCommand>(
        this, std::make_shared<SwapFigureInInventoryCommand>(_currentPlayerType, slot->position(), figure));
  else
    AnnounceAndExecute<OnExecutePlaceFigureOnBoardCommand>(
        this, std::make_shared<PlaceFigureOnBoardCommand>(_currentPlayerType, figure, slot->position()));
}

void FigureSelectionElement::OnPointerClick(engine::PointerEventData&) {
  // A click that arrives before the drag has ended must not open the stat card.
  if (isDragging) return;
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::CardSlide1, 1, 1);
  // The tutorial restriction concerns the owner's cards only. CanBeSelected is not asked, so a
  // figure that can't be afforded can still be inspected.
  if (_currentPlayerType != PlayerType::OWNER || canShowStatsCard)
    if (auto& show = ModelLinks::Current().showFigureStatsCard) show(flow::UserOf(_currentPlayerType), figure);
}
