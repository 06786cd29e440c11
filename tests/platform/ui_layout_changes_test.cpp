// The layout phase places a root canvas again only when something it reads changed: a walk of
// random changes on one device, and the same changes on a twin device that places every root
// canvas in every frame, must give the same rectangles after every frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/headless.h"
#include "platform/engine/random.h"
#include "platform/ui/ui.h"
#include "ui_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using Fit = engine::ContentSizeFitter::FitMode;

// One random change, drawn once and made on both devices.
struct Change {
  // Apply has cases 0 to 17; a higher number leaves the device as it is for that step.
  int kind;
  int a, b;   // picks among the objects (taken modulo their count)
  int n;      // a small number
  float x, y; // in [0, 1)
};

// Apply and Add index this list modulo 6, so both must change with its length. The empty and the
// wrapping text give very different sizes.
const char* kWords[] = {"puck", "goal", "a longer line of text that wraps", "save", "", "faceoff in the zone"};

// One of the two devices under comparison. Both are built by the same calls and get the same
// changes, so a given index in objects_ stands for the same object on either device, which is what
// makes their rectangles comparable.
class Twin {
 public:
  explicit Twin(bool full) : h_(uitest::Screen(1080, 1920), 10.0), scope_(h_.device()) {
    engine::UiSystem::Current().fullLayoutEveryFrame = full;
    small_ = engine::Sprite::FromTexture(engine::Texture::Solid(32, 32, engine::Color::White()), 1);
    wide_ = engine::Sprite::FromTexture(engine::Texture::Solid(90, 20, engine::Color::White()), 1);
    GameObject* canvas = engine::ui::CreateCanvas("Canvas")->gameObject();
    // The canvas must come first: Apply takes live[0] for it and does not destroy, deactivate or
    // reparent it. The list of live objects is therefore never empty, and the modulo in Apply
    // never divides by zero.
    objects_.push_back(canvas);
    // A column of rows, a row fitted to its content, a grid and a fitted text.
    GameObject* column = Add(canvas, 3, 0);
    for (int i = 0; i < 4; ++i) Add(column, i % 3, i);
    GameObject* row = Add(canvas, 4, 1);
    for (int i = 0; i < 3; ++i) Add(row, (i + 1) % 3, i + 2);
    GameObject* grid = Add(canvas, 5, 2);
    for (int i = 0; i < 5; ++i) Add(grid, i % 3, i + 1);
    Add(canvas, 6, 3);
    Add(column, 4, 4);
    // A row that places its children by their own sizes, which their fitters set after it:
    // each change takes two passes.
    GameObject* loose = Add(canvas, 7, 0);
    // The odd numbers 1, 3 and 5 make Add fit these texts in width as well as height, and the row
    // reads those widths.
    for (int i = 0; i < 3; ++i) Add(loose, 6, 2 * i + 1);
  }

  void Apply(const Change& c) {
    // Two twins exist at once, and the scope opened last belongs to the second one. Without a
    // scope of its own, a change meant for the first twin would run with the other device current.
    engine::DeviceScope scope(h_.device());
    std::vector<GameObject*> live;
    for (auto& r : objects_)
      if (GameObject* g = r.Get()) live.push_back(g);
    GameObject* g = live[c.a % live.size()];
    GameObject* other = live[c.b % live.size()];
    const bool isCanvas = g == live[0];
    switch (c.kind) {
      case 0: if (!isCanvas) g->rectTransform().sizeDelta = {c.x * 400, c.y * 300}; break;
      case 1: if (!isCanvas) g->rectTransform().anchoredPosition = {c.x * 200 - 100, c.y * 200 - 100}; break;
      case 2: {
        if (isCanvas) break;
        engine::RectTransform& rt = g->rectTransform();
        // An odd n stretches the object over its parent's full width and up to the fraction y of
        // its height; an even n ties it to a single point at half height.
        if (c.n % 2) {
          rt.anchorMin = {0, 0};
          rt.anchorMax = {1, c.y};
        } else {
          rt.anchorMin = rt.anchorMax = {c.x, 0.5f};
        }
        break;
      }
      case 3: if (!isCanvas) g->SetActive(!g->activeSelf()); break;
      case 4: {
        auto components = g->GetComponents<engine::UiBehaviour>();
        if (!components.empty()) {
          // This can switch off a layout group, a fitter or a graphic, whichever the object has;
          // an object with none is passed over, since the modulo needs a count above zero.
          engine::UiBehaviour* u = components[c.n % components.size()];
          u->SetEnabled(!u->enabled());
        }
        break;
      }
      case 5: if (auto* t = g->GetComponent<engine::Text>()) t->text = kWords[c.n % 6]; break;
      case 6:
        // The check keeps an object from being hung under its own descendant, which would close
        // the tree into a loop.
        if (!isCanvas && !other->IsChildOf(g)) g->SetParent(other);
        break;
      case 7: g->SetSiblingIndex(c.n); break;
      // b goes on as the number n of Add, so sizes can become extreme: a sized element made with
      // 900 asks for a width of 9050.
      case 8: Add(g, c.n % 8, c.b); break;
      case 9: if (!isCanvas) engine::Destroy(g); break;
      case 10:
        if (auto* group = g->GetComponent<engine::HorizontalOrVerticalLayoutGroup>()) {
          group->spacing = c.x * 20;
          group->padding.left = c.n;
          if (c.y < 0.3f) group->childControlWidth = !group->childControlWidth;
          else if (c.y < 0.6f) group->childForceExpandHeight = !group->childForceExpandHeight;
          else group->childAlignment = static_cast<engine::TextAnchor>(c.n % 9);
        }
        break;
      case 11:
        if (auto* e = g->GetComponent<engine::LayoutElement>()) {
          if (c.n % 4 == 0) e->ignoreLayout = !e->ignoreLayout;
          e->preferredWidthValue = c.x < 0.2f ? -1 : c.x * 300;
          e->minHeightValue = c.y * 80;
          e->flexibleWidthValue = static_cast<float>(c.n % 3) - 1;
        }
        break;
      case 12:
        if (auto* f = g->GetComponent<engine::ContentSizeFitter>()) {
          // The remainder and the quotient of n set the two directions independently: 7 gives mode
          // 1 across and mode 2 down.
          f->horizontalFit = static_cast<Fit>(c.n % 3);
          f->verticalFit = static_cast<Fit>((c.n / 3) % 3);
        }
        break;
      case 13: {
        // A new screen size reaches the objects through the canvas scale. Going from 1080 x 1920
        // to 540 x 960 halves the scale and keeps the canvas size in units, while the other two
        // sizes change the canvas's shape.
        const int sizes[][2] = {{1080, 1920}, {540, 960}, {1080, 2400}, {1920, 1080}};
        h_->facts().screenWidth = sizes[c.n % 4][0];
        h_->facts().screenHeight = sizes[c.n % 4][1];
        break;
      }
      case 14: if (auto* t = g->GetComponent<engine::Text>()) t->fontSize = 12 + c.n * 3; break;
      case 15:
        if (auto* grid = g->GetComponent<engine::GridLayoutGroup>()) {
          grid->cellSize = {40 + c.x * 100, 30 + c.y * 80};
          grid->constraint = static_cast<engine::GridLayoutGroup::Constraint>(c.n % 3);
          // Runs from 1 to 3, so the grid is not asked for zero rows or columns.
          grid->constraintCount = 1 + c.n % 3;
        }
        break;
      case 16: if (auto* i = g->GetComponent<engine::Image>()) i->sprite = c.n % 2 ? small_ : wide_; break;
      case 17: {
        engine::RectTransform& rt = g->rectTransform();  // written, unchanged
        rt.sizeDelta = Vector2(rt.sizeDelta);
        break;
      }
      default: break;  // a frame without a change
    }
  }

  void Step() { h_.StepFrame(); }

  // Every object's rectangle settings, in the order of making; none for a destroyed one.
  std::vector<std::string> Rectangles() const {
    std::vector<std::string> out;
    for (const auto& r : objects_) {
      const GameObject* g = r.Get();
      if (!g) {
        // A destroyed object keeps its place in the result, so the entries after it still line up
        // between the twins.
        out.push_back("gone");
        continue;
      }
      const engine::RectTransform& t = g->rectTransform();
      char line[200];
      // %g writes six significant digits, so the twins may differ in the last bits of a float:
      // 123.45671 and 123.45674 both read 123.457. A larger difference shows up as different text.
      std::snprintf(line, sizeof line, "%s a(%g %g %g %g) p(%g %g) s(%g %g)", g->name().c_str(), t.anchorMin.x,
                    t.anchorMin.y, t.anchorMax.x, t.anchorMax.y, t.anchoredPosition.x, t.anchoredPosition.y,
                    t.sizeDelta.x, t.sizeDelta.y);
      out.push_back(line);
    }
    return out;
  }

 private:
  // kind: 0 text, 1 image, 2 sized element, 3 column, 4 fitted row, 5 grid, 6 fitted text,
  // 7 row that leaves its children's sizes to them.
  GameObject* Add(GameObject* parent, int kind, int n) {
    // The name is taken before the object joins the list, so its number equals its index: the
    // canvas holds index 0 and the first object made here is O1. A mismatch in the test output can
    // be traced by it.
    GameObject* g = engine::ui::CreateRect("O" + std::to_string(objects_.size()), parent, {0, 0}, {120, 80});
    switch (kind) {
      case 0: g->AddComponent<engine::Text>()->text = kWords[n % 6]; break;
      case 1: g->AddComponent<engine::Image>()->sprite = n % 2 ? small_ : wide_; break;
      case 2: {
        auto* e = g->AddComponent<engine::LayoutElement>();
        e->preferredWidthValue = 50.0f + 10 * n;
        e->preferredHeightValue = 30.0f + 5 * n;
        break;
      }
      case 3: {
        g->rectTransform().sizeDelta = {500, 900};
        auto* v = g->AddComponent<engine::VerticalLayoutGroup>();
        v->spacing = 4;
        v->childForceExpandHeight = false;
        break;
      }
      case 4: {
        auto* row = g->AddComponent<engine::HorizontalLayoutGroup>();
        row->childForceExpandWidth = false;
        auto* f = g->AddComponent<engine::ContentSizeFitter>();
        f->horizontalFit = Fit::PreferredSize;
        f->verticalFit = Fit::MinSize;
        break;
      }
      case 5: {
        g->rectTransform().sizeDelta = {400, 300};
        g->AddComponent<engine::GridLayoutGroup>()->cellSize = {90, 60};
        break;
      }
      case 6: {
        auto* t = g->AddComponent<engine::Text>();
        t->text = kWords[(n + 2) % 6];
        t->fontSize = 24;
        auto* f = g->AddComponent<engine::ContentSizeFitter>();
        f->verticalFit = Fit::PreferredSize;
        // With an even n the text keeps its width of 120 and just its height follows the words.
        if (n % 2) f->horizontalFit = Fit::PreferredSize;
        break;
      }
      default: {
        g->rectTransform().sizeDelta = {800, 100};
        auto* row = g->AddComponent<engine::HorizontalLayoutGroup>();
        // With both off the row leaves the children's widths alone and places them by the widths
        // they have, so a width set later by a child's fitter calls for another pass.
        row->childControlWidth = row->childForceExpandWidth = false;
        row->spacing = 10;
        break;
      }
    }
    objects_.emplace_back(g);
    return g;
  }

  engine::HeadlessDevice h_;
  engine::DeviceScope scope_;
  std::shared_ptr<engine::Sprite> small_, wide_;
  std::vector<Ref<GameObject>> objects_;
};

TEST(UiLayoutChanges, RandomChangesPlaceWhatAFullLayoutInEveryFramePlaces) {
  // Fixed seeds repeat the same walk in each run, so a failure can be reproduced from the seed,
  // step and kind in its message.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto changed = std::make_unique<Twin>(false);
    auto full = std::make_unique<Twin>(true);
    engine::Random random(seed);
    for (int step = 0; step < 300; ++step) {
      // Values in braces are evaluated from left to right, so the draws have a fixed order; as
      // arguments of an ordinary call they would not, and a seed could mean different changes on
      // different compilers.
      Change c{random.Range(0, 20), random.Range(0, 1000), random.Range(0, 1000), random.Range(0, 12),
               random.Value(), random.Value()};
      changed->Apply(c);
      full->Apply(c);
      // Quiet frames after a change show the passes it takes.
      for (int frame = 0, frames = 1 + c.n % 3; frame < frames; ++frame) {
        changed->Step();
        full->Step();
        // Stops at the first difference, since the steps after it would differ as a consequence.
        ASSERT_EQ(changed->Rectangles(), full->Rectangles()) << "step " << step << ", change " << c.kind;
      }
    }
  }
}

class UiLookups : public uitest::UiTest {};

// No frame is stepped anywhere in this test: state and scale must follow a change in the tree or
// in a component at the very next call, without waiting for a layout phase.
TEST_F(UiLookups, TintAndScaleFollowReparentingAddedAndDestroyedComponents) {
  using State = engine::Selectable::State;
  GameObject* canvas = engine::ui::CreateCanvas("Canvas")->gameObject();
  GameObject* panel = engine::ui::CreateRect("Panel", canvas);
  GameObject* other = engine::ui::CreateRect("Other", canvas);
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  engine::Button* button = engine::ui::CreateButton("Ok", panel, "OK");
  EXPECT_EQ(State::Normal, button->currentState());
  group->interactable = false;  // a setting, read at every call
  EXPECT_EQ(State::Disabled, button->currentState());
  button->gameObject()->SetParent(other);
  EXPECT_EQ(State::Normal, button->currentState()) << "moved out of the group";
  auto* second = other->AddComponent<engine::CanvasGroup>();
  second->interactable = false;
  EXPECT_EQ(State::Disabled, button->currentState()) << "a group added above";
  engine::Destroy(second);
  EXPECT_EQ(State::Normal, button->currentState()) << "a destroyed group";

  auto* nested = engine::ui::CreateCanvas("Nested", 1, false, panel);
  // A nested canvas takes its scale from the scaler of its root canvas, here 1 because the screen
  // has the reference size. The constant scale of 2 set on the root therefore reaches it as well.
  EXPECT_FLOAT_EQ(1.0f, nested->scaleFactor());
  canvas->GetComponent<engine::CanvasScaler>()->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
  canvas->GetComponent<engine::CanvasScaler>()->scaleFactor = 2;
  EXPECT_FLOAT_EQ(2.0f, nested->scaleFactor());
  GameObject* outer = engine::ui::CreateCanvas("Outer")->gameObject();
  outer->GetComponent<engine::CanvasScaler>()->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
  outer->GetComponent<engine::CanvasScaler>()->scaleFactor = 3;
  nested->gameObject()->SetParent(outer);
  EXPECT_FLOAT_EQ(3.0f, nested->scaleFactor()) << "the scaler of its new root";
  EXPECT_EQ(outer->GetComponent<engine::Canvas>(), nested->rootCanvas());
  engine::DestroyImmediate(outer->GetComponent<engine::CanvasScaler>());
  EXPECT_FLOAT_EQ(1.0f, nested->scaleFactor()) << "no scaler left";
}

}  // namespace
