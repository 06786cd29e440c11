#include "menus/menu_widgets.h"

#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/user.h"
#include "platform/engine/device.h"

using MirellFramework::ApplicationController;

void Tips::Start() {
  UserPtr owner = ApplicationController::Registry().ResolveShared<User>("OWNER");
  const int league = owner ? owner->league() : 10;
  auto* languages = ApplicationController::Registry().Resolve<MirellFramework::LanguageManager>("LanguageManager");
  const std::optional<Tip> tip = languages ? languages->GetTip(league) : std::nullopt;
  // Without a tip for the league the texts are left empty.
  if (engine::Text* t = _tipTitle.Get()) t->text = tip ? tip->title : "";
  if (engine::Text* t = _tipText.Get()) t->text = tip ? tip->tip : "";
}

void SpinLoading::Update() {
  gameObject()->rectTransform().localRotation += kDegreesPerSecond * engine::Device::Current().time().deltaTime();
}

namespace {

void FadeTo(const engine::Ref<engine::Image>& image, float alpha, float seconds) {
  if (engine::Image* i = image.Get()) {
    engine::tween::Kill(i->gameObject());
    engine::tween::Alpha(i->gameObject(), alpha, seconds);
  }
}

}  // namespace

void WifiIcon::Start() {
  for (const auto* image : {&_background, &_wifiIcon})
    if (engine::Image* i = image->Get()) i->color.a = kHiddenAlpha;
}

void WifiIcon::FadeIn(float seconds) {
  FadeTo(_background, kBackgroundAlpha, seconds);
  FadeTo(_wifiIcon, 1, seconds);
}

void WifiIcon::FadeOut(float seconds) {
  FadeTo(_background, kHiddenAlpha, seconds);
  FadeTo(_wifiIcon, kHiddenAlpha, seconds);
}

void WifiIcon::Disable() { gameObject()->SetActive(false); }
