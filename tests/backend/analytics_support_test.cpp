// The analytics events (fifteen game events to custom events, the file stand-in) and the
// customer-support helper (installation from the deployment's configuration, the screens, the
// player's meta data after a sign-in).

#include <fstream>

#include "backend/help_shift_helper.h"
#include "backend/jek_figures_analytics.h"
#include "framework/core/object_extensions.h"
#include "platform/services/analytics.h"
#include "platform/services/local_configuration.h"
#include "platform/services/support.h"
#include "service_fixture.h"

namespace backendtest {
namespace {

using namespace MirellFramework;
using engine::services::RecordingAnalytics;
using engine::services::RecordingSupportClient;

// The recorder takes the place of the analytics service on the device, so a test publishes a game
// event and then reads what the component sent. Nothing calls the component directly: it reacts
// only to published events.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder is installed before the component is added, so the component finds it whether
    // it looks the service up at creation or at the first event.
    h->Set<engine::services::Analytics>(recorder);
    object = engine::GameObject::Create("App");
    analytics = object->AddComponent<JekFiguresAnalytics>();
  }
  // E stays the concrete event type through the call, so the dispatcher is given the exact type
  // that was made and not a common base.
  template <class E>
  void Publish(std::shared_ptr<E> e) {
    ObjectExtensions::Publish(this, e);
  }
  // The events sent, as "name: entry=value".
  std::vector<std::string> Sent() const {
    // Gives one string per parameter, not per event: an event with two parameters would give two
    // strings and one with none would not show at all. Values are dumped as JSON, so text keeps
    // its quotes (ItemId="pack3") and numbers have none (ItemId=1000).
    std::vector<std::string> out;
    for (const auto& s : recorder->sent)
      for (const auto& [k, v] : s.parameters) out.push_back(s.name + ": " + k + "=" + v.dump());
    return out;
  }
  engine::HeadlessDevice h;
  // Declared after h because members are destroyed in reverse order: the scope ends while its
  // device still exists.
  engine::DeviceScope scope{h.device()};
  // Shared with the device; the fixture keeps its own pointer so that tests can read and clear the
  // list of sent events.
  std::shared_ptr<RecordingAnalytics> recorder = std::make_shared<RecordingAnalytics>();
  engine::GameObject* object = nullptr;
  JekFiguresAnalytics* analytics = nullptr;
};

TEST_F(AnalyticsTest, EachGameEventBecomesItsCustomEventWithOneValue) {
  struct Case {
    std::function<void()> publish;
    std::string sent;
  };
  // Sixteen rows for fifteen event types, since OnShopEvent has two: with an amount it sends 1000,
  // without one it sends 0. Each event is built inside its lambda, so nothing is published until
  // the loop runs the row.
  const std::vector<Case> cases = {
      {[&] { Publish(std::make_shared<OnGotoPanel>("ShopPanel")); }, R"(GotoPanel: PanelName="ShopPanel")"},
      {[&] { Publish(std::make_shared<OnCheckShopItem>("pack3", false)); }, R"(OnCheckShopItem: ItemId="pack3")"},
      {[&] { Publish(std::make_shared<OnIncompleteShop>("pack4")); }, R"(OnIncompleteShop: ItemId="pack4")"},
      {[&] { Publish(std::make_shared<OnShopEvent>(ShopBundleState::close, 1000)); }, "OnCompleteShop: ItemId=1000"},
      {[&] { Publish(std::make_shared<OnShopEvent>(ShopBundleState::close)); }, "OnCompleteShop: ItemId=0"},
      {[&] { Publish(std::make_shared<OnFirstTimePlaying>()); }, "OnFirstTimePlaying: FirstTimePlaying=1"},
      {[&] { Publish(std::make_shared<OnOpenStarterPack>()); }, "OnOpenStarterPack: OpenStarterPack=1"},
      {[&] { Publish(std::make_shared<OnStarterPackFinish>()); }, "OnStarterPackFinish: FinishStarterPack=1"},
      {[&] { Publish(std::make_shared<OnFirstGameLaunched>()); }, "OnFirstGameLaunched: FirstGameLaunched=1"},
      {[&] { Publish(std::make_shared<OnPlaceFirstFigure>()); }, "OnPlaceFirstFigure: PlaceFirstFigure=1"},
      {[&] { Publish(std::make_shared<OnFirstMatchStart>()); }, "OnFirstMatchStart: FirstMatchStart=1"},
      {[&] { Publish(std::make_shared<OnFirstGoal>()); }, "OnFirstGoal: FirstGoal=1"},
      {[&] { Publish(std::make_shared<OnFirstGoalTaken>()); }, "OnFirstGoalTaken: FirstGoalTaken=1"},
      {[&] { Publish(std::make_shared<OnFirstTimeSwap>()); }, "OnFirstTimeSwap: FirstTimeSwap=1"},
      {[&] { Publish(std::make_shared<OnEndedTutorial>()); }, "OnEndedTutorial: EndedTutorial=1"},
      {[&] { Publish(std::make_shared<ErrorEvents>(ErrorCodes::FaceoffError)); }, "OnErrorEvent: ErrorEvent=3"},
  };
  for (const Case& c : cases) {
    // The recorder only accumulates, so without this each row would also see the events of the
    // rows before it.
    recorder->sent.clear();
    c.publish();
    // The whole list is compared, so a row also fails on a second event or an additional
    // parameter, not just on a missing or wrong one.
    EXPECT_EQ(Sent(), std::vector<std::string>{c.sent});
  }
}

TEST_F(AnalyticsTest, TicketEntriesOtherPackStepsSendNothingAndEveryErrorCodeIsSent) {
  // The second argument decides: with false this event type sends its ItemId, as in the test
  // above, and with true it is dropped.
  Publish(std::make_shared<OnCheckShopItem>("pack1", true));
  // These steps carry the same 1000 that is sent for close, so it is the step that silences them
  // and not a missing id.
  for (ShopBundleState step : {ShopBundleState::idle, ShopBundleState::bundleGlow, ShopBundleState::tapToOpen,
                               ShopBundleState::figurineGlow, ShopBundleState::cardGlow})
    Publish(std::make_shared<OnShopEvent>(step, 1000));
  EXPECT_TRUE(recorder->sent.empty()) << testing::PrintToString(Sent());

  // The codes are cast from plain integers to cover the range 0 to 7 without naming each one;
  // FaceoffError is 3 among them.
  for (int code = 0; code <= 7; ++code) Publish(std::make_shared<ErrorEvents>(static_cast<ErrorCodes>(code)));
  // Fatal on purpose, because the next loop indexes sent[0] to sent[7].
  ASSERT_EQ(recorder->sent.size(), 8u);
  for (int code = 0; code <= 7; ++code) EXPECT_EQ(recorder->sent[code].parameters.at("ErrorEvent"), code);

  // Destroyed, it listens no more.
  engine::Destroy(object);
  // A frame passes between Destroy and the publish, so the check is about the state after a
  // completed frame and not the instant after the Destroy call.
  h.StepFrame();
  Publish(std::make_shared<OnFirstGoal>());
  EXPECT_EQ(recorder->sent.size(), 8u);
}

// No recorder is installed here, so Current() yields the service that a plain headless device
// comes with, the one that writes to a file.
TEST(AnalyticsStandIn, EachEventIsOneJsonLineInTheDataFolderAndALogLine) {
  testing_support::TempFolder dir;
  engine::DeviceOptions options;
  options.dataFolder = dir / "device";
  engine::HeadlessDevice h(options);
  engine::DeviceScope scope{h.device()};
  engine::services::Analytics::Current().CustomEvent("GotoPanel", {{"PanelName", "LockerPanel"}});
  engine::services::Analytics::Current().CustomEvent("OnCompleteShop", {{"ItemId", 1000}});
  // The file is read while the device is still alive, so each event has to be on disk by the time
  // CustomEvent returns, not just at shutdown.
  std::ifstream in(dir / "device" / engine::services::FileAnalytics::kFileName);
  std::vector<json> lines;
  // json::parse throws on a malformed line, so a half-written or merged line fails the test here.
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["time"], "2026-01-01T00:00:00.000Z");
  EXPECT_EQ(lines[0]["event"], "GotoPanel");
  // Both sides are parsed JSON, so spacing and key order don't matter but types do: the 1000 below
  // must be a number and not the text "1000".
  EXPECT_EQ(lines[0]["parameters"], json::parse(R"({"PanelName":"LockerPanel"})"));
  EXPECT_EQ(lines[1]["parameters"], json::parse(R"({"ItemId":1000})"));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, R"("event":"OnCompleteShop")"));
}

// ---------------------------------------------------------------- support

TEST(Support, InstalledFromTheDeploymentsConfigurationOnPhonesOnly) {
  testing_support::TempFolder dir;
  // An output stream does not create missing folders, so the device's folder must exist before the
  // configuration is written.
  std::filesystem::create_directories(dir / "device");
  // The stream is a temporary: it closes and flushes at the end of this statement, before any
  // device reads the file.
  std::ofstream(dir / "device" / engine::services::LocalConfiguration::kFileName)
      << R"({"supportApiKey": "0123456789abcdef0123456789abcdef", "supportDomain": "support.hockey.invalid",
            "supportAppId": "club_platform_20260101000000000-0123456789abcde", "storePageUrl": "https://store.invalid/hockey"})";
  // Each platform gets its own device, scope and client, all reading the one configuration file.
  for (const char* platform : {"desktop", "android", "ios"}) {
    SCOPED_TRACE(platform);
    engine::DeviceOptions options;
    options.dataFolder = dir / "device";
    options.facts.platform = platform;
    engine::HeadlessDevice h(options);
    engine::DeviceScope scope{h.device()};
    auto support = std::make_shared<RecordingSupportClient>();
    h->Set<engine::services::SupportClient>(support);
    // Asked for inside the loop, once this round's device and client are in place; both phone
    // rounds expect an Install of their own.
    HelpShiftHelper& helper = HelpShiftHelper::Instance();
    helper.OpenFAQ();
    helper.OpenConversation();
    helper.OpenFAQ(7);
    helper.RequestReview();
    helper.UpdateHelpshiftInfo();
    if (std::string(platform) == "desktop") {
      EXPECT_EQ(helper.help, nullptr);
      EXPECT_TRUE(support->calls.empty()) << "no support client off the phones";
      continue;
    }
    EXPECT_EQ(support->apiKey, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(support->domain, "support.hockey.invalid");
    EXPECT_EQ(support->appId, "club_platform_20260101000000000-0123456789abcde");
    EXPECT_EQ(support->section, "4") << "the parent guide's section whatever the argument";
    EXPECT_EQ(support->storeUrl, "https://store.invalid/hockey");
    // The five helper calls share one Install, which comes first. On ios RequestReview adds a
    // store review request ahead of the rating alert, and UpdateHelpshiftInfo accounts for the
    // last two entries.
    std::vector<std::string> expected = {"Install", "ShowFAQs", "ShowConversation", "ShowSingleFAQSection"};
    if (std::string(platform) == "ios") expected.push_back("RequestStoreReview");
    for (const char* call : {"ShowAlertToRateApp", "SetMetaData", "SetUserIdentifier"}) expected.push_back(call);
    EXPECT_EQ(support->calls, expected);
    EXPECT_FALSE(h.capture().Contains("0123456789abcdef0123456789abcdef")) << "the API key is never logged";
  }
}

class SupportSignInTest : public BackendServiceTest {};

TEST_F(SupportSignInTest, TheMetaDataReachesTheSupportClientAfterEachSignIn) {
  // Set before the sign-in, because the support client is used on phones only.
  device()->facts().platform = "android";
  auto support = std::make_shared<RecordingSupportClient>();
  device()->Set<engine::services::SupportClient>(support);
  ASSERT_TRUE(SignIn());
  const std::string id = manager().PlayFabUserNameID;
  ASSERT_FALSE(id.empty());
  const UserPtr& owner = manager()._user;
  ASSERT_TRUE(owner);
  // Comparing the whole map also rejects unexpected entries. The counts travel as decimal text.
  EXPECT_EQ(support->meta, (std::map<std::string, std::string>{{"PlayFabUserNameID", id},
                                                               {"Cups", std::to_string(owner->cups())},
                                                               {"Tickets", std::to_string(owner->tickets())}}));
  EXPECT_EQ(support->userIdentifier, id);

  // The next sign-in sends the counts as they are then.
  Settle();
  // The cups are changed by a raw request and not through the user model, so a later "120" must
  // come from what the next sign-in reads.
  ASSERT_EQ(Raw("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "TotalCups"}, {"Value", 120}}}}})["code"], 200);
  // Emptied so that values left from the first sign-in can't satisfy the check; at() throws if
  // nothing new arrives.
  support->meta.clear();
  ASSERT_TRUE(SignIn());
  EXPECT_EQ(support->meta.at("Cups"), "120");
}

}  // namespace
}  // namespace backendtest
