#pragma once
// The lobby's achievements page: the twenty achievements in a list, and above them, while
// challenges are enabled, the player's daily then weekly challenges.

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/ui/panel.h"
#include "menus/progress/achievement_entry_ui_list.h"
#include "menus/progress/challenge_entry_ui_list.h"
#include "progression/achievements/achievement.h"
#include "progression/challenges/challenge_event.h"

class AchievementPanel : public MirellFramework::UI::Panel,
                         public MirellFramework::IEventHandler<OnNewAchievementEvent>,
                         public MirellFramework::IEventHandler<ChallengeEvent>,
                         public MirellFramework::IEventHandler<MirellFramework::OnSceneLoaded> {
 public:
  engine::Ref<AchievementEntryUIList> _achievement;
  engine::Ref<ChallengeEntryUIList> _challenges;
  engine::Ref<engine::GameObject> _challengesHeader, _achievementsHeader, _space, _challengePanel;
  // The achievement list has been filled.
  bool isInit = false;

  // Builds the page's layout under this object, once (when it wakes, or before).
  void BuildLayout();
  void Open() override;
  // Fills the achievement list, once unless forced.
  void Init(bool forceInit);
  void SetChallenge(bool enable);
  // Rebuilds the challenge list: daily then weekly, active ones by creation time, then placeholders.
  void UpdateChallenges();
  void UpdateData(const AchievementPtr& achi);

  void Handle(ChallengeEvent& e) override;
  void Handle(OnNewAchievementEvent& e) override;
  // The menu scene has loaded: the list is filled once.
  void Handle(MirellFramework::OnSceneLoaded& e) override;

  const char* TypeName() const override { return "AchievementPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Fill(std::vector<AchievementPtr> achievements);
  MirellFramework::Subscriptions subscriptions_;
};
