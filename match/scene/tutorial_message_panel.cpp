/*
 * Builds the match's tutorial overlay and switches it between its kinds of message. The Set
 * methods fill the text, replace or clear the click callback, place the box and open the panel; a
 * click closes the panel and then runs the callback. Enabling and disabling the overlay pauses and
 * resumes the match timer. The hand is a child of the overlay, while the position numbers hang
 * beside it under the same parent and have to be hidden separately.
 */
#include "match/scene/tutorial_message_panel.h"

#include "framework/ui/ui_manager.h"
#include "framework/core/resources_cache.h"
#include "framework/services/text_translator.h"
#include "match/model/game_core.h"
#include "match/scene/game_timer.h"
#include "match/model/model_links.h"
#include "match/scene/last_made.h"
#include "match/scene/player_position.h"
#include "match/scene/player_positions_panel.h"
#include "match/scene/touch_icon_panel.h"
#include "platform/engine/device.h"

namespace {

// An object without an Image is left as it is. The picture takes no raycasts, so a touch on it
// goes to what lies behind.
void Dress(engine::GameObject* box, const char* sprite) {
  if (auto* image = box->GetComponent<engine::Image>()) {
    image->sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>(sprite);
    image->raycastTarget = false;
  }
}

void Style(engine::Text* text) {
  text->color = engine::Color::White();
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->resizeTextForBestFit = true;
  text->raycastTarget = false;
}

}  // namespace

TutorialMessagePanel* TutorialMessagePanel::CurrentOrNull() { return FindPanel<TutorialMessagePanel>(); }

TutorialMessagePanel* TutorialMessagePanel::Create(engine::GameObject* parent) {
  engine::GameObject* numbers = engine::ui::CreateRect("PositionsNumberPanel", parent);
  numbers->SetActive(false);
  engine::GameObject* root = engine::ui::CreateRect("TutorialMessagePanel", parent, {}, {1080, 1920});
  // Drawn and hit above the modal windows' canvas: the figure card's steps show over the card.
  auto* layer = root->AddComponent<engine::Canvas>();
  layer->overrideSorting = true;
  layer->sortingOrder = kSortingOrder;
  root->AddComponent<engine::GraphicRaycaster>();
  // The dim layer covers the taller screen shape too.
  auto* blocking = engine::ui::CreateImage("BlockingImage", root, engine::Color(0, 0, 0, 0.4f), {}, {1080, 2340});
  engine::GameObject* box = engine::ui::CreateImage("Content", root, engine::Color::White(), {}, {900, 400})->gameObject();
  Dress(box, "Tutorial/messageBox");
  auto* text = engine::ui::CreateText("MessageText", box, "", 44, {0, 20}, {820, 280});
  Style(text);
  // "Tap to continue" at the foot of the box, with a small pressing hand.
  engine::GameObject* tap = engine::ui::CreateRect("TapToContinue", box, {0, -160}, {600, 60});
  auto* tapText = engine::ui::CreateText("Text", tap, "", 30, {20, 0}, {520, 56});
  Style(tapText);
  tapText->color = engine::Color::FromRGBA8(242, 193, 78);
  MirellFramework::TextExtensions::Translate(tapText, "tutorial_tapToContinue");
  auto* tapHand = engine::ui::CreateImage("Hand", tap, engine::Color::White(), {-250, 0}, {44, 55});
  tapHand->sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("Tutorial/handTouch");
  tapHand->raycastTarget = false;
  engine::GameObject* dices = engine::ui::CreateImage("DicesTutorialPanel", root, engine::Color::White(), {}, {900, 300})->gameObject();
  Dress(dices, "Tutorial/diceBox");
  auto* dicesText = engine::ui::CreateText("Text", dices, "", 42, {0, -10}, {800, 240});
  Style(dicesText);
  dices->SetActive(false);
  TouchIconPanel* hand = TouchIconPanel::Create(root);
  auto* panel = root->AddComponent<TutorialMessagePanel>();
  panel->_messageText = text;
  panel->content = box;
  panel->blockingImage = blocking;
  panel->dicesTutorialPanel = dices;
  panel->dicesTutorialPanelText = dicesText;
  panel->positionsNumberPanel = numbers;
  panel->tapToContinueText = tap;
  panel->swipePanel = hand;
  panel->Close();
  return panel;
}

void TutorialMessagePanel::Awake() {
  Panel::Awake();
  // Paired with Forget in OnDestroy, so that the last-made record does not keep pointing at a
  // destroyed panel.
  LastMade<TutorialMessagePanel>::Set(this);
}

void TutorialMessagePanel::OnDestroy() {
  LastMade<TutorialMessagePanel>::Forget(this);
}

void TutorialMessagePanel::OnEnable() {
  // Both the clock and the timed action are held here, and OnDisable has to release both, or the
  // one left out would stay paused. Without a timer there is nothing to hold.
  if (GameTimer* timer = GameTimer::Find()) {
    timer->Pause();
    timer->PauseTimedAction();
  }
}

void TutorialMessagePanel::OnDisable() {
  if (GameTimer* timer = GameTimer::Find()) {
    timer->Resume();
    timer->ResumeTimedAction();
  }
}

// The main message's box picture shows with the main message only.
void TutorialMessagePanel::ShowMessageBox(bool shown) {
  // Only the picture component is switched. Deactivating the whole object would also take away its
  // children, the message text and the tap hint.
  if (engine::GameObject* box = content.Get())
    if (auto* image = box->GetComponent<engine::Image>()) image->SetEnabled(shown);
}

void TutorialMessagePanel::Place(TutorialMessagePosition position) {
  // The enum's value is the y offset itself: bottom gives -700, center 0, top 700. Only the main
  // box moves; the dice box is a child of the root and stays where it was built.
  if (content) content->rectTransform().anchoredPosition = {0, static_cast<float>(static_cast<int>(position))};
}

void TutorialMessagePanel::SetText(const std::string& text, std::function<void()> onClickCallback,
                                   TutorialMessagePosition position) {
  // A hand left from an earlier step is hidden here, so a caller that wants one with this message
  // must ask for it after this call.
  if (swipePanel) swipePanel->Hide();
  if (_messageText) {
    _messageText->gameObject()->SetActive(true);
    _messageText->text = text;
  }
  ShowMessageBox(true);
  if (dicesTutorialPanel) dicesTutorialPanel->SetActive(false);
  // The earlier callback is replaced even by an empty one, in which case a click only closes the
  // panel.
  _onClickCallback = std::move(onClickCallback);
  Place(position);
  if (blockingImage) blockingImage->SetEnabled(true);
  Open();
  if (tapToContinueText) tapToContinueText->SetActive(true);
}

// Shares the callback and the click path with SetText but puts the dice box in place of the main
// one. The main text and its box picture are switched off one by one, because the content object
// itself stays active.
void TutorialMessagePanel::SetTextInDicesPanel(const std::string& text, std::function<void()> onClickCallback,
                                               TutorialMessagePosition position) {
  if (_messageText) _messageText->gameObject()->SetActive(false);
  ShowMessageBox(false);
  if (dicesTutorialPanel) dicesTutorialPanel->SetActive(true);
  if (dicesTutorialPanelText) dicesTutorialPanelText->text = text;
  _onClickCallback = std::move(onClickCallback);
  Place(position);
  if (blockingImage) blockingImage->SetEnabled(true);
  Open();
}

void TutorialMessagePanel::SetPermanentText(const std::string& text, TutorialMessagePosition position, bool) {
  if (swipePanel) swipePanel->Hide();
  // Without this, a click that still reached the panel would run the callback of the message
  // before.
  _onClickCallback = nullptr;
  if (_messageText) {
    _messageText->gameObject()->SetActive(true);
    _messageText->text = text;
  }
  ShowMessageBox(true);
  if (dicesTutorialPanel) dicesTutorialPanel->SetActive(false);
  Place(position);
  // Among the overlay's pictures the dim layer is the one whose raycasts are not turned off in
  // this code, so disabling it is what lets touches through to the board.
  if (blockingImage) blockingImage->SetEnabled(false);
  Open();
  if (tapToContinueText) tapToContinueText->SetActive(false);
}

void TutorialMessagePanel::SetPermanentText(const std::string& text, TutorialSteps currentTutorial,
                                            TutorialMessagePosition position) {
  // The plain form goes first because it hides the hand; called after the swipe had started, it
  // would stop it.
  SetPermanentText(text, position, false);
  using BP = BoardPosition;
  struct Hint {
    TutorialSteps step;
    BP from, to;
    const char* label;
  };
  // One row for each step that has a swipe. A step without a row gets the text alone, and the
  // figure card is then left open.
  static constexpr Hint kHints[] = {
      {TutorialSteps::pass, BP::OWNER_DEFENDER_2, BP::OWNER_FORWARD_1, "pass from :"},
      {TutorialSteps::shotFromAttack, BP::OWNER_FORWARD_1, BP::PROXY_GOAL, "shot from attack :"},
      {TutorialSteps::shotFromDefense, BP::OWNER_DEFENDER_2, BP::PROXY_GOAL, "shot from defense :"},
      {TutorialSteps::interception, BP::OWNER_DEFENDER_2, BP::NONE, "interception :"},
      {TutorialSteps::swap, BP::OWNER_DEFENDER_1, BP::OWNER_DEFENDER_2, "swap from :"},
  };
  for (const Hint& hint : kHints) {
    if (hint.step != currentTutorial) continue;
    // The link may be unset, hence the test. It is called before the board is looked up, so the
    // card closes even if no board is found.
    if (auto& close = ModelLinks::Current().closeFigureStatsCard) close();
    PlayerPositionsPanel* board = PlayerPositionsPanel::CurrentOrNull();
    if (!board) return;
    PlayerPosition* from = board->GetPlayerPosition(hint.from);
    PlayerPosition* to = board->GetPlayerPosition(hint.to);
    if (!from) return;
    const engine::Vector2 start = engine::rects::LocalPosition(from->gameObject());
    // Without a target slot the swipe ends at the fixed point (0, -400). Without a starting slot
    // there is no swipe at all, only the text.
    const engine::Vector2 end = to ? engine::rects::LocalPosition(to->gameObject()) : engine::Vector2{0, -400};
    ShowSwipeIcon(start, end);
    engine::LogInfo(std::string(hint.label) + "(" + std::to_string(start.x) + ", " + std::to_string(start.y) + ")" + " to:" +
                    "(" + std::to_string(end.x) + ", " + std::to_string(end.y) + ")");
    return;
  }
}

void TutorialMessagePanel::ShowSwipeIcon(engine::Vector2 startPosition, engine::Vector2 endPosition) {
  if (swipePanel) swipePanel->ShowSwipe(startPosition, endPosition);
}

void TutorialMessagePanel::ShowTapIcon(engine::Vector2 position) {
  if (swipePanel) swipePanel->ShowTap(position);
}

void TutorialMessagePanel::ShowHandIcon(engine::Vector2 position, bool leftSide) {
  if (swipePanel) swipePanel->ShowHandOnly(position, leftSide);
}

// Ends a message without running its continuation: the callback is dropped before the panel
// closes. The numbers need their own call, since closing the overlay does not reach them.
void TutorialMessagePanel::Remove() {
  _onClickCallback = nullptr;
  Close();
  if (swipePanel) swipePanel->Hide();
  HidePositionNumbers();
}

void TutorialMessagePanel::ShowPositionNumbers() {
  engine::GameObject* numbers = positionsNumberPanel.Get();
  if (!numbers) return;
  // Each puck count of the owner's faceoff roll beside the slot it gives the puck to, placed
  // when the board is there.
  if (PlayerPositionsPanel* board = PlayerPositionsPanel::CurrentOrNull())
    for (int n = 1; n <= 5; ++n) {
      PlayerPosition* slot = board->GetPlayerPosition(GameCore::FaceoffPuckPosition(PlayerType::OWNER, n));
      if (!slot) continue;
      const std::string name = "Number" + std::to_string(n);
      // Labels are made once and found again by name, so on a later call "Number3" is only moved,
      // not created twice.
      engine::GameObject* number = numbers->Find(name);
      if (!number) {
        number = engine::ui::CreateImage(name, numbers, engine::Color::White(), {}, {84, 84})->gameObject();
        Dress(number, "Tutorial/positionNumber");
        auto* label = engine::ui::CreateText("Text", number, std::to_string(n), 48, {0, 2}, {80, 80});
        Style(label);
        label->color = engine::Color::FromRGBA8(14, 32, 58);
      }
      const engine::Vector2 at = engine::rects::LocalPosition(slot->gameObject());
      // The offset puts the number up and to the right of its slot: a slot at (100, -200) gets it
      // at (170, -130). It is worked out on each call, so the numbers follow slots that have moved
      // since.
      number->rectTransform().anchoredPosition = {at.x + 70, at.y + 70};
    }
  numbers->SetActive(true);
}

void TutorialMessagePanel::HidePositionNumbers() {
  if (positionsNumberPanel) positionsNumberPanel->SetActive(false);
}

void TutorialMessagePanel::OnPointerClick(engine::PointerEventData&) {
  // Closing comes first because the callback may open the next message, which a later Close would
  // shut again.
  Close();
  // The callback stays stored until the next message or Remove.
  if (_onClickCallback) {
    // The copy is what runs. The callback may call SetText or Remove, which replace the stored
    // function, and a std::function must not be destroyed while it is executing.
    auto callback = _onClickCallback;
    callback();
  }
}
