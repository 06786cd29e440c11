// The friendly-match panel over a recording backend and the sign-in stand-ins: the rows as the
// friends are read, each friend listed once, a row's button through an invitation and its
// answers (taps on the rendered button), and the sign-in buttons of both services.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backend/jek_social.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "menus/social/friendly_panel.h"
#include "online/jek_network_manager.h"
#include "platform/engine/headless.h"
#include "platform/services/platform_game_services.h"
#include "platform/services/recording_backend_client.h"
#include "platform/services/social_network.h"
#include "platform/ui/input_sim.h"
#include "progression/leagues/league_data.h"

namespace {

using json = nlohmann::json;
using MirellFramework::LanguageManager;

// One friend as the scripted backend holds it. Data() serves id and titleName in the friends list
// and state in a script's answer, so a row's name and logo come from titleName and its online mark
// and cups from state. "Ann|club02" with "Online 7" becomes a row named Ann with the logo club02,
// online, with the cups 0007.
struct BackendFriend {
  std::string id, titleName, state;
};

// Each test sets backendFriends, opens the panel and compares the rows with what the backend
// reported. The client answers requests as they come until a test sets autoAnswer to null; from
// then on requests stay pending and the test answers them itself, which makes the states between a
// question and its answer visible.
class FriendlyPanelTest : public ::testing::Test {
 public:
  // Services go in before the components are created, so whatever a component looks up while it
  // starts is already there. The panel comes last, over a finished device, window manager and
  // friends manager.
  void SetUp() override {
    h->resources().SetRoot(HOCKEY_DATA_DIR);
    h->facts().platform = "android";
    h->Set<engine::services::BackendClient>(client);
    // The reply is built when a request arrives, not here, so a test may change backendFriends up
    // to the moment it opens the panel.
    client->autoAnswer = [this](const engine::services::RecordingBackendClient::Request& r) {
      return engine::services::BackendClient::Reply{200, {{"code", 200}, {"status", "OK"}, {"data", Data(r)}}, ""};
    };
    PlayFabManager::Instance().PlayFabUserNameID = "MMM";
    platform->key = "k";
    social->key = "k";
    h->Set<engine::services::PlatformGameServices>(platform);
    h->Set<engine::services::SocialNetwork>(social);
    auto* app = engine::GameObject::Create("Application");
    app->AddComponent<MirellFramework::LanguageManager>();
    jek = app->AddComponent<JekSocial>();
    auto* root = engine::GameObject::Create("UI");
    // The root stays inactive until the window template is assigned and both components are on it;
    // activating it is the last step.
    root->SetActive(false);
    ui = root->AddComponent<MirellFramework::UI::UIManager>();
    ui->_modalWindowTemplates = {MirellFramework::UI::MakeModalWindowTemplate("ModalWindow")};
    root->AddComponent<ModalWindowManager>();
    root->SetActive(true);
    friends = engine::GameObject::Create("Friends")->AddComponent<FriendsManager>();
    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
    panel = CreateFriendlyPanel(canvas->gameObject());
    h.StepFrame();
  }

  // Builds the data part of a reply. Cloud scripts share one operation and are told apart by
  // FunctionName. A request that matches neither branch, such as SetInvitation2 or
  // CancelInvitation, gets an empty object under a successful status.
  json Data(const engine::services::RecordingBackendClient::Request& r) const {
    json data = json::object();
    if (r.operation == "GetFriendsList") {
      data["Friends"] = json::array();
      for (const BackendFriend& f : backendFriends)
        data["Friends"].push_back({{"FriendPlayFabId", f.id}, {"TitleDisplayName", f.titleName}});
    }
    if (r.operation == "ExecuteCloudScript" && r.body["FunctionName"] == "GetFriendsInfo") {
      json states = json::object();
      // The states are keyed by id, so a friend listed twice in backendFriends gives one state
      // here but two entries in the Friends array above.
      for (const BackendFriend& f : backendFriends) states[f.id] = f.state;
      data["FunctionResult"] = states;
    }
    return data;
  }
  // Opens the panel as the play page does and lets the friends arrive.
  void Open() {
    panel->SetupAndOpen();
    h.Advance(0.3);
  }
  int Rows() const { return panel->_friends->Count(); }
  // The index must lie in [0, Rows()), and the cast is unchecked: it relies on this list holding
  // friend rows.
  FriendEntryUIListElement* Row(int i) const { return static_cast<FriendEntryUIListElement*>(panel->_friends->ElementAt(i)); }
  // Searches by backend id and returns the first match, or null when the friend has no row.
  FriendEntryUIListElement* RowOf(const std::string& id) const {
    for (int i = 0; i < Rows(); ++i)
      if (Row(i)->Data()->infoPlayFab().FriendPlayFabId == id) return Row(i);
    return nullptr;
  }
  // The tap lands on the widget's centre on the screen instead of calling its handler, so the way
  // from the input to the button is tested too.
  void Tap(engine::Component* widget) {
    input.Tap(input.CenterOf(widget->gameObject()));
    h.Advance(0.3);
  }
  // Collects the data parameter of each call to one cloud script, in the order the client reports
  // them, so a test can check both who was addressed and how often. The parameter must be a
  // string; get throws for another type.
  std::vector<std::string> Scripts(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& r : client->RequestsOf("ExecuteCloudScript"))
      if (r.body["FunctionName"] == name) out.push_back(r.body["FunctionParameter"]["data"].get<std::string>());
    return out;
  }
  // Hands the friends manager a poll result directly, without a request to the backend. The value
  // is JSON text that the manager parses itself, so callers pass a dumped or raw string.
  void Poll(const std::string& key, const std::string& value) {
    OnPullEvent e(key, value);
    friends->Handle(e);
    h.Advance(0.3);
  }
  // Presses the active button of the open window whose text matches exactly. ASSERT and FAIL leave
  // only this function, so after a failure the calling step still returns to its test and the
  // checks there go on.
  void PressWindow(const std::string& text) {
    MirellFramework::UI::ModalWindow* w = ui->currentModalWindow();
    ASSERT_TRUE(w && w->isOpen()) << "no window for " << text;
    for (engine::GameObject* c : w->_buttonsParentRect->children()) {
      auto* t = c->GetComponentInChildren<engine::Text>();
      if (c->activeSelf() && t && t->text == text) {
        c->GetComponent<engine::Button>()->Press();
        h.Advance(0.5);
        // Leaving right after the press means the button list is not walked further once the
        // window may have changed it.
        return;
      }
    }
    FAIL() << "no button " << text;
  }
  // Asks for the state in the hierarchy, so a button that is active itself but sits under a hidden
  // parent counts as not shown.
  static bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject()->activeInHierarchy(); }

  // Members are built in the order they are declared and destroyed in reverse. The scope and the
  // input simulator both take h, so it has to stay ahead of them.
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  engine::InputSimulator input{h};
  std::shared_ptr<engine::services::RecordingBackendClient> client = std::make_shared<engine::services::RecordingBackendClient>();
  std::shared_ptr<engine::services::ScriptablePlatformGameServices> platform =
      std::make_shared<engine::services::ScriptablePlatformGameServices>();
  std::shared_ptr<engine::services::ScriptableSocialNetwork> social = std::make_shared<engine::services::ScriptableSocialNetwork>();
  // The default pair covers both kinds of row, one friend online and one offline. Tests that
  // expect two rows without setting the list themselves depend on it.
  std::vector<BackendFriend> backendFriends = {{"AAA", "Ann|club02", "Online 7"}, {"BBB", "Bo|club03", "Offline 12345"}};
  JekSocial* jek = nullptr;
  FriendsManager* friends = nullptr;
  FriendlyPanel* panel = nullptr;
  MirellFramework::UI::UIManager* ui = nullptr;
};

TEST_F(FriendlyPanelTest, EachRowShowsItsFriend) {
  // The names hold a markup tag, a "#NAME" and a length of thirty characters, which must all reach
  // the row unchanged. The states differ in their number: short, longer than four digits, absent,
  // and with a leading zero.
  backendFriends = {{"AAA", "Ann|club02", "Online 7"},
                    {"BBB", "Bo|club03", "Offline 12345"},
                    {"CCC", "<color=red>Rex</color>#NAME|club04", "Online"},
                    {"DDD", "Annabelle-Maximiliana Oakes 30|club05", "Offline 0150"}};
  Open();
  EXPECT_FALSE(panel->_loadingFriends->activeSelf());
  struct Case {
    std::string id, name;
    bool online;
    std::string cups;
    uint32_t cupsValue;
    std::string logo, label;
  };
  // Cups are padded to at least four digits and not cut: 7 shows as 0007 and 12345 stays whole. A
  // state without a number counts as 0, and "0150" is the value 150. The label follows the online
  // state, INVITE for online and NOTIFY for offline.
  const Case cases[] = {
      {"AAA", "Ann", true, "0007", 7, "club02", "INVITE"},
      {"BBB", "Bo", false, "12345", 12345, "club03", "NOTIFY"},
      {"CCC", "<color=red>Rex</color>#NAME", true, "0000", 0, "club04", "INVITE"},
      {"DDD", "Annabelle-Maximiliana Oakes 30", false, "0150", 150, "club05", "NOTIFY"},
  };
  ASSERT_EQ(Rows(), 4);
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.id);
    FriendEntryUIListElement* row = Row(i);
    EXPECT_EQ(row->Data()->infoPlayFab().FriendPlayFabId, c.id) << "in the friends' order";
    EXPECT_EQ(row->_playerName->text, c.name);
    EXPECT_FALSE(row->_playerName->richText) << "a name is plain text";
    EXPECT_EQ(row->_status->gameObject()->activeSelf(), c.online);
    EXPECT_EQ(row->_cupsCount->text, c.cups);
    // The expected number comes from the same league table the game uses, so this checks that the
    // row passes on the right cups, not where the league limits lie.
    EXPECT_EQ(row->_leagueText->text, "LEAGUE " + std::to_string(LeagueManager::LeagueNumber(static_cast<int>(c.cupsValue))));
    // Checked first because two failed loads would both be null and would pass the comparison
    // below.
    ASSERT_NE(row->_playerTeamImage->sprite, nullptr);
    EXPECT_EQ(row->_playerTeamImage->sprite, MirellFramework::ResourcesCache::Load<engine::Sprite>("iconTeamLogo/" + c.logo));
    EXPECT_EQ(row->_actionFriendLabel->text, c.label);
    EXPECT_TRUE(row->_inviteIcon->gameObject()->activeSelf());
  }
}

// Duplicates can enter at two points, the backend's answer and the list in memory, and both are
// tried. The second refresh shows that rows are rebuilt, since adding to the old ones would give
// four instead of two.
TEST_F(FriendlyPanelTest, AFriendReportedTwiceIsListedOnce) {
  // The backend names one friend twice: one entry.
  backendFriends.push_back(backendFriends[0]);
  Open();
  EXPECT_EQ(Rows(), 2);
  // The same entry twice in the friends list: one row; a refresh lists it once again.
  friends->Friends().push_back(friends->Friends()[1]);
  panel->ReadyToRefresh();
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(panel->_backList.size(), 2u);
  panel->ReadyToRefresh();
  EXPECT_EQ(Rows(), 2);
  // The rows must hold the entries of the friends list themselves, in its order, because an
  // invitation is recorded on the entry.
  EXPECT_EQ(Row(0)->Data(), friends->Friends()[0]);
  EXPECT_EQ(Row(1)->Data(), friends->Friends()[1]);
}

TEST_F(FriendlyPanelTest, TheLoadingIndicatorStaysUntilTheFriendsArrive) {
  // Without an automatic answer the read stays pending, which holds the panel in its loading state
  // for as long as the test looks at it.
  client->autoAnswer = nullptr;
  panel->SetupAndOpen();
  h.Advance(0.3);
  EXPECT_TRUE(panel->isOpen());
  EXPECT_TRUE(panel->_loadingFriends->activeSelf());
  EXPECT_EQ(Rows(), 0);
}

// Declared ahead because Step refers to this class while its Run takes a list of Steps.
class FriendlyRowTest;

// One step of a row's invitation, and what its row shows after it.
struct Step {
  const char* what;
  std::function<void(FriendlyRowTest&)> act;
  // The label also fixes the expected invite flag: Run takes CANCEL to mean that an invitation is
  // pending.
  std::string label;
  bool icon;
};

// Plays an invitation as a list of steps on one open panel. State carries over from step to step,
// so their order is part of each test.
class FriendlyRowTest : public FriendlyPanelTest {
 public:
  void TapRow(const std::string& id) { Tap(RowOf(id)->_actionFriend.Get()); }
  // Delivers a friend's answer as a poll result, 0 for declined and 1 for accepted. Answer("BBB",
  // 1) sends an array with one object, whose ID is BBB and whose ANSWER is 1.
  void Answer(const std::string& id, int answer) {
    Poll("LookingForAcceptation", json::array({{{"ID", id}, {"ANSWER", answer}}}).dump());
  }
  void Run(const std::string& id, const std::vector<Step>& steps) {
    Open();
    for (const Step& s : steps) {
      s.act(*this);
      // Looked up again after every step, because a refresh or a reopened panel may have replaced
      // the row the previous step used.
      FriendEntryUIListElement* row = RowOf(id);
      ASSERT_NE(row, nullptr) << s.what;
      EXPECT_EQ(row->_actionFriendLabel->text, s.label) << s.what;
      EXPECT_EQ(row->_inviteIcon->gameObject()->activeSelf(), s.icon) << s.what;
      EXPECT_TRUE(row->_actionFriend->gameObject()->activeSelf()) << s.what;
      EXPECT_EQ(row->Data()->invite, s.label == "CANCEL") << s.what;
    }
  }
};

// A declined invitation frees the row for another one, and a pending one survives closing the
// panel. The decline also opens a window, which is dismissed with OK before the row is tapped
// again.
TEST_F(FriendlyRowTest, AnOnlineFriendInvitedDeclinesThenIsInvitedAndCancelled) {
  Run("AAA", {
                 {"shown", [](FriendlyRowTest&) {}, "INVITE", true},
                 {"tapped: invited", [](FriendlyRowTest& t) { t.TapRow("AAA"); }, "CANCEL", false},
                 {"declined", [](FriendlyRowTest& t) { t.Answer("AAA", 0); }, "INVITE", true},
                 {"the answer window's ok", [](FriendlyRowTest& t) { t.PressWindow("OK"); }, "INVITE", true},
                 {"invited again", [](FriendlyRowTest& t) { t.TapRow("AAA"); }, "CANCEL", false},
                 {"reopened: still pending", [](FriendlyRowTest& t) {
                    t.panel->Close();
                    t.Open();
                  }, "CANCEL", false},
                 {"cancelled", [](FriendlyRowTest& t) { t.TapRow("AAA"); }, "INVITE", true},
             });
  // Two taps on INVITE give two invitations; reopening the panel sends none. Only the tap on
  // CANCEL sends a cancellation, so the decline does not add a second one.
  EXPECT_EQ(Scripts("SetInvitation2"), (std::vector<std::string>{"AAA", "AAA"}));
  EXPECT_EQ(Scripts("CancelInvitation"), (std::vector<std::string>{"AAA"}));
  EXPECT_FALSE(friends->IsInvitationInProgress());
}

// Acceptance alone does not free the row: it keeps CANCEL until JOIN is pressed in the window. An
// invitation coming from the same friend is separate, and neither its arrival nor its refusal
// changes the row.
TEST_F(FriendlyRowTest, AnOfflineFriendNotifiedAcceptsAndTheJoinReturnsTheRow) {
  Run("BBB", {
                 {"shown", [](FriendlyRowTest&) {}, "NOTIFY", true},
                 {"the friend's own invitation leaves the row",
                  [](FriendlyRowTest& t) { t.Poll("LookingForInvitation", R"(["BBB"])"); }, "NOTIFY", true},
                 {"declined in its window", [](FriendlyRowTest& t) { t.PressWindow("DECLINE"); }, "NOTIFY", true},
                 {"tapped: notified", [](FriendlyRowTest& t) { t.TapRow("BBB"); }, "CANCEL", false},
                 {"accepted", [](FriendlyRowTest& t) { t.Answer("BBB", 1); }, "CANCEL", false},
                 {"joined", [](FriendlyRowTest& t) { t.PressWindow("JOIN"); }, "NOTIFY", true},
             });
  EXPECT_EQ(Scripts("SetInvitation2"), (std::vector<std::string>{"BBB"}));
  EXPECT_FALSE(friends->IsInvitationInProgress());
}

TEST_F(FriendlyRowTest, DroppingEveryInvitationReturnsTheRow) {
  Run("AAA", {
                 {"invited", [](FriendlyRowTest& t) { t.TapRow("AAA"); }, "CANCEL", false},
                 {"every invitation dropped",
                  [](FriendlyRowTest& t) {
                    // Published in the friends manager's name and with default contents, which
                    // resets the row locally; the check after the run confirms that no
                    // cancellation goes to the backend.
                    MirellFramework::ObjectExtensions::Publish(t.friends, std::make_shared<OnInvitationFriend>());
                  },
                  "INVITE", true},
             });
  EXPECT_TRUE(Scripts("CancelInvitation").empty()) << "nothing is sent";
}

}  // namespace

namespace {

TEST_F(FriendlyPanelTest, ThePlatformButtonsSignInAndOutAndShowTheNameCut) {
  // Thirty characters. "Connected: " takes 11 of the 22 that are kept, so only the first 11 of the
  // name, "Annabelle-M", stay in front of the dots.
  const std::string name = "Annabelle-Maximiliana Oakes 30";
  platform->playerName = name;
  Open();
  EXPECT_TRUE(Shown(panel->_connectGameCenter));
  EXPECT_FALSE(Shown(panel->_disconnectGameCenter));
  EXPECT_FALSE(panel->_onlineStatusDesc->activeSelf());
  // SetUp reports the platform as android, hence the Android sprite, which the sign-in and
  // sign-out buttons share.
  EXPECT_EQ(panel->_connectGameCenterImage->sprite, panel->_connectGameCenterAndroidSprite);
  EXPECT_EQ(panel->_disconnectGameCenterImage->sprite, panel->_connectGameCenterAndroidSprite);

  Tap(panel->_connectGameCenter.Get());
  ASSERT_TRUE(jek->IsConnected());
  EXPECT_FALSE(Shown(panel->_connectGameCenter));
  EXPECT_TRUE(Shown(panel->_disconnectGameCenter));
  EXPECT_TRUE(panel->_onlineStatusDesc->activeSelf());
  // "Connected: " and the name, cut to 22 characters and "...".
  EXPECT_EQ(panel->_connectGameCenterText->text, "Connected: Annabelle-M...");
  EXPECT_FALSE(panel->_connectGameCenterText->richText);
  EXPECT_EQ(Rows(), 2) << "the friends read again";

  Tap(panel->_disconnectGameCenter.Get());
  EXPECT_FALSE(jek->IsConnected());
  EXPECT_TRUE(Shown(panel->_connectGameCenter));
  EXPECT_FALSE(panel->_onlineStatusDesc->activeSelf());
}

// Calls the handlers directly instead of tapping, so time has to be advanced by hand before each
// result is checked.
TEST_F(FriendlyPanelTest, TheUnboundPlatformHandlersDoWhatTheirNamesSay) {
  Open();
  panel->OnConnectGameCenterClicked();
  h.Advance(0.3);
  EXPECT_TRUE(jek->IsConnected());
  EXPECT_TRUE(Shown(panel->_disconnectGameCenter));
  panel->OnDisConnectGameCenterClicked();
  h.Advance(0.3);
  EXPECT_FALSE(jek->IsConnected());
  EXPECT_TRUE(Shown(panel->_connectGameCenter));
}

TEST_F(FriendlyPanelTest, TheSocialNetworkLinksShowsTheFirstNameAndItsUnlinkEmptiesTheListAtOnce) {
  Open();
  ASSERT_EQ(Rows(), 2);
  Tap(panel->_connectFacebook.Get());
  ASSERT_TRUE(jek->IsFaceBookConnected());
  EXPECT_TRUE(Shown(panel->_disconnectFacebook));
  EXPECT_FALSE(Shown(panel->_connectFacebook));
  EXPECT_EQ(panel->_nameFacebook->text, "Connected: Robin");
  EXPECT_TRUE(panel->_onlineStatusDesc->activeSelf());

  // Answers stop before the unlink, so the emptied list can be seen before the following read
  // fills it again.
  client->autoAnswer = nullptr;
  Tap(panel->_disconnectFacebook.Get());
  EXPECT_FALSE(jek->IsFaceBookConnected());
  EXPECT_TRUE(Shown(panel->_connectFacebook));
  EXPECT_FALSE(Shown(panel->_disconnectFacebook));
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(friends->Friends().empty());
  EXPECT_TRUE(panel->_loadingFriends->activeSelf());
  // The friends read after the sign-out fill the list again.
  for (size_t i = 0; i < client->requests().size(); ++i)
    if (!client->requests()[i].answered) client->Succeed(i, Data(client->requests()[i]));
  h.Advance(0.3);
  // A second pass is needed for requests that are sent only once time has moved on after the first
  // answers. The answered flag keeps either pass from answering a request twice.
  for (size_t i = 0; i < client->requests().size(); ++i)
    if (!client->requests()[i].answered) client->Succeed(i, Data(client->requests()[i]));
  h.Advance(0.3);
  EXPECT_EQ(Rows(), 2);
  EXPECT_FALSE(panel->_loadingFriends->activeSelf());
}

}  // namespace
