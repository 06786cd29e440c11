// The hold-to-delete control of the account: the hold, the confirmation window, no, and yes
// against the local backend with the stored settings deleted only once the backend confirmed.

#include "backend/backend_links.h"
#include "backend/jek_social.h"
#include "backend/play_fab_error_handler.h"
#include "backend/reset_account.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "platform/services/platform_game_services.h"
#include "platform/ui/input_sim.h"
#include "service_fixture.h"

namespace backendtest {
namespace {

using namespace MirellFramework;

// Puts the window UI and the reset control on top of the server and device that the base fixture
// starts. MakeScreen sets the raw pointers below once, and after a device restart a test no longer
// uses them.
class ResetAccountTest : public BackendServiceTest {
 protected:
  void SetUp() override {
    BackendServiceTest::SetUp();
    MakeScreen();
  }
  // The root stays inactive until the window templates are assigned and the window manager is
  // added, so activation comes only after both are in place.
  void MakeScreen() {
    auto* root = engine::GameObject::Create("UI");
    root->SetActive(false);
    ui = root->AddComponent<UI::UIManager>();
    ui->_modalWindowTemplates = {UI::MakeModalWindowTemplate("ModalWindow"), UI::MakeModalWindowTemplate("PopupModalWindow")};
    windows = root->AddComponent<ModalWindowManager>();
    root->SetActive(true);
    auto* canvas = engine::ui::CreateCanvas("Canvas");
    auto* button = engine::ui::CreateImage("Reset", canvas->gameObject(), engine::Color::White(), {0, 0}, {300, 120});
    control = button->gameObject()->AddComponent<ResetAccount>();
    // Replaces the link with a counter: "no" must leave it at 0, and one "yes" brings it to 1.
    BackendLinks::Current().resetAchievement = [this] { ++achievementsSaved; };
    device().StepFrame();
  }
  // Gives an empty text both when there is no window and when the current one is closed, so tests
  // compare with "" to say that nothing is open.
  std::string OpenTitle() const {
    UI::ModalWindow* w = ui->currentModalWindow();
    return w && w->isOpen() ? w->_titleText->text : "";
  }
  // Presses a button by its place among the shown ones. The counter grows only for active
  // children, so inactive ones don't shift the index: 0 is yes and 1 is no in the deletion window.
  void Answer(int index) {
    UI::ModalWindow* w = ui->currentModalWindow();
    ASSERT_TRUE(w && w->isOpen());
    int seen = 0;
    for (engine::GameObject* c : w->_buttonsParentRect->children())
      if (c->activeSelf() && seen++ == index) c->GetComponent<engine::Button>()->Press();
  }
  void StoreSettings() {
    engine::Settings& s = device()->settings();
    s.SetInt("tc", 40);
    s.SetString("StatsChange", R"({"TotalCups":3})");
    s.SetInt("EndGameDone", 1);
    // Saved to disk, so that the check after a restart means something.
    s.Save();
  }
  // The extra 0.2 s after the release gives a window time to open before the title is read.
  void Hold(double seconds) {
    engine::InputSimulator input(device());
    const engine::Vector2 at = input.At("Canvas/Reset");
    input.Down(at);
    device().Advance(seconds);
    input.Up(at);
    device().Advance(0.2);
  }

  UI::UIManager* ui = nullptr;
  ModalWindowManager* windows = nullptr;
  ResetAccount* control = nullptr;
  int achievementsSaved = 0;
};

TEST_F(ResetAccountTest, HeldEightSecondsItAsksOnceAndNoLeavesEverythingAsItWas) {
  ASSERT_TRUE(SignIn());
  Settle();
  StoreSettings();

  Hold(7.9);
  EXPECT_EQ(OpenTitle(), "") << "released before 8 s: nothing";
  // Together the two presses last 15.8 s, so a control that summed them would open the window
  // here.
  Hold(7.9);
  EXPECT_EQ(OpenTitle(), "") << "a new press counts again from zero";

  // The hold runs 3 s past the limit; a control that fired again in that time would leave a second
  // window in the queue.
  Hold(11);
  EXPECT_EQ(OpenTitle(), "deleteAccount_title");
  EXPECT_TRUE(windows->queue.empty()) << "held on past 8 s, the window opened once";
  EXPECT_EQ(ui->currentModalWindow()->_messageText->text, "deleteAccount_message");
  EXPECT_EQ(ui->currentModalWindow()->shownButtonCount(), 2);

  Answer(1);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "NO"));
  // Waiting first means that a deletion request, had one been sent, would be recorded before the
  // checks.
  Settle();
  EXPECT_EQ(achievementsSaved, 0);
  EXPECT_TRUE(client_->Of("ExecuteCloudScript").empty());
  EXPECT_EQ(device()->settings().GetInt("tc"), 40);
  EXPECT_FALSE(device()->quitRequested());
  EXPECT_EQ(Raw("GetUserData", json::object())["code"], 200) << "the account is still there";

  // A window already shown is replaced.
  auto other = std::make_shared<UI::ModalWindowSettings>();
  other->title = "Other";
  other->buttons = std::vector<UI::ModalWindowButton>{{"OK", nullptr}};
  windows->PushModalWindow(other, "PopupModalWindow");
  device().Advance(0.2);
  ASSERT_EQ(OpenTitle(), "Other");
  // Called directly, without the hold, because only the replacement of the open window matters
  // here.
  control->DeleteAccount();
  device().Advance(0.2);
  EXPECT_EQ(OpenTitle(), "deleteAccount_title");
}

TEST_F(ResetAccountTest, YesDeletesTheAccountThenTheSettingsAndQuitsButAFailureKeepsThem) {
  ASSERT_TRUE(SignIn());
  Settle();
  const std::string first = manager().PlayFabUserNameID;
  StoreSettings();
  // Signed in to the platform game service too.
  auto platform = std::make_shared<engine::services::ScriptablePlatformGameServices>();
  // Starts as connected so that the sign-out shows as a change of state.
  platform->state = "CONNECTED";
  device()->Set<engine::services::PlatformGameServices>(platform);
  engine::GameObject::Create("Social")->AddComponent<JekSocial>();
  std::vector<std::string> order;
  Recorder<OnPlayFabError> errors(order, "OnPlayFabError");

  // The deletion fails: the settings stay and the application stays open.
  server_->faults().SetStatus("ExecuteCloudScript", 500);
  control->DeleteAccount();
  device().Advance(0.2);
  Answer(0);
  // The failing request must be answered while the fault is still set; clearing it earlier could
  // let the deletion succeed.
  Settle();
  server_->faults().Clear();
  EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "YES"));
  EXPECT_EQ(platform->state, "DISCONNECTED") << "signed out of the platform game service";
  // The achievement call and the platform sign-out belong to the "yes" itself and happen even
  // though the deletion then fails.
  EXPECT_EQ(achievementsSaved, 1);
  EXPECT_EQ(errors.count, 1);
  EXPECT_FALSE(device()->quitRequested());
  for (const char* key : {"tc", "StatsChange", "EndGameDone"}) EXPECT_TRUE(device()->settings().HasKey(key)) << key;
  EXPECT_FALSE(serverLog_->Contains("accounts: deleted"));

  // Confirmed by the backend: the settings go, then the application quits.
  control->DeleteAccount();
  device().Advance(0.2);
  // The second "yes" meets a working backend, so the same steps now end in deletion.
  Answer(0);
  Settle();
  EXPECT_EQ(client_->Of("ExecuteCloudScript").back().body["FunctionName"], "DeleteUsers");
  EXPECT_TRUE(serverLog_->Contains("accounts: deleted"));
  EXPECT_TRUE(device()->quitRequested());
  for (const char* key : {"tc", "StatsChange", "EndGameDone"}) EXPECT_FALSE(device()->settings().HasKey(key)) << key;

  // The next start of that profile makes a fresh account.
  StopDevice();
  StartDevice();
  EXPECT_FALSE(device()->settings().HasKey("tc")) << "deleted on disk too";
  ASSERT_TRUE(SignIn());
  EXPECT_TRUE(manager().newAccount);
  // A new account with another id shows that the server created a player instead of finding the
  // deleted one.
  EXPECT_NE(manager().PlayFabUserNameID, first);
}

}  // namespace
}  // namespace backendtest
