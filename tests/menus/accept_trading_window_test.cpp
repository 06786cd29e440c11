// The window of the trades other players accepted, as a player sees it at both screen shapes: one
// trade at a time with its two figures, the next at each OK press, closed after the last. The
// pictures are kept under screenshots/ in the test's build folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "backend/play_fab_manager_trading.h"
#include "framework/core/application_controller.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/model/game_configuration.h"
#include "menus/accept_trading_modal_window.h"
#include "menu_screens_fixture.h"

namespace {

class AcceptTradingWindow : public MenuScreens {
 protected:
  AcceptTradingWindow() {
    GameConfiguration::GetFigures();
    auto* ui = engine::GameObject::Create("UI");
    ui->SetActive(false);
    ui->AddComponent<MirellFramework::UI::UIManager>()->_modalWindowTemplates = {MakeAcceptTradingModalWindowTemplate()};
    ui->AddComponent<ModalWindowManager>();
    ui->SetActive(true);
    h.StepFrame();
  }
  AcceptTradingModalWindow* Window() { return h->world().FindObjectOfType<AcceptTradingModalWindow>(true); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) h.StepFrame();
  }
};

TEST_P(AcceptTradingWindow, ShowsEachTradeInTurnAndClosesAfterTheLast) {
  // Four figures of four names.
  std::vector<FigurePtr> four;
  for (uint32_t id = 1; id < 1000 && four.size() < 4; ++id)
    if (FigurePtr f = GameConfiguration::figuresInfos().Find(id))
      if (std::none_of(four.begin(), four.end(), [&](const FigurePtr& g) { return g->name == f->name; })) four.push_back(f);
  ASSERT_EQ(four.size(), 4u);
  const FigurePtr f1 = four[0], f2 = four[1], f3 = four[2], f4 = four[3];
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  settings->parameter = std::vector<AcceptTradingSettings>{{"", f1, f2}, {"", f3, f4}};
  ModalWindowManager::Instance()->PushModalWindow(settings, "AcceptTradingModalWindow");
  Steps(10);
  AcceptTradingModalWindow* window = Window();
  ASSERT_TRUE(window && window->isOpen());
  EXPECT_EQ(window->firstFigure->text, f1->name) << "the figure given";
  EXPECT_EQ(window->secondFigure->text, f2->name) << "the figure received";
  EXPECT_EQ(window->_message->text, "You gave " + f1->name + " and received " + f2->name + ".");
  EXPECT_EQ(window->_titleText->text, "Trade accepted");
  h.StepFrame();
  Save("accept_trading");

  window->_button->Press();
  Steps(2);
  EXPECT_TRUE(window->isOpen());
  EXPECT_EQ(window->firstFigure->text, f3->name);
  EXPECT_EQ(window->secondFigure->text, f4->name);
  window->_button->Press();
  Steps(2);
  EXPECT_FALSE(window->isOpen());
  EXPECT_FALSE(ModalWindowManager::Instance()->showCurrentModal) << "the queue goes on";
}

INSTANTIATE_TEST_SUITE_P(Shapes, AcceptTradingWindow, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
