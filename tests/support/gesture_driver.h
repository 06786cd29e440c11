#pragma once
// Plays OWNER's side of a match on a headless device by injected gestures alone: taps and drags
// through the engine's input, at the screen points of the board's slots, the chooser's cards, the
// dice and the panels' buttons. It answers the match's questions to OWNER:
//   PlaceFigureOnBoardEvent   tap an open slot, drag the first card it may take up onto the board
//                             (for the centre forward, one that chooses the faceoff's target);
//   UIStateChangeEvent        aim from the puck holder and release (a move, a faceoff target),
//                             or drag a possible intervenant away from its place;
//   BeginDicesRollEvent       tap every die of OWNER that may be clicked, while the roll lasts;
//   ReadyToSwapPlayersEvent   in turn a board swap of the two wing forwards, the skip button, and
//                             a bench swap through the bench icon and the chooser;
//   ReadyToGoalerChoiceEvent  in turn the pass and the faceoff button;
// and it taps through a tutorial message that waits for a tap.
// An event only notes the question; Act(), called after each frame, answers it (the gestures step
// the frames they need). Its choices depend only on the match's state, so the same match gives
// the same gestures.
//
//   testing_support::GestureDriver driver(h);
//   while (!ended) { h.StepFrame(); driver.Act(); }

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "match/flow/match_events.h"
#include "match/flow/match_facts.h"
#include "match/model/game_core.h"
#include "match/model/user.h"
#include "match/scene/dice_component.h"
#include "match/scene/figure_selection_element.h"
#include "match/scene/figure_selection_panel.h"
#include "match/scene/game_message_panel.h"
#include "match/scene/game_ui_manager.h"
#include "match/scene/goaler_player_panel.h"
#include "match/scene/player_position.h"
#include "match/scene/player_positions_panel.h"
#include "match/scene/swap_players_panel.h"
#include "match/scene/tutorial_message_panel.h"
#include "platform/engine/headless.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/ui.h"

namespace testing_support {

class GestureDriver : public MirellFramework::IEventHandler<UIStateChangeEvent>,
                      public MirellFramework::IEventHandler<BeginDicesRollEvent>,
                      public MirellFramework::IEventHandler<PlaceFigureOnBoardEvent>,
                      public MirellFramework::IEventHandler<ReadyToSwapPlayersEvent>,
                      public MirellFramework::IEventHandler<ReadyToGoalerChoiceEvent>,
                      public MirellFramework::IEventHandler<ChooseMovePositionEvent>,
                      public MirellFramework::IEventHandler<HideDicesEvent> {
 public:
  using BP = BoardPosition;

  explicit GestureDriver(engine::HeadlessDevice& h) : h_(h), input_(h) {
    subscriptions_.Subscribe<UIStateChangeEvent>(this);
    subscriptions_.Subscribe<BeginDicesRollEvent>(this);
    subscriptions_.Subscribe<PlaceFigureOnBoardEvent>(this);
    subscriptions_.Subscribe<ReadyToSwapPlayersEvent>(this);
    subscriptions_.Subscribe<ReadyToGoalerChoiceEvent>(this);
    subscriptions_.Subscribe<HideDicesEvent>(this);
    subscriptions_.Subscribe<ChooseMovePositionEvent>(this);
  }

  // What the driver did, one line per answer, in order.
  std::vector<std::string> done;
  // Off: the events are noted and nothing is answered (a test then gestures itself).
  bool answering = true;

  // ---- gestures

  engine::InputSimulator& input() { return input_; }
  static PlayerPositionsPanel* Board() { return PlayerPositionsPanel::CurrentOrNull(); }
  static PlayerPosition* Slot(BP p) { return Board() ? Board()->GetPlayerPosition(p) : nullptr; }
  engine::Vector2 PointOf(const engine::GameObject* g) const { return input_.CenterOf(g); }
  engine::Vector2 PointOf(BP p) const { return input_.CenterOf(Slot(p)->gameObject()); }

  void Tap(const engine::GameObject* g) { input_.Tap(PointOf(g)); }
  void TapSlot(BP p) { input_.Tap(PointOf(p)); }
  // Press on `from`, move over `to`, release there: an aim, a faceoff target or a swap drag.
  void DragSlot(BP from, BP to, int steps = 6) { input_.Drag({PointOf(from), PointOf(to)}, steps); }
  void DragSlotTo(BP from, engine::Vector2 screen, int steps = 6) { input_.Drag({PointOf(from), screen}, steps); }
  void DragSlotBy(BP from, engine::Vector2 by, int steps = 6) {
    const engine::Vector2 at = PointOf(from);
    input_.Drag({at, at + by}, steps);
  }

  static std::vector<FigureSelectionElement*> Cards() {
    std::vector<FigureSelectionElement*> out;
    FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull();
    if (!chooser || !chooser->_listContent) return out;
    for (engine::GameObject* card : chooser->_listContent->children())
      if (card->activeSelf())
        if (auto* element = card->GetComponent<FigureSelectionElement>()) out.push_back(element);
    return out;
  }
  // The first card that may be dragged and lies on the screen; of a figure with the bonus when
  // one such card is there.
  FigureSelectionElement* FirstSelectableCard(BonusType preferred = BonusType::none) const {
    const float width = static_cast<float>(h_.device().facts().screenWidth);
    FigureSelectionElement* first = nullptr;
    for (FigureSelectionElement* card : Cards()) {
      const engine::Vector2 at = PointOf(card->gameObject());
      if (!card->CanBeSelected || at.x <= 0 || at.x >= width || at.y <= 0) continue;
      if (preferred != BonusType::none && card->figure->bonustype == preferred) return card;
      if (!first) first = card;
    }
    return first;
  }

  // Whether a press at the object's centre reaches it (or a child of it) first.
  bool Reachable(const engine::GameObject* target) const {
    auto hits = engine::UiSystem::Current().events().RaycastAll(PointOf(target));
    return !hits.empty() && (hits[0].gameObject == target || hits[0].gameObject->IsChildOf(target));
  }
  // As a player would: when the match message covers the object, taps it away; else waits a
  // little for the object to come free. Whether it is free.
  bool Reach(const engine::GameObject* target) {
    for (int frame = 0; frame < 120; ++frame) {
      if (Reachable(target)) return true;
      GameMessagePanel* message = GameMessagePanel::CurrentOrNull();
      auto hits = engine::UiSystem::Current().events().RaycastAll(PointOf(target));
      if (message && !hits.empty() && hits[0].gameObject->IsChildOf(message->gameObject())) {
        Note("message tap");
        Tap(target);
        continue;
      }
      h_.StepFrame();
    }
    return Reachable(target);
  }
  // Steps until the chooser stands up (at most a second).
  bool WaitChooserUp() {
    FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull();
    return chooser && h_.StepUntil([chooser] { return chooser->offset() >= chooser->height(); }, 120);
  }
  // Drags the card straight up to the board's middle, far past the drop line.
  void DragCardUp(FigureSelectionElement* card) {
    const engine::Vector2 from = PointOf(card->gameObject());
    const float middle = static_cast<float>(h_.device().facts().screenHeight) * 0.55f;
    input_.Drag({from, {from.x, from.y + 60}, {from.x, middle}}, 8);
  }

  // Taps a tutorial message that blocks the screen until it is tapped; whether there was one.
  bool TapTutorialMessage() {
    TutorialMessagePanel* tutorial = TutorialMessagePanel::CurrentOrNull();
    if (!tutorial || !tutorial->isOpen() || !tutorial->blockingImage || !tutorial->blockingImage->enabled() ||
        !tutorial->tapToContinueText || !tutorial->tapToContinueText->activeInHierarchy())
      return false;
    Note("tutorial tap");
    Tap(tutorial->gameObject());
    return true;
  }

  // Whether a tutorial message waits for a tap.
  static bool TutorialBlocks() {
    TutorialMessagePanel* tutorial = TutorialMessagePanel::CurrentOrNull();
    return tutorial && tutorial->isOpen() && tutorial->blockingImage && tutorial->blockingImage->enabled();
  }
  // Outside the tutorial every step counts as seen.
  static bool TutorialStepSeen(TutorialSteps step) {
    if (!MatchFacts::isTutorial()) return true;
    User* owner = MirellFramework::ApplicationController::Registry().Resolve<User>("OWNER");
    return !owner || owner->HasSeenRequiredTutorialStep(step);
  }

  // ---- answers

  void Act() {
    if (!answering) return;
    TapTutorialMessage();
    // An answer that found its way blocked is tried again after the next frame.
    if (placing_) placing_ = !Place();
    if (swapping_) swapping_ = !Swap(swapPreset_);
    if (goalie_) goalie_ = !Goalie();
    if (state_ && Turn(*state_)) state_.reset();
    if (rolling_) TapClickableDice();
  }

  void Handle(UIStateChangeEvent& e) override {
    if (e.playerTurn != PlayerType::OWNER) return;
    if (e.state == UIState::ChooseMovePosition || e.state == UIState::ChooseFaceoffPuckHolder ||
        e.state == UIState::ChooseIntervenant)
      state_ = e.state;
  }
  void Handle(BeginDicesRollEvent& e) override {
    if (e.playerType == PlayerType::OWNER) rolling_ = true;
  }
  void Handle(HideDicesEvent& e) override {
    if (e.playerType == PlayerType::OWNER) rolling_ = false;
  }
  void Handle(PlaceFigureOnBoardEvent& e) override {
    if (e.playerType == PlayerType::OWNER) placing_ = true;
  }
  void Handle(ReadyToSwapPlayersEvent& e) override {
    if (e.playerType != PlayerType::OWNER) return;
    swapping_ = true;
    swapPreset_ = e.presetPosition;
  }
  void Handle(ReadyToGoalerChoiceEvent& e) override {
    if (e.playerType == PlayerType::OWNER) goalie_ = true;
  }
  // The tutorial's moves each have their one target.
  void Handle(ChooseMovePositionEvent& e) override { presetTarget_ = e.presetTarget; }

 private:
  void Note(const std::string& line) { done.push_back(line); }

  // Each answer: true when it is given or no longer asked.
  bool Place() {
    PlayerPositionsPanel* board = Board();
    if (!board) return true;
    for (PlayerPosition* slot : board->GetPlayerPositions()) {
      if (!slot->canBeSelectedToPlaceFigure() || slot->positionPlayerType() != PlayerType::OWNER) continue;
      if (TutorialBlocks()) return false;
      FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull();
      const bool up = chooser && chooser->_currentPlayerPosition.Get() == slot && chooser->offset() >= chooser->height();
      if (!up) {
        if (!Reach(slot->gameObject())) return false;
        TapSlot(slot->position());
        if (!WaitChooserUp()) return false;
      }
      // The tutorial first has a card tapped, to read its figure's card through.
      if (!TutorialStepSeen(TutorialSteps::checkFigureStats)) {
        if (FigureSelectionElement* card = FirstSelectableCard()) {
          Note("card " + std::to_string(card->figure->id));
          Tap(card->gameObject());
        }
        return false;
      }
      // The centre forward takes a figure that chooses where the won faceoff's puck goes, if any.
      FigureSelectionElement* card = FirstSelectableCard(
          slot->position() == BP::OWNER_FORWARD_2 ? BonusType::chooseFaceoffPosition : BonusType::none);
      if (!card) return true;
      Note("place " + std::to_string(card->figure->id) + " on " + ToString(slot->position()));
      DragCardUp(card);
      return true;
    }
    return true;
  }

  // A target the puck can reach from the holder: the tutorial's target, else the far goal first,
  // then the forwards, the defenders and the goal of OWNER.
  std::optional<BP> Target() const {
    if (presetTarget_ != BP::NONE) return presetTarget_;
    const BP order[] = {BP::PROXY_GOAL,       BP::OWNER_FORWARD_2,  BP::OWNER_FORWARD_1, BP::OWNER_FORWARD_3,
                        BP::OWNER_DEFENDER_1, BP::OWNER_DEFENDER_2, BP::OWNER_GOAL};
    GameCore& core = GameCore::instance();
    for (BP target : order)
      if (target != core.currentPuckPosition() && core.GetMoveIntervenants(target)) return target;
    return std::nullopt;
  }

  bool Turn(UIState state) {
    PlayerPositionsPanel* board = Board();
    GameUIManager* ui = GameUIManager::CurrentOrNull();
    if (!board || !ui || ui->currentUIState() != state || ui->playerTurn() != PlayerType::OWNER) return true;
    if (state == UIState::ChooseIntervenant) {
      for (PlayerPosition* slot : board->GetPlayerPositions())
        if (slot->isPossibleIntervenant && slot->positionPlayerType() == PlayerType::OWNER) {
          if (!Reach(slot->gameObject())) return false;
          Note("intervene " + ToString(slot->position()));
          DragSlotBy(slot->position(), {0, 120});
          return true;
        }
      return true;
    }
    const BP holder = GameCore::instance().currentPuckPosition();
    std::optional<BP> target = Target();
    if (!target || !Slot(holder)) return true;
    if (!Reach(Slot(holder)->gameObject()) || !Reach(Slot(*target)->gameObject())) return false;
    Note(std::string(state == UIState::ChooseMovePosition ? "move " : "faceoff ") + ToString(holder) + " to " +
         ToString(*target));
    DragSlot(holder, *target);
    return true;
  }

  void TapClickableDice() {
    for (DiceComponent* die : h_.device().world().FindObjectsOfType<DiceComponent>()) {
      if (die->currentPlayerType != PlayerType::OWNER || !die->isClickable() || !die->gameObject()->activeInHierarchy())
        continue;
      if (!Reachable(die->gameObject())) continue;
      Note("die");
      Tap(die->gameObject());
      return;
    }
  }

  bool Goalie() {
    GoalerPlayerPanel* panel = nullptr;
    for (GoalerPlayerPanel* p : h_.device().world().FindObjectsOfType<GoalerPlayerPanel>(true)) panel = p;
    if (!panel || !panel->isOpen()) return true;
    const bool pass = goalieAnswers_ % 2 == 0;
    engine::GameObject* button = (pass ? panel->passButton : panel->faceOffButton)->gameObject();
    if (!Reach(button)) return false;
    ++goalieAnswers_;
    Note(pass ? "goalie pass" : "goalie faceoff");
    Tap(button);
    return true;
  }

  bool Skip() {
    SwapPlayersPanel* panel = SwapPlayersPanel::CurrentOrNull();
    if (!panel || !panel->isOpen() || !panel->skipButton) return true;
    if (!Reach(panel->skipButton->gameObject())) return false;
    Note("skip");
    Tap(panel->skipButton->gameObject());
    return true;
  }

  static bool SwapOpen() {
    GameUIManager* ui = GameUIManager::CurrentOrNull();
    return ui && ui->currentUIState() == UIState::SwapPlayers && ui->playerTurn() == PlayerType::OWNER;
  }

  bool Swap(BP preset) {
    PlayerPositionsPanel* board = Board();
    if (!board || !SwapOpen()) return true;
    if (preset != BP::NONE) {
      // The tutorial's step: the preset slot onto the other slot of its kind.
      for (PlayerPosition* other : board->GetPlayerPositions())
        if (other->position() != preset && other->positionPlayerType() == PlayerType::OWNER &&
            other->positionFigureType() == GameCore::GameGetFigureType(preset)) {
          if (!Reach(Slot(preset)->gameObject()) || !Reach(other->gameObject())) return false;
          Note("swap " + ToString(preset) + " with " + ToString(other->position()));
          DragSlot(preset, other->position());
          return true;
        }
      return true;
    }
    switch (swapAnswers_ % 3) {
      case 0:
        if (!Reach(Slot(BP::OWNER_FORWARD_1)->gameObject()) || !Reach(Slot(BP::OWNER_FORWARD_3)->gameObject())) return false;
        ++swapAnswers_;
        Note("swap OWNER_FORWARD_1 with OWNER_FORWARD_3");
        DragSlot(BP::OWNER_FORWARD_1, BP::OWNER_FORWARD_3);
        return true;
      case 1:
        if (!Skip()) return false;
        ++swapAnswers_;
        return true;
      default: break;
    }
    // The bench: a forward dragged onto the bench icon, then a card of the chooser.
    if (!board->swapIcon || !board->swapIcon->activeInHierarchy()) {
      ++swapAnswers_;
      return Skip();
    }
    if (!Reach(Slot(BP::OWNER_FORWARD_2)->gameObject()) || !Reach(board->swapIcon.Get())) return false;
    ++swapAnswers_;
    DragSlotTo(BP::OWNER_FORWARD_2, PointOf(board->swapIcon.Get()));
    FigureSelectionElement* card = WaitChooserUp() ? FirstSelectableCard() : nullptr;
    if (card) {
      Note("bench " + std::to_string(card->figure->id) + " for OWNER_FORWARD_2");
      DragCardUp(card);
      return true;
    }
    FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull();
    if (chooser && chooser->_closeButton) Tap(chooser->_closeButton->gameObject());
    h_.StepUntil([chooser] { return chooser->offset() <= 0; }, 120);
    Skip();
    return true;
  }

  engine::HeadlessDevice& h_;
  engine::InputSimulator input_;
  MirellFramework::Subscriptions subscriptions_;
  std::optional<UIState> state_;
  bool rolling_ = false, placing_ = false, swapping_ = false, goalie_ = false;
  BP swapPreset_ = BP::NONE, presetTarget_ = BP::NONE;
  int swapAnswers_ = 0, goalieAnswers_ = 0;
};

}  // namespace testing_support
