// Hit testing over canvases and the order of pointer events: taps, drags, enter and exit during
// a drag, release order, forwarding of drags to a scroll view, inertia, holds.

#include <gtest/gtest.h>

#include <stdexcept>

#include "ui_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using Log = std::vector<std::string>;

// The pointer positions in these tests are screen pixels; on the fixture's 1080 x 1920 screen one
// canvas unit is one pixel and a canvas has its centre at (540, 960).
class UiHitTest : public uitest::UiTest {};

// A covers x 140 to 940, B 140 to 540 and C 540 to 940, each for y 760 to 1160. So (340, 960) lies
// in B over A, (740, 960) in C over A, and (540, 1500) in D alone.
TEST_F(UiHitTest, TopCanvasFirstAndOnlyWhatCatchesPointers) {
  engine::Canvas* back = engine::ui::CreateCanvas("Back", 0);
  engine::Canvas* front = engine::ui::CreateCanvas("Front", 10);
  engine::Canvas* deaf = engine::ui::CreateCanvas("Deaf", 20, /*receivesPointer=*/false);
  // Back: one big image. Front: a box over its left half, and a picture over its right half that
  // does not catch pointers. Deaf (on top, no raycaster): a box over everything.
  auto* a = engine::ui::CreateImage("A", back->gameObject(), Color::White(), {0, 0}, {800, 400});
  auto* b = engine::ui::CreateImage("B", front->gameObject(), Color::White(), {-200, 0}, {400, 400});
  auto* c = engine::ui::CreateImage("C", front->gameObject(), Color::White(), {200, 0}, {400, 400});
  c->raycastTarget = false;
  engine::ui::CreateImage("D", deaf->gameObject(), Color::White(), {0, 0}, {1080, 1920});
  auto& es = ui().events();
  EXPECT_EQ(b->gameObject(), es.Raycast({340, 960}).gameObject);
  EXPECT_EQ(a->gameObject(), es.Raycast({740, 960}).gameObject) << "through the non-raycast picture";
  EXPECT_EQ(nullptr, es.Raycast({540, 1500}).gameObject) << "nothing but the deaf canvas there";
  // The list runs from the topmost hit down, so A, on the lower canvas, comes second. D covers the
  // point too but is left out, because its canvas has no raycaster.
  auto all = es.RaycastAll({340, 960});
  ASSERT_EQ(2u, all.size());
  EXPECT_EQ(a->gameObject(), all[1].gameObject);

  // Sorting order decides, not the order of making.
  front->sortingOrder = -1;
  EXPECT_EQ(a->gameObject(), es.Raycast({340, 960}).gameObject);
  front->sortingOrder = 10;

  // A canvas group that does not block lets the pointer through; an inactive object is not hit.
  auto* group = b->gameObject()->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(a->gameObject(), es.Raycast({340, 960}).gameObject);
  group->blocksRaycasts = true;
  b->gameObject()->SetActive(false);
  EXPECT_EQ(a->gameObject(), es.Raycast({340, 960}).gameObject);
}

// View covers x 440 to 640 and its child x 590 to 790. At x 630 both are under the pointer and the
// child wins over its parent; x 740 is inside the child but past the mask's edge, so nothing is
// hit.
TEST_F(UiHitTest, MaskedChildIsHitOnlyInsideTheMask) {
  engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
  auto* view = engine::ui::CreateImage("View", canvas->gameObject(), Color::White(), {0, 0}, {200, 200});
  view->gameObject()->AddComponent<engine::Mask>();
  auto* child = engine::ui::CreateImage("Child", view->gameObject(), Color::White(), {150, 0}, {200, 200});
  auto& es = ui().events();
  EXPECT_EQ(child->gameObject(), es.Raycast({540 + 90, 960}).gameObject);
  EXPECT_EQ(nullptr, es.Raycast({540 + 200, 960}).gameObject) << "the child's part outside the mask";
}

class UiEventOrder : public uitest::UiTest {
 protected:
  // A is centred at (240, 960) and B at (840, 960), both 300 wide, which leaves a gap from x 390
  // to 690. Row has no image, so a pointer in the gap is over neither widget; a drag across it
  // gives A.Exit and B.Enter in separate movements.
  void SetUp() override {
    engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
    GameObject* row = engine::ui::CreateRect("Row", canvas->gameObject(), {0, 0}, {1000, 300});
    a = engine::ui::CreateImage("A", row, Color::White(), {-300, 0}, {300, 300})->gameObject();
    b = engine::ui::CreateImage("B", row, Color::White(), {300, 0}, {300, 300})->gameObject();
    a->AddComponent<uitest::Recorder>(&log);
    b->AddComponent<uitest::Recorder>(&log);
  }
  Vector2 Center(GameObject* g) { return input.CenterOf(g); }
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  Log log;
};

TEST_F(UiEventOrder, TapOnAWidget) {
  // InitDrag follows the press whether or not a drag comes of it. The closing Exit is there
  // because a lifted touch is no longer over the widget.
  input.Tap(Center(a));
  EXPECT_EQ((Log{"A.Enter", "A.Down", "A.InitDrag", "A.Up", "A.Click", "A.Exit"}), log);
}

TEST_F(UiEventOrder, AFailingHandlerEndsOnlyItsOwnCall) {
  struct Broken : engine::Behaviour, engine::IPointerDownHandler {
    const char* TypeName() const override { return "Broken"; }
    void OnPointerDown(engine::PointerEventData&) override { throw std::runtime_error("no press"); }
  };
  a->AddComponent<Broken>();
  input.Tap(Center(a));
  // The same list as for a plain tap: the exception is caught around the one handler's call, so
  // the Recorder on the same object still gets Down, and the press goes on to Up and Click.
  EXPECT_EQ((Log{"A.Enter", "A.Down", "A.InitDrag", "A.Up", "A.Click", "A.Exit"}), log);
  EXPECT_TRUE(h().capture().Contains(engine::LogLevel::Error, "Event handler of Broken on 'A' failed: no press"));
}

TEST_F(UiEventOrder, MovementBelowTheThresholdIsStillATap) {
  auto& es = ui().events();
  // Set by hand because the fixture's screen has a dpi of 0, which gives a threshold of 8 pixels;
  // the move of 17 would then count as a drag.
  es.pixelDragThreshold = 20;
  Vector2 p = Center(a);
  input.Drag({p, p + Vector2{12, 12}});  // about 17 pixels
  EXPECT_EQ((Log{"A.Enter", "A.Down", "A.InitDrag", "A.Up", "A.Click", "A.Exit"}), log);
}

TEST_F(UiEventOrder, DragOntoAnotherWidget) {
  // Recorder folds repeated drag steps, so the three A.Drag entries stand for three stretches of
  // the way from x 240 to 840: still over A, in the gap after 390, and over B after 690.
  input.Drag({Center(a), Center(b)}, 8);
  // Exit and enter go on during the drag (before the drag step of the same movement); on
  // release: up, then drop where the pointer is, then the end of the drag, then the lifted
  // finger leaves.
  EXPECT_EQ((Log{"A.Enter", "A.Down", "A.InitDrag", "A.BeginDrag", "A.Drag", "A.Exit", "A.Drag", "B.Enter",
                 "A.Drag", "A.Up", "B.Drop", "A.EndDrag", "B.Exit"}),
            log);
}

TEST_F(UiEventOrder, DragReleasedOnItsOwnWidgetClicksBeforeEndingTheDrag) {
  input.Drag({Center(a), Center(b), Center(a)});
  // The trip to B and back fills the rest of the log, so just its end is compared. Released over
  // the object it was pressed on, the pointer gives Click and no Drop, although Recorder takes
  // drops too.
  Log tail(log.end() - 4, log.end());
  EXPECT_EQ((Log{"A.Up", "A.Click", "A.EndDrag", "A.Exit"}), tail);
}

TEST_F(UiEventOrder, MouseHoverEntersAndExitsWithoutAPress) {
  input.UsePointer(engine::Input::kMouse);
  // A mouse has a position without being pressed, so hovering is enough to enter. The last point,
  // (10, 10), is over no widget and brings the closing B.Exit.
  input.Hover(Center(a));
  input.Hover(Center(b));
  input.Hover({10, 10});
  EXPECT_EQ((Log{"A.Enter", "A.Exit", "B.Enter", "B.Exit"}), log);
}

TEST_F(UiEventOrder, RefusedDragSendsNoDragEndOrDrop) {
  struct Refuse : engine::Behaviour, engine::IBeginDragHandler, engine::IDragHandler, engine::IEndDragHandler {
    int drags = 0, ends = 0;
    // Clearing pointerDrag here is how a handler turns a drag down: the event system looks at the
    // field after the call, and with null there it sends no Drag, EndDrag or Drop.
    void OnBeginDrag(engine::PointerEventData& e) override { e.pointerDrag = nullptr; }
    void OnDrag(engine::PointerEventData&) override { ++drags; }
    void OnEndDrag(engine::PointerEventData&) override { ++ends; }
  };
  GameObject* c = engine::ui::CreateImage("C", a->parent(), Color::White(), {0, 300}, {300, 300})->gameObject();
  auto* refuse = c->AddComponent<Refuse>();
  input.Drag({input.CenterOf(c), Center(b)});
  EXPECT_EQ(0, refuse->drags);
  EXPECT_EQ(0, refuse->ends);
  EXPECT_EQ((Log{"B.Enter", "B.Exit"}), log) << "no drop on B";
}

TEST_F(UiEventOrder, HoldSendsOneHoldEvent) {
  input.Hold(Center(a), 1.2);
  EXPECT_EQ(1, std::count(log.begin(), log.end(), "A.Hold"));
  EXPECT_EQ("A.Click", log[log.size() - 2]);
}

TEST(UiDragThreshold, FollowsTheScreenDensity) {
  // The threshold is a twentieth of the dpi, with halves rounded to the even number: 330 gives
  // 16.5 and so 16, 150 gives 7.5 and so 8, 250 gives 12.5 and so 12. A dpi of 0 takes 8 instead.
  const std::pair<float, int> cases[] = {{330, 16}, {440, 22}, {100, 5}, {150, 8}, {250, 12}, {0, 8}};
  for (auto [dpi, px] : cases) EXPECT_EQ(px, engine::EventSystem::DragThresholdForDpi(dpi)) << dpi;
  engine::HeadlessDevice h(uitest::Screen(1080, 1920, 440));
  EXPECT_EQ(22, engine::UiSystem::Of(h.device()).events().pixelDragThreshold);
}

TEST(UiBackKey, IsSeenInTheFrameAfterItWasPressed) {
  engine::HeadlessDevice h(uitest::Screen(1080, 1920));
  engine::DeviceScope scope(h.device());
  engine::UiSystem::Current();
  engine::InputSimulator input(h);
  bool seen = false, key = false;
  struct Probe : engine::Behaviour {
    bool* seen;
    bool* key;
    void Update() override {
      *seen = *seen || engine::Device::Current().backKeyDown();
      *key = *key || engine::UiSystem::Current().input().GetKeyDown(engine::Key::Escape);
    }
  };
  auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
  // The pointers have no initial value and Update writes through them, so they must be set before
  // the first frame is stepped.
  probe->seen = &seen;
  probe->key = &key;
  h.StepFrame();
  input.Back();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(key);
}

// ---- scroll views ----

class UiScroll : public uitest::UiTest {
 protected:
  // The content is 3000 high in a view of 600 and hangs by its top edge from the view's top, since
  // anchor and pivot are both at (0.5, 1). Its y is therefore 0 at the top, grows as the list
  // scrolls down and reaches 2400 at the bottom.
  void SetUp() override {
    engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
    view = engine::ui::CreateImage("View", canvas->gameObject(), Color::White(), {0, 0}, {600, 600})->gameObject();
    view->AddComponent<engine::RectMask2D>();
    scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    content = engine::ui::CreateRect("Content", view, {0, 0}, {600, 3000});
    content->rectTransform().anchorMin = content->rectTransform().anchorMax = {0.5f, 1};
    content->rectTransform().pivot = {0.5f, 1};
    scroll->content = content;
    item = engine::ui::CreateImage("Item", content, Color::White(), {0, -300}, {500, 200})->gameObject();
    item->rectTransform().anchorMin = item->rectTransform().anchorMax = {0.5f, 1};  // 300 below the top: mid-view
  }
  float contentY() const { return content->rectTransform().anchoredPosition.y; }
  GameObject* view = nullptr;
  GameObject* content = nullptr;
  GameObject* item = nullptr;
  engine::ScrollRect* scroll = nullptr;
};

// Hands drags on to the nearest parent that takes them (as the game's cards do).
struct Forwarder : engine::Behaviour, engine::IBeginDragHandler, engine::IDragHandler, engine::IEndDragHandler {
  // The search starts at the parent; started at this object it would find the Forwarder itself.
  // Begin, drag and end must all be passed on, or the scroll view would be left in an unfinished
  // drag.
  void OnBeginDrag(engine::PointerEventData& e) override { engine::events::ForwardBeginDrag(gameObject()->parent(), e); }
  void OnDrag(engine::PointerEventData& e) override { engine::events::ForwardDrag(gameObject()->parent(), e); }
  void OnEndDrag(engine::PointerEventData& e) override { engine::events::ForwardEndDrag(gameObject()->parent(), e); }
};

TEST_F(UiScroll, DragOnAnItemIsForwardedToTheScrollView) {
  item->AddComponent<Forwarder>();
  Vector2 p = input.CenterOf(item);
  input.Down(p);
  for (int k = 1; k <= 5; ++k) input.Move(p + Vector2{0, 50.0f * k});
  EXPECT_TRUE(scroll->dragging());
  // The view follows from where the drag began (after the first step of 50).
  EXPECT_NEAR(200, contentY(), 0.5f);
  input.Up(p + Vector2{0, 250});
  EXPECT_FALSE(scroll->dragging());
}

// Counts the drags that reach it.
struct DragLog : engine::Behaviour, engine::IBeginDragHandler, engine::IDragHandler, engine::IEndDragHandler {
  int begins = 0, drags = 0, ends = 0;
  void OnBeginDrag(engine::PointerEventData&) override { ++begins; }
  void OnDrag(engine::PointerEventData&) override { ++drags; }
  void OnEndDrag(engine::PointerEventData&) override { ++ends; }
};

TEST_F(UiScroll, ADragMostlyAcrossTheScrollGoesToTheHandlersAbove) {
  // The longer component of the move decides who gets it: (-300, -200) is mostly sideways, so a
  // vertical view hands it up, while (40, 300) stays with that view and is handed up by a
  // horizontal one.
  struct Case {
    bool vertical;
    Vector2 move;
    bool handedUp;
  } cases[] = {
      {true, {300, 40}, true}, {true, {-300, -200}, true}, {true, {40, 300}, false},
      {false, {40, 300}, true}, {false, {300, 40}, false},
  };
  auto* above = view->parent()->AddComponent<DragLog>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vertical << " " << c.move.x << "," << c.move.y);
    scroll->vertical = c.vertical;
    scroll->horizontal = !c.vertical;
    above->begins = above->drags = above->ends = 0;
    const Vector2 before = content->rectTransform().anchoredPosition;
    Vector2 p = input.CenterOf(view);
    input.Drag({p, p + c.move}, 4);
    EXPECT_EQ(above->begins, c.handedUp ? 1 : 0);
    EXPECT_EQ(above->drags > 0, c.handedUp);
    EXPECT_EQ(above->ends, c.handedUp ? 1 : 0);
    const Vector2 after = content->rectTransform().anchoredPosition;
    // Compared exactly, as a drag handed up must not touch the position at all. For the view's own
    // sideways drag the content is just as wide as the view, so it moves by giving way past its
    // edge.
    EXPECT_EQ(after == before, c.handedUp) << "the view moves only for its own drags";
    EXPECT_FALSE(scroll->dragging());
    // The cases share one view: leftover inertia would move the content during the next case, and
    // the saved position gives them all the same start.
    scroll->StopMovement();
    content->rectTransform().anchoredPosition = before;
  }
}

TEST_F(UiScroll, AButtonInsideGivesItsPressUpWhenTheViewTakesTheDrag) {
  int clicks = 0;
  auto* button = item->AddComponent<engine::Button>();
  button->onClick.AddListener([&] { ++clicks; });
  Vector2 p = input.CenterOf(item);
  input.Drag({p, p + Vector2{0, 200}});
  EXPECT_EQ(0, clicks);
  EXPECT_GT(contentY(), 150);
  // The item has moved along with the content, so its centre is asked for again. The tap shows
  // that the button still works after giving up a press.
  input.Tap(input.CenterOf(item));
  EXPECT_EQ(1, clicks);
}

TEST_F(UiScroll, InertiaCarriesOnAfterReleaseAndATouchStopsIt) {
  Vector2 p = input.CenterOf(view);
  input.Drag({p, p + Vector2{0, 400}}, 2);  // a fast fling
  float released = contentY();
  ASSERT_GT(scroll->velocity().y, 100);
  h().StepFrames(3);
  float coasting = contentY();
  EXPECT_GT(coasting, released);
  // The press alone stops the view, before the finger moves.
  input.Down(p);
  EXPECT_EQ(0, scroll->velocity().y);
  float held = contentY();
  h().StepFrames(5);
  EXPECT_EQ(held, contentY()) << "a finger on the view holds it";
  input.Up(p);
  h().StepFrames(5);
  EXPECT_EQ(held, contentY());
}

TEST_F(UiScroll, ElasticViewSpringsBackPastTheTop) {
  Vector2 p = input.CenterOf(view);
  input.Drag({p, p + Vector2{0, -300}}, 3);  // pull the top down into the view
  EXPECT_LT(contentY(), 0);
  EXPECT_GT(contentY(), -300) << "the pull is damped";
  h().Advance(2.0);
  EXPECT_NEAR(0, contentY(), 0.5f);
}

}  // namespace

namespace {

class UiMouse : public uitest::UiTest {};

TEST_F(UiMouse, ReleasesOfBothButtonsAreSeenInTheirFrameAndOnlyThePrimaryClicks) {
  engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
  engine::Button* b = engine::ui::CreateButton("Ok", canvas->gameObject(), "OK");
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  auto& in = ui().input();
  Vector2 p = input.At("Canvas/Ok");
  struct Probe : engine::Behaviour {
    std::vector<std::string>* seen;
    void Update() override {
      auto& i = engine::UiSystem::Current().input();
      if (i.GetMouseButtonUp(0)) seen->push_back("primary up");
      if (i.GetMouseButtonUp(1)) seen->push_back("secondary up");
    }
  };
  std::vector<std::string> seen;
  GameObject::Create("Probe")->AddComponent<Probe>()->seen = &seen;
  in.QueueMouseButton(1, true, p);
  h().StepFrame();
  in.QueueMouseButton(1, false, p);
  h().StepFrame();
  EXPECT_EQ(0, clicks) << "the secondary button does not press buttons";
  in.QueueMouseButton(0, true, p);
  h().StepFrame();
  EXPECT_TRUE(in.GetMouseButton(0));
  in.QueueMouseButton(0, false, p);
  h().StepFrame();
  EXPECT_FALSE(in.GetMouseButton(0));
  EXPECT_EQ(1, clicks);
  // Two more frames ran after the secondary release without adding it again, so a release is
  // visible for a single frame.
  EXPECT_EQ((std::vector<std::string>{"secondary up", "primary up"}), seen);
  // A replaced source of the pointer position.
  in.SetPointerPositionSource([] { return Vector2{12, 34}; });
  EXPECT_EQ((Vector2{12, 34}), in.pointerPosition());
}

TEST_F(UiMouse, WheelScrollsTheViewUnderThePointer) {
  engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
  GameObject* view = engine::ui::CreateImage("View", canvas->gameObject(), Color::White(), {0, 0}, {600, 600})->gameObject();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  GameObject* content = engine::ui::CreateRect("Content", view, {0, 0}, {600, 3000});
  content->rectTransform().anchorMin = content->rectTransform().anchorMax = content->rectTransform().pivot = {0.5f, 1};
  scroll->content = content;
  // No press is needed: the wheel goes to the view at the given point. The sign turns round, as a
  // wheel of -2 raises the content's y by twice scrollSensitivity.
  ui().input().QueueWheel({0, -2}, input.At("Canvas/View"));  // towards the player: down the list
  h().StepFrame();
  EXPECT_NEAR(2 * scroll->scrollSensitivity, content->rectTransform().anchoredPosition.y, 1e-3f);
}

}  // namespace
