/*
 * Fills, shows and closes a modal window, and builds the templates it is made from. Opening
 * activates the object, writes the texts and picture, and pairs each button with its action in
 * _currentButtons. A press is matched against those pairs, runs the action and closes the window;
 * deactivation then triggers OnDisable, which hands the buttons to the pool for the next opening.
 * The pairs are appended without clearing, so a window has to be closed before it is filled again.
 */
#include "framework/ui/modal_window.h"

#include <algorithm>

namespace MirellFramework::UI {

void ModalWindow::Awake() {
  if (!parentCanvas) parentCanvas = engine::Ref<engine::Canvas>(gameObject()->GetComponentInParent<engine::Canvas>(true));
}

void ModalWindow::OpenModalWindow(const ModalWindowSettings* settings) {
  if (!settings) return;
  gameObject()->SetActive(true);
  InitModalWindow(*settings);
}

void ModalWindow::InitModalWindow(const ModalWindowSettings& settings) {
  if (engine::Text* t = _titleText.Get()) t->text = settings.title;
  if (engine::Text* m = _messageText.Get()) m->text = settings.message;
  if (engine::Image* image = _imageComponent.Get()) {
    image->gameObject()->SetActive(true);
    // The object is hidden without a picture, so the layout column reserves no height for it.
    if (!settings.image) {
      image->sprite.reset();
      image->gameObject()->SetActive(false);
    } else {
      auto& tex = settings.image;
      image->sprite = engine::Sprite::Create(
          tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())}, {0.5f, 0.5f}, 100);
      if (auto* layout = image->GetComponent<engine::LayoutElement>())
        layout->preferredHeightValue = static_cast<float>(settings.imagePreferredHeight > 0 ? settings.imagePreferredHeight : 100);
    }
  }
  if (settings.buttons && !settings.buttons->empty()) {
    for (const auto& b : *settings.buttons) {
      engine::Button* button = AddButton();
      // Without a parent or template no button comes back, and this entry is left out together
      // with its action.
      if (!button) continue;
      if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true)) label->text = b.text;
      _currentButtons.emplace_back(engine::Ref<engine::Button>(button), b.onClickHandler);
    }
  } else if (engine::Button* button = AddButton()) {
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true)) label->text = "Close";
    engine::Ref<ModalWindow> self(this);
    // This action closes with the on-close handler still in place, so the handler runs for the
    // default button; the second close made by ButtonClickHandler then finds none.
    _currentButtons.emplace_back(engine::Ref<engine::Button>(button), [self] {
      if (ModalWindow* w = self.Get()) w->CloseModalWindow();
    });
  }
  _currentOnCloseHandler = settings.onCloseHandler;
}

engine::Button* ModalWindow::AddButton() {
  engine::GameObject* parent = _buttonsParentRect.Get();
  if (!parent) return nullptr;
  engine::Button* button = nullptr;
  // Buttons destroyed while pooled give null and are dropped.
  while (!_buttonsPool.empty() && !button) {
    button = _buttonsPool.front().Get();
    _buttonsPool.pop_front();
  }
  if (button) {
    button->gameObject()->SetActive(true);
  } else if (_buttonTemplate) {
    engine::GameObject* instance = engine::Instantiate(*_buttonTemplate, parent);
    button = instance ? instance->GetComponent<engine::Button>() : nullptr;
    if (!button) {
      if (instance) engine::Destroy(instance);
      return nullptr;
    }
    engine::Ref<ModalWindow> self(this);
    engine::Ref<engine::Button> ref(button);
    // One listener per instance, for its whole life: what a press does is looked up in
    // _currentButtons, so a reused button needs no rewiring.
    button->onClick.AddListener([self, ref] {
      if (ModalWindow* w = self.Get())
        if (engine::Button* b = ref.Get()) w->ButtonClickHandler(b);
    });
  } else {
    return nullptr;
  }
  button->gameObject()->SetParent(parent);
  // Pooled buttons keep their old place in the row; moving each to the end makes the row follow
  // the order of the settings.
  button->gameObject()->SetAsLastSibling();
  return button;
}

void ModalWindow::ButtonClickHandler(engine::Button* btn) {
  auto it = std::find_if(_currentButtons.begin(), _currentButtons.end(),
                         [btn](const auto& p) { return p.first.Get() == btn; });
  if (it != _currentButtons.end() && it->second) {
    // A copy, since the action may close the window: OnDisable would clear _currentButtons and
    // destroy the stored function while it runs.
    auto action = it->second;
    action();
  }
  // A press takes the place of the on-close handler, so closing below runs no second callback.
  _currentOnCloseHandler = nullptr;
  CloseModalWindow();
}

void ModalWindow::CloseModalWindow() {
  gameObject()->SetActive(false);
  if (_currentOnCloseHandler) {
    // Moved out and cleared before the call, so a handler that closes the window again is not
    // entered twice, and one it sets for a new opening survives.
    auto handler = std::move(_currentOnCloseHandler);
    _currentOnCloseHandler = nullptr;
    handler();
  }
}

// Returns the buttons in shown order, which the pool's front-first use then repeats. Destroyed
// ones are dropped.
void ModalWindow::OnDisable() {
  for (auto& [ref, action] : _currentButtons)
    if (engine::Button* b = ref.Get()) {
      b->gameObject()->SetActive(false);
      _buttonsPool.push_back(ref);
    }
  _currentButtons.clear();
}

namespace {
const engine::Color kCard = engine::Color::FromRGBA8(16, 36, 66);
const engine::Color kAccent = engine::Color::FromRGBA8(66, 203, 245);
const engine::Color kText = engine::Color::FromRGBA8(236, 242, 250);

engine::TemplateRef ButtonTemplate() {
  return engine::MakeTemplate("ModalWindowButton", [](engine::GameObject& g) {
    g.rectTransform().sizeDelta = {360, 120};
    auto* image = g.AddComponent<engine::Image>();
    image->color = kAccent;
    // Without the panel sprite the image falls back to a plain coloured rectangle.
    if (!image->SetSprite("UI/panel")) image->sprite.reset();
    image->type = engine::ImageType::Sliced;
    auto* button = g.AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(image);
    auto* layout = g.AddComponent<engine::LayoutElement>();
    layout->preferredWidthValue = 360;
    layout->preferredHeightValue = 120;
    auto* label = engine::ui::CreateText("Text", &g, "", 48);
    label->gameObject()->rectTransform().Stretch();
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::FromRGBA8(10, 24, 44);
    label->fontStyle = engine::FontStyle::Bold;
  });
}
}  // namespace

ModalWindowFrame BuildModalWindowFrame(engine::GameObject& root) {
  root.rectTransform().Stretch();
  auto* dim = root.AddComponent<engine::Image>();
  dim->color = engine::Color(0, 0, 0, 0.6f);
  ModalWindowFrame frame;
  frame.card = engine::GameObject::Create("Window", &root);
  engine::GameObject* card = frame.card;
  card->rectTransform().sizeDelta = {900, 900};
  auto* cardImage = card->AddComponent<engine::Image>();
  cardImage->color = kCard;
  if (!cardImage->SetSprite("UI/panel")) cardImage->sprite.reset();
  cardImage->type = engine::ImageType::Sliced;
  auto* column = card->AddComponent<engine::VerticalLayoutGroup>();
  column->padding = {60, 60, 60, 60};
  column->spacing = 40;
  column->childAlignment = engine::TextAnchor::UpperCenter;
  column->childControlWidth = true;
  column->childControlHeight = true;
  column->childForceExpandWidth = true;
  column->childForceExpandHeight = false;
  // The fitter takes the card's height from its content, so the starting 900 gives way to it; the
  // width stays 900, which leaves 900 - 60 - 60 = 780 for the texts and buttons.
  card->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  frame.title = engine::ui::CreateText("Title", card, "", 64);
  frame.title->alignment = engine::TextAnchor::MiddleCenter;
  frame.title->fontStyle = engine::FontStyle::Bold;
  frame.title->color = kAccent;
  frame.message = engine::ui::CreateText("Message", card, "", 46);
  frame.message->alignment = engine::TextAnchor::MiddleCenter;
  frame.message->color = kText;
  return frame;
}

engine::GameObject* BuildModalWindowButtonRow(engine::GameObject* card) {
  engine::GameObject* buttons = engine::GameObject::Create("Buttons", card);
  auto* row = buttons->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 40;
  row->childAlignment = engine::TextAnchor::MiddleCenter;
  // Buttons keep their own size here. Two of 360 with the gap of 40 take 760, which fits the
  // card's inner 780; three would need 1160.
  row->childControlWidth = false;
  row->childControlHeight = false;
  row->childForceExpandWidth = false;
  buttons->AddComponent<engine::LayoutElement>()->preferredHeightValue = 120;
  return buttons;
}

engine::TemplateRef ModalWindowButtonTemplate() { return ButtonTemplate(); }
engine::Color ModalWindowTextColor() { return kText; }
engine::Color ModalWindowAccentColor() { return kAccent; }

engine::TemplateRef MakeModalWindowTemplate(const std::string& name) {
  // Built once and captured by value, so windows made from this template share the same button
  // template.
  engine::TemplateRef button = ButtonTemplate();
  return engine::MakeTemplate(name, [button](engine::GameObject& root) {
    const ModalWindowFrame frame = BuildModalWindowFrame(root);
    engine::GameObject* card = frame.card;
    auto* picture = engine::ui::CreateImage("Image", card, engine::Color::White());
    picture->preserveAspect = true;
    picture->gameObject()->AddComponent<engine::LayoutElement>()->preferredHeightValue = 100;
    // Hidden until InitModalWindow receives a picture.
    picture->gameObject()->SetActive(false);
    engine::GameObject* buttons = BuildModalWindowButtonRow(card);

    auto* window = root.AddComponent<ModalWindow>();
    window->_buttonTemplate = button;
    window->_buttonsParentRect = engine::Ref<engine::GameObject>(buttons);
    window->_titleText = engine::Ref<engine::Text>(frame.title);
    window->_messageText = engine::Ref<engine::Text>(frame.message);
    window->_imageComponent = engine::Ref<engine::Image>(picture);
  });
}

}  // namespace MirellFramework::UI
