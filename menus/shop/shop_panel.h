#pragma once
// The lobby's shop page. So far it starts the shop's load and, when the store cannot be reached,
// shows "shop_unavailable" in place of its loading indicators.

#include "framework/ui/panel.h"
#include "platform/ui/text.h"

class ShopPanel : public MirellFramework::UI::Panel {
 public:
  const char* TypeName() const override { return "ShopPanel"; }

  // The text shown when the store could not be loaded (made on first need).
  engine::Ref<engine::Text> _unavailableText;

  // Loads the shop; ShopReady follows.
  void StartLoadShop();
  void ShopReady(bool loaded);
  bool IsUnavailableShown() const;

  // The shop page of the current scene's interface manager; none when there is none.
  static ShopPanel* Find();
};
