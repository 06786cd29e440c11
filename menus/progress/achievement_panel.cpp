/*
 * Builds the scrolling achievements page and keeps its two lists filled. Awake lays out the page
 * and then subscribes, so the event handlers find their lists in place. Achievements are collected
 * once by Init and later extended one at a time by UpdateData, both going through Fill, which
 * sorts and refills the list. The challenge list is instead rebuilt from the manager on each Open
 * and on each broadcast event, and its whole section is hidden while challenges are disabled.
 */
#include "menus/progress/achievement_panel.h"

#include <algorithm>

#include "framework/services/language_manager.h"
#include "framework/ui/scroll_view.h"
#include "menus/progress/progress_widgets.h"
#include "progression/achievements/achievements_manager.h"
#include "progression/challenges/challenge_manager.h"

using namespace progress_widgets;

namespace {

const engine::Color kHeader = engine::Color::FromRGBA8(255, 214, 92);

engine::GameObject* Header(engine::GameObject* column, const std::string& name, const std::string& key) {
  engine::Text* title = Label(column, name, 52, {0, 0}, {1000, 90}, engine::TextAnchor::MiddleLeft, kHeader);
  Translated(title, key);
  title->fontStyle = engine::FontStyle::Bold;
  // The column controls the height of its children, so the title needs a preferred height to keep
  // its 90 units.
  title->gameObject()->AddComponent<engine::LayoutElement>()->preferredHeightValue = 90;
  return title->gameObject();
}

// A column of rows that grows with them; the list's pool of spare rows takes no place in it.
template <class L>
L* RowList(engine::GameObject* column, const std::string& name, engine::TemplateRef rowTemplate) {
  // Starts with no height; the fitter below sets it from the rows. Two achievement rows of 280
  // with a spacing of 24 make 584.
  engine::GameObject* rows = engine::ui::CreateRect(name, column, {0, 0}, {1000, 0});
  auto* layout = rows->AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = 24;
  layout->childAlignment = engine::TextAnchor::UpperCenter;
  // Width is left alone so that rows keep the 1000 units of their template, while height is taken
  // from each row's LayoutElement.
  layout->childControlWidth = false;
  layout->childControlHeight = true;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  rows->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  auto* list = rows->AddComponent<L>();
  // The template has to be in place before the initialising call, which is given nothing but the
  // list.
  list->listElementTemplate = std::move(rowTemplate);
  MirellFramework::UI::InitializeWithPoolOutOfLayout(*list);
  return list;
}

// Orders by the numeric value of the enum, so the order of its values is the order on the page.
// Both pointers must be set; Init and UpdateData leave out null ones before they call Fill.
bool ByType(const AchievementPtr& a, const AchievementPtr& b) {
  return static_cast<int>(a->Type) < static_cast<int>(b->Type);
}

}  // namespace

void AchievementPanel::Awake() {
  Panel::Awake();
  BuildLayout();
  subscriptions_.Subscribe<OnNewAchievementEvent>(this);
  subscriptions_.Subscribe<ChallengeEvent>(this);
  subscriptions_.Subscribe<MirellFramework::OnSceneLoaded>(this);
  // Needs the references set by BuildLayout. The section stays hidden until UpdateChallenges finds
  // challenges enabled.
  SetChallenge(false);
}

void AchievementPanel::OnDestroy() { subscriptions_.Clear(); }

void AchievementPanel::BuildLayout() {
  // _achievement is the last reference the layout sets, so it marks a finished page and a second
  // call adds nothing.
  if (_achievement) return;
  engine::GameObject* view = engine::ui::CreateRect("Scroll", gameObject());
  // Between the top bar and the bottom bar.
  auto& vrt = view->rectTransform();
  vrt.Stretch();
  vrt.anchoredPosition = {0, -5};
  // The view is 390 units shorter than its parent and moved down by 5, which with a centred pivot
  // leaves 200 units above it and 190 below.
  vrt.sizeDelta = {0, -390};
  // A vertical view: a sideways drag goes on to the lobby's strip.
  engine::GameObject* column = MirellFramework::UI::MakeVerticalScrollView(view).content;
  view->AddComponent<StopScrollRectOnTouch>()->_lobbyPanelType = StopScrollRectOnTouch::LobbyPanelType::ACHIEVEMENT;
  auto* rows = column->AddComponent<engine::VerticalLayoutGroup>();
  rows->spacing = 20;
  rows->childAlignment = engine::TextAnchor::UpperCenter;
  rows->childControlWidth = false;
  rows->childControlHeight = true;
  rows->childForceExpandWidth = false;
  rows->childForceExpandHeight = false;
  rows->padding = {40, 40, 30, 40};

  _challengesHeader = engine::Ref<engine::GameObject>(Header(column, "ChallengesHeader", "challenges_header"));
  _challenges = engine::Ref<ChallengeEntryUIList>(RowList<ChallengeEntryUIList>(column, "Challenges", MakeChallengeEntryTemplate()));
  // The panel is the list's own object, so hiding it hides all challenge rows at once.
  _challengePanel = engine::Ref<engine::GameObject>(_challenges->gameObject());
  // With the column's spacing of 20 on either side, the spacer makes a gap of 70 between the two
  // sections.
  engine::GameObject* space = engine::ui::CreateRect("Space", column, {0, 0}, {1000, 30});
  space->AddComponent<engine::LayoutElement>()->preferredHeightValue = 30;
  _space = engine::Ref<engine::GameObject>(space);
  _achievementsHeader = engine::Ref<engine::GameObject>(Header(column, "AchievementsHeader", "achievements_header"));
  _achievement =
      engine::Ref<AchievementEntryUIList>(RowList<AchievementEntryUIList>(column, "Achievements", MakeAchievementEntryTemplate()));
}

void AchievementPanel::Open() {
  Panel::Open();
  UpdateChallenges();
}

void AchievementPanel::Fill(std::vector<AchievementPtr> achievements) {
  // The vector is a copy of the caller's, so sorting it does not disturb the list's items. A new
  // achievement lands in its place by type because the list is emptied and filled again in order.
  std::stable_sort(achievements.begin(), achievements.end(), ByType);
  AchievementEntryUIList* list = _achievement.Get();
  if (!list) return;
  list->Clear();
  for (auto& a : achievements) list->Add(a);
}

void AchievementPanel::Init(bool forceInit) {
  if (isInit && !forceInit) return;
  std::vector<AchievementPtr> all;
  if (AchievementsManager* manager = AchievementsManager::Instance())
    for (const auto& [type, achievement] : manager->Get())
      if (achievement) all.push_back(achievement);
  Fill(std::move(all));
  isInit = true;
}

void AchievementPanel::UpdateData(const AchievementPtr& achi) {
  // Makes sure the first fill has happened. That fill may already bring in this achievement, and
  // the Contains check below then prevents a second row for it.
  Init(false);
  AchievementEntryUIList* list = _achievement.Get();
  if (!list || !achi || list->Contains(achi)) return;
  std::vector<AchievementPtr> all = list->items();
  all.push_back(achi);
  Fill(std::move(all));
}

void AchievementPanel::SetChallenge(bool enable) {
  // The achievements header goes too, since it is only needed to divide two sections; the
  // achievement list itself stays visible.
  for (const auto* o : {&_challengesHeader, &_achievementsHeader, &_space, &_challengePanel}) Show(*o, enable);
}

void AchievementPanel::UpdateChallenges() {
  ChallengeManager& manager = ChallengeManager::Instance();
  if (!manager.Enabled()) {
    SetChallenge(false);
    return;
  }
  // Shown before the rows are added: a placeholder row drawn under a hidden parent only notes its
  // countdown and does not start it.
  SetChallenge(true);
  ChallengeEntryUIList* list = _challenges.Get();
  if (!list) return;
  list->Clear();
  using TF = Challenge::TimeFrame;
  std::vector<UserChallengeDataPtr> dailyActive, dailyWaiting, weeklyActive, weeklyWaiting;
  for (const auto& entry : manager.UserChallengeDataEntities) {
    if (!entry || entry->IsCancelled()) continue;
    // The definition is used at once, so each entry that is not cancelled must have one. Entries
    // that are neither daily nor weekly get no row.
    const TF frame = manager.GetChallenge(entry->ID)->GetTimeFrame();
    if (frame == TF::Daily) (entry->IsPlaceHolder() ? dailyWaiting : dailyActive).push_back(entry);
    else if (frame == TF::Weekly) (entry->IsPlaceHolder() ? weeklyWaiting : weeklyActive).push_back(entry);
  }
  auto byCreation = [](const UserChallengeDataPtr& a, const UserChallengeDataPtr& b) { return a->InfoTime < b->InfoTime; };
  // The "active" groups hold everything that is not a placeholder, completed entries included.
  // Placeholders are not sorted and keep the manager's order. Daily entries created at 10:00 and
  // 9:00, a daily placeholder and a weekly entry come out as 9:00, 10:00, placeholder, weekly.
  std::stable_sort(dailyActive.begin(), dailyActive.end(), byCreation);
  std::stable_sort(weeklyActive.begin(), weeklyActive.end(), byCreation);
  for (const auto* group : {&dailyActive, &dailyWaiting, &weeklyActive, &weeklyWaiting})
    for (const auto& entry : *group) list->Add(entry);
}

void AchievementPanel::Handle(ChallengeEvent& e) {
  // Other challenge events are left to the rows, which compare the ID themselves, so one changed
  // entry does not rebuild the list.
  if (e.IsBroadCast()) UpdateChallenges();
}

void AchievementPanel::Handle(OnNewAchievementEvent& e) {
  if (e.achi) UpdateData(e.achi);
}

void AchievementPanel::Handle(MirellFramework::OnSceneLoaded&) { Init(false); }
