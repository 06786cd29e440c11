#include "match/scene/tutorial_message_panel.h"

#include "framework/ui/ui_manager.h"
#include "match/scene/game_timer.h"
#include "match/scene/last_made.h"
#include "platform/engine/device.h"

TutorialMessagePanel* TutorialMessagePanel::CurrentOrNull() { return FindPanel<TutorialMessagePanel>(); }

TutorialMessagePanel* TutorialMessagePanel::Create(engine::GameObject* parent) {
  engine::GameObject* numbers = engine::ui::CreateRect("PositionsNumberPanel", parent);
  numbers->SetActive(false);
  engine::GameObject* root = engine::ui::CreateRect("TutorialMessagePanel", parent, {}, {1080, 1920});
  auto* blocking = engine::ui::CreateImage("BlockingImage", root, engine::Color(0, 0, 0, 0.4f), {}, {1080, 1920});
  engine::GameObject* box = engine::ui::CreateRect("Content", root, {}, {900, 400});
  auto* text = engine::ui::CreateText("MessageText", box, "", 48, {}, {860, 360});
  engine::GameObject* tap = engine::ui::CreateRect("TapToContinue", box);
  engine::GameObject* dices = engine::ui::CreateRect("DicesTutorialPanel", root, {}, {900, 300});
  auto* dicesText = engine::ui::CreateText("Text", dices, "", 44, {}, {860, 260});
  dices->SetActive(false);
  auto* panel = root->AddComponent<TutorialMessagePanel>();
  panel->_messageText = text;
  panel->content = box;
  panel->blockingImage = blocking;
  panel->dicesTutorialPanel = dices;
  panel->dicesTutorialPanelText = dicesText;
  panel->positionsNumberPanel = numbers;
  panel->tapToContinueText = tap;
  panel->Close();
  return panel;
}

void TutorialMessagePanel::Awake() {
  Panel::Awake();
  LastMade<TutorialMessagePanel>::Set(this);
}

void TutorialMessagePanel::OnDestroy() {
  LastMade<TutorialMessagePanel>::Forget(this);
}

void TutorialMessagePanel::OnEnable() {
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

void TutorialMessagePanel::Place(TutorialMessagePosition position) {
  if (content) content->rectTransform().anchoredPosition = {0, static_cast<float>(static_cast<int>(position))};
}

void TutorialMessagePanel::SetText(const std::string& text, std::function<void()> onClickCallback,
                                   TutorialMessagePosition position) {
  if (_messageText) {
    _messageText->gameObject()->SetActive(true);
    _messageText->text = text;
  }
  if (dicesTutorialPanel) dicesTutorialPanel->SetActive(false);
  _onClickCallback = std::move(onClickCallback);
  Place(position);
  if (blockingImage) blockingImage->SetEnabled(true);
  Open();
  if (tapToContinueText) tapToContinueText->SetActive(true);
}

void TutorialMessagePanel::SetTextInDicesPanel(const std::string& text, std::function<void()> onClickCallback,
                                               TutorialMessagePosition position) {
  if (_messageText) _messageText->gameObject()->SetActive(false);
  if (dicesTutorialPanel) dicesTutorialPanel->SetActive(true);
  if (dicesTutorialPanelText) dicesTutorialPanelText->text = text;
  _onClickCallback = std::move(onClickCallback);
  Place(position);
  if (blockingImage) blockingImage->SetEnabled(true);
  Open();
}

void TutorialMessagePanel::SetPermanentText(const std::string& text, TutorialMessagePosition position, bool) {
  _onClickCallback = nullptr;
  if (_messageText) {
    _messageText->gameObject()->SetActive(true);
    _messageText->text = text;
  }
  if (dicesTutorialPanel) dicesTutorialPanel->SetActive(false);
  Place(position);
  if (blockingImage) blockingImage->SetEnabled(false);
  Open();
  if (tapToContinueText) tapToContinueText->SetActive(false);
}

void TutorialMessagePanel::SetPermanentText(const std::string& text, TutorialSteps, TutorialMessagePosition position) {
  SetPermanentText(text, position, false);
}

void TutorialMessagePanel::Remove() {
  _onClickCallback = nullptr;
  Close();
  HidePositionNumbers();
}

void TutorialMessagePanel::ShowPositionNumbers() {
  if (positionsNumberPanel) positionsNumberPanel->SetActive(true);
}

void TutorialMessagePanel::HidePositionNumbers() {
  if (positionsNumberPanel) positionsNumberPanel->SetActive(false);
}

void TutorialMessagePanel::OnPointerClick(engine::PointerEventData&) {
  Close();
  // The callback stays stored until the next message or Remove.
  if (_onClickCallback) {
    auto callback = _onClickCallback;
    callback();
  }
}
