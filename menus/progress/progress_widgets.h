/*
 * Builds the pictures, labels and progress bars of a row as children of a given parent, and
 * switches them on and off later. Bar is put together from Picture calls, and ShowBarParts depends
 * on the hierarchy Bar leaves behind: a child called "background" and a fill whose parent is the
 * fill area. Pictures and labels are made with raycastTarget off, so they don't take the presses
 * meant for the row.
 */
#pragma once
// Small builders shared by the achievements page's rows.

#include <memory>
#include <string>

#include "framework/core/resources_cache.h"
#include "framework/services/text_translator.h"
#include "platform/ui/ui.h"

namespace progress_widgets {

inline std::shared_ptr<engine::Sprite> Sprite(const std::string& path) {
  return MirellFramework::ResourcesCache::Load<engine::Sprite>(path);
}

inline engine::Image* Picture(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                              engine::Vector2 at, engine::Vector2 size) {
  auto* image = engine::ui::CreateImage(name, parent, engine::Color::White(), at, size);
  // An empty path skips the cache and leaves the image without a sprite, in plain white.
  if (!sprite.empty()) image->sprite = Sprite(sprite);
  image->raycastTarget = false;
  return image;
}

inline engine::Text* Label(engine::GameObject* parent, const std::string& name, int size, engine::Vector2 at,
                           engine::Vector2 box, engine::TextAnchor alignment, engine::Color colour = engine::Color::White()) {
  // Created empty: the caller sets the text or hands the label to Translated.
  auto* text = engine::ui::CreateText(name, parent, "", size, at, box);
  text->alignment = alignment;
  text->color = colour;
  text->raycastTarget = false;
  return text;
}

// The text of `key` now and after every change of language.
inline void Translated(engine::Text* text, const std::string& key) {
  text->text = MirellFramework::LanguageManager::Text(key);
  text->gameObject()->AddComponent<MirellFramework::TextTranslator>()->PresetKey(key);
}

// A bar of `size` at `at`: a child "background", a "Fill Area" holding the fill; not draggable.
inline engine::Slider* Bar(engine::GameObject* parent, engine::Vector2 at, engine::Vector2 size, const std::string& back,
                           const std::string& fill) {
  engine::GameObject* bar = engine::ui::CreateRect("ProgressBar", parent, at, size);
  Picture(bar, "background", back, {0, 0}, size)->type = engine::ImageType::Sliced;
  engine::GameObject* area = engine::ui::CreateRect("Fill Area", bar, {0, 0}, size);
  auto* fillImage = Picture(area, "Fill", fill, {0, 0}, size);
  fillImage->type = engine::ImageType::Sliced;
  // Picture gave the fill the full bar size; that is cleared so the slider decides the extent
  // shown.
  fillImage->gameObject()->rectTransform().sizeDelta = {0, 0};
  auto* slider = bar->AddComponent<engine::Slider>();
  slider->fillRect = engine::Ref<engine::GameObject>(fillImage->gameObject());
  slider->SetInteractable(false);
  return slider;
}

// The bar's fill area and its "background" child shown or hidden with it.
inline void ShowBarParts(engine::Slider* bar, bool barShown, bool partsShown) {
  // With barShown false everything is hidden, whatever partsShown says. With barShown true and
  // partsShown false the bar's object stays active without its fill area and background.
  if (!bar) return;
  bar->gameObject()->SetActive(barShown);
  if (engine::GameObject* fill = bar->fillRect.Get())
    if (engine::GameObject* area = fill->parent()) area->SetActive(partsShown);
  if (engine::GameObject* back = bar->gameObject()->Find("background")) back->SetActive(partsShown);
}

inline void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
// For any component: switches its whole game object, not the component alone. A Ref<GameObject>
// takes the plain overload above, which is preferred on an equal match.
template <class C>
inline void Show(const engine::Ref<C>& component, bool shown) {
  if (C* c = component.Get()) c->gameObject()->SetActive(shown);
}

}  // namespace progress_widgets
