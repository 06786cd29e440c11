#pragma once
// The head-up display of the match: both players' names, logos and banners, the score, the side
// to act, the placement points left, the match clock, the last-action notice, the emoticon
// bubbles and button, and the task that keeps the two devices' clocks together and runs the
// stuck-match watch every 5 s.

#include <string>

#include "framework/core/subscriptions.h"
#include "framework/ui/panel.h"
#include "match/flow/match_events.h"
#include "match/scene/game_timer.h"
#include "match/scene/scene_events.h"
#include "platform/engine/task.h"

class GameSceneManager;

class MainHUDPanel : public MirellFramework::UI::Panel,
                     public MirellFramework::IEventHandler<OnGoalEvent>,
                     public MirellFramework::IEventHandler<PlaceFigureOnBoardEvent>,
                     public MirellFramework::IEventHandler<PlaceFigureOnBoardDoneEvent>,
                     public MirellFramework::IEventHandler<ChooseMovePositionEvent>,
                     public MirellFramework::IEventHandler<MovePositionChosenEvent>,
                     public MirellFramework::IEventHandler<ShowIntervenantEvent>,
                     public MirellFramework::IEventHandler<IntervenantChosenEvent>,
                     public MirellFramework::IEventHandler<ReadyToSwapPlayersEvent>,
                     public MirellFramework::IEventHandler<SwapFigureInInventoryEvent>,
                     public MirellFramework::IEventHandler<SwapFigureOnBoardEvent>,
                     public MirellFramework::IEventHandler<EndGameEvent>,
                     public MirellFramework::IEventHandler<OnGameResetEvent>,
                     public MirellFramework::IEventHandler<OnSyncGameTimer>,
                     public MirellFramework::IEventHandler<EmoticonEvent> {
 public:
  engine::Ref<engine::Text> _ownerScore, _proxyScore;
  engine::Ref<engine::Text> _messageText;
  engine::Ref<engine::Text> _timeText;
  engine::Ref<engine::GameObject> _timeLeftPanel;
  engine::Ref<engine::Text> _lastActionText;
  engine::Ref<engine::GameObject> _ownerSideMainBg, _proxySideMainBg;
  engine::Ref<engine::Image> _logoOwner, _logoProxy, _bannerOwner, _bannerProxy;
  engine::Ref<engine::Text> _usernameOwner, _usernameProxy;
  engine::Ref<engine::GameObject> _ownerTimer, _proxyTimer;
  engine::Ref<engine::Text> _ownerFigurePlacementPointsLeftText, _proxyFigurePlacementPointsLeftText;
  engine::Ref<engine::Image> _owneremojiImage, _proxyemojiImage;
  engine::Ref<engine::Text> _owneremojiText, _proxyemojiText;
  engine::Ref<engine::GameObject> _owneremojiTextBox, _proxyemojiTextBox;
  engine::Ref<engine::Button> _emoticonPanel;
  engine::Ref<GameTimer> _timer;
  engine::Ref<GameSceneManager> game;

  // Hides the clock text and shows the last-action notice.
  void ShowLastActionMessage();
  // Fills the opponent's side from the "PROXY" user and, outside the tutorial matches, starts
  // the sync task (once per scene; again after a rematch when it had ended).
  void SetProxy();
  // Writes the side's budget less the points of its placed figures.
  void CalculateNewPoints(PlayerType type);
  // Shows the highlight of the side to act (none for NONE).
  void SetTurn(PlayerType playerTurn);
  void ShowOwnerScorePanel(bool showUI);
  void ShowProxyScorePanel(bool showUI);

  // The clock text of t seconds left: "mm:ss" from one minute up, below it the seconds and ten
  // times the first decimal digit ("45:70" for 45.7 s).
  static std::string ClockText(float t);
  // The largest pull of one peer sync, in seconds (one sync period).
  static constexpr int kMaxSyncPull = 5;
  bool syncRunning() const { return static_cast<bool>(_sync) && _sync.IsRunning(); }

  void Handle(OnGoalEvent& e) override;
  void Handle(PlaceFigureOnBoardEvent& e) override;
  void Handle(PlaceFigureOnBoardDoneEvent& e) override;
  void Handle(ChooseMovePositionEvent& e) override;
  void Handle(MovePositionChosenEvent& e) override;
  void Handle(ShowIntervenantEvent& e) override;
  void Handle(IntervenantChosenEvent& e) override;
  void Handle(ReadyToSwapPlayersEvent& e) override;
  void Handle(SwapFigureInInventoryEvent& e) override;
  void Handle(SwapFigureOnBoardEvent& e) override;
  void Handle(EndGameEvent& e) override;
  void Handle(OnGameResetEvent& e) override;
  void Handle(OnSyncGameTimer& e) override;
  void Handle(EmoticonEvent& e) override;

  // The panel of the match scene's interface manager, else the one made last on this device.
  static MainHUDPanel* CurrentOrNull();
  static MainHUDPanel* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "MainHUDPanel"; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Task SyncTask();
  engine::Task EmoticonTask(PlayerType side);
  void StartSync();
  void ShowUser(const std::string& id, engine::Text* name, engine::Image* logo, engine::Image* banner,
                const std::string& suffix);
  void OnEmoticonButton();
  int PlacedCount(PlayerType side) const;
  bool _syncStarted = false;
  bool _syncAllowed = false;
  engine::TaskHandle _sync;
  MirellFramework::Subscriptions subscriptions_;
};

// The goal lights and the effect at the end of the match.
class VFXManagerGame : public engine::Behaviour,
                       public MirellFramework::IEventHandler<OnGoalEvent>,
                       public MirellFramework::IEventHandler<EndGameEvent> {
 public:
  engine::Ref<engine::GameObject> _ownerGoalLight, _proxyGoalLight, _setOff;
  float _goalLightDuration = 3;

  void Handle(OnGoalEvent& e) override;
  void Handle(EndGameEvent& e) override;

  static VFXManagerGame* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "VFXManagerGame"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void LightsOff();
  MirellFramework::Subscriptions subscriptions_;
};
