#pragma once
// Small widgets of the menus: a gameplay tip chosen for the player's league, a loading indicator
// that turns, a connection icon that fades in and out, and the "connected as" text of a name.

#include "framework/services/language_manager.h"
#include "platform/ui/ui.h"

using Tip = MirellFramework::Tip;

// The text of "option_btn_connected" with "#NAME" = name. The name comes from outside the game
// and stays plain text (escaped, so neither markup nor a placeholder in it acts). With cut, a
// text longer than kConnectedNameLength characters becomes its first kConnectedNameLength
// characters followed by "..."; characters are counted as the player sees them.
constexpr int kConnectedNameLength = 22;
std::string ConnectedNameText(const std::string& name, bool cut = true);

// Shows one tip of the player's league (league 10 before the profile exists).
class Tips : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _tipTitle;
  engine::Ref<engine::Text> _tipText;
  const char* TypeName() const override { return "Tips"; }

 protected:
  void Start() override;
};

// Turns clockwise, 100 degrees a second.
class SpinLoading : public engine::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = -100;
  const char* TypeName() const override { return "SpinLoading"; }

 protected:
  void Update() override;
};

class WifiIcon : public engine::Behaviour {
 public:
  static constexpr float kHiddenAlpha = 0.01f, kBackgroundAlpha = 0.541f;
  engine::Ref<engine::Image> _background;
  engine::Ref<engine::Image> _wifiIcon;
  void FadeIn(float seconds);
  void FadeOut(float seconds);
  // Deactivates the icon's object.
  void Disable();
  const char* TypeName() const override { return "WifiIcon"; }

 protected:
  void Start() override;
};
