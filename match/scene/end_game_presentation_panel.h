#pragma once
// The result panel at the end of a match: both teams, the final score and the winner, the cups
// and tickets the local player earns or loses, the most valuable figure (MVP) with its tickets,
// the rematch button (friendly matches) and the way back to the menu. Filling it applies the
// match's rewards to the local profile, announces the MVP, writes the result as a backend player
// event, uploads the diagnostic log and counts the challenges.

#include <memory>
#include <string>

#include "framework/core/event_dispatcher.h"
#include "framework/events/application_events.h"
#include "framework/core/subscriptions.h"
#include "framework/ui/panel.h"
#include "match/flow/match_events.h"
#include "match/model/figure.h"
#include "platform/ui/animation.h"

// The side of the match's most valuable figure.
class MVPEvent : public MirellFramework::Event {
 public:
  explicit MVPEvent(PlayerType p) : playerType(p) {}
  PlayerType playerType;
};

class EndGamePresentationPanel : public MirellFramework::UI::Panel,
                                 public MirellFramework::IEventHandler<OnPlayerLeft>,
                                 public MirellFramework::IEventHandler<MirellFramework::OnLeagueChangeEvent> {
 public:
  engine::Ref<engine::Text> _winnerScore, _loserScore;
  engine::Ref<engine::Image> _winnerScoreBg, _loserScoreBg;
  std::shared_ptr<engine::Sprite> _ownerScoreBgTexture, _proxyScoreBgTexture;
  engine::Ref<engine::GameObject> _tiePanel, _proxyWinnerPanel;
  engine::Ref<engine::Image> _proxyTeamLogo;
  engine::Ref<engine::Text> _proxyUsername, _proxyBannerScore;
  engine::Ref<engine::GameObject> _ownerWinnerPanel;
  engine::Ref<engine::Image> _ownerTeamLogo;
  engine::Ref<engine::Text> _ownerUsername, _ownerBannerScore;
  engine::Vector2 _winnerUsernamePosition{0, 0}, _loserUsernamePosition{0, 0};
  engine::Ref<engine::Text> _rewardTicketsText, _rewardCupsText;
  engine::Ref<engine::Image> _rewardPanelImage;
  // Carries a localising translator.
  engine::Ref<engine::Text> _rewardPanelTitle;
  engine::Ref<engine::Image> _rewardTicketsImage, _rewardCupImage;
  engine::Ref<engine::Text> _mvpRewardTickets;
  engine::Ref<engine::Image> _mvpRewardTicketImage;
  engine::Ref<engine::Button> _mvpButton;
  // The MVP's mini card, the collection's (none when the menus have not plugged it in).
  engine::Ref<engine::GameObject> _mvpFigureComponent;
  engine::Ref<engine::Text> _mvpUsername;
  engine::Ref<engine::Image> _mvpUsernameBg;
  std::shared_ptr<engine::Sprite> _ownerMvpBG, _proxyMvpBG;
  // Everything of the MVP; hidden when no figure took part in a duel.
  engine::Ref<engine::GameObject> _mvpArea;
  engine::Ref<engine::Button> _rematchButton, _homeButton;
  PlayerType _mvpPlayer = PlayerType::NONE;
  FigurePtr _mvpFigure;
  // Its clip kOpenClip plays when the panel opens.
  engine::Ref<engine::Animation> _panelAnimationComponent;
  engine::Ref<engine::Image> _backgroundEndgame;

  static constexpr const char* kOpenClip = "EndGamePanelOpen";
  static constexpr float kOpenSeconds = 0.25f;

  // Computes and shows the result, applies and saves the rewards.
  void SetGameResult();
  // Shown and interactable, or neither; never shown once the opponent has left the match.
  void ShowRematchButton(bool setActive);
  void DisableRematchButton();
  // Outside a ranked match the reward area is emptied first.
  void Open() override;
  void ExecuteGoBackToMenuCommand();
  void ExecuteRestartGameCommand();
  void ShowMVPStatCard();
  // Fades the background to full opacity over `f` seconds.
  void FadeTheBackground(float f);
  // The league-change popup.
  void onAchievedNewLeague(int newLeague);
  void Handle(OnPlayerLeft& e) override;
  // A league change while the result is applied shows its popup when the panel opens.
  void Handle(MirellFramework::OnLeagueChangeEvent& e) override;

  // The goal bonus of the last result (0 unless the local player won 2-x or 3-x).
  int goalBonus() const { return _goalBonus; }
  // The daily bonus check runs once the end of the match is saved.
  bool dailyBonusCheck() const { return _dailyBonusCheck; }

  // The panel of the match scene's interface manager, else the one made last on this device.
  static EndGamePresentationPanel* CurrentOrNull();
  // Builds the panel (hidden) under `parent`.
  static EndGamePresentationPanel* Create(engine::GameObject* parent);

  const char* TypeName() const override { return "EndGamePresentationPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool _dailyBonusCheck = false;
  int _goalBonus = 0;
  int _rematchListener = -1;
  bool _applyingResult = false;
  void RematchLabel(const char* key);
  std::optional<int> _newLeague;

 private:
  MirellFramework::Subscriptions subscriptions_;
};
