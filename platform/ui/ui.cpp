/*
 * Builds ready-made interface objects by creating a game object, placing its rectangle and adding
 * components, the richer helpers building on the simpler ones.
 */
#include "platform/ui/ui.h"

namespace engine::ui {

Canvas* CreateCanvas(const std::string& name, int sortingOrder, bool receivesPointer, GameObject* parent) {
  // Makes sure the device's interface module exists, with its frame hooks, before any canvas does.
  UiSystem::Current();
  GameObject* g = GameObject::Create(name, parent);
  auto* c = g->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  if (parent) {
    c->overrideSorting = true;
    // A nested canvas fills its parent's rectangle; only a root canvas gets a scaler.
    g->rectTransform().Stretch();
  } else {
    g->AddComponent<CanvasScaler>();
  }
  if (receivesPointer) g->AddComponent<GraphicRaycaster>();
  return c;
}

GameObject* CreateRect(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
  GameObject* g = GameObject::Create(name, parent);
  g->rectTransform().anchoredPosition = position;
  g->rectTransform().sizeDelta = size;
  return g;
}

Image* CreateImage(const std::string& name, GameObject* parent, Color color, Vector2 position, Vector2 size) {
  auto* img = CreateRect(name, parent, position, size)->AddComponent<Image>();
  img->color = color;
  return img;
}

Text* CreateText(const std::string& name, GameObject* parent, const std::string& text, int fontSize, Vector2 position,
                 Vector2 size) {
  auto* t = CreateRect(name, parent, position, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

Button* CreateButton(const std::string& name, GameObject* parent, const std::string& label, Vector2 position,
                     Vector2 size) {
  Image* bg = CreateImage(name, parent, Color::FromRGBA8(66, 135, 245), position, size);
  auto* b = bg->gameObject()->AddComponent<Button>();
  // The label's size follows the button's height, truncated: 100 gives 40, 48 gives 19. Its
  // default rectangle is replaced by the stretch below.
  Text* t = CreateText("Text", bg->gameObject(), label, static_cast<int>(size.y * 0.4f));
  t->gameObject()->rectTransform().Stretch();
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color::White();
  // Keeps the label, which covers the whole button, from taking pointer hits meant for the button.
  t->raycastTarget = false;
  return b;
}

}  // namespace engine::ui
