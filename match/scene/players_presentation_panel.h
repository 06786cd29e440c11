#pragma once
// The panel that opens when a match starts: both players' cards slide in, with name, cups,
// league, logo and banner, the game type and the league of the match; the crowd and the arena
// zoom play, then the match starts with the local player's seed share (and the opponent's when
// no online opponent is there to send it).

#include "framework/ui/panel.h"
#include "platform/engine/task.h"
#include "platform/ui/animation.h"

class PlayersPresentationPanel : public MirellFramework::UI::Panel {
 public:
  engine::Ref<engine::Text> _localTeam, _localLeague, _localCups;
  engine::Ref<engine::Image> _localLogo, _localBanner;
  engine::Ref<engine::GameObject> _localPanel;
  engine::Ref<engine::Text> _opponentTeam, _opponentLeague;
  engine::Ref<engine::GameObject> _opponentPanel;
  engine::Ref<engine::Text> _opponentCups;
  engine::Ref<engine::Image> _opponentLogo, _opponentBanner;
  engine::Ref<engine::Text> _typeOfGame, _leagueLevel, _leagueName;
  // The arena zoom; without it (or without its clip) the zoom is skipped.
  engine::Ref<engine::Animation> _arenaAnimationComponent;
  engine::Ref<engine::GameObject> _gameStartVFX;
  float opponentStart = 1075, opponentEnd = 150;
  float localStart = -1075, localEnd = -150;
  // True until the first match of the scene has been started.
  bool firstGame = true;

  static constexpr const char* kArenaClip = "ArenaZoomIn";

  // Fills both cards and the match texts from the "OWNER" and "PROXY" users.
  void ShowPlayersInfos();
  // Starts the slide-in and the match start side by side; the panel must be open.
  void GameSceneLoadingDone();

  // The panel of the match scene's interface manager, else the one made last on this device.
  static PlayersPresentationPanel* CurrentOrNull();
  // Builds the panel (hidden) with its two cards under `parent`.
  static PlayersPresentationPanel* Create(engine::GameObject* parent);

  const char* TypeName() const override { return "PlayersPresentationPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task SlideIn();
  engine::Task StartMatch();
};
