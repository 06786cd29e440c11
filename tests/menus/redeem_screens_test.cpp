// Screenshots of the redeem panel with a typed code and of its confirmation, in both screen
// shapes.

#include <gtest/gtest.h>

#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "menu_screens_fixture.h"
#include "menus/redeem_panel.h"

namespace {

// Sets up a redeem panel and a window manager with the single template the confirmation needs,
// then takes one test from an empty field to the confirmation window.
class RedeemScreens : public MenuScreens {
 protected:
  RedeemScreens() {
    auto* ui = engine::GameObject::Create("UI");
    // Inactive until the template list is filled, so the managers become active with it in place.
    ui->SetActive(false);
    manager = ui->AddComponent<MirellFramework::UI::UIManager>();
    manager->_modalWindowTemplates = {MirellFramework::UI::MakeModalWindowTemplate("ModalWindow")};
    ui->AddComponent<ModalWindowManager>();
    ui->SetActive(true);
    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
    // A plain full-size backdrop, created before the panel so that it lies behind it.
    engine::ui::CreateImage("Lobby", canvas->gameObject(), engine::Color::FromRGBA8(14, 32, 58))->gameObject()->rectTransform().Stretch();
    panel = CreateRedeemPanel(canvas->gameObject());
    h.StepFrame();
  }
  MirellFramework::UI::UIManager* manager = nullptr;
  RedeemPanel* panel = nullptr;
};

TEST_P(RedeemScreens, ThePanelWithACodeAndItsConfirmation) {
  panel->Open();
  h.StepFrame();
  EXPECT_FALSE(panel->_redeemButton.Get()->gameObject()->activeSelf()) << "no button without a code";
  EXPECT_EQ(panel->_InputFieldPlaceholder.Get()->text, "XXXX-XXXX-XXXX");
  // Typed without dashes; the button appears once the field holds this code.
  panel->_inputField.Get()->SetText("ICEBLADE0120");
  h.StepFrames(2);
  EXPECT_TRUE(panel->_redeemButton.Get()->gameObject()->activeSelf());
  Save("redeem_panel");
  EXPECT_GT(Drawn(), 0.1);

  // LastConfirmation reads the code from _validCode, so the test sets it by hand and needs no
  // backend answer. ShownCode groups the characters by four: ICEBLADE0120 becomes ICEB-LADE-0120,
  // as the title below expects.
  panel->_validCode = RedeemPanel::ShownCode(panel->_inputField.Get()->text());
  panel->LastConfirmation();
  h.Advance(0.5);
  MirellFramework::UI::ModalWindow* w = manager->currentModalWindow();
  // Fatal, because the next checks read through w.
  ASSERT_TRUE(w && w->isOpen());
  EXPECT_EQ(w->_titleText->text, "Redeem the code ICEB-LADE-0120");
  EXPECT_EQ(w->shownButtonCount(), 2);
  h.StepFrame();
  Save("redeem_confirmation");
}

INSTANTIATE_TEST_SUITE_P(Shapes, RedeemScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
