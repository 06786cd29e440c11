#pragma once
// The lobby's play page. This holds its news button and badge, which the news manager and the
// news panel set; the launch buttons come with the rest of the menus.

#include <optional>

#include "framework/ui/panel.h"
#include "match/model/types.h"
#include "menus/bottom_menu.h"

class PlayPanel : public MirellFramework::UI::Panel {
 public:
  engine::Ref<engine::Button> _newsButton;
  engine::Ref<Notif> _newsNotif;

  // The badge shows amount; the news button shows.
  void UpdateNewsNotification(int amount);
  // One off the badge; the news button shows.
  void DequeueNewsNotification();
  void DisplayNewsIcon();

  // The training button's transition: "DummyScene" on to the match with the loading screen
  // "Game" and GameParameters(training, difficulty); without a difficulty, medium, or easy in
  // league 8.
  static void PlayTraining(std::optional<AIDifficulty> difficulty = std::nullopt);
  // A training match asked for at launch: played once, when the menu has first loaded.
  static void PlayTrainingAtMenu(std::optional<AIDifficulty> difficulty);
  // The menu has loaded: plays the training match asked for at launch, if any.
  static void RunLaunchRequest();

  // The play page of the current scene's interface manager; none when there is none.
  static PlayPanel* Find();
  const char* TypeName() const override { return "PlayPanel"; }
};
