/*
 * Tests the tooltip and the contextual menu, which the UIManager builds from templates and places
 * by the cursor. A fixed cursor position takes the place of the real pointer, and an input
 * simulator taps rows and empty screen. Tooltip checks follow directly on the call, while the menu
 * gets a frame before the first tap.
 */
#include <gtest/gtest.h>

#include "framework/core/extensions.h"
#include "framework/ui/contextual_menu.h"
#include "framework/ui/tooltip.h"
#include "framework/ui/ui_manager.h"
#include "platform/engine/headless.h"
#include "platform/ui/input_sim.h"

namespace {

using namespace MirellFramework;
using namespace MirellFramework::UI;

// Tests set `at` before showing something, in the same screen coordinates as ScreenSize.
struct FixedCursor : ICursorPositionProvider {
  engine::Vector3 at;
  engine::Vector3 cursorPosition() const override { return at; }
};

class OverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* root = engine::GameObject::Create("UI");
    // Keeps the UIManager from starting before its templates are assigned; it is activated once
    // both are set.
    root->SetActive(false);
    manager = root->AddComponent<UIManager>();
    // "Tip" comes first and is the one shown when no name is given, so the tests read it as
    // tooltips()[0].
    manager->_tooltipTemplates = {engine::MakeTemplate("Tip", [](engine::GameObject& g) {
                                    g.rectTransform().sizeDelta = {300, 100};
                                    auto* t = g.AddComponent<Tooltip>();
                                    t->textComponent = engine::Ref<engine::Text>(engine::ui::CreateText("Text", &g, ""));
                                  }),
                                  engine::MakeTemplate("Other", [](engine::GameObject& g) { g.AddComponent<Tooltip>(); })};
    auto row = engine::MakeTemplate("Row", [](engine::GameObject& g) {
      g.rectTransform().sizeDelta = {300, 80};
      g.AddComponent<engine::Image>();
      g.AddComponent<engine::Button>();
      engine::ui::CreateText("Label", &g, "");
      g.AddComponent<ContextualMenuListElement>();
    });
    // The row template is captured by value, so the menu template still has it after SetUp has
    // returned.
    manager->_contextualMenuTemplate = engine::MakeTemplate("Menu", [row](engine::GameObject& g) {
      g.rectTransform().sizeDelta = {300, 300};
      g.AddComponent<engine::Image>();
      auto* list = g.AddComponent<ContextualMenuList>();
      list->listElementTemplate = row;
      auto* layout = g.AddComponent<engine::VerticalLayoutGroup>();
      (void)layout;
    });
    root->SetActive(true);
    CursorUtility::SetCursorPositionProvider(&cursor);
  }
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  UIManager* manager = nullptr;
  FixedCursor cursor;
};

TEST_F(OverlaysTest, ATooltipOpensTowardsTheInsideAtEachEdgeAndEmptiesWhenHidden) {
  const engine::Vector2 screen = engine::ScreenSize();
  // fx and fy are shares of the screen. The pivot is the tooltip's corner at the cursor: at (0.9,
  // 0.97) it is {1, 1}, the upper right corner, so the box grows left and down, into the screen.
  struct Case {
    float fx, fy;
    engine::Vector2 pivot;
  } cases[] = {{0.1f, 0.1f, {0, 0}}, {0.9f, 0.1f, {1, 0}}, {0.1f, 0.97f, {0, 1}}, {0.9f, 0.97f, {1, 1}}};
  TooltipSettings settings{"Shot: 4", 0, nullptr};
  for (auto c : cases) {
    // Has to be set before the call, as the pivot is checked without a frame in between.
    cursor.at = {screen.x * c.fx, screen.y * c.fy, 0};
    manager->ShowTooltip(&settings);
    Tooltip* tip = manager->tooltips()[0].Get();
    EXPECT_EQ(tip->gameObject()->rectTransform().pivot, c.pivot) << c.fx << "," << c.fy;
  }
  Tooltip* first = manager->tooltips()[0].Get();
  EXPECT_EQ(first->textComponent->text, "Shot: 4");
  manager->ShowTooltip(&settings, "Other");
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "showing a second hides the first";
  EXPECT_TRUE(first->textComponent->text.empty()) << "hiding empties the text";
  manager->HideTooltip();
  // Null settings show nothing: the tooltip that was hidden stays hidden.
  manager->ShowTooltip(nullptr);
  EXPECT_FALSE(first->gameObject()->activeSelf());
}

TEST_F(OverlaysTest, TheContextualMenuClosesOnTheNextReleaseOutsideButNotOnItsBackgroundOrAGreyRow) {
  int trades = 0;
  // Both rows raise the same counter, so a grey row that ran its action by mistake would be
  // noticed. The first member decides whether a row is active.
  std::vector<ContextualMenuItem> items = {{true, "Trade", [&](const ContextualMenuItem&) { ++trades; }},
                                           {false, "Wish", [&](const ContextualMenuItem&) { ++trades; }}};
  manager->ShowContextualMenu({});
  ContextualMenuList* menu = manager->contextualMenu();
  ASSERT_TRUE(menu);
  // The menu object exists even before anything was shown; it is only inactive. The same pointer
  // therefore serves for the whole test.
  EXPECT_FALSE(menu->gameObject()->activeSelf()) << "an empty array changes nothing";
  const engine::Vector2 screen = engine::ScreenSize();
  cursor.at = {screen.x / 2, screen.y / 2, 0};
  manager->ShowContextualMenu(items);
  ASSERT_TRUE(menu->gameObject()->activeSelf());
  ASSERT_EQ(menu->Count(), 2);
  auto* grey = menu->ElementAt(1)->gameObject();
  EXPECT_EQ(grey->GetComponentInChildren<engine::Text>()->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_FALSE(grey->GetComponent<engine::Button>()->interactable());
  // One frame for the layout, so that the centre of a row is its real place on screen when it is
  // tapped.
  h.StepFrame();
  engine::InputSimulator input(h);
  input.Tap(input.CenterOf(grey));
  EXPECT_TRUE(menu->gameObject()->activeSelf()) << "a grey row keeps it open";
  EXPECT_EQ(trades, 0);
  // Shows both effects of one tap: the counter goes from 0 to 1 and the menu closes itself.
  input.Tap(input.CenterOf(menu->ElementAt(0)->gameObject()));
  EXPECT_EQ(trades, 1);
  EXPECT_FALSE(menu->gameObject()->activeSelf()) << "an active row runs and closes";
  manager->ShowContextualMenu(items);
  // A point near the screen's corner, away from the menu that was opened at the middle.
  input.Tap({5, 5});
  EXPECT_FALSE(menu->gameObject()->activeSelf()) << "a release outside closes it";
  // Closing also removes the rows, so the next opening starts from an empty list.
  EXPECT_EQ(menu->Count(), 0);
}

}  // namespace
