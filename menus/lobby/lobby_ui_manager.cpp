/*
 * Chooses the canvas for modal windows and, on waking, fits the canvas scalers and shop pages
 * below it to a tall screen.
 */
#include "menus/lobby/lobby_ui_manager.h"

#include "menus/shop/shop_panel.h"
#include "platform/engine/device.h"
#include "platform/ui/canvas.h"

// The base class makes the canvas when the named object or its Canvas is missing.
engine::Canvas* LobbyUIManager::CreateModalWindowCanvas() {
  if (engine::GameObject* g = gameObject()->Find(kModalWindowCanvas))
    if (auto* canvas = g->GetComponent<engine::Canvas>()) return canvas;
  return UIManager::CreateModalWindowCanvas();
}

// 1080 x 2340 is tall (2340 > 2160); 1080 x 2160 is not and changes nothing.
void LobbyUIManager::Awake() {
  UIManager::Awake();
  const engine::DeviceFacts& facts = engine::Device::Current().facts();
  if (!IsTallScreen(facts.screenWidth, facts.screenHeight)) return;
  for (engine::CanvasScaler* scaler : gameObject()->GetComponentsInChildren<engine::CanvasScaler>(true)) {
    if (scaler->gameObject()->name() == kOptionsCanvas) scaler->matchWidthOrHeight = 0.5f;
    else scaler->referenceResolution = {1080, 2340};
  }
  for (ShopPanel* shop : gameObject()->GetComponentsInChildren<ShopPanel>(true)) shop->ResolutionSwitch();
}
