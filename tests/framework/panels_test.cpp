/*
 * Drives UIManager and the panels on a headless device: scanning a scene for panels, building the
 * overlay canvases, instantiating window templates, and opening and closing an animated panel.
 * Each test builds its objects by hand and then triggers the manager by a scan or by activating
 * its object. Objects belong to the current device, so the fixture sets that up before a test
 * creates anything.
 */
#include <gtest/gtest.h>

#include "framework/ui/modal_window.h"
#include "framework/ui/ui_manager.h"
#include "platform/engine/headless.h"

namespace {

using namespace MirellFramework::UI;

struct ShopPanel : Panel {};
// Created before the real ShopPanel, so a lookup that accepted derived types could return this one
// instead.
struct SpecialShopPanel : ShopPanel {};
struct OtherPanel : Panel {};

// A screen half the reference canvas's size: canvases scale by 0.5.
engine::DeviceOptions HalfScreen() {
  engine::DeviceOptions o;
  // Half of 1080 by 1920 on both sides, so the scale comes to 0.5 whichever side it is taken from.
  o.facts.screenWidth = 540;
  o.facts.screenHeight = 960;
  return o;
}

class PanelsTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h{HalfScreen()};
  // Declared after the device, so it is built once the device exists and ends before the device is
  // destroyed.
  engine::DeviceScope scope{h.device()};
};

TEST_F(PanelsTest, ScanFindsPanelsByExactTypeUnderActiveRootsAndTheOverlayCanvasesExist) {
  auto* managerObject = engine::GameObject::Create("UI");
  auto* manager = managerObject->AddComponent<UIManager>();
  EXPECT_EQ(manager->GetPanel<ShopPanel>(), nullptr) << "nothing before a scan";
  auto* canvas = engine::ui::CreateCanvas("Canvas");
  auto* derived = engine::GameObject::Create("Special", canvas->gameObject())->AddComponent<SpecialShopPanel>();
  auto* hidden = engine::GameObject::Create("Shop", canvas->gameObject());
  auto* shop = hidden->AddComponent<ShopPanel>();
  // Only the panel's own object goes inactive; its root, the canvas, stays active, and the scan
  // goes by the root.
  hidden->SetActive(false);
  auto* offRoot = engine::GameObject::Create("OffRoot");
  offRoot->AddComponent<OtherPanel>();
  offRoot->SetActive(false);
  manager->ScanForPanels();
  EXPECT_EQ(manager->GetPanel<ShopPanel>(), shop) << "an inactive panel under an active root is found; a derived one never matches";
  EXPECT_EQ(manager->GetPanel<SpecialShopPanel>(), derived);
  EXPECT_EQ(manager->GetPanel<OtherPanel>(), nullptr) << "under an inactive root";
  EXPECT_EQ(manager->GetPanel("Shop"), shop);
  // Registering a panel the scan already found must not add a second entry: the count stays at 2,
  // the derived panel and the shop.
  manager->RegisterPanel(shop);
  EXPECT_EQ(manager->GetPanels().size(), 2u);
  EXPECT_EQ(shop->parentCanvas(), canvas);
  EXPECT_FALSE(shop->isOpen());
  shop->Open();
  EXPECT_TRUE(shop->isOpen());

  struct Expect {
    const char* name;
    int order;
    bool raycaster;
  } canvases[] = {{"CANVAS:ModalWindow", 97, true}, {"CANVAS:ContextualMenu", 98, true}, {"CANVAS:Tooltip", 99, false}};
  for (auto e : canvases) {
    SCOPED_TRACE(e.name);
    engine::GameObject* g = managerObject->Find(e.name);
    // Ends the whole test when a canvas is missing, so the lines below never dereference null.
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetComponent<engine::Canvas>()->sortingOrder, e.order);
    EXPECT_EQ(g->GetComponent<engine::GraphicRaycaster>() != nullptr, e.raycaster);
    EXPECT_FLOAT_EQ(g->GetComponent<engine::Canvas>()->scaleFactor(), canvas->scaleFactor())
        << "the reference canvas's scale, with no canvas above the manager";
  }
  // The comparison in the loop would also hold if both scales were wrong in the same way, so the
  // value itself is pinned here.
  ASSERT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(UIManager::Current(), manager);
}

TEST_F(PanelsTest, WindowTemplatesWithoutAWindowAreSkippedAndInstancesKeepTheTemplateName) {
  auto* managerObject = engine::GameObject::Create("UI");
  // Inactive while the component is added, so the templates are in place before activation makes
  // the manager build its windows.
  managerObject->SetActive(false);
  auto* manager = managerObject->AddComponent<UIManager>();
  manager->_modalWindowTemplates = {
      engine::MakeTemplate("YesNo", [](engine::GameObject& g) { g.AddComponent<ModalWindow>(); }),
      engine::MakeTemplate("NotAWindow", [](engine::GameObject&) {}),
      nullptr,
  };
  managerObject->SetActive(true);
  ASSERT_EQ(manager->modalWindows().size(), 1u);
  ModalWindow* w = manager->modalWindows()[0].Get();
  EXPECT_EQ(w->gameObject()->name(), "YesNo");
  EXPECT_FALSE(w->gameObject()->activeSelf());
  EXPECT_EQ(w->gameObject()->parent(), manager->modalWindowCanvas()->gameObject());
}

TEST_F(PanelsTest, AnimatedPanelClosesWhenTheAnimatorReachesCloseUnlessOpenedAgain) {
  // Both fades last 0.2 s, so each Advance(1.0) below runs well past their end.
  auto open = engine::AnimationClip::Builder("open").Tween("", engine::TweenProperty::Alpha, 0, 1, 0, 0.2f).Build();
  auto close = engine::AnimationClip::Builder("close").Tween("", engine::TweenProperty::Alpha, 1, 0, 0, 0.2f).Build();
  auto make = [&](bool withAnimator) {
    auto* g = engine::GameObject::Create("P");
    if (withAnimator) g->AddComponent<engine::Animator>()->controller = engine::AnimatorController::OpenClose(open, close);
    // Deactivated before the panel is added, so the panel starts closed and Open has to activate
    // the object.
    g->SetActive(false);
    return g->AddComponent<AnimatedPanel>();
  };
  AnimatedPanel* plain = make(false);
  plain->Open();
  EXPECT_TRUE(plain->isOpen());
  plain->Close();
  EXPECT_FALSE(plain->gameObject()->activeSelf()) << "without an animator it closes at once";

  AnimatedPanel* p = make(true);
  p->Open();
  h.Advance(1.0);
  p->Close();
  EXPECT_TRUE(p->gameObject()->activeSelf()) << "active while the close animation plays";
  h.StepFrames(2);
  // Reopening has to cancel the pending close; otherwise the object would go inactive during the
  // second that follows.
  p->Open();
  h.Advance(1.0);
  EXPECT_TRUE(p->gameObject()->activeSelf());
  EXPECT_TRUE(p->isOpen());
  p->Close();
  h.Advance(1.0);
  EXPECT_FALSE(p->gameObject()->activeSelf());
}

}  // namespace
