/*
 * Draws one achievement as a list row, follows its changes and passes the player's claim on to it.
 * UpdateElement is the centre: it drops the old listener, binds to the current achievement, then
 * sets texts, sprites and panels from its state, and the change event leads back into it. The
 * achievement's previousState and the row's own list of announced keys decide together whether the
 * bottom menu is told again. A claim does not redraw the row directly; that is left to the change
 * event. The template at the end builds the widgets and fills the references that drawing relies
 * on.
 */
#include "menus/progress/achievement_entry_ui_list.h"

#include <algorithm>

#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "menus/bottom_menu.h"
#include "menus/progress/progress_widgets.h"

using namespace progress_widgets;

namespace {

// Config holds one target per level, and Collected is the index of the next one. The clamp keeps
// the index within 0 to 2: with Collected 1 this is Config[1], and with all three collected it
// stays at Config[2].
int TargetOf(const Achievement& a) { return a.Config[static_cast<size_t>(std::clamp(a.Collected, 0, 2))]; }

}  // namespace

bool AchievementEntryUIListElement::LowerIsBetter(Achievements type) {
  return type == Achievements::Training || type == Achievements::ChampionsRoad || type == Achievements::BeProud;
}

// Turns a result where less is better into level steps: the maximum is the level being played for,
// the value is the last level reached. With Collected 1 and a target of 30, a result of 25 gives
// {2, 2} and a result of 40 gives {2, 1}.
std::pair<int, int> AchievementEntryUIListElement::LevelBar(const Achievement& a) {
  if (a.Collected >= 3) return {0, 0};
  const int target = TargetOf(a);
  // At level 0 a Current of 0 means there is no result yet. Without the second condition it would
  // pass as below the target and fill the bar at once; here it gives {1, 0}.
  const bool reached = a.Current() <= target && (a.Collected != 0 || a.Current() != 0);
  return {a.Collected + 1, reached ? a.Collected + 1 : a.Collected};
}

void AchievementEntryUIListElement::OnDisable() { Unbind(); }

void AchievementEntryUIListElement::OnDestroy() { Unbind(); }

// The listener is removed from copyData, not from Data(), because the row may already have been
// given another achievement. The id goes back to -1 and the pointer is released, so a second call
// in a row does nothing.
void AchievementEntryUIListElement::Unbind() {
  if (copyData && listener_ >= 0) copyData->RemoveOnAchievementChange(listener_);
  listener_ = -1;
  copyData.reset();
}

bool AchievementEntryUIListElement::Announced(const std::string& name) const {
  return achievementsList && std::find(achievementsList->begin(), achievementsList->end(), name) != achievementsList->end();
}

void AchievementEntryUIListElement::Forget(const std::string& name) {
  // Removes each copy of the key; a key that was not announced changes nothing.
  if (achievementsList) std::erase(*achievementsList, name);
}

void AchievementEntryUIListElement::SetBar(int maximum, int value) {
  engine::Slider* bar = _progressBar.Get();
  if (!bar) return;
  // The limits are set before the value, so the value meets the range of this achievement and not
  // that of the one drawn before.
  bar->minValue = 0;
  bar->maxValue = static_cast<float>(maximum);
  bar->SetValueWithoutNotify(static_cast<float>(value));
}

void AchievementEntryUIListElement::UpdateElement() {
  // Unbinding comes first, even when there turns out to be no data. Otherwise each redraw would
  // leave one more listener behind, and a reused row would still answer to its former achievement.
  Unbind();
  const AchievementPtr achi = Data();
  if (!achi) return;
  copyData = achi;
  const std::string key = ToString(achi->Type);
  // The achievement has left the claimable state since it was last drawn, so its key is dropped
  // and the next claimable level can be announced again.
  if (achi->previousState == Achievement::State::AskedToGrab && achi->currentState != Achievement::State::AskedToGrab)
    Forget(key);
  engine::Ref<AchievementEntryUIListElement> self(this);
  // The callback holds a reference it checks, not a bare pointer, since the achievement can
  // outlive the row. The redraw it starts replaces this very listener with a new one.
  listener_ = achi->AddOnAchievementChange([self] {
    if (AchievementEntryUIListElement* row = self.Get()) row->UpdateElement();
  });

  if (_name) _name->text = achi->Name;
  if (_subtitle) _subtitle->text = achi->SubTitle;
  // Collected counts the lit pucks from the first: a value of 2 lights pucks 0 and 1 and leaves
  // the third grey.
  for (int i = 0; i < 3; ++i)
    if (engine::Image* puck = _pucks[static_cast<size_t>(i)].Get()) puck->sprite = i < achi->Collected ? _pucksLighted : _puckGrayed;

  engine::Image* back = _bg.Get();
  engine::Image* pucksBack = _bgPucks.Get();
  const int progress = achi->Current();
  switch (achi->currentState) {
    case Achievement::State::InProgress: {
      if (back) back->sprite = _bgNotCompleted;
      if (pucksBack) pucksBack->sprite = _bgPucksNotCompleted;
      Show(_completedPanel, false);
      Show(_rewardPanel, true);
      if (_buttonRewards) _buttonRewards->SetInteractable(false);
      Show(_collectText, false);
      Show(_ratioPanel, true);
      // For a lower-is-better achievement the bar and ratio set here are provisional; the block
      // after the switch replaces them with levels.
      SetBar(TargetOf(*achi), progress);
      ShowBarParts(_progressBar.Get(), true, true);
      Show(_progressBarGlow, false);
      if (engine::Slider* bar = _progressBar.Get(); bar && _ratioText)
        _ratioText->text = std::to_string(static_cast<int>(bar->value())) + " / " + std::to_string(static_cast<int>(bar->maxValue));
      if (_tickets) _tickets->text = "+" + std::to_string(achi->Tickets());
      break;
    }
    case Achievement::State::AskedToGrab: {
      // Each redraw in the claimable state comes through here, so the key list is what keeps one
      // reward from being queued several times. The key is stored only once the menu was found; if
      // it was not, the next redraw tries again.
      if (!Announced(key)) {
        if (BottomMenu* menu = MirellFramework::ApplicationController::Registry().Resolve<BottomMenu>("BottomMenu")) {
          menu->EnqueueAchievementNotif();
          if (!achievementsList) achievementsList.emplace();
          achievementsList->push_back(key);
          menu->RefreshNewPlayerNotif();
        }
      }
      if (back) back->sprite = _bgCompleted;
      if (pucksBack) pucksBack->sprite = _bgPucksCompleted;
      Show(_completedPanel, false);
      Show(_rewardPanel, true);
      if (_buttonRewards) _buttonRewards->SetInteractable(true);
      Show(_collectText, true);
      Show(_ratioPanel, true);
      SetBar(TargetOf(*achi), progress);
      ShowBarParts(_progressBar.Get(), true, false);
      Show(_progressBarGlow, true);
      // Written from the raw numbers rather than read back from the bar, unlike the in-progress
      // case.
      if (_ratioText) _ratioText->text = std::to_string(progress) + " / " + std::to_string(TargetOf(*achi));
      if (_tickets) _tickets->text = std::to_string(achi->Tickets());
      break;
    }
    // The claim button, collect text, bar and glow are left as they are: they sit inside the
    // reward and ratio panels, which are hidden here.
    case Achievement::State::Completed:
      if (back) back->sprite = _bgCompleted;
      if (pucksBack) pucksBack->sprite = _bgPucksCompleted;
      Show(_completedPanel, true);
      Show(_rewardPanel, false);
      Show(_ratioPanel, false);
      break;
  }
  // Raw progress would fill the bar the wrong way round when a smaller result is better, so levels
  // overwrite what the switch has set. A row at level 1 that has reached its next target reads "2
  // / 2". Completed rows are skipped because their ratio panel is hidden.
  if (LowerIsBetter(achi->Type) && achi->currentState != Achievement::State::Completed) {
    const auto [maximum, value] = LevelBar(*achi);
    SetBar(maximum, value);
    if (engine::Slider* bar = _progressBar.Get(); bar && _ratioText)
      _ratioText->text = std::to_string(static_cast<int>(bar->value())) + " / " + std::to_string(static_cast<int>(bar->maxValue));
  }
  // Must stay after the comparison at the top, which needs the state of the last drawing. The
  // value is kept on the achievement itself, so it survives a change of row.
  achi->previousState = achi->currentState;
}

void AchievementEntryUIListElement::OnButtonRewards() {
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::VORA_LVL_UP_Sfx, 1, 1);
  const AchievementPtr achi = Data();
  if (!achi) return;
  // Forgotten before GrabDone so that a redraw set off by the claim starts afresh. If the next
  // level is claimable straight away, the state goes from AskedToGrab to AskedToGrab, and the
  // check in UpdateElement would not drop the key.
  Forget(ToString(achi->Type));
  achi->GrabDone();
}

// ---------------------------------------------------------------- the row's layout

engine::TemplateRef MakeAchievementEntryTemplate() {
  return engine::MakeTemplate("AchievementEntry", [](engine::GameObject& row) {
    const float w = 1000, h = 280;
    row.rectTransform().sizeDelta = {w, h};
    // The list's layout controls the height of its children and takes it from this value, not from
    // sizeDelta.
    row.AddComponent<engine::LayoutElement>()->preferredHeightValue = h;
    auto* back = row.AddComponent<engine::Image>();
    back->type = engine::ImageType::Sliced;
    auto* element = row.AddComponent<AchievementEntryUIListElement>();
    element->_bg = engine::Ref<engine::Image>(back);
    element->_bgNotCompleted = Sprite("UI/Achievements/row");
    element->_bgCompleted = Sprite("UI/Achievements/rowCompleted");
    element->_bgCollected = element->_bgCompleted;
    back->sprite = element->_bgNotCompleted;
    const engine::Color ink = engine::Color::FromRGBA8(14, 32, 58);

    auto* pucksBack = Picture(&row, "Pucks", "UI/Achievements/pucksBack", {-395, 0}, {170, 240});
    pucksBack->type = engine::ImageType::Sliced;
    element->_bgPucks = engine::Ref<engine::Image>(pucksBack);
    // The picture's starting sprite is kept, so that a row which showed a claimable achievement
    // can go back to it.
    element->_bgPucksNotCompleted = pucksBack->sprite;
    element->_bgPucksCompleted = Sprite("UI/Achievements/pucksBackCompleted");
    element->_puckGrayed = Sprite("UI/Achievements/puckGrey");
    element->_pucksLighted = Sprite("UI/Achievements/puckLit");
    // The offsets are -70, 0 and 70, so the puck of the first level sits lowest and the row lights
    // up from the bottom.
    for (int i = 0; i < 3; ++i) {
      auto* puck = Picture(pucksBack->gameObject(), "Puck" + std::to_string(i + 1), "", {0, -70.0f + 70.0f * static_cast<float>(i)}, {110, 62});
      puck->sprite = element->_puckGrayed;
      puck->preserveAspect = true;
      element->_pucks[static_cast<size_t>(i)] = engine::Ref<engine::Image>(puck);
    }

    element->_name = engine::Ref<engine::Text>(
        Label(&row, "Name", 42, {-20, 84}, {560, 60}, engine::TextAnchor::MiddleLeft, ink));
    element->_name->fontStyle = engine::FontStyle::Bold;
    element->_subtitle = engine::Ref<engine::Text>(
        Label(&row, "Subtitle", 32, {-20, 10}, {560, 84}, engine::TextAnchor::UpperLeft, ink));

    // Glow, bar and ratio text are children of this one object, which lets UpdateElement hide them
    // together.
    engine::GameObject* ratio = engine::ui::CreateRect("RatioPanel", &row, {-20, -82}, {560, 70});
    element->_ratioPanel = engine::Ref<engine::GameObject>(ratio);
    auto* glow = Picture(ratio, "ProgressBarGlow", "UI/Challenges/glow", {-80, 0}, {420, 64});
    glow->type = engine::ImageType::Sliced;
    element->_progressBarGlow = engine::Ref<engine::GameObject>(glow->gameObject());
    element->_progressBar = engine::Ref<engine::Slider>(
        Bar(ratio, {-80, 0}, {380, 36}, "UI/Challenges/barBack", "UI/Challenges/barFill"));
    element->_ratioText = engine::Ref<engine::Text>(
        Label(ratio, "RatioText", 32, {200, 0}, {160, 50}, engine::TextAnchor::MiddleCenter, ink));

    // The claim button is the reward plate on the right.
    auto* plate = Picture(&row, "RewardPanel", "UI/Challenges/reward", {370, -10}, {220, 200});
    // The plate is also the button's surface, so it has to receive touches.
    plate->raycastTarget = true;
    element->_rewardPanel = engine::Ref<engine::GameObject>(plate->gameObject());
    auto* claim = plate->gameObject()->AddComponent<engine::Button>();
    claim->targetGraphic = engine::Ref<engine::Graphic>(plate);
    element->_buttonRewards = engine::Ref<engine::Button>(claim);
    engine::Ref<AchievementEntryUIListElement> self(element);
    claim->onClick.AddListener([self] {
      if (AchievementEntryUIListElement* e = self.Get()) e->OnButtonRewards();
    });
    Picture(plate->gameObject(), "Ticket", "UI/TopMenu/ticket", {0, 46}, {72, 72})->preserveAspect = true;
    element->_tickets = engine::Ref<engine::Text>(
        Label(plate->gameObject(), "Tickets", 40, {0, -24}, {190, 56}, engine::TextAnchor::MiddleCenter, ink));
    element->_tickets->fontStyle = engine::FontStyle::Bold;
    // As a child of the plate, this text disappears together with the reward panel.
    auto* collect = Label(plate->gameObject(), "CollectText", 30, {0, -72}, {200, 44}, engine::TextAnchor::MiddleCenter, ink);
    Translated(collect, "challenge_collect");
    collect->fontStyle = engine::FontStyle::Bold;
    element->_collectText = engine::Ref<engine::GameObject>(collect->gameObject());

    auto* done = Picture(&row, "CompletedPanel", "UI/Achievements/completed", {370, 0}, {170, 170});
    done->preserveAspect = true;
    element->_completedPanel = engine::Ref<engine::GameObject>(done->gameObject());
    // Hidden until UpdateElement draws a completed achievement.
    done->gameObject()->SetActive(false);
  });
}
