#pragma once
// The lobby's play page. This holds its news button and badge, which the news manager and the
// news panel set; the launch buttons come with the rest of the menus.

#include "framework/ui/panel.h"
#include "menus/bottom_menu.h"

class PlayPanel : public MirellFramework::UI::Panel {
 public:
  engine::Ref<engine::Button> _newsButton;
  Notif _newsNotif;

  // The badge shows amount; the news button shows.
  void UpdateNewsNotification(int amount);
  // One off the badge; the news button shows.
  void DequeueNewsNotification();
  void DisplayNewsIcon();

  // The play page of the current scene's interface manager; none when there is none.
  static PlayPanel* Find();
  const char* TypeName() const override { return "PlayPanel"; }
};
