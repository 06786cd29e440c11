// Widgets driven by injected input: buttons, toggles, sliders, drop-downs and text fields; and
// pictures made from downloaded bytes.

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Widgets are created under root(), which is why the paths given to input.At start with "Canvas/".
// gtest builds a new fixture object for each test, and SetUp gives it its own canvas.
class UiWidgets : public uitest::UiTest {
 protected:
  void SetUp() override { canvas = engine::ui::CreateCanvas("Canvas"); }
  GameObject* root() { return canvas->gameObject(); }
  // Null until SetUp has run. Tests also pass it to input.OnCanvas to turn a point on this canvas
  // into a point for input.
  engine::Canvas* canvas = nullptr;
};

TEST_F(UiWidgets, ButtonCallsListenersInOrderOnlyWhileInteractable) {
  engine::Button* b = engine::ui::CreateButton("Ok", root(), "OK");
  // Holds the number of each listener that ran, so one vector shows both the order and the count.
  std::vector<int> calls;
  b->onClick.AddListener([&] { calls.push_back(1); });
  // The handle returned by AddListener is what RemoveListener needs. The first listener is meant
  // to stay, so its handle is dropped.
  int second = b->onClick.AddListener([&] { calls.push_back(2); });
  input.Tap(input.At("Canvas/Ok"));
  EXPECT_EQ((std::vector<int>{1, 2}), calls);

  b->onClick.RemoveListener(second);
  b->SetInteractable(false);
  input.Tap(input.At("Canvas/Ok"));
  // The first listener is still attached and would have made this 3, so it is the disabled state
  // that stopped the tap.
  EXPECT_EQ(2u, calls.size());
  EXPECT_EQ(engine::Selectable::State::Disabled, b->currentState());

  // A canvas group that is not interactable disables what is below it.
  b->SetInteractable(true);
  // The button's own flag was set back to true first, which leaves the group as the one thing that
  // can block the next tap.
  auto* group = root()->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  input.Tap(input.At("Canvas/Ok"));
  EXPECT_EQ(2u, calls.size());
  group->interactable = true;
  input.Tap(input.At("Canvas/Ok"));
  // A single 1 is added: the removed listener stays gone, and the two blocked taps are not
  // delivered late.
  EXPECT_EQ((std::vector<int>{1, 2, 1}), calls);

  // A copy of the button starts without listeners.
  GameObject* copy = engine::Instantiate(b->gameObject(), root());
  // The original still has its first listener here, so zero shows that Instantiate does not carry
  // listeners over.
  EXPECT_EQ(0, copy->GetComponent<engine::Button>()->onClick.listenerCount());
}

TEST_F(UiWidgets, ButtonTintFollowsPressAndRelease) {
  engine::Button* b = engine::ui::CreateButton("Ok", root(), "OK");
  auto* image = b->GetComponent<engine::Image>();
  // Down and Up are sent apart because the pressed tint exists only between them; a Tap would
  // leave just the final colour to look at.
  input.Down(input.At("Canvas/Ok"));
  EXPECT_EQ(b->colors.pressedColor, image->tint());
  input.Up(input.At("Canvas/Ok"));
  EXPECT_EQ(b->colors.normalColor, image->tint());
}

TEST_F(UiWidgets, TogglesOfAGroupKeepOneOn) {
  auto* group = root()->AddComponent<engine::ToggleGroup>();
  std::vector<engine::Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    // Places the toggles side by side at x = -300, 0 and 300.
    auto* img = engine::ui::CreateImage("T" + std::to_string(i), root(), Color::White(), {-300.0f + 300 * i, 0});
    auto* t = img->gameObject()->AddComponent<engine::Toggle>();
    t->group = group;
    // Toggle 0 starts as the one that is on, set without raising onValueChanged.
    t->SetIsOnWithoutNotify(i == 0);
    group->Register(t);
    toggles.push_back(t);
  }
  int changes = 0;
  // Switching on adds 1 and switching off adds 100, so a total of 1 means exactly one change to
  // on. A plain counter could not tell the two apart.
  toggles[2]->onValueChanged.AddListener([&](bool on) { changes += on ? 1 : 100; });
  input.Tap(input.At("Canvas/T2"));
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_EQ(1, changes);
  input.Tap(input.At("Canvas/T2"));
  EXPECT_TRUE(toggles[2]->isOn()) << "a group without switch-off keeps its last toggle on";
  // The same tap that had no effect above now clears the last toggle, so the flag is read when the
  // tap comes and not when toggles register.
  group->allowSwitchOff = true;
  input.Tap(input.At("Canvas/T2"));
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiWidgets, SliderFollowsThePressAndTheDrag) {
  auto* bg = engine::ui::CreateImage("Slider", root(), Color::White(), {0, 0}, {1000, 50});
  auto* slider = bg->gameObject()->AddComponent<engine::Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  GameObject* fill = engine::ui::CreateRect("Fill", bg->gameObject());
  slider->fillRect = fill;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  // The slider is 1000 wide and centred, so on a canvas 1080 wide its left edge lies at (1080 -
  // 1000) / 2 = 40. Offsets from there divide by 1000 to give the fraction.
  Vector2 left = input.OnCanvas(canvas, {40, 960});
  input.Drag({left + Vector2{200, 0}, left + Vector2{800, 0}}, 2);  // 0.2 of the way, then 0.8
  EXPECT_EQ(8, slider->value());
  // The press alone already moves the value: 0.2 of the range 0 to 10 is 2, reported before the
  // drag ends at 8.
  EXPECT_EQ(2, values.front());
  // The fill is sized through its right anchor, which takes the value's share of the range: 8 / 10
  // = 0.8.
  EXPECT_NEAR(0.8f, fill->rectTransform().anchorMax.x, 1e-5f);
}

TEST_F(UiWidgets, DropdownShowsItsOptionsOnTopAndSelectsOne) {
  auto* bg = engine::ui::CreateImage("Language", root(), Color::White(), {0, 0}, {400, 80});
  auto* dropdown = bg->gameObject()->AddComponent<engine::Dropdown>();
  auto* caption = engine::ui::CreateText("Label", bg->gameObject(), "", 30);
  // The caption lies over the dropdown's image; out of the hit test, it cannot take the tap meant
  // for the dropdown.
  caption->raycastTarget = false;
  dropdown->captionText = caption;
  dropdown->AddOptions({"English", "Francais", "Deutsch"});
  // AddOptions fills in the caption by itself, from option 0, before anything is chosen.
  EXPECT_EQ("English", caption->text);
  // -1 is no option index, so a listener that never ran differs from a choice of option 0.
  int chosen = -1;
  dropdown->onValueChanged.AddListener([&](int v) { chosen = v; });
  // Something on a canvas above must not stop the list.
  engine::Canvas* over = engine::ui::CreateCanvas("Over", 50);
  engine::ui::CreateImage("Cover", over->gameObject(), Color::Clear(), {0, -500}, {100, 100});
  input.Tap(input.At("Canvas/Language"));
  // Stops the test if the list did not open, because the next step reaches into list().
  ASSERT_TRUE(dropdown->isShown());
  // The list's children follow the order of the options from 0, so child 2 is "Deutsch".
  input.Tap(input.CenterOf(dropdown->list()->GetChild(2)));
  EXPECT_FALSE(dropdown->isShown());
  EXPECT_EQ(2, chosen);
  EXPECT_EQ("Deutsch", caption->text);
  // A tap elsewhere closes the list without a choice.
  input.Tap(input.At("Canvas/Language"));
  ASSERT_TRUE(dropdown->isShown());
  input.Tap(input.OnCanvas(canvas, {100, 100}));
  EXPECT_FALSE(dropdown->isShown());
  EXPECT_EQ(2, chosen);
}

TEST_F(UiWidgets, InputFieldTakesTypedTextUpToItsLimit) {
  auto* bg = engine::ui::CreateImage("Name", root(), Color::White(), {0, 0}, {400, 80});
  auto* field = bg->gameObject()->AddComponent<engine::InputField>();
  auto* label = engine::ui::CreateText("Text", bg->gameObject(), "", 30);
  label->raycastTarget = false;
  field->textComponent = label;
  field->characterLimit = 6;
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  input.Type("ignored");
  EXPECT_EQ("", field->text()) << "not focused yet";
  input.Tap(input.At("Canvas/Name"));
  EXPECT_TRUE(field->isFocused());
  // Focus also makes the input system report that text input is wanted.
  EXPECT_TRUE(ui().input().textInputWanted());
  input.Type("Zo\xC3\xA9 <b>x</b>");  // six characters fit: "Zoé <b"
  // The limit counts characters and not bytes: the é takes two bytes, so these six characters are
  // seven bytes long.
  EXPECT_EQ("Zo\xC3\xA9 <b", field->text());
  EXPECT_FALSE(label->richText) << "typed text is shown as it is";
  // Removes the "b", the last character that fitted; what the limit cut off was never stored.
  input.Press(engine::Key::Backspace);
  EXPECT_EQ("Zo\xC3\xA9 <", field->text());
  // Return ends the edit: the field loses focus and onEndEdit receives the final text.
  input.Press(engine::Key::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ("Zo\xC3\xA9 <", ended);
}

TEST_F(UiWidgets, TextMarkupAndPlainMode) {
  // Nested tags come back as a flat list with a new span at each change of style: "a", red "b",
  // red bold "c", then the rest. The unknown tag changes no style, so it joins the "d" after it.
  auto spans = engine::ParseMarkup("a<color=red>b<b>c</b></color><color=nope>d", true);
  ASSERT_EQ(4u, spans.size());
  EXPECT_EQ("b", spans[1].text);
  EXPECT_TRUE(spans[1].hasColor);
  EXPECT_EQ(Color(1, 0, 0), spans[1].color);
  EXPECT_EQ(engine::FontStyle::Bold, spans[2].style);
  EXPECT_EQ("<color=nope>d", spans[3].text) << "an unknown colour stays text";
  // With false the tags are not read at all, and the whole string is one span.
  auto plain = engine::ParseMarkup("<color=red>b</color>", false);
  ASSERT_EQ(1u, plain.size());
  EXPECT_EQ("<color=red>b</color>", plain[0].text);
}

TEST_F(UiWidgets, TextWrapsAndBestFitShrinksToTheRectangle) {
  auto* t = engine::ui::CreateText("Long", root(), "one two three four five six seven", 40, {0, 0}, {300, 400});
  const auto& wrapped = t->layout();
  EXPECT_GT(wrapped.lines.size(), 2u);
  // Allows half a unit over the rectangle's width of 300.
  for (const auto& line : wrapped.lines) EXPECT_LE(line.width, 300.5f);
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 10;
  // The upper bound is far above 40, so a result below 40 must come from the rectangle and not
  // from this limit.
  t->resizeTextMaxSize = 200;
  // Without wrapping, a smaller font is the one way left to fit the width, hence the single line
  // expected below.
  t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  // Asked again because the settings changed. layout() gives out a reference, and the first one is
  // not read after this point.
  const auto& fit = t->layout();
  EXPECT_EQ(1u, fit.lines.size());
  EXPECT_LE(fit.width, 300.5f);
  EXPECT_LT(fit.fontSize, 40);
  EXPECT_GE(fit.fontSize, 10);
}

// A plain TEST without the fixture: it sets up its own headless device and makes it current
// through the scope.
TEST(UiPictures, FromDownloadedBytesAndRefusedPaths) {
  engine::HeadlessDevice h(uitest::Screen(1080, 1920));
  engine::DeviceScope scope(h.device());
  engine::UiSystem::Current();
  h->resources().SetRoot(HOCKEY_DATA_DIR);
  auto bytes = engine::ReadFile(std::string(HOCKEY_DATA_DIR) + "/UI/puck.svg");
  // The bytes are dereferenced next, so a missing file must end the test here.
  ASSERT_TRUE(bytes);
  auto tex = engine::Texture::FromBytes(*bytes, "downloaded");
  ASSERT_TRUE(tex);
  // 128 pixels at 128 pixels per unit make one unit, which the native size gives as 100 canvas
  // units.
  auto sprite = engine::Sprite::Create(tex, {0, 0, 128, 128}, {0.5f, 0.5f}, 128);
  EXPECT_NEAR(100, sprite->nativeSize().x, 1e-4f);
  // A server may answer with an error page in place of a picture; such bytes give an empty result.
  EXPECT_FALSE(engine::Texture::FromBytes("<html>not a picture</html>"));
  EXPECT_FALSE(h->resources().Load<engine::Sprite>("../outside"));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "refused"));
  // A path inside the root still loads after the refusal, and it is given without the file's
  // extension.
  EXPECT_TRUE(h->resources().Load<engine::Sprite>("UI/puck"));
}

}  // namespace
