/*
 * Builds a single canvas by hand and hangs one sample of each widget on it, from a tap counter to
 * a scrolling grid of cards. The code runs once from top to bottom; afterwards the screen lives on
 * through its click listener, its two looping tweens and the widgets' own behaviour. The callbacks
 * hold engine::Ref handles instead of raw pointers and test them before use, since they can run
 * long after the build has returned. Each composite widget follows one pattern: a background image
 * carries the component, child objects are made under it, and the component is then pointed at
 * them.
 */
#include "app/test_screen.h"

#include <memory>
#include <string>

#include "framework/services/sound_manager.h"
#include "platform/ui/ui.h"

namespace boot {

namespace {
using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;

}  // namespace

void BuildTestScreen() {
  engine::Canvas* canvas = ui::CreateCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  auto* bg = ui::CreateImage("Background", root, Color::FromRGBA8(24, 32, 48));
  bg->gameObject()->rectTransform().Stretch();

  auto* title = ui::CreateText("Title", root, "Hockey - <color=#42cbf5>widgets</color>", 72, {0, 840}, {1000, 120});
  title->alignment = engine::TextAnchor::MiddleCenter;

  // A sliced panel holding the counter button and its label.
  auto* panel = ui::CreateImage("Panel", root, Color::White(), {0, 620}, {960, 260});
  panel->SetSprite("UI/panel");
  panel->type = engine::ImageType::Sliced;
  auto* counter = ui::CreateText("Counter", panel->gameObject(), "Taps: 0", 48, {-220, 0}, {420, 100});
  counter->color = Color::FromRGBA8(30, 30, 40);
  counter->alignment = engine::TextAnchor::MiddleCenter;
  engine::Button* tap = ui::CreateButton("Tap", panel->gameObject(), "Tap me", {230, 0}, {380, 120});
  // The count outlives this function, so it is held by a shared_ptr that the listener captures;
  // copies of the listener still share one number. It goes up only while the label exists, because
  // the increment sits inside the check.
  auto taps = std::make_shared<int>(0);
  engine::Ref<engine::Text> counterRef(counter);
  tap->onClick.AddListener([taps, counterRef] {
    MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
    if (auto* t = counterRef.Get()) t->text = "Taps: " + std::to_string(++*taps);
  });

  // The puck spins; the clock fills and empties.
  auto* puck = ui::CreateImage("Puck", root, Color::White(), {-320, 330}, {240, 240});
  puck->SetSprite("UI/puck");
  // A full turn ends at the angle it began with, so each repeat joins the last without a jump, and
  // linear easing keeps the speed even across the join.
  engine::tween::Rotate(puck->gameObject(), -360, 3.0f).From(0.0f).Ease(engine::Ease::Linear).Loops(-1);
  auto* clock = ui::CreateImage("Clock", root, Color::FromRGBA8(66, 203, 245), {0, 330}, {240, 240});
  clock->type = engine::ImageType::Filled;
  clock->fillOrigin = 2;
  engine::Ref<engine::Image> clockRef(clock);
  engine::tween::Value([clockRef](float v) {
    if (auto* c = clockRef.Get()) c->fillAmount = v;
  }, 2.0f).Ease(engine::Ease::InOutSine).Loops(-1, engine::LoopType::Yoyo);

  // A toggle.
  auto* toggleBg = ui::CreateImage("Toggle", root, Color::White(), {320, 330}, {120, 120});
  auto* toggle = toggleBg->gameObject()->AddComponent<engine::Toggle>();
  auto* check = ui::CreateImage("Checkmark", toggleBg->gameObject(), Color::FromRGBA8(248, 88, 87), {0, 0}, {80, 80});
  // With the mark out of raycasts, a tap on it reaches the background, which carries the toggle.
  check->raycastTarget = false;
  toggle->graphic = check;

  // A slider with its fill and handle.
  auto* sliderBg = ui::CreateImage("Slider", root, Color::FromRGBA8(60, 70, 90), {0, 120}, {800, 40});
  auto* slider = sliderBg->gameObject()->AddComponent<engine::Slider>();
  auto* fill = ui::CreateImage("Fill", sliderBg->gameObject(), Color::FromRGBA8(66, 203, 245));
  fill->raycastTarget = false;
  fill->gameObject()->rectTransform().sizeDelta = {0, 0};
  auto* handle = ui::CreateImage("Handle", sliderBg->gameObject(), Color::White(), {0, 0}, {50, 0});
  handle->gameObject()->rectTransform().sizeDelta = {50, 40};
  handle->raycastTarget = false;
  slider->fillRect = fill->gameObject();
  slider->handleRect = handle->gameObject();
  // Set last, when the fill and the handle are both connected, so that the value has its two parts
  // to position.
  slider->SetValue(0.4f);

  // A drop-down and a text field.
  auto* ddBg = ui::CreateImage("Dropdown", root, Color::White(), {-230, -20}, {420, 90});
  auto* dropdown = ddBg->gameObject()->AddComponent<engine::Dropdown>();
  auto* caption = ui::CreateText("Label", ddBg->gameObject(), "", 40);
  caption->gameObject()->rectTransform().Stretch();
  // The offsets pull the stretched label in by 20 on the left and right, leaving 380 of the 420
  // units for text. They follow Stretch because they adjust the rectangle it sets.
  caption->gameObject()->rectTransform().SetOffsets({20, 0}, {-20, 0});
  caption->color = Color::FromRGBA8(30, 30, 40);
  caption->alignment = engine::TextAnchor::MiddleLeft;
  caption->raycastTarget = false;
  dropdown->captionText = caption;
  // The literal is split because a hex escape takes in every hex digit after it: unsplit, the "a"
  // of "ais" would join \xA7. The two bytes are the UTF-8 form of "ç".
  dropdown->AddOptions({"English", "Fran\xC3\xA7" "ais", "Deutsch"});

  auto* fieldBg = ui::CreateImage("InputField", root, Color::White(), {230, -20}, {420, 90});
  auto* field = fieldBg->gameObject()->AddComponent<engine::InputField>();
  auto* fieldText = ui::CreateText("Text", fieldBg->gameObject(), "", 40);
  fieldText->gameObject()->rectTransform().Stretch();
  fieldText->gameObject()->rectTransform().SetOffsets({20, 0}, {-20, 0});
  fieldText->color = Color::FromRGBA8(30, 30, 40);
  fieldText->alignment = engine::TextAnchor::MiddleLeft;
  fieldText->raycastTarget = false;
  auto* placeholder = ui::CreateText("Placeholder", fieldBg->gameObject(), "Your name", 40);
  placeholder->gameObject()->rectTransform().Stretch();
  // The same inset as the typed text, so the hint and the input start at the same place.
  placeholder->gameObject()->rectTransform().SetOffsets({20, 0}, {-20, 0});
  placeholder->color = Color::FromRGBA8(150, 150, 160);
  placeholder->alignment = engine::TextAnchor::MiddleLeft;
  placeholder->raycastTarget = false;
  field->textComponent = fieldText;
  field->placeholder = placeholder;
  field->characterLimit = 12;

  // A scroll view of cards in a grid.
  auto* view = ui::CreateImage("Cards", root, Color::FromRGBA8(36, 46, 66), {0, -520}, {1000, 820});
  view->gameObject()->AddComponent<engine::RectMask2D>();
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  GameObject* content = GameObject::Create("Content", view->gameObject());
  auto& crt = content->rectTransform();
  // The content is anchored to the top edge of the view with its pivot there, so it keeps the
  // view's width and grows downwards as its height increases.
  crt.anchorMin = {0, 1};
  crt.anchorMax = {1, 1};
  crt.pivot = {0.5f, 1};
  crt.sizeDelta = {0, 0};
  auto* grid = content->AddComponent<engine::GridLayoutGroup>();
  // Four columns fill the width exactly: 4 x 220 + 3 x 20 + 2 x 30 = 1000. The 24 cards make 6
  // rows, 6 x 300 + 5 x 20 + 2 x 30 = 1960 high in a view of 820, so there is something to scroll.
  grid->cellSize = {220, 300};
  grid->spacing = {20, 20};
  grid->padding = {30, 30, 30, 30};
  content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;
  const Color owner = Color::FromRGBA8(66, 203, 245), proxy = Color::FromRGBA8(248, 88, 87);
  for (int i = 0; i < 24; ++i) {
    auto* card = ui::CreateImage("Card" + std::to_string(i), content, i % 2 ? proxy : owner);
    auto* label = ui::CreateText("Name", card->gameObject(), "Card " + std::to_string(i + 1), 36);
    label->gameObject()->rectTransform().Stretch();
    label->alignment = engine::TextAnchor::LowerCenter;
    label->raycastTarget = false;
    auto* pic = ui::CreateImage("Puck", card->gameObject(), Color::White(), {0, 30}, {140, 140});
    pic->SetSprite("UI/puck");
    pic->raycastTarget = false;
  }
}

}  // namespace boot
