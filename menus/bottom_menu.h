#pragma once
// The bottom bar of the menu scene: one button per lobby page, the button of the page shown
// highlighted (wider, taller, with its glow and arrows), and two badges: the locker badge counts
// the figures not looked at yet, the achievements badge the claimable achievements plus the
// completed challenges. `Notif` is the badge widget of both bars and of the play page.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/ui/panel.h"
#include "menus/lobby/main_lobby_panel.h"
#include "platform/ui/ui.h"
#include "progression/achievements/achievement.h"
#include "progression/challenges/challenge_event.h"

// A badge on its image: "NEW" or nothing (BOOLEAN), or a count (NUMERIC).
class Notif : public engine::Behaviour {
 public:
  enum class NotifType { BOOLEAN = 0, NUMERIC = 1 };
  enum class NotifShape { SQUARE = 0, ROUND = 1 };
  static constexpr const char* BOOLEAN_ENABLED_TEXT = "NEW";

  NotifType _notifType = NotifType::NUMERIC;
  engine::Ref<engine::Text> _notifText;
  NotifShape _notifShape = NotifShape::ROUND;
  std::shared_ptr<engine::Sprite> _squareShapeSprite;
  std::shared_ptr<engine::Sprite> _roundShapeSprite;
  int _notifNumber = 0;
  // The challenge count added last.
  int _challengeNumber = 0;
  // Set by the first explicit setting of the badge.
  bool _init = false;

  void SetNotifBoolean(bool b);
  // Sets the count without refreshing the widget.
  void SetNotifNumber(int n);
  void EnqueueNotif() { EnqueueNotif(1); }
  void EnqueueNotif(int n);
  // Shows the count; the badge is visible exactly when it is not 0.
  void RefreshNotif();
  // Takes one off; at 0 logs a warning and keeps 0.
  void RemoveNotif();
  // Replaces the challenge count last added by n, on top of the other counts.
  void Challenge(int n);
  // Whether the badge (its image and text) shows.
  bool shown() const;

  const char* TypeName() const override { return "Notif"; }

 protected:
  void Start() override;

 private:
  void Show(bool visible);
};

// A badge under parent (at its top-right corner), with its text and both shape sprites.
Notif* CreateNotif(engine::GameObject* parent, Notif::NotifType type, Notif::NotifShape shape);

class BottomMenu : public MirellFramework::UI::Panel,
                   public MirellFramework::IEventHandler<MainPanelChangedEvent>,
                   public MirellFramework::IEventHandler<OnAchievementClaimableEvent>,
                   public MirellFramework::IEventHandler<OnAchievementClaimedEvent>,
                   public MirellFramework::IEventHandler<MirellFramework::OnLockerPanelInitialized>,
                   public MirellFramework::IEventHandler<ChallengeEvent> {
 public:
  // One page's button and its pictures.
  struct PageButton {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Image> glow;
    engine::Ref<engine::Image> arrows;
    engine::Ref<engine::LayoutElement> layout;
  };
  PageButton _leaderboard, _play, _locker, _shop, _achievement;
  engine::Ref<Notif> _lockerNotif;
  engine::Ref<Notif> _achievementNotif;
  engine::Ref<engine::Button> selectedButton;
  // Ids of the figures counted by the locker badge.
  std::vector<uint32_t> _unseenFiguresIds;

  void GoToLeaderboard();
  void GoToPlay();
  void GoToLocker();
  void GoToShop();
  void GoToArchievement();

  // Counts a figure once; a second time logs a warning.
  void EnqueueNewPlayerNotif(uint32_t id);
  // -1 takes one off the badge; an id must be counted, and is then taken off with it.
  void DequeuePlayerNotif(int id);
  void RefreshNewPlayerNotif();
  void EnqueueAchievementNotif();
  void DequeueAchievementNotif();
  // With the challenges on: the achievements badge carries n completed challenges.
  void ChallengeNotif(int n);
  // The selected button is wider and taller, with its glow; the others plain.
  void UpdateButtonsLayout();

  void Handle(MainPanelChangedEvent& e) override;
  void Handle(OnAchievementClaimableEvent& e) override;
  void Handle(OnAchievementClaimedEvent& e) override;
  void Handle(MirellFramework::OnLockerPanelInitialized& e) override;
  void Handle(ChallengeEvent& e) override;

  const char* TypeName() const override { return "BottomMenu"; }

 protected:
  // Registers under "BottomMenu" and announces itself; removes itself when destroyed.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<PageButton*> Buttons() { return {&_leaderboard, &_play, &_locker, &_shop, &_achievement}; }
  void ShowArrowsOf(const PageButton& shown);
  MirellFramework::Subscriptions subscriptions_;
};

// The bar along the bottom of the menu's canvas, its buttons in page order.
BottomMenu* CreateBottomMenu(engine::GameObject* parent);
