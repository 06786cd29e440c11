/*
 * Builds the text that names the connected player and drives three small widgets. The tip and the
 * connection icon set their look once in Start, the spinner moves on every Update, and the icon's
 * later fades are tweens started by whoever calls them. An image or text reference that resolves
 * to nothing is skipped.
 */
#include "menus/menu_widgets.h"

#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/user.h"
#include "platform/engine/device.h"

using MirellFramework::ApplicationController;

std::string ConnectedNameText(const std::string& name, bool cut) {
  const std::string text =
      MirellFramework::LanguageManager::Text("option_btn_connected", {{"#NAME", MirellFramework::EscapeOuterText(name)}});
  if (!cut) return text;
  // Counts UTF-8 characters, leaving out the escape's invisible word joiners.
  constexpr std::string_view joiner = "\xE2\x81\xA0";
  // The limit covers the whole translated text, not just the name. With 25 plain letters the loop
  // reaches i = 22 with shown = 22 and returns the first 22 plus "..."; exactly 22 come back
  // unchanged.
  int shown = 0;
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    if (std::string_view(text).substr(i, joiner.size()) != joiner) {
      if (shown == kConnectedNameLength) return text.substr(0, i) + "...";
      ++shown;
    }
    // Stepping by the lead byte's length means a cut falls between characters, not inside one.
    i += length;
  }
  return text;
}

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
  // Scaled by the frame time, so a frame of 0.02 s turns it by -2 degrees.
  gameObject()->rectTransform().localRotation += kDegreesPerSecond * engine::Device::Current().time().deltaTime();
}

namespace {

void FadeTo(const engine::Ref<engine::Image>& image, float alpha, float seconds) {
  if (engine::Image* i = image.Get()) {
    // Ends a running fade first, so two tweens don't drive the same alpha.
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
