/*
 * Draws one player challenge as a row whose look depends on the entry's state, runs the countdown
 * of a placeholder and asks before a challenge is removed. UpdateElement first undoes what an
 * earlier drawing left behind, since rows are reused, and then sets the widgets for the new state.
 * The countdown is a task steered by two shared fields: ActiveTimer says that one is wanted, and
 * timerSerial_ tells a running task that a newer one has replaced it. Page changes stop and
 * restart it, while challenge events swap the entry or force a redraw. Removal goes from
 * CancelChallenge through the dialog to CancelConfirmed.
 */
#include "menus/progress/challenge_entry_ui_list.h"

#include <algorithm>

#include "framework/services/language_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "menus/progress/progress_widgets.h"
#include "platform/engine/log.h"
#include "platform/engine/task.h"
#include "progression/challenges/challenge_manager.h"

using MirellFramework::LanguageManager;
using namespace progress_widgets;

namespace {

bool AchievementPageShown() {
  // The first test matters while no page is set: two equal negative indices would otherwise count
  // as the page being shown.
  return MainLobbyPanel::currentPage() >= 0 && MainLobbyPanel::currentPage() == MainLobbyPanel::AchievementPage();
}

// The definition's description, with "[0]" replaced by the drawn figure of the first entry of the
// player's list with this ID.
std::string DescriptionOf(const Challenge& challenge, const std::string& id) {
  std::string text = challenge.GetDescription();
  if (!challenge.IsRandomFigure()) return text;
  // Stays empty when the player has no entry with this ID, and the marker is then simply taken out
  // of the text.
  std::string figure;
  for (const auto& e : ChallengeManager::Instance().UserChallengeDataEntities)
    if (e && e->ID == id) {
      figure = e->RandomFigure;
      break;
    }
  // The search goes on behind the inserted figure, so a figure that itself contained the marker
  // could not keep the loop running. "Win [0] games" with the figure "5" becomes "Win 5 games".
  for (size_t at = text.find("[0]"); at != std::string::npos; at = text.find("[0]", at + figure.size()))
    text.replace(at, 3, figure);
  return text;
}

}  // namespace

engine::Color ChallengeEntryUIListElement::TintOf(Challenge::TimeFrame timeFrame) {
  switch (timeFrame) {
    case Challenge::TimeFrame::Daily: return engine::Color::FromRGBA8(95, 191, 255, 224);
    case Challenge::TimeFrame::Weekly: return engine::Color::FromRGBA8(30, 255, 69, 255);
    // White leaves the sprite's own colours unchanged.
    default: return engine::Color::FromRGBA8(255, 255, 255, 255);
  }
}

std::string ChallengeEntryUIListElement::FormatTimeRemaining(std::chrono::system_clock::duration interval) {
  const LanguageManager* languages = LanguageManager::instance();
  // Without a language manager the English form is used.
  return FormatTimeRemaining(interval, !languages || languages->currentLanguage() == Languages::en);
}

// Writes the units that are not zero, without spaces, and drops the seconds from one day upwards.
// 93784 seconds give "1D2h3m", 3605 seconds give "1h5s". The day letter is "J" in all languages
// but English.
std::string ChallengeEntryUIListElement::FormatTimeRemaining(std::chrono::system_clock::duration interval, bool english) {
  using namespace std::chrono;
  // A time that has already run out is shown as "0s" instead of a negative number.
  const long long total = std::max<long long>(0, duration_cast<seconds>(interval).count());
  const long long day = 86400, hour = 3600, minute = 60;
  std::string text;
  if (total >= day) text += std::to_string(total / day) + (english ? "D" : "J");
  if (total >= hour && (total / hour) % 24 > 0) text += std::to_string((total / hour) % 24) + "h";
  if (total >= minute && (total / minute) % 60 > 0) text += std::to_string((total / minute) % 60) + "m";
  // Seconds are written below one day even when they are zero, so the text is not left empty;
  // exactly one hour reads "1h0s".
  if (total < day) text += std::to_string(total % 60) + "s";
  return text;
}

// The subscriptions last until OnDestroy, not OnDisable, so a row that has hidden itself keeps
// them.
void ChallengeEntryUIListElement::Start() {
  subscriptions_.Subscribe<MainPanelChangedEvent>(this);
  subscriptions_.Subscribe<ChallengeEvent>(this);
}

// Stops the countdown but leaves ActiveTimer set, which is how a later page change knows to start
// it again.
void ChallengeEntryUIListElement::OnDisable() { StopAllTasks(); }

void ChallengeEntryUIListElement::OnDestroy() {
  subscriptions_.Clear();
  StopAllTasks();
}

// Bar and glow exclude each other here; a completed challenge wants both and therefore sets them
// itself.
void ChallengeEntryUIListElement::ShowBar(bool shown) {
  ShowBarParts(progressBar.Get(), shown, shown);
  Show(progressBarGlow, !shown);
}

void ChallengeEntryUIListElement::SetRatio(float maximum, float value) {
  engine::Slider* bar = progressBar.Get();
  if (!bar) return;
  bar->minValue = 0;
  bar->maxValue = maximum;
  bar->SetValueWithoutNotify(value);
  // The text is read back from the bar, so both show the same numbers, cut to whole ones.
  if (engine::Text* ratio = ratioText.Get())
    ratio->text = std::to_string(static_cast<int>(bar->value())) + " / " + std::to_string(static_cast<int>(bar->maxValue));
}

void ChallengeEntryUIListElement::UpdateElement() {
  const UserChallengeDataPtr entry = Data();
  // A row without a usable entry is hidden and nothing else on it is touched.
  if (!entry || entry->ID.empty() || entry->ID == "NONAME") {
    gameObject()->SetActive(false);
    return;
  }
  ChallengeManager& manager = ChallengeManager::Instance();
  ChallengePtr definition = manager.GetChallenge(entry->ID);
  engine::Image* back = bg.Get();
  if (back) {
    // The layout's own sprite is the look of every state but Active; a row taken back from the
    // list's pool may still carry the Active one.
    if (!layoutSpriteKept_) defaultSprite_ = back->sprite;
    // Only the first drawing stores the sprite. Later ones may find the Active sprite in place and
    // would keep that as the default.
    layoutSpriteKept_ = true;
    back->color = TintOf(definition->GetTimeFrame());
    back->sprite = defaultSprite_;
  }
  Show(waitingPanel, false);
  // A countdown from the previous entry must end before the new state is drawn, or it would go on
  // writing into the description. The placeholder case starts a new one if needed.
  StopAllTasks();
  ActiveTimer = false;

  engine::Button* claim = buttonRewards.Get();
  engine::Button* remove = buttonRemove.Get();
  const std::string id = entry->ID;
  // The visible states set each panel again, shown or hidden, because the row may come from an
  // entry in a different state. A new widget needs the same care in each case.
  switch (entry->ChallengeState) {
    case UserChallengeData::State::Active: {
      if (name) name->text = definition->GetTitle();
      Show(name, true);
      if (claim) claim->SetInteractable(false);
      if (description) description->text = DescriptionOf(*definition, id);
      Show(description, true);
      Show(buttonRemove, true);
      if (remove) remove->SetInteractable(manager.GetCancellationEnable(definition->GetTimeFrame()));
      if (back) back->sprite = bgNotCompleted;
      Show(ratioPanel, true);
      // Where IsCountToShow holds, the entry's count is not displayed: the bar stays at 0 while
      // the challenge is active and jumps to full once completed. With a maximum of 1 that is "0 /
      // 1", then "1 / 1".
      SetRatio(static_cast<float>(manager.GetCountToShow(id)), manager.IsCountToShow(id) ? 0.0f : static_cast<float>(entry->Count));
      ShowBar(true);
      Show(rewardPanel, true);
      Show(collectText, false);
      if (tickets) tickets->text = "+" + std::to_string(manager.GetReward(id));
      break;
    }
    case UserChallengeData::State::Completed: {
      Show(ratioPanel, true);
      Show(rewardPanel, true);
      Show(collectText, true);
      ShowBarParts(progressBar.Get(), true, true);
      Show(progressBarGlow, true);
      Show(buttonRemove, false);
      if (claim) {
        claim->SetInteractable(true);
        // Each redraw in this state adds a listener, so the earlier ones are removed first;
        // otherwise one tap would claim several times, possibly for an entry the row no longer
        // shows.
        claim->onClick.RemoveAllListeners();
        engine::Ref<engine::Button> button(claim);
        // The ID is captured as a copy because the row may hold other data by the time of the tap.
        // Clearing the listeners afterwards keeps a second tap from claiming again.
        claim->onClick.AddListener([id, button] {
          ChallengeManager::Instance().SetClaimed(id);
          if (engine::Button* b = button.Get()) b->onClick.RemoveAllListeners();
        });
      }
      const float maximum = static_cast<float>(manager.GetCountToShow(id));
      SetRatio(maximum, manager.IsCountToShow(id) ? maximum : static_cast<float>(entry->Count));
      if (name) name->text = definition->GetTitle();
      Show(name, true);
      if (tickets) tickets->text = std::to_string(manager.GetReward(id));
      if (description) description->text = DescriptionOf(*definition, id);
      Show(description, true);
      break;
    }
    // Nothing is left to show for a claimed challenge, so the whole row is switched off and takes
    // no place in the list.
    case UserChallengeData::State::Claimed:
      Show(ratioPanel, false);
      Show(description, false);
      Show(buttonRemove, false);
      Show(name, false);
      gameObject()->SetActive(false);
      break;
    // The title and description are put to other use here: the name carries the label for the time
    // left and ShowTimer writes the countdown into the description.
    case UserChallengeData::State::PlaceHolder:
      if (claim) claim->SetInteractable(false);
      Show(rewardPanel, false);
      Show(buttonRemove, false);
      Show(ratioPanel, false);
      Show(waitingPanel, true);
      if (name) name->text = LanguageManager::Text("challenge_timeleft");
      Show(name, true);
      Show(description, true);
      StartTimer();
      engine::LogError("ShowTimer: start" + id);
      ShowBarParts(progressBar.Get(), false, false);
      Show(progressBarGlow, false);
      Show(collectText, false);
      break;
    default:
      if (claim) claim->SetInteractable(false);
      Show(name, false);
      Show(description, false);
      Show(collectText, false);
      Show(ratioPanel, false);
      Show(rewardPanel, false);
      Show(buttonRemove, false);
      gameObject()->SetActive(false);
      break;
  }
}

void ChallengeEntryUIListElement::StartTimer() {
  // Raised even when no task is started below, so that a countdown still running ends at its next
  // check and two never write by turns.
  ++timerSerial_;
  // A row out of sight (hidden, or waiting in the list's pool) counts down once it is shown again.
  if (!isActiveAndEnabled()) {
    // Only marks the countdown as wanted; the handler for page changes starts it once the row is
    // active.
    ActiveTimer = true;
    return;
  }
  StartTask(ShowTimer());
}

engine::Task ChallengeEntryUIListElement::ShowTimer() {
  // The task keeps its own copy; as soon as the shared number moves on, the two differ and the
  // loop ends.
  const int serial = timerSerial_;
  const UserChallengeDataPtr entry = Data();
  // Set before the page check on purpose: when the page is not shown the task ends at once, but
  // the wish remains and the page change starts it again.
  ActiveTimer = true;
  if (!AchievementPageShown() || !entry) co_return;
  // The time left of a day reads a whole day again at midnight, so the period ends at the end
  // the count-down started with.
  ChallengeManager& manager = ChallengeManager::Instance();
  // Fixed once, in server time, so the end does not move while the loop runs.
  const auto end = manager.ServerTime() + manager.GetTimeLeft(*entry);
  // The serial ends this routine when the row was drawn again meanwhile (the top-up redraws the
  // page's rows from inside SetPlaceHolderOver).
  while (ActiveTimer && serial == timerSerial_) {
    // The smaller value wins. Started with 5 seconds left, the loop finds after 6 seconds that a
    // fresh reading may say nearly a whole day, while end minus now is -1 second, so the period
    // counts as over. The display rounds up: 4.2 seconds left read "5s".
    const auto left = std::min(manager.GetTimeLeft(*entry), end - manager.ServerTime());
    if (left <= std::chrono::system_clock::duration::zero()) {
      // Cleared before the call, because a redraw from inside it may set the flag again for a new
      // placeholder.
      ActiveTimer = false;
      manager.SetPlaceHolderOver(entry);
      if (serial != timerSerial_) co_return;
    }
    // Whole seconds still to wait: a tick lands just after its second.
    if (engine::Text* text = description.Get()) text->text = FormatTimeRemaining(std::chrono::ceil<std::chrono::seconds>(left));
    // The time left is worked out anew on each pass, so a wait that takes a little longer than a
    // second does not add up to an error.
    co_await engine::WaitForSeconds{1};
  }
}

// Only opens the question; nothing is removed until the player confirms.
void ChallengeEntryUIListElement::CancelChallenge() {
  const UserChallengeDataPtr entry = Data();
  if (!entry) return;
  ChallengePtr definition = ChallengeManager::Instance().GetChallenge(entry->ID);
  engine::LogInfo("CancelChallenge asked:" + definition->GetTitle());
  AskConfirmation(*definition);
}

void ChallengeEntryUIListElement::AskConfirmation(const Challenge& challengeData) {
  ModalWindowManager* windows = ModalWindowManager::Instance();
  if (!windows) {
    engine::LogWarning("AskConfirmation: no modal window manager");
    return;
  }
  // The title is taken from the row as it is drawn, and is empty if the row has no name widget.
  const std::string title = name ? name->text : std::string();
  ModalWindowManager::ModalWindowPanelSettings settings;
  settings.title = LanguageManager::Text("challenge_remove_title");
  // Anything that is not weekly gets the daily message; "#NAME" in it stands for the title.
  settings.message = LanguageManager::Text(challengeData.GetTimeFrame() == Challenge::TimeFrame::Weekly
                                               ? "challenge_remove_message_week"
                                               : "challenge_remove_message_day",
                                           {{"#NAME", title}});
  settings.TextCancel = LanguageManager::Text("global_upperCase_no");
  settings.TextOk = LanguageManager::Text("global_upperCase_yes");
  // The window may still be open when the row is gone, so the action checks the reference before
  // using it.
  engine::Ref<ChallengeEntryUIListElement> self(this);
  settings.ActionOnOk = [self] {
    if (ChallengeEntryUIListElement* row = self.Get()) row->CancelConfirmed();
  };
  windows->CreateModalWindow(settings);
}

void ChallengeEntryUIListElement::CancelConfirmed() {
  // Reads the entry at the moment of confirming, and does nothing if the row has no data by then.
  if (const UserChallengeDataPtr entry = Data()) ChallengeManager::Instance().CancelUserChallenge(entry->ID);
}

void ChallengeEntryUIListElement::Handle(MainPanelChangedEvent&) {
  if (!AchievementPageShown()) {
    // ActiveTimer is left alone, so coming back to the page picks the countdown up again.
    StopAllTasks();
    return;
  }
  // May run while a countdown is still going; StartTimer's new serial number then ends the older
  // one.
  if (ActiveTimer && isActiveAndEnabled()) StartTimer();
}

void ChallengeEntryUIListElement::Handle(ChallengeEvent& e) {
  const UserChallengeDataPtr entry = Data();
  if (e.userChallengeData) {
    // The event reaches each subscribed row, and only the one showing this ID takes over the new
    // data.
    if (!entry || e.userChallengeData->ID != entry->ID) return;
    engine::LogError("ChallengeEvent element is mine: " + entry->ID + " ");
    SetData(e.userChallengeData);
    return;
  }
  // An event without an entry concerns all rows, but redraws them only when it is forced.
  if (e.ForceUpdate) UpdateElement();
}

// ---------------------------------------------------------------- the row's layout

engine::TemplateRef MakeChallengeEntryTemplate() {
  return engine::MakeTemplate("ChallengeEntry", [](engine::GameObject& row) {
    const float w = 1000, h = 300;
    row.rectTransform().sizeDelta = {w, h};
    // The list's layout reads the row's height from here, as it controls the height of its
    // children.
    row.AddComponent<engine::LayoutElement>()->preferredHeightValue = h;
    auto* back = row.AddComponent<engine::Image>();
    // UpdateElement keeps this sprite at its first drawing as the look of the states other than
    // Active, so it has to be set before then.
    back->sprite = Sprite("UI/Challenges/row");
    back->type = engine::ImageType::Sliced;
    auto* element = row.AddComponent<ChallengeEntryUIListElement>();
    element->bg = engine::Ref<engine::Image>(back);
    element->bgNotCompleted = Sprite("UI/Challenges/rowActive");
    // A white wash inside the edge softens the time frame's tint into the page's pale tones.
    engine::GameObject* wash = engine::ui::CreateRect("Wash", &row);
    wash->rectTransform().Stretch();
    // Leaves a margin of 8 units on each side, where the tinted background shows at full strength.
    wash->rectTransform().sizeDelta = {-16, -16};
    auto* washImage = wash->AddComponent<engine::Image>();
    washImage->sprite = Sprite("UI/Challenges/wash");
    washImage->type = engine::ImageType::Sliced;
    washImage->color = engine::Color(1, 1, 1, 0.6f);
    // The wash is decoration over the whole row and must not catch touches.
    washImage->raycastTarget = false;
    const engine::Color ink = engine::Color::FromRGBA8(14, 32, 58);

    element->name = engine::Ref<engine::Text>(
        Label(&row, "Name", 42, {-110, 100}, {720, 60}, engine::TextAnchor::MiddleLeft, ink));
    element->name->fontStyle = engine::FontStyle::Bold;
    element->description = engine::Ref<engine::Text>(
        Label(&row, "Description", 32, {-110, 20}, {720, 96}, engine::TextAnchor::UpperLeft, ink));

    engine::GameObject* ratio = engine::ui::CreateRect("RatioPanel", &row, {-110, -92}, {720, 70});
    // Holds the glow, bar and ratio text, so one call hides all three for claimed and placeholder
    // entries.
    element->ratioPanel = engine::Ref<engine::GameObject>(ratio);
    auto* glow = Picture(ratio, "ProgressBarGlow", "UI/Challenges/glow", {-70, 0}, {600, 64});
    glow->type = engine::ImageType::Sliced;
    element->progressBarGlow = engine::Ref<engine::GameObject>(glow->gameObject());
    element->progressBar = engine::Ref<engine::Slider>(
        Bar(ratio, {-70, 0}, {560, 36}, "UI/Challenges/barBack", "UI/Challenges/barFill"));
    element->ratioText = engine::Ref<engine::Text>(
        Label(ratio, "RatioText", 32, {290, 0}, {140, 50}, engine::TextAnchor::MiddleCenter, ink));

    // The reward plate on the right; the claim button covers it.
    auto* plate = Picture(&row, "RewardPanel", "UI/Challenges/reward", {370, -30}, {220, 200});
    element->rewardPanel = engine::Ref<engine::GameObject>(plate->gameObject());
    // Fully transparent and as large as the plate, so a touch on any part of the plate hits the
    // button.
    auto* cover = engine::ui::CreateImage("ButtonRewards", plate->gameObject(), engine::Color{1, 1, 1, 0}, {0, 0}, {220, 200});
    auto* claim = cover->gameObject()->AddComponent<engine::Button>();
    // The cover cannot be seen, so the button's visual reactions go to the plate instead.
    claim->targetGraphic = engine::Ref<engine::Graphic>(plate);
    // No click action is attached here, as it depends on the entry: UpdateElement adds it when the
    // challenge is completed.
    element->buttonRewards = engine::Ref<engine::Button>(claim);
    Picture(plate->gameObject(), "Ticket", "UI/TopMenu/ticket", {0, 46}, {72, 72})->preserveAspect = true;
    element->tickets = engine::Ref<engine::Text>(
        Label(plate->gameObject(), "Tickets", 40, {0, -24}, {190, 56}, engine::TextAnchor::MiddleCenter, ink));
    element->tickets->fontStyle = engine::FontStyle::Bold;
    element->collectText = engine::Ref<engine::Text>(
        Label(plate->gameObject(), "CollectText", 30, {0, -72}, {200, 44}, engine::TextAnchor::MiddleCenter, ink));
    Translated(element->collectText.Get(), "challenge_collect");
    element->collectText->fontStyle = engine::FontStyle::Bold;

    // At {448, 112} with a size of 64, the cross ends 20 units from the right edge and 6 from the
    // top edge of the 1000 x 300 row.
    auto* cross = Picture(&row, "ButtonRemove", "UI/Challenges/remove", {448, 112}, {64, 64});
    cross->raycastTarget = true;
    auto* remove = cross->gameObject()->AddComponent<engine::Button>();
    remove->targetGraphic = engine::Ref<engine::Graphic>(cross);
    element->buttonRemove = engine::Ref<engine::Button>(remove);
    engine::Ref<ChallengeEntryUIListElement> self(element);
    remove->onClick.AddListener([self] {
      if (ChallengeEntryUIListElement* e = self.Get()) e->CancelChallenge();
    });

    // Takes the place of the reward plate, at the same horizontal position; UpdateElement hides
    // the plate whenever it shows this.
    auto* waiting = Picture(&row, "WaitingPanel", "UI/Challenges/wait", {370, 0}, {150, 150});
    waiting->preserveAspect = true;
    element->waitingPanel = engine::Ref<engine::GameObject>(waiting->gameObject());
    waiting->gameObject()->SetActive(false);
  });
}
