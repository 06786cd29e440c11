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
#include "menus/collection/locker_entry_ui_list_element.h"
#include "menu_screens_fixture.h"

namespace {

// Runs once for each screen shape listed at the end of the file, with a UI made only of the
// manager, the window queue and one window template.
class AcceptTradingWindow : public MenuScreens {
 protected:
  AcceptTradingWindow() {
    GameConfiguration::GetFigures();
    auto* ui = engine::GameObject::Create("UI");
    // Held inactive until the template list and both components are in place, so that nothing
    // starts with half of them missing; one frame then runs before the test body.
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
  // Six figures of six names.
  std::vector<FigurePtr> six;
  // Ids may have gaps, so unknown ones are passed over. The names must differ because the texts
  // are checked by name: two figures of one name could hide a swapped or stale row.
  for (uint32_t id = 1; id < 1000 && six.size() < 6; ++id)
    if (FigurePtr f = GameConfiguration::figuresInfos().Find(id))
      if (std::none_of(six.begin(), six.end(), [&](const FigurePtr& g) { return g->name == f->name; })) six.push_back(f);
  ASSERT_EQ(six.size(), 6u);
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  // Each trade names the given figure before the received one.
  settings->parameter = std::vector<AcceptTradingSettings>{{"", six[0], six[1]}, {"", six[2], six[3]}, {"", six[4], six[5]}};
  ModalWindowManager::Instance()->PushModalWindow(settings, "AcceptTradingModalWindow");
  // Gives the window some frames to be made from its template and to open.
  Steps(10);
  AcceptTradingModalWindow* window = Window();
  ASSERT_TRUE(window && window->isOpen());
  EXPECT_EQ(window->_titleText->text, "Trade accepted");
  for (int trade = 0; trade < 3; ++trade) {
    SCOPED_TRACE(trade);
    // Trade 1 shows six[2] and six[3], so the pairs follow one another without overlap.
    const FigurePtr given = six[2 * trade], received = six[2 * trade + 1];
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->firstFigure->Data(), given) << "the figure given";
    EXPECT_EQ(window->secondFigure->Data(), received) << "the figure received";
    EXPECT_EQ(window->firstFigure->_name->text, given->name);
    EXPECT_FALSE(window->secondFigure->_quantityBg->gameObject()->activeSelf()) << "detail-free";
    EXPECT_EQ(window->_message->text, "You gave " + given->name + " and received " + received->name + ".");
    // The trade on screen has already left the list: with the first one shown two are waiting,
    // with the last one none.
    EXPECT_EQ(window->AcceptedTrades.size(), static_cast<size_t>(2 - trade));
    // One picture is enough, taken after a further frame and before the press moves the window on.
    if (trade == 0) {
      h.StepFrame();
      Save("accept_trading");
    }
    window->_button->Press();
    Steps(2);
  }
  // The third press finds no waiting trade, which closes the window and frees the queue for the
  // next one.
  EXPECT_FALSE(window->isOpen()) << "the third press closes it";
  EXPECT_FALSE(ModalWindowManager::Instance()->showCurrentModal) << "the queue goes on";
}

// The second part names each run by its size, such as 1080x1920; gtest allows only letters, digits
// and underscores in such names.
INSTANTIATE_TEST_SUITE_P(Shapes, AcceptTradingWindow, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
