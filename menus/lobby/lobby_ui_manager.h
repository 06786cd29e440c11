#pragma once
// The user-interface manager of the menu scene: its modal windows draw on the scene's canvas
// "CANVAS:ModalWindow", and on a screen more than twice as tall as it is wide the canvases under it
// take the tall reference resolution.

#include "framework/ui/ui_manager.h"

class LobbyUIManager : public MirellFramework::UI::UIManager {
 public:
  static constexpr const char* kModalWindowCanvas = "CANVAS:ModalWindow";
  static constexpr const char* kOptionsCanvas = "CANVAS:Options";

  // Whether a screen of these pixels is a tall one.
  static bool IsTallScreen(int width, int height) { return height > 2 * width; }

  engine::Canvas* CreateModalWindowCanvas() override;
  const char* TypeName() const override { return "LobbyUIManager"; }

 protected:
  void Awake() override;
};
