#pragma once
// The rows of the player's challenges on the achievements page: title, description, progress and
// ticket reward of an active or completed challenge, its claim and remove buttons, and the
// count-down of a placeholder to the end of its period, which then asks for the next challenge.

#include <chrono>
#include <string>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/ui/lists.h"
#include "menus/lobby/main_lobby_panel.h"
#include "platform/engine/task.h"
#include "progression/challenges/challenge.h"
#include "progression/challenges/challenge_event.h"
#include "progression/challenges/user_challenge_data.h"

class ChallengeEntryUIListElement : public MirellFramework::UI::BaseListElement<UserChallengeDataPtr>,
                                    public MirellFramework::IEventHandler<MainPanelChangedEvent>,
                                    public MirellFramework::IEventHandler<ChallengeEvent> {
 public:
  engine::Ref<engine::Image> bg;
  std::shared_ptr<engine::Sprite> bgNotCompleted;
  engine::Ref<engine::Text> name, description, ratioText, tickets, collectText;
  engine::Ref<engine::GameObject> rewardPanel, waitingPanel, ratioPanel, progressBarGlow;
  // Its fill area is the parent of its fill; it has a child named "background".
  engine::Ref<engine::Slider> progressBar;
  engine::Ref<engine::Button> buttonRewards, buttonRemove;
  // True while the count-down runs or should run.
  bool ActiveTimer = false;

  // The background tint of a definition's time frame.
  static engine::Color TintOf(Challenge::TimeFrame timeFrame);
  // "1D5h3m", "5h7s", "42s"; the day letter is "J" in any language but English.
  static std::string FormatTimeRemaining(std::chrono::system_clock::duration interval);
  static std::string FormatTimeRemaining(std::chrono::system_clock::duration interval, bool english);

  void UpdateElement() override;
  // The remove button: asks the player to confirm.
  void CancelChallenge();
  void AskConfirmation(const Challenge& challengeData);
  void CancelConfirmed();
  engine::Task ShowTimer();

  void Handle(MainPanelChangedEvent& e) override;
  void Handle(ChallengeEvent& e) override;

  const char* TypeName() const override { return "ChallengeEntryUIListElement"; }

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartTimer();
  void ShowBar(bool shown);
  void SetRatio(float maximum, float value);
  MirellFramework::Subscriptions subscriptions_;
  std::shared_ptr<engine::Sprite> defaultSprite_;
  bool layoutSpriteKept_ = false;
  // Counts the count-downs started; a routine ends once a later one started.
  int timerSerial_ = 0;
};

class ChallengeEntryUIList : public MirellFramework::UI::BaseList<UserChallengeDataPtr> {
 public:
  const char* TypeName() const override { return "ChallengeEntryUIList"; }
};

// A challenge row, 1000 x 300 units, with every widget of the row set.
engine::TemplateRef MakeChallengeEntryTemplate();
