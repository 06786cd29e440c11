#pragma once
// The lobby's play page: launches the training, ranked and friendly matches (each mode's
// introduction shown once per profile first), opens the news, redeem and hot-and-cold panels,
// shows the player's league on the ranked button and carries the news badge. After the starter
// pack it invites the player to the first training match.
//
// The training button launches at once with the difficulty of the player's league; it does not
// open the training-options window (whose confirm would queue a second match), so nothing opens
// that window today.

#include <functional>
#include <memory>
#include <optional>

#include "backend/shop_events.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/panel.h"
#include "match/model/types.h"
#include "menus/bottom_menu.h"

// The panels of other menus screens that the play page opens: the friendly-match panel (its
// SetupAndOpen) and the hot-and-cold panel. Those screens fill them when they are built; an empty
// slot opens nothing.
struct PlayPanelHooks {
  std::function<void()> openFriendlyPanel;
  std::function<void()> openHotAndColdPanel;
  static PlayPanelHooks& Current();
};

class PlayPanel : public MirellFramework::UI::Panel,
                  public MirellFramework::IEventHandler<MirellFramework::OnSceneLoaded>,
                  public MirellFramework::IEventHandler<OnShopEvent>,
                  public MirellFramework::IEventHandler<MirellFramework::OnLeagueChangeEvent> {
 public:
  engine::Ref<engine::Button> _newsButton;
  engine::Ref<engine::Button> _redeemButton;
  engine::Ref<engine::Button> _trainingButton;
  engine::Ref<engine::Button> _playButton;
  engine::Ref<engine::Button> _friendlyButton;
  engine::Ref<engine::Button> _HotAndColdButton;
  engine::Ref<engine::Text> _leaguePlayText;
  engine::Ref<engine::Text> _trainingButtonText;
  engine::Ref<Notif> _newsNotif;

  // The badge shows amount; the news button shows.
  void UpdateNewsNotification(int amount);
  // One off the badge; the news button shows.
  void DequeueNewsNotification();
  void DisplayNewsIcon();

  void Handle(MirellFramework::OnSceneLoaded&) override;
  void Handle(OnShopEvent& e) override;
  void Handle(MirellFramework::OnLeagueChangeEvent& e) override;
  void UpdateUserLeague(int league);
  // The window inviting to the first training match.
  void DisplayWindowToTutorial();

  void OnNewsClicked();
  void OnRedeemButtonClicked();
  void OnHotAndColdButtonClicked();
  void OnTrainingButtonClicked();
  // The ranked button.
  void OnPlayButtonClicked();
  void OnFriendlyButtonClicked();

  // The training button's transition: "DummyScene" on to the match with the loading screen
  // "Game" and GameParameters(training, difficulty); without a difficulty, medium, or easy in
  // league 8.
  static MirellFramework::SceneTransition TrainingTransition(std::optional<AIDifficulty> difficulty = std::nullopt);
  // Executes that transition.
  static void PlayTraining(std::optional<AIDifficulty> difficulty = std::nullopt);
  // A training match asked for at launch: played once, when the menu has first loaded.
  static void PlayTrainingAtMenu(std::optional<AIDifficulty> difficulty);
  // The menu has loaded: plays the training match asked for at launch, if any.
  static void RunLaunchRequest();
  // Before a match: the store will be asked for again and the shop page is emptied.
  static void ClearShop();

  // The play page of the current scene's interface manager; none when there is none.
  static PlayPanel* Find();
  const char* TypeName() const override { return "PlayPanel"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Pushes a mode's introduction, whose OK runs `again`, and records it as seen.
  void ShowIntroduction(const std::string& title, const std::string& message, void (PlayPanel::*again)(), int step);
  // Runs the transition, or asks first while a friendly invitation is pending.
  static void Launch(const MirellFramework::SceneTransition& transition);

  std::shared_ptr<MirellFramework::UI::ModalWindowSettings> tutorialWindow_;
  MirellFramework::Subscriptions subscriptions_;
};

// Starts a training match at the difficulty of its two toggles.
class TrainingOptionsModalWindow : public MirellFramework::UI::ModalWindow {
 public:
  engine::Ref<engine::Button> background;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Toggle> beginnerToggle;
  engine::Ref<engine::Toggle> advancedToggle;
  engine::Ref<engine::Button> confirmButton;

  // Easy with the beginner toggle on, hard with only the advanced one, easy with neither; to
  // "Game" with the loading screen "LoadingScreenGame".
  void GoToGame();
  void InitModalWindow(const MirellFramework::UI::ModalWindowSettings& settings) override;
  const char* TypeName() const override { return "TrainingOptionsModalWindow"; }

 protected:
  void Start() override;
};

// The play page's buttons, texts and badge under the page's object.
PlayPanel* BuildPlayPanel(PlayPanel* panel);
// The window template "TrainingOptionsModalWindow".
engine::TemplateRef MakeTrainingOptionsModalWindowTemplate();
