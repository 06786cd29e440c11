#pragma once
// The loading screen of a match: besides the message and the progress, the player's league, the
// game type and a message, and a cancel button that abandons the search for the menu.

#include "framework/core/application_controller.h"
#include "framework/core/loading_screen.h"
#include "match/model/types.h"
#include "platform/engine/object.h"

class LoadingScreenGame : public MirellFramework::LoadingScreen {
 public:
  engine::Ref<engine::Button> _OnclickCancel;
  engine::Ref<engine::Text> _leagueType, _leagueName, _gameType, _loadingMessage;
  int _league = 0;

  // Shows a league number (1 the top league, 8 the lowest).
  void UpdateText(int leagueLevel);
  // Shows the game type and its message.
  void UpdateGameTypeText(GameType gameType);
  void OnClickCancel();

  // The screen made last on this device, none when there is none.
  static LoadingScreenGame* CurrentOrNull();
  const char* TypeName() const override { return "LoadingScreenGame"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

// The template "LoadingScreenGame", on the reference canvas.
engine::TemplateRef MakeLoadingScreenGameTemplate();
