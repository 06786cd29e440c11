// The daily bonus: the request and its wait, the grant mirrored in the profile, and the window.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/ui/modal_window_manager.h"
#include "match/model/user.h"
#include "platform/engine/headless.h"
#include "platform/engine/utc_time.h"
#include "platform/services/recording_backend_client.h"
#include "progression/leagues/bonus_manager.h"

namespace {

using nlohmann::json;

// A test asks with DailyBonusCheck, plays the backend with AnswerLast and then looks at the
// profile, the settings and the wait. The settings carry the granted amounts from the answer to
// ShowBonusToUser, which turns them into a window and deletes them. The client and the owner are
// registered in SetUp, before the first request can need them.
class DailyBonusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.device().Set<engine::services::BackendClient>(client);
    owner->isOwner = true;
    owner->SetTickets(100);
    // Both cup statistics start equal, so a grant that reached only one of them would show up as a
    // difference.
    owner->UserStatistics.Update({{"TotalCups", 500}, {"ForeverTotalCups", 500}});
    MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
    auto* root = engine::GameObject::Create("UI");
    windows = root->AddComponent<ModalWindowManager>();
  }

  // The daily-bonus scripts asked so far.
  size_t Asked() const { return client->RequestsOf("ExecuteCloudScript").size(); }
  // Answers whichever request was sent last, so it has to follow the check directly: a grant of
  // cups sends a request of its own, which would then be the last one. At least one request must
  // exist, as the index is the count less one.
  void AnswerLast(const json& result) {
    client->Succeed(client->requests().size() - 1, {{"FunctionResult", result}, {"Logs", json::array()}});
  }
  int64_t Now() { return h.device().time().UtcNowMilliseconds(); }
  engine::Settings& settings() { return h.device().settings(); }
  // The message key of the last window pushed (without a language, a text is its key).
  std::string LastMessage() const { return windows->queue.empty() ? "" : windows->queue.back().settings->message; }

  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<engine::services::RecordingBackendClient> client =
      std::make_shared<engine::services::RecordingBackendClient>();
  std::shared_ptr<User> owner = std::make_shared<User>();
  ModalWindowManager* windows = nullptr;
};

TEST_F(DailyBonusTest, GrantsRefusalsAndTheirWindows) {
  const std::string at = "2026-03-04T10:20:30.000Z";
  const int64_t atMs = *BonusManager::ParseDateTime(at);
  struct Case {
    const char* name;
    json result;
    int tickets, cups;  // what the profile gained
    // Empty means that the key must be absent, which is not the same as 0: the first case grants 0
    // cups and expects no key for them.
    std::optional<int> shownTickets, shownCups;
    const char* message;  // "" when no window is due
    bool waits;
  };
  // NextTime starts a wait even when the bonus is refused, but not when the Success member is
  // absent. An amount that can't be read is skipped by itself, so the 3 tickets beside the
  // unreadable cups still count.
  const Case cases[] = {
      {"tickets only", {{"Success", true}, {"Cups", 0}, {"Tickets", 50}, {"NextTime", at}}, 50, 0, 50, std::nullopt,
       "dailyBonus_message_tickets", true},
      {"refused", {{"Success", false}, {"NextTime", at}}, 0, 0, std::nullopt, std::nullopt, "", true},
      {"both", {{"Success", true}, {"Cups", 12}, {"Tickets", 5}, {"NextTime", at}}, 5, 12, 5, 12,
       "dailyBonus_message_tickets_cups", true},
      {"cups only", {{"Success", true}, {"Cups", 7}, {"NextTime", at}}, 0, 7, std::nullopt, 7, "dailyBonus_message_cups",
       true},
      {"no success member", {{"Cups", 7}, {"Tickets", 5}, {"NextTime", at}}, 0, 0, std::nullopt, std::nullopt, "", false},
      {"unreadable amounts and time", {{"Success", true}, {"Cups", "many"}, {"Tickets", 3}, {"NextTime", "tomorrow"}}, 3,
       0, 3, std::nullopt, "dailyBonus_message_tickets", false},
      {"no function result", nullptr, 0, 0, std::nullopt, std::nullopt, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A wait left by the previous case would keep the next check from sending its request.
    BonusManager::SetNextDailyBonus(std::nullopt);
    windows->queue.clear();
    // The owner is shared by all the cases and keeps its gains, so each case measures from the
    // totals it finds.
    const int tickets = owner->tickets();
    const int cups = owner->cups();
    const size_t asked = Asked();

    BonusManager::DailyBonusCheck();
    ASSERT_EQ(Asked(), asked + 1);
    EXPECT_EQ(client->RequestsOf("ExecuteCloudScript").back().body["FunctionName"], "GetDailyBonus");
    AnswerLast(c.result);

    EXPECT_EQ(owner->tickets(), tickets + c.tickets);
    EXPECT_EQ(owner->cups(), cups + c.cups);
    EXPECT_EQ(owner->UserStatistics.Get(UserStatType::ForeverTotalCups), cups + c.cups);
    EXPECT_EQ(settings().HasKey("ShowDailyBonusTickets"), c.shownTickets.has_value());
    if (c.shownTickets) {
      EXPECT_EQ(settings().GetInt("ShowDailyBonusTickets"), *c.shownTickets);
    }
    EXPECT_EQ(settings().HasKey("ShowDailyBonusCups"), c.shownCups.has_value());
    if (c.shownCups) {
      EXPECT_EQ(settings().GetInt("ShowDailyBonusCups"), *c.shownCups);
    }
    // The wait ends 24 hours after NextTime: for 4 March 10:20:30 that is 5 March 10:20:30, or
    // 86,400,000 ms later.
    EXPECT_EQ(BonusManager::NextDailyBonus(), c.waits ? std::optional<int64_t>(atMs + 24LL * 3600 * 1000) : std::nullopt);
    EXPECT_EQ(client->RequestsOf("AddUserVirtualCurrency").size(), 0u) << "the backend added the tickets itself";

    BonusManager::ShowBonusToUser();
    EXPECT_EQ(LastMessage(), c.message);
    // Tests the first character, so an empty message skips the checks that need a window in the
    // queue.
    if (*c.message) {
      EXPECT_EQ(windows->queue.back().settings->title, "dailyBonus_message_tittle");
      ASSERT_TRUE(windows->queue.back().settings->buttons);
      EXPECT_EQ(windows->queue.back().settings->buttons->size(), 1u);
    }
    EXPECT_FALSE(settings().HasKey("ShowDailyBonusTickets")) << "deleted when shown";
    EXPECT_FALSE(settings().HasKey("ShowDailyBonusCups"));
  }
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "\"Cups\" is not a whole number"));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "\"NextTime\" is not a date-time"));
}

TEST_F(DailyBonusTest, CupsArePushedAndTheWaitHoldsFor24Hours) {
  BonusManager::DailyBonusCheck();
  const std::string now = engine::FormatUtc(Now(), engine::UtcForm::isoMilliseconds);
  AnswerLast({{"Success", true}, {"Cups", 10}, {"Tickets", 0}, {"NextTime", now}});
  const auto push = client->RequestsOf("GetPlayerStatistics");
  ASSERT_EQ(push.size(), 1u) << "the cups are pushed at once";
  EXPECT_EQ(push[0].body["StatisticNames"], json({"ForeverTotalCups", "TotalCups"}));
  // The pending change is the gain of 10, not the new total of 510.
  EXPECT_EQ(owner->UserStatistics.DataChange().at("TotalCups"), 10) << "the next write adds the bonus";

  // No request while the wait runs, one once it is over (frames of an hour).
  h.SetFramesPerSecond(1.0 / 3600);
  h.Advance(23 * 3600);
  BonusManager::DailyBonusCheck();
  EXPECT_EQ(Asked(), 1u);
  // NextTime was the present moment, so 24 hours less the 23 advanced leave one.
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Next bonus in 01:00:00"));
  // One second more than the hour that is left.
  h.Advance(3601);
  BonusManager::DailyBonusCheck();
  EXPECT_EQ(Asked(), 2u);

  // A failed call keeps no wait: the next win asks again; a second grant before the window
  // overwrites the first.
  client->Fail(client->requests().size() - 1, 503, "ServiceUnavailable", 1123, "down");
  BonusManager::DailyBonusCheck();
  // A wait counted from 2020 ended long ago, so the following check may ask again at once.
  AnswerLast({{"Success", true}, {"Tickets", 4}, {"NextTime", "2020-01-01T00:00:00Z"}});
  BonusManager::DailyBonusCheck();
  AnswerLast({{"Success", true}, {"Tickets", 6}, {"NextTime", "2020-01-01T00:00:00Z"}});
  EXPECT_EQ(settings().GetInt("ShowDailyBonusTickets"), 6);
  // The profile adds up every grant, 100 + 0 + 4 + 6, while the window will show only the last 6.
  EXPECT_EQ(owner->tickets(), 110);
}

TEST_F(DailyBonusTest, DateTimesItReads) {
  // One day and one second after the epoch: 86,401 seconds in milliseconds.
  EXPECT_EQ(BonusManager::ParseDateTime("1970-01-02T00:00:01Z"), 86401000);
  // The closing Z may be left out, and the decimals are a fraction of a second: .25 is 250 ms, not
  // 25.
  EXPECT_EQ(BonusManager::ParseDateTime("1970-01-01T00:00:00.25"), 250);
  // The refused texts include a day that February doesn't have, a space in place of the T, a
  // character after the Z and the hour 24.
  for (const char* bad : {"", "2026-02-30T00:00:00Z", "2026-01-01 00:00:00", "2026-01-01T00:00:00Zz", "2026-01-01T24:00:00"})
    EXPECT_FALSE(BonusManager::ParseDateTime(bad)) << bad;
}

}  // namespace
