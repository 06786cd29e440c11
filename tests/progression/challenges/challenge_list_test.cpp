// The player's challenge list on a virtual server clock: the first top-up, claimed slots held by
// placeholders, cancelling, the ends of years, removed definitions, drawn figures and the saves
// with their reports.

#include <gtest/gtest.h>

#include <set>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "match/model/user.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "progression/challenges/challenge_event.h"
#include "progression/challenges/challenge_manager.h"

namespace {

using engine::LogLevel;
using engine::services::RecordingBackendClient;
using TimeFrame = Challenge::TimeFrame;
using State = UserChallengeData::State;
using namespace std::chrono;

// Four daily challenges (one more than the quota) and three weekly ones, and a daily part of
// another challenge that is never given.
const char* kDefinitions = R"({
    "a": {"Type": "Match", "ID": "D1", "EnTitle": "Day one"},
    "b": {"Type": "Dice", "ID": "D2"},
    "c": {"Type": "Skill", "ID": "D3", "Skill": "shot"},
    "d": {"Type": "Trade", "ID": "D4"},
    "e": {"Type": "Skill", "ID": "SubD1", "Skill": "pass", "SubChallenge": true},
    "f": {"Type": "Match", "ID": "W1", "TimeFrame": "Weekly"},
    "g": {"Type": "Match", "ID": "W2", "TimeFrame": "Weekly"},
    "h": {"Type": "Dice", "ID": "W3", "TimeFrame": "Weekly"},
    "i": {"Type": "Match", "ID": "L1", "TimeFrame": "Monthly"}})";

// Counts the list announcements that are broadcasts without a forced update; the condition adds 1
// or 0 to the counter. The dispatcher is handed a plain pointer to the listener, so the destructor
// has to unsubscribe before the object goes away.
struct ChallengeListener : MirellFramework::IEventHandler<ChallengeEvent> {
  int broadcasts = 0;
  ChallengeListener() { MirellFramework::ApplicationController::Events().Subscribe<ChallengeEvent>(this); }
  ~ChallengeListener() override { MirellFramework::ApplicationController::Events().Unsubscribe<ChallengeEvent>(this); }
  void Handle(ChallengeEvent& e) override { broadcasts += e.IsBroadCast() && !e.ForceUpdate; }
};

// A test sets the server day, signs in, then claims, cancels or updates, and reads the outcome
// from three places: the manager's own list (Of, Live, Ids), the events recorded by the client
// (Events, Saves) and the data queued for the backend (Saved). Time moves only when a test moves
// it, so a change of day takes effect at the next UpdateActiveChallenge and not by itself.
class ChallengeListTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  // Shared with the device in SetUp and kept here, so a test can read back the requests that the
  // manager caused.
  std::shared_ptr<RecordingBackendClient> client = std::make_shared<RecordingBackendClient>();
  ChallengeManager& cm = ChallengeManager::Instance();
  PlayFabManager& backend = PlayFabManager::Instance();

  void SetUp() override { h->Set<engine::services::BackendClient>(client); }

  // The server clock reads this day at noon (UTC).
  void SetDay(int y, unsigned m, unsigned d) {
    backend.LoginDate = sys_days{year{y} / month{m} / day{d}} + hours{12};
    // Pairs the new date with the present real time, so the time elapsed since sign-in starts from
    // zero again and earlier frames don't shift the clock off noon.
    backend.realtimeSinceLogin = static_cast<float>(h->time().realtimeSinceStartup());
  }
  // The sign-in: configuration, definitions, then the player's list (none: the key is absent).
  void SignIn(const std::string& config = R"({"Enabled": true, "Daily": 3, "Weekly": 2})",
              std::optional<std::string> list = std::nullopt, const char* definitions = kDefinitions) {
    cm.SetConfig(config);
    cm.HandleChallenges("ChallengesBatch", definitions);
    cm.SetChallengeLoaded();
    // The stored list has to be in before the next call, which fills the quotas around the entries
    // already there. Loaded later, it would replace the challenges just given.
    if (list) cm.LoadUserChallengeData(*list);
    cm.LoadUserChallengeDataDone();
  }
  // Keeps the order of the list. Without a state it returns entries of every state, so claimed,
  // cancelled and placeholder entries are included; a placeholder belongs to the frame its ID
  // names.
  std::vector<UserChallengeDataPtr> Of(TimeFrame frame, std::optional<State> state = std::nullopt) {
    std::vector<UserChallengeDataPtr> out;
    for (const auto& e : cm.UserChallengeDataEntities)
      if (cm.LoadedTimeFrame(e->ID) == frame && (!state || e->ChallengeState == *state)) out.push_back(e);
    return out;
  }
  // Counts the entries that occupy a slot with a playable or finished challenge. Claimed,
  // cancelled and placeholder entries stay out, so a quota of 3 with one claim gives 2.
  int Live(TimeFrame frame) { return static_cast<int>(Of(frame, State::Active).size() + Of(frame, State::Completed).size()); }
  // A set drops duplicates, so comparing its size with that of Of shows whether a definition was
  // given twice. IDs of cancelled entries and placeholders are in it too.
  std::set<std::string> Ids(TimeFrame frame) {
    std::set<std::string> ids;
    for (const auto& e : Of(frame)) ids.insert(e->ID);
    return ids;
  }
  // Bodies of the player events of that name, in the order written.
  std::vector<std::string> Events(const std::string& name) {
    std::vector<std::string> out;
    // The event's Body is itself an object with a Subject and a Body, and the report text is the
    // inner one.
    for (const auto& r : client->RequestsOf("WritePlayerEvent"))
      if (r.body["EventName"] == name) out.push_back(r.body["Body"]["Body"].get<std::string>());
    return out;
  }
  size_t Saves() { return Events("ChallengeDataEvent").size(); }
  std::string Saved() {
    // Find yields null while nothing has been queued under the key, which reads here as an empty
    // text.
    const std::string* v = backend.dataTobeSaved.Find("UserChallengeData");
    return v ? *v : "";
  }
  // Marks the entry first and updates second, since the update is what reacts to the claimed state
  // and puts a placeholder in the list. The returned pointer stays valid after the list has
  // dropped the entry.
  UserChallengeDataPtr Claim(const UserChallengeDataPtr& entry) {
    entry->SetClaimed();
    cm.UpdateActiveChallenge(entry);
    return entry;
  }
};

TEST_F(ChallengeListTest, TheFirstRunFillsEveryQuotaOnceBothLoadsAreDone) {
  SetDay(2026, 4, 10);  // day 100, ISO week 15
  ChallengeListener listener;
  const uint64_t matchDraws = h->random().draws();
  cm.SetConfig(R"({"Enabled": true, "Daily": 3, "Weekly": 2, "Monthly": 1})");
  cm.HandleChallenges("ChallengesBatch", kDefinitions);
  // The player's list finishes first here, the reverse of SignIn, so the top-up has to come from
  // SetChallengeLoaded. Whichever load ends last triggers it.
  cm.LoadUserChallengeDataDone();
  EXPECT_TRUE(cm.UserChallengeDataEntities.empty()) << "the definitions are not all handled yet";
  cm.SetChallengeLoaded();

  EXPECT_EQ(Of(TimeFrame::Daily).size(), 3u);
  EXPECT_EQ(Of(TimeFrame::Weekly).size(), 2u);
  EXPECT_EQ(cm.UserChallengeDataEntities.size(), 5u) << "a monthly quota gives nothing";
  // Three different IDs for three entries: no definition is given twice within a frame.
  EXPECT_EQ(Ids(TimeFrame::Daily).size(), 3u);
  EXPECT_EQ(Ids(TimeFrame::Weekly).size(), 2u);
  for (const auto& e : cm.UserChallengeDataEntities) {
    EXPECT_EQ(e->ChallengeState, State::Active);
    EXPECT_NE(e->ID, "SubD1") << "parts of other challenges are never given";
    // IndexTime is the number of the period in which the challenge was given: the day of the year
    // for daily ones (31 + 28 + 31 + 10 = 100) and the ISO week for weekly ones (15).
    EXPECT_EQ(e->IndexTime, cm.LoadedTimeFrame(e->ID) == TimeFrame::Daily ? 100 : 15);
    EXPECT_EQ(e->InfoTime, *backend.LoginDate);
    EXPECT_EQ(e->Count, 0);
  }
  // All five challenges go out in one save, not in one save each.
  EXPECT_EQ(Saves(), 1u);
  EXPECT_EQ(Saved(), cm.UserChallengeDataJson());
  EXPECT_EQ(listener.broadcasts, 2) << "the top-up and the activation each announce the list";
  EXPECT_EQ(h->random().draws(), matchDraws) << "the match's generator is left alone";
  // The draws come from the shuffle generator instead, so giving challenges can't alter the
  // sequence of random numbers that a match uses.
  EXPECT_GT(h->shuffleRandom().draws(), 0u);

  // The menu's top-up the same day changes nothing and saves nothing.
  cm.SetActiveChallenge();
  EXPECT_EQ(cm.UserChallengeDataEntities.size(), 5u);
  EXPECT_EQ(Saves(), 1u);

  // A quota above the definitions gives every one of them, never a part of another challenge.
  cm.Clear();
  // SignIn still passes a daily quota of 3, yet four IDs are expected: a quota already present in
  // ChallengeConfig stays in force. Later tests use the same preset to ask for a single challenge.
  cm.ChallengeConfig = {{TimeFrame::Daily, 5}};
  SignIn();
  EXPECT_EQ(Ids(TimeFrame::Daily), (std::set<std::string>{"D1", "D2", "D3", "D4"}));
}

TEST_F(ChallengeListTest, AClaimedSlotWaitsForTheNextDay) {
  SetDay(2026, 4, 10);
  SignIn();
  const size_t saves = Saves();
  UserChallengeDataPtr claimed = Claim(Of(TimeFrame::Daily)[1]);
  auto placeholders = Of(TimeFrame::Daily, State::PlaceHolder);
  ASSERT_EQ(placeholders.size(), 1u);
  EXPECT_EQ(placeholders[0]->ID, "PlaceHolderDaily");
  // The placeholder carries the day of the claim. As long as today's number equals it, the slot
  // stays empty.
  EXPECT_EQ(placeholders[0]->IndexTime, 100);
  EXPECT_EQ(Live(TimeFrame::Daily), 2) << "nothing is drawn the same day";
  EXPECT_EQ(Of(TimeFrame::Daily, State::Claimed).size(), 1u);
  EXPECT_EQ(Of(TimeFrame::Weekly).size(), 2u);
  EXPECT_GT(Saves(), saves);

  // An update without an entry is the plain refresh; it must not fill the slot while the day is
  // still 100.
  cm.UpdateActiveChallenge(nullptr);
  EXPECT_EQ(Live(TimeFrame::Daily), 2) << "still the same day";

  SetDay(2026, 4, 11);
  cm.UpdateActiveChallenge(nullptr);
  EXPECT_EQ(Live(TimeFrame::Daily), 3);
  EXPECT_TRUE(Of(TimeFrame::Daily, State::PlaceHolder).empty());
  // The claimed entry leaves the list along with the placeholder.
  EXPECT_TRUE(Of(TimeFrame::Daily, State::Claimed).empty());
  EXPECT_EQ(Saved(), cm.UserChallengeDataJson());
}

TEST_F(ChallengeListTest, TwoClaimsInADayComeBackOneADay) {
  SetDay(2026, 4, 10);
  SignIn();
  Claim(Of(TimeFrame::Daily)[0]);
  // Picks among the active entries only, because the entry claimed above is still in the list and
  // an unfiltered index could hit it again.
  Claim(Of(TimeFrame::Daily, State::Active)[0]);
  EXPECT_EQ(Of(TimeFrame::Daily, State::PlaceHolder).size(), 1u) << "one placeholder for both slots";
  // Quota 3 less two claims.
  EXPECT_EQ(Live(TimeFrame::Daily), 1);

  SetDay(2026, 4, 11);
  cm.UpdateActiveChallenge(nullptr);
  EXPECT_EQ(Live(TimeFrame::Daily), 2);
  auto placeholders = Of(TimeFrame::Daily, State::PlaceHolder);
  ASSERT_EQ(placeholders.size(), 1u) << "the placeholder waits for the next day";
  // One slot was refilled, so two of three are live and the placeholder stays, moved from day 100
  // to 101. It now holds the last slot through day 101 and gives way on day 102.
  EXPECT_EQ(placeholders[0]->IndexTime, 101);
  EXPECT_TRUE(Of(TimeFrame::Daily, State::Claimed).empty());
  cm.UpdateActiveChallenge(nullptr);
  EXPECT_EQ(Live(TimeFrame::Daily), 2) << "one new challenge a day";

  SetDay(2026, 4, 12);
  cm.UpdateActiveChallenge(nullptr);
  EXPECT_EQ(Live(TimeFrame::Daily), 3);
  // With the third live challenge the quota is met, so no placeholder is carried on.
  EXPECT_TRUE(Of(TimeFrame::Daily, State::PlaceHolder).empty());
}

TEST_F(ChallengeListTest, ACancelDrawsAnotherAtOnceAndBlocksCancellingUntilTheNextDay) {
  SetDay(2026, 4, 10);
  SignIn();
  const std::set<std::string> held = Ids(TimeFrame::Daily);
  std::string free;
  // Four daily definitions and a quota of three leave exactly one ID unused, which makes the
  // outcome of the coming draw predictable.
  for (const char* id : {"D1", "D2", "D3", "D4"})
    if (!held.count(id)) free = id;
  const std::string cancelled = *held.begin();
  EXPECT_TRUE(cm.GetCancellationEnable(TimeFrame::Daily));

  // Moves the clock from noon to 15:00 on the same day, so the time of the cancel differs from the
  // time at which the challenges were given.
  backend.LoginDate = *backend.LoginDate + hours{3};
  cm.CancelUserChallenge(cancelled);
  EXPECT_EQ(Of(TimeFrame::Daily, State::Cancelled).size(), 1u);
  // A cancel stamps the entry with its own time, replacing the noon at which it was given.
  EXPECT_EQ(Of(TimeFrame::Daily, State::Cancelled)[0]->InfoTime, *backend.LoginDate);
  // Unlike a claim, a cancel leaves no empty slot for the rest of the day.
  EXPECT_EQ(Live(TimeFrame::Daily), 3);
  // The cancelled entry stays in the list and keeps its ID in use, so the draw can't hand the same
  // challenge straight back.
  EXPECT_EQ(Ids(TimeFrame::Daily).count(free), 1u) << "the only definition no entry of the frame uses";
  EXPECT_FALSE(cm.GetCancellationEnable(TimeFrame::Daily));
  // The block holds for one time frame: a daily cancel leaves the weekly challenges cancellable.
  EXPECT_TRUE(cm.GetCancellationEnable(TimeFrame::Weekly));
  EXPECT_EQ(Events("ChallengeCancel"), std::vector<std::string>{cancelled});

  // A second cancel the same day is refused.
  const std::string json = cm.UserChallengeDataJson();
  cm.CancelUserChallenge(free);
  // Comparing the whole list as text shows that a refused cancel touches no entry, not even a time
  // stamp.
  EXPECT_EQ(cm.UserChallengeDataJson(), json);
  EXPECT_TRUE(h.capture().Contains(LogLevel::Error, "CancelChallenge refused, a challenge of this period was already cancelled:" + free));
  // A refresh on the same day must keep the cancelled entry, since cancelling stays blocked while
  // it is in the list.
  cm.UpdateActiveChallenge(nullptr);
  EXPECT_FALSE(cm.GetCancellationEnable(TimeFrame::Daily));

  // The next day the cancelled entry is gone and cancelling is allowed again.
  SetDay(2026, 4, 11);
  cm.UpdateActiveChallenge(nullptr);
  EXPECT_TRUE(Of(TimeFrame::Daily, State::Cancelled).empty());
  EXPECT_TRUE(cm.GetCancellationEnable(TimeFrame::Daily));
  EXPECT_EQ(Live(TimeFrame::Daily), 3);
  // With yesterday's cancelled entry gone, its ID is the one not in use. Cancelling the other one
  // therefore has to bring it back.
  cm.CancelUserChallenge(free);
  EXPECT_EQ(Of(TimeFrame::Daily, State::Cancelled).size(), 1u);
  EXPECT_EQ(Live(TimeFrame::Daily), 3) << "the cancelled one came back as the only free definition";
  EXPECT_EQ(Ids(TimeFrame::Daily).count(cancelled), 1u);

  // An ID that is not in the list changes nothing.
  const std::string before = cm.UserChallengeDataJson();
  cm.CancelUserChallenge("W9");
  EXPECT_EQ(cm.UserChallengeDataJson(), before);
  EXPECT_TRUE(h.capture().Contains(LogLevel::Error, "CancelChallenge refused, no challenge in the list:W9"));
}

// An entry stores the number of its day or week without the year. The test first checks how those
// numbers are computed, then that claimed slots reopen when a number drops back to 1 at New Year.
TEST_F(ChallengeListTest, PeriodsTurnAtTheEndsOfYearsByTheirNumbersOnly) {
  struct Week {
    int y;
    unsigned m, d;
    int day, week;
  };
  // The dates sit where calendar year and ISO year part. 3 January 2027 is a Sunday and still in
  // week 53, which began on 28 December 2026; 30 December 2024 is day 365 of a leap year but
  // already in week 1 of 2025.
  for (Week w : {Week{2026, 12, 28, 362, 53}, {2026, 12, 31, 365, 53}, {2027, 1, 3, 3, 53}, {2027, 1, 4, 4, 1},
                 {2024, 12, 30, 365, 1}, {2028, 12, 31, 366, 52}, {2021, 1, 3, 3, 53}, {2026, 4, 10, 100, 15}}) {
    // The last minute of the day shows that the time of day never pushes a date into the next day
    // or week.
    const auto t = sys_days{year{w.y} / month{w.m} / day{w.d}} + hours{23} + minutes{59};
    EXPECT_EQ(ChallengeManager::DayOfYear(t), w.day) << w.y << "-" << w.m << "-" << w.d;
    EXPECT_EQ(ChallengeManager::ToIso8601Weeknumber(t), w.week) << w.y << "-" << w.m << "-" << w.d;
  }
  // The arguments are week, ISO year and weekday, where 1 is Monday, 5 is Friday and 0 is Sunday.
  // Sunday counts as the last day of its week, so day 0 of week 53 falls after day 1.
  EXPECT_EQ(cm.FromIso8601Weeknumber(1, 2027, 1), sys_days{year{2027} / January / 4});
  EXPECT_EQ(cm.FromIso8601Weeknumber(53, 2026, 0), sys_days{year{2027} / January / 3}) << "Sunday ends the week";
  EXPECT_EQ(cm.FromIso8601Weeknumber(15, 2026, 5), sys_days{year{2026} / April / 10});

  // Daily: 31 December to 1 January; Weekly: the 53rd week of 2026 to the first of 2027.
  SetDay(2026, 12, 31);
  SignIn();
  Claim(Of(TimeFrame::Daily)[0]);
  Claim(Of(TimeFrame::Weekly)[0]);
  EXPECT_EQ(Of(TimeFrame::Daily, State::PlaceHolder)[0]->IndexTime, 365);
  EXPECT_EQ(Of(TimeFrame::Weekly, State::PlaceHolder)[0]->IndexTime, 53);
  // The day number goes from 365 to 1. A slot that waited for a greater number would stay shut for
  // a whole year, so any different number has to reopen it.
  SetDay(2027, 1, 1);
  cm.UpdateActiveChallenge(nullptr);
  EXPECT_EQ(Live(TimeFrame::Daily), 3);
  EXPECT_EQ(Live(TimeFrame::Weekly), 1) << "1 January 2027 is still in week 53";
  SetDay(2027, 1, 4);
  cm.UpdateActiveChallenge(nullptr);
  // Week 53 gives way to week 1 on Monday 4 January, and the second weekly slot is filled.
  EXPECT_EQ(Live(TimeFrame::Weekly), 2);
  EXPECT_TRUE(Of(TimeFrame::Weekly, State::PlaceHolder).empty());
}

TEST_F(ChallengeListTest, AStoredListIsKeptAcrossYearsAndLosesEntriesWithoutDefinitions) {
  // A placeholder of day 100 of last year stands for day 100 of this year.
  SetDay(2026, 4, 10);
  // The stored state numbers used here are 0 for Active, 1 for Completed and 3 for PlaceHolder.
  // "Gone" has no definition; the placeholder has none either but must be kept. One time carries
  // seven decimals of a second, which has to be readable as well.
  const std::string stored =
      R"([{"ChallengeState":0,"ID":"D1","Count":2,"IndexTime":99,"InfoTime":"2025-04-09T08:00:00Z","RandomFigure":"","Payload":""},)"
      R"({"ChallengeState":1,"ID":"Gone","Count":3,"IndexTime":100,"InfoTime":"2025-04-10T08:00:00.1234567Z","RandomFigure":"","Payload":""},)"
      R"({"ChallengeState":0,"ID":"D2","Count":0,"IndexTime":100,"InfoTime":"2025-04-10T08:00:00Z","RandomFigure":"","Payload":""},)"
      R"({"ChallengeState":3,"ID":"PlaceHolderDaily","Count":0,"IndexTime":100,"InfoTime":"2025-04-10T08:00:00Z","RandomFigure":"","Payload":""},)"
      R"({"ChallengeState":0,"ID":"W1","Count":1,"IndexTime":15,"InfoTime":"2025-04-10T08:00:00Z","RandomFigure":"","Payload":""},)"
      R"({"ChallengeState":0,"ID":"W2","Count":0,"IndexTime":15,"InfoTime":"2025-04-10T08:00:00Z","RandomFigure":"","Payload":""}])";
  SignIn(R"({"Enabled": true, "Daily": 3, "Weekly": 2})", stored);
  // Six stored entries less "Gone": D1, D2, the placeholder, W1 and W2.
  EXPECT_EQ(cm.UserChallengeDataEntities.size(), 5u);
  EXPECT_FALSE(cm.HasChallenge("Gone"));
  for (const auto& e : cm.UserChallengeDataEntities) EXPECT_NE(e->ID, "Gone");
  EXPECT_EQ(Of(TimeFrame::Daily, State::PlaceHolder).size(), 1u) << "its day is taken as today";
  // D1 and D2 are live and the placeholder fills the third slot. Its number 100 equals today's, so
  // nothing is drawn, although its InfoTime is a year old.
  EXPECT_EQ(Live(TimeFrame::Daily), 2);
  EXPECT_EQ(cm.UserChallengeDataEntities[0]->Count, 2);
  EXPECT_EQ(cm.UserChallengeDataEntities[0]->InfoTime, sys_days{year{2025} / April / 9} + hours{8});
  // The report compares with the text as it was loaded, so the dropped entry still appears on its
  // Old side.
  EXPECT_EQ(Saves(), 1u) << "saved once, for the entry dropped";
  EXPECT_TRUE(Events("ChallengeDataEvent")[0].find("Old:[D1:Active:2:99:2025-04-09T08:00:00Z][Gone:Completed:3:100:") !=
              std::string::npos)
      << Events("ChallengeDataEvent")[0];
}

TEST_F(ChallengeListTest, UnreadableStoredListsStartEmpty) {
  SetDay(2026, 4, 10);
  for (const char* text : {"", "{}", "not json", R"({"ID": "D1"})"}) {
    // Starts each round with one readable entry, so an empty list afterwards proves that an
    // unreadable text clears the list and doesn't leave the former one standing. Members absent
    // from an entry are accepted.
    cm.LoadUserChallengeData(R"([{"ChallengeState":0,"ID":"D1"}])");
    ASSERT_EQ(cm.UserChallengeDataEntities.size(), 1u);
    cm.LoadUserChallengeData(text);
    EXPECT_TRUE(cm.UserChallengeDataEntities.empty()) << text;
    // The text is kept as received even when it can't be read, because the next save compares
    // against it.
    EXPECT_EQ(cm.UserChallengeDataJsonOld, text);
  }
  // Entries are judged one at a time: a state out of range, an ID that is a number and a time that
  // is no date each cost only their own entry, and D2 survives.
  cm.LoadUserChallengeData(R"([{"ChallengeState":9,"ID":"D1"},{"ID":4},{"InfoTime":"yesterday"},{"ID":"D2","Count":1}])");
  ASSERT_EQ(cm.UserChallengeDataEntities.size(), 1u) << "entries that do not read are dropped";
  EXPECT_EQ(cm.UserChallengeDataEntities[0]->ID, "D2");
  SignIn(R"({"Enabled": true, "Daily": 3, "Weekly": 2})", "not json");
  // An unreadable list is topped up like a first run, 3 daily and 2 weekly.
  EXPECT_EQ(cm.UserChallengeDataEntities.size(), 5u);
}

TEST_F(ChallengeListTest, ADrawnFigureComesFromTheOwnedFiguresOfTheRightType) {
  auto owner = std::make_shared<User>(std::string("me"));
  auto figure = [&](const char* name, FigureType type) {
    auto f = std::make_shared<Figure>();
    f->name = name;
    f->figuretype = type;
    owner->ownedFigures.push_back(f);
  };
  figure("Goalie", FigureType::GOALER);
  figure("Back", FigureType::DEFENDER);
  // Carries two type flags and yet is in no expected pool below: the type has to match exactly,
  // and sharing one flag is not enough.
  figure("Both", FigureType::FORWARD | FigureType::DEFENDER);
  // The owner has to be registered before SignIn, since figures are drawn while the challenges are
  // being given.
  MirellFramework::ApplicationController::Registry().Register<User>(owner, "OWNER");
  SetDay(2026, 4, 10);

  struct Case {
    const char* definitions;
    std::set<std::string> pool;  // empty: no figure
  };
  // The skill decides the type: shot asks for a forward, a shutout for a goalie, pass and
  // shotBlock for a defender. A Match draws a defender on its own, but with the shot part SubM1
  // beside it no owned figure fits any more. An empty pool covers both a failed draw and a
  // challenge that asks for no figure.
  const std::vector<Case> cases = {
      {R"({"x": {"Type": "Skill", "ID": "S", "Skill": "shot", "RandomFigure": true}})", {}},
      {R"({"x": {"Type": "Skill", "ID": "S", "Skill": "shotBlock", "RandomFigure": true}})", {"Back"}},
      {R"({"x": {"Type": "Skill", "ID": "S", "Skill": "pass", "RandomFigure": true}})", {"Back"}},
      {R"({"x": {"Type": "Skill", "ID": "S", "Skill": "shot", "Shutout": true, "RandomFigure": true}})", {"Goalie"}},
      {R"({"x": {"Type": "Skill", "ID": "S", "Skill": "interception", "RandomFigure": true}})", {}},
      {R"({"x": {"Type": "Match", "ID": "M", "RandomFigure": true}})", {"Back"}},
      {R"({"x": {"Type": "Match", "ID": "M", "RandomFigure": true},
           "y": {"Type": "Skill", "ID": "SubM1", "Skill": "shot", "SubChallenge": true}})", {}},
      {R"({"x": {"Type": "Dice", "ID": "X", "RandomFigure": true}})", {}},
      {R"({"x": {"Type": "Skill", "ID": "S", "Skill": "shot"}})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definitions);
    cm.Clear();
    cm.ChallengeConfig = {{TimeFrame::Daily, 1}};
    // Drops the messages of earlier cases, so that an old error for the same ID can't satisfy the
    // check below.
    h.capture().Clear();
    SignIn(R"({"Enabled": true, "Daily": 1})", std::nullopt, c.definitions);
    ASSERT_EQ(cm.UserChallengeDataEntities.size(), 1u);
    const auto& entry = cm.UserChallengeDataEntities[0];
    if (c.pool.empty()) {
      EXPECT_EQ(entry->RandomFigure, "");
      // The error is due only where a figure was asked for; the last case asks for none.
      if (cm.GetChallenge(entry->ID)->IsRandomFigure()) {
        EXPECT_TRUE(h.capture().Contains(LogLevel::Error, "No valid Figures found for " + entry->ID));
      }
    } else {
      EXPECT_EQ(c.pool.count(entry->RandomFigure), 1u) << entry->RandomFigure;
    }
  }

  // A shot challenge for a player who owns forwards draws among them.
  figure("Wing", FigureType::FORWARD);
  figure("Centre", FigureType::FORWARD);
  std::set<std::string> seen;
  // With two candidates and a fair draw, the chance that 40 rounds miss one of them is 2 in 2^40,
  // so both are expected to turn up.
  for (int i = 0; i < 40; ++i) {
    cm.Clear();
    cm.ChallengeConfig = {{TimeFrame::Daily, 1}};
    SignIn(R"({"Enabled": true, "Daily": 1})", std::nullopt,
           R"({"x": {"Type": "Skill", "ID": "S", "Skill": "shot", "RandomFigure": true}})");
    // Access through at() throws on an empty list, so a round that gave no challenge fails instead
    // of reading past the end.
    seen.insert(cm.UserChallengeDataEntities.at(0)->RandomFigure);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Wing", "Centre"}));
}

TEST_F(ChallengeListTest, SavesWriteTheListAndReportWhatChanged) {
  SetDay(2026, 4, 10);
  cm.SaveUserChallengeData();
  EXPECT_EQ(Saved(), "[]");
  cm.SaveUserChallengeData();
  cm.LoadUserChallengeData(
      R"([{"ChallengeState":4,"ID":"D1","Count":1,"IndexTime":100,"InfoTime":"2026-04-10T09:30:00Z","RandomFigure":"Lou","Payload":""}])");
  // Writing must reproduce the loaded text exactly, including member order and time format.
  // Otherwise a save right after a load would report a change where there is none.
  EXPECT_EQ(cm.UserChallengeDataJson(), cm.UserChallengeDataJsonOld) << "the stored form, member by member";
  cm.SaveUserChallengeData();
  cm.UserChallengeDataEntities[0]->Count = 2;
  cm.SaveUserChallengeData();
  // One report for each of the four saves. The first turns no text into "[]" and counts as New,
  // the second finds "[]" unchanged, the third finds the loaded entry unchanged, and the fourth
  // shows the count going from 1 to 2 with both sides. States appear by name here, though the
  // stored list holds numbers.
  const std::vector<std::string> expected = {
      "[ID:STATE:COUNT:INDEX:TIME] New:",
      "[ID:STATE:COUNT:INDEX:TIME] Same:",
      "[ID:STATE:COUNT:INDEX:TIME] Same:[D1:Cancelled:1:100:2026-04-10T09:30:00Z]",
      "[ID:STATE:COUNT:INDEX:TIME] New:[D1:Cancelled:2:100:2026-04-10T09:30:00Z]  Old:[D1:Cancelled:1:100:2026-04-10T09:30:00Z]",
  };
  EXPECT_EQ(Events("ChallengeDataEvent"), expected);
  for (const auto& r : client->RequestsOf("WritePlayerEvent")) EXPECT_EQ(r.body["Body"]["Subject"], "SaveUser");
  EXPECT_EQ(Saved(), R"([{"ChallengeState":4,"ID":"D1","Count":2,"IndexTime":100,"InfoTime":"2026-04-10T09:30:00Z","RandomFigure":"Lou","Payload":""}])");
}

}  // namespace
