#include "menus/shop/shop_panel.h"

#include "framework/services/language_manager.h"
#include "framework/ui/ui_manager.h"
#include "menus/shop_manager.h"
#include "platform/engine/log.h"
#include "platform/ui/ui.h"

ShopPanel* ShopPanel::Find() {
  MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current();
  return ui ? ui->GetPanel<ShopPanel>() : nullptr;
}

void ShopPanel::StartLoadShop() {
  engine::LogInfo("StartLoadShop shop Panel ShopLoaded ShopReady");
  engine::Ref<ShopPanel> self(this);
  ShopManager::Instance().LoadShop([self](bool loaded) {
    if (self) self->ShopReady(loaded);
  });
}

void ShopPanel::ShopReady(bool loaded) {
  // Signed out, the page keeps what it has; the text is for a store that failed every try.
  if (loaded || !ShopManager::Instance().storeUnavailable) {
    if (_unavailableText) _unavailableText->gameObject()->SetActive(false);
    return;
  }
  if (!_unavailableText) {
    engine::Text* text = engine::ui::CreateText("ShopUnavailable", gameObject(), "", 44, {0, 0}, {900, 300});
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color::FromRGBA8(235, 240, 250);
    _unavailableText = engine::Ref<engine::Text>(text);
  }
  _unavailableText->text = MirellFramework::LanguageManager::Text("shop_unavailable");
  _unavailableText->gameObject()->SetActive(true);
}

bool ShopPanel::IsUnavailableShown() const { return _unavailableText && _unavailableText->gameObject()->activeSelf(); }
