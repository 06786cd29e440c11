// The challenge rows: what each state shows, the claim and the removal with its confirmation, the
// placeholders' count-down on the virtual clock, and the rows' answer to the challenge events.

#include <gtest/gtest.h>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/model/user.h"
#include "menus/progress/challenge_entry_ui_list.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "progression/challenges/challenge_manager.h"

namespace {

using namespace std::chrono;
using Row = ChallengeEntryUIListElement;
using State = UserChallengeData::State;

// Shows challenge entries as rows and checks what a row displays and does in each state, on a
// clock the tests set themselves. SetUp builds the application, the confirmation window, the list
// and a loaded set of challenges. From there Entry adds an entry to the manager, Show gives it a
// row, and Advance moves the time. Manager, row and test share the same entry object, so a claim
// or removal made through a button is visible on the entry itself. The last tests cover the
// count-down text and the events that make rows redraw.
class ChallengeRowsTest : public ::testing::Test {
 protected:
  // Static because it supplies the device's initialiser. The resource root is needed for the
  // language texts the rows and the window show.
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  void SetUp() override {
    h->Set<engine::services::BackendClient>(client);
    // A claim pays its tickets to the user registered as "OWNER", so the tests read the reward
    // from this object.
    MirellFramework::ApplicationController::Registry().Register<User>(owner, "OWNER");
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<MirellFramework::ApplicationController>();
    languages = app->AddComponent<MirellFramework::LanguageManager>();
    // Lets the application and the language manager start before the interface is built.
    h.StepFrame();
    engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
    engine::GameObject* ui = engine::GameObject::Create("UI");
    ui->AddComponent<MirellFramework::UI::UIManager>();
    ui->AddComponent<ModalWindowManager>();
    yesNo = CreateModalWindowPanel(canvas->gameObject());
    list = engine::ui::CreateRect("List", canvas->gameObject())->AddComponent<ChallengeEntryUIList>();
    // The list makes its rows from this template, so it must be set before the first Add.
    list->listElementTemplate = MakeChallengeEntryTemplate();
    // Scanned once the confirmation window exists, so that the manager can find it.
    MirellFramework::UI::UIManager::Current()->ScanForPanels();
    // Both set to 0: the rows take the achievements page as the one shown, and their count-downs
    // may run.
    MainLobbyPanel::AchievementPage() = 0;
    MainLobbyPanel::currentPage() = 0;

    SetTime(sys_days{2026y / April / 10}, hours{12});
    cm.SetConfig(R"({"Enabled": true, "Daily": 2, "Weekly": 1})");
    // The entries differ on purpose. D1 counts to 5; D2 also counts to 5 but shows a bar to 1; D3
    // has a figure's name to fill in twice. W1 and M1 supply the other two time frames, and
    // entries without a TimeFrame are daily.
    cm.HandleChallenges("ChallengesBatch", R"({
        "a": {"Type": "Match", "ID": "D1", "EnTitle": "Win three", "EnDesc": "Win 3 matches", "Tickets": 7, "CountToReach": 5},
        "b": {"Type": "Match", "ID": "D2", "EnTitle": "Play", "EnDesc": "Play one match", "Tickets": 3,
              "CountToReach": 5, "CountToShow": 1},
        "c": {"Type": "Match", "ID": "D3", "EnTitle": "Star", "EnDesc": "Score with [0], [0]!",
              "RandomFigure": true, "Tickets": 4},
        "w": {"Type": "Match", "ID": "W1", "TimeFrame": "Weekly", "EnTitle": "Week", "EnDesc": "A week", "Tickets": 20},
        "m": {"Type": "Match", "ID": "M1", "TimeFrame": "Monthly", "EnTitle": "Month", "EnDesc": "A month"}})");
    cm.SetChallengeLoaded();
  }
  // Sets the server's time to the given moment, from which it runs on with the virtual clock.
  // Storing the clock's present reading is what makes this work in the middle of a test; without
  // it, time already elapsed would be added.
  void SetTime(sys_days day, seconds t) {
    backend.LoginDate = day + t;
    backend.realtimeSinceLogin = static_cast<float>(h->time().realtimeSinceStartup());
  }
  // Needs the batch loaded, since the time frame is looked up by ID. It fills the manager's list
  // only; a row appears when Show is called with the returned pointer.
  UserChallengeDataPtr Entry(const std::string& id, State state, int count = 0) {
    auto e = std::make_shared<UserChallengeData>();
    e->ID = id;
    e->ChallengeState = state;
    e->Count = count;
    e->IndexTime = cm.GetIndexTime(cm.LoadedTimeFrame(id));
    e->InfoTime = cm.ServerTime();
    cm.UserChallengeDataEntities.push_back(e);
    return e;
  }
  // The new row is taken from the end of the list. The cast relies on the template's element type.
  Row* Show(const UserChallengeDataPtr& entry) {
    list->Add(entry);
    return static_cast<Row*>(list->ElementAt(list->Count() - 1));
  }
  // Asks for visibility in the hierarchy, so a widget under a hidden parent counts as hidden; an
  // empty reference does too.
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o.Get() && o.Get()->activeInHierarchy(); }
  template <class C>
  static bool Shown(const engine::Ref<C>& c) { return c.Get() && c.Get()->gameObject()->activeInHierarchy(); }
  // A wait of whole seconds ends at the first frame after them.
  void Advance(double seconds) { h.Advance(seconds + 0.05); }

  // Declared before the scope that uses it, so the device is built first and destroyed last.
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<engine::services::RecordingBackendClient> client = std::make_shared<engine::services::RecordingBackendClient>();
  std::shared_ptr<User> owner = std::make_shared<User>(std::string("me"));
  ChallengeManager& cm = ChallengeManager::Instance();
  PlayFabManager& backend = PlayFabManager::Instance();
  MirellFramework::LanguageManager* languages = nullptr;
  ModalWindowPanel* yesNo = nullptr;
  ChallengeEntryUIList* list = nullptr;
};

// Goes through the states with one list, so rows return to the pool and are drawn again for the
// next case. Anything a state fails to reset, such as a glow or a sprite, shows up in the case
// after it.
TEST_F(ChallengeRowsTest, EachStateShowsItsWidgets) {
  struct Case {
    const char* id;
    State state;
    int count;
    bool rowShown;
    const char* name;
    const char* ratio;  // "" when the ratio panel is hidden
    // An active challenge shows its reward with a plus sign, "+7"; a completed one shows the bare
    // "7". Empty means the reward panel is hidden.
    const char* tickets;
    bool claimable, removeShown, waiting, glow;
  } cases[] = {
      {"D1", State::Active, 3, true, "Win three", "3 / 5", "+7", false, true, false, false},
      {"D1", State::Completed, 5, true, "Win three", "5 / 5", "7", true, false, false, true},
      // A bar of "CountToShow" reads 0 until the challenge is completed.
      {"D2", State::Active, 3, true, "Play", "0 / 1", "+3", false, true, false, false},
      {"D2", State::Completed, 5, true, "Play", "1 / 1", "3", true, false, false, true},
      // The bar keeps its value within its range.
      {"D1", State::Completed, 9, true, "Win three", "5 / 5", "7", true, false, false, true},
      {"D1", State::PlaceHolder, 0, true, "Next challenge in", "", "", false, false, true, false},
      {"D1", State::Claimed, 0, false, "", "", "", false, false, false, false},
      {"D1", State::Cancelled, 0, false, "", "", "", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + ToString(c.state) + " " + std::to_string(c.count));
    list->Clear();
    // Cleared with the rows, or the entries of earlier cases, with the same IDs, would stay in the
    // manager.
    cm.UserChallengeDataEntities.clear();
    Row* row = Show(Entry(c.id, c.state, c.count));
    EXPECT_EQ(row->gameObject()->activeSelf(), c.rowShown);
    // A claimed or cancelled entry hides the whole row. Its inner widgets must be off as well, so
    // that they do not reappear by themselves when the pool hands the row out again.
    if (!c.rowShown) {
      EXPECT_FALSE(row->name.Get()->gameObject()->activeSelf());
      EXPECT_FALSE(row->ratioPanel.Get()->activeSelf());
      EXPECT_FALSE(row->buttonRemove.Get()->gameObject()->activeSelf());
      continue;
    }
    EXPECT_EQ(row->name.Get()->text, c.name);
    EXPECT_EQ(Shown(row->ratioPanel), *c.ratio != '\0');
    if (*c.ratio) {
      EXPECT_EQ(row->ratioText.Get()->text, c.ratio);
    }
    EXPECT_EQ(Shown(row->rewardPanel), *c.tickets != '\0');
    if (*c.tickets) {
      EXPECT_EQ(row->tickets.Get()->text, c.tickets);
    }
    // Only a completed challenge can be collected; the button is still there but inactive in the
    // other visible states.
    EXPECT_EQ(row->buttonRewards.Get()->interactable(), c.claimable);
    EXPECT_EQ(Shown(row->collectText), c.claimable);
    EXPECT_EQ(Shown(row->buttonRemove), c.removeShown);
    EXPECT_EQ(Shown(row->waitingPanel), c.waiting);
    EXPECT_EQ(Shown(row->progressBarGlow), c.glow);
    EXPECT_EQ(Shown(row->progressBar), *c.ratio != '\0');
    // D1 and D2 are both daily, so the tint is the same in every state.
    EXPECT_EQ(row->bg.Get()->color, Row::TintOf(Challenge::TimeFrame::Daily));
    if (c.state == State::Active) {
      EXPECT_EQ(row->bg.Get()->sprite, row->bgNotCompleted);
    } else {
      EXPECT_NE(row->bg.Get()->sprite, row->bgNotCompleted) << "a row taken back from the pool drops the active look";
    }
  }
}

TEST_F(ChallengeRowsTest, TintsByTimeFrameAndTheDrawnFigureInTheDescription) {
  struct Case {
    const char* id;
    engine::Color tint;
  } cases[] = {{"D1", engine::Color::FromRGBA8(95, 191, 255, 224)},
               {"W1", engine::Color::FromRGBA8(30, 255, 69, 255)},
               {"M1", engine::Color::FromRGBA8(255, 255, 255, 255)}};
  for (const auto& c : cases) EXPECT_EQ(Show(Entry(c.id, State::Active))->bg.Get()->color, c.tint) << c.id;

  UserChallengeDataPtr star = Entry("D3", State::Active);
  // Set before Show, because the row fills in the name when it is drawn. Both [0] marks must be
  // replaced, not just the first.
  star->RandomFigure = "Nils Varga";
  EXPECT_EQ(Show(star)->description.Get()->text, "Score with Nils Varga, Nils Varga!");
}

// The claim adds D1's 7 tickets to the owner's 10. The handler is removed in the same step, so a
// second tap has nothing to call.
TEST_F(ChallengeRowsTest, ClaimButtonClaimsOnceAndDropsItsHandlers) {
  owner->SetTickets(10);
  UserChallengeDataPtr done = Entry("D1", State::Completed, 5);
  Entry("W1", State::Active);
  Row* row = Show(done);
  engine::Button* claim = row->buttonRewards.Get();
  ASSERT_EQ(claim->onClick.listenerCount(), 1);
  claim->onClick.Invoke();
  EXPECT_TRUE(done->IsClaimed());
  EXPECT_EQ(owner->tickets(), 17);
  EXPECT_EQ(claim->onClick.listenerCount(), 0) << "a second tap claims nothing";
  // Drawn Completed twice, the button still holds one handler.
  row->SetData(Entry("D2", State::Completed, 5));
  // SetData has already drawn the completed entry once. Drawing must replace the handler, not add
  // to it, or one tap would claim twice.
  row->UpdateElement();
  EXPECT_EQ(claim->onClick.listenerCount(), 1);
}

// Each time frame has one removal per period of its own. The daily case runs first and the weekly
// one second, and the expected buttons depend on that order.
TEST_F(ChallengeRowsTest, RemovalAsksWithTheFramesMessageAndIsAllowedOncePerPeriod) {
  cm.LoadUserChallengeDataDone();  // draws D-challenges and W1
  std::vector<UserChallengeDataPtr> daily, weekly;
  for (const auto& e : cm.UserChallengeDataEntities)
    (cm.LoadedTimeFrame(e->ID) == Challenge::TimeFrame::Weekly ? weekly : daily).push_back(e);
  // The numbers drawn follow the configuration: 2 daily, 1 weekly.
  ASSERT_EQ(daily.size(), 2u);
  ASSERT_EQ(weekly.size(), 1u);
  struct Case {
    UserChallengeDataPtr entry;
    const char* messageKey;
  } cases[] = {{daily[0], "challenge_remove_message_day"}, {weekly[0], "challenge_remove_message_week"}};
  for (const auto& c : cases) {
    list->Clear();
    Row* row = Show(c.entry);
    // Read from the row, as the test does not assume which daily challenge was drawn.
    const std::string title = row->name.Get()->text;
    ASSERT_TRUE(row->buttonRemove.Get()->interactable());
    row->buttonRemove.Get()->onClick.Invoke();
    ASSERT_TRUE(yesNo->isOpen());
    EXPECT_EQ(yesNo->_title.Get()->text, languages->GetText("challenge_remove_title"));
    EXPECT_EQ(yesNo->_message.Get()->text, languages->GetText(c.messageKey, {{"#NAME", title}}));
    // Comparing with the language manager alone would also pass if the text had no #NAME in it, so
    // the title is looked for separately.
    EXPECT_NE(yesNo->_message.Get()->text.find(title), std::string::npos);
    EXPECT_EQ(yesNo->_ok.Get()->text, "YES");
    EXPECT_EQ(yesNo->_cancel.Get()->text, "NO");
    // NO keeps the challenge; YES removes it.
    yesNo->ButtonCancel();
    // Still active after NO, which is why the same button can open the window again.
    EXPECT_TRUE(c.entry->IsActive());
    row->buttonRemove.Get()->onClick.Invoke();
    yesNo->ButtonOk();
    EXPECT_FALSE(yesNo->isOpen());
    EXPECT_TRUE(c.entry->IsCancelled()) << c.messageKey;
    // Every row of that frame now has its remove button disabled; the other frame's are not.
    list->Clear();
    // The removed entry is no longer active and is skipped; the entries left get new rows, so
    // their buttons reflect the removal just made.
    for (const auto& e : cm.UserChallengeDataEntities)
      if (e->IsActive()) {
        Row* r = Show(e);
        const bool sameFrame = cm.LoadedTimeFrame(e->ID) == cm.LoadedTimeFrame(c.entry->ID);
        // Compares addresses, which works because c is a reference into cases. After the daily
        // removal the weekly button is still enabled. After the weekly one both removals are
        // spent, so the remaining daily row must be disabled although its frame differs from the
        // one just removed.
        const bool weeklyDone = &c == &cases[1];
        EXPECT_EQ(r->buttonRemove.Get()->interactable(), !sameFrame && !weeklyDone) << e->ID;
      }
  }
}

TEST_F(ChallengeRowsTest, PlaceholderCountsDownToTheEndOfTheDayThenAsksForTheNextChallenge) {
  // Two seconds before midnight, so that the count-down reaches its end within the test.
  SetTime(sys_days{2026y / April / 10}, hours{23} + minutes{59} + seconds{58});
  UserChallengeDataPtr waiting = Entry(ChallengeManager::PlaceHolderID(Challenge::TimeFrame::Daily), State::PlaceHolder);
  Entry("D1", State::Active);
  Row* row = Show(waiting);
  EXPECT_TRUE(row->ActiveTimer);
  EXPECT_EQ(row->description.Get()->text, "2s");
  Advance(1);
  EXPECT_EQ(row->description.Get()->text, "1s");
  // With one second left, the placeholder must not have asked yet.
  EXPECT_FALSE(h.capture().Contains(engine::LogLevel::Error, "SetPlaceHolderOver:"));
  Advance(1);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "SetPlaceHolderOver:PlaceHolderDaily"));
  EXPECT_FALSE(row->ActiveTimer);
  for (const auto& e : cm.UserChallengeDataEntities) EXPECT_FALSE(e->IsPlaceHolder()) << "the next day's challenge is drawn";
  // Counted after the first request and compared three seconds later: a timer that kept running at
  // zero would ask again and raise the number.
  const int asked = h.capture().Count(engine::LogLevel::Error, "SetPlaceHolderOver:");
  Advance(3);
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "SetPlaceHolderOver:"), asked) << "asked once";
}

// A stopped count-down is paused, not ended: the text freezes while ActiveTimer stays true. When
// it resumes, the time left is worked out from the clock again, so the seconds spent away are not
// lost.
TEST_F(ChallengeRowsTest, CountDownStopsOnAnotherPageAndWhileTheRowIsDisabled) {
  enum class Stop { OtherPage, RowDisabled };
  for (Stop stop : {Stop::OtherPage, Stop::RowDisabled}) {
    // 20:00 leaves four hours to midnight. The text is "4h0s" because zero minutes are left out.
    SetTime(sys_days{2026y / April / 10}, hours{20});
    list->Clear();
    MainLobbyPanel::currentPage() = 0;
    Row* row = Show(Entry(ChallengeManager::PlaceHolderID(Challenge::TimeFrame::Daily), State::PlaceHolder));
    ASSERT_EQ(row->description.Get()->text, "4h0s");
    Advance(1);
    EXPECT_EQ(row->description.Get()->text, "3h59m59s");
    if (stop == Stop::OtherPage) {
      // The page number changes before the event is published, since the event carries no panel
      // and the rows have to look the page up.
      MainLobbyPanel::currentPage() = 2;
      MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MainPanelChangedEvent>());
    } else {
      row->SetEnabled(false);
    }
    Advance(3);
    // Three seconds have passed on the clock, but the text is the one from before the stop.
    EXPECT_EQ(row->description.Get()->text, "3h59m59s");
    EXPECT_TRUE(row->ActiveTimer) << "the count-down is to run again";
    // Back on the achievements page, it counts again from the time left now.
    if (stop == Stop::RowDisabled) row->SetEnabled(true);
    MainLobbyPanel::currentPage() = 0;
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MainPanelChangedEvent>());
    // One second before the stop and three during it: four hours less 4 seconds is 3h59m56s, where
    // a plain resume would still show 59s.
    EXPECT_EQ(row->description.Get()->text, "3h59m56s");
    Advance(1);
    EXPECT_EQ(row->description.Get()->text, "3h59m55s");
  }
  // Started off the achievements page, it waits for the page.
  list->Clear();
  // The page is already another one when this placeholder is first drawn, so it gets its first
  // text but does not tick.
  MainLobbyPanel::currentPage() = 2;
  Row* row = Show(Entry(ChallengeManager::PlaceHolderID(Challenge::TimeFrame::Weekly), State::PlaceHolder));
  const std::string before = row->description.Get()->text;
  Advance(2);
  EXPECT_EQ(row->description.Get()->text, before);
}

// Parts that are zero are left out: 5 hours and 7 seconds give "5h7s". From one day on the seconds
// are dropped, so 1 day, 5 hours, 3 minutes and 10 seconds read "1D5h3m". Zero and negative
// intervals both give "0s". The flag changes the day letter only, D or J.
TEST_F(ChallengeRowsTest, FormatTimeRemaining) {
  struct Case {
    seconds interval;
    bool english;
    const char* text;
  } cases[] = {
      {days{1} + hours{5} + minutes{3} + seconds{10}, true, "1D5h3m"},
      {days{1} + hours{5} + minutes{3} + seconds{10}, false, "1J5h3m"},
      {hours{5} + seconds{7}, true, "5h7s"},
      {seconds{42}, true, "42s"},
      {days{6}, true, "6D"},
      {days{1} + minutes{1}, false, "1J1m"},
      {hours{23} + minutes{59} + seconds{59}, true, "23h59m59s"},
      {seconds{0}, true, "0s"},
      {seconds{-3}, true, "0s"},
  };
  for (const auto& c : cases) EXPECT_EQ(Row::FormatTimeRemaining(c.interval, c.english), c.text) << c.interval.count();
  // Without the flag, the current language decides the day letter, so the same two days read "2D"
  // and, after the change to French, "2J".
  EXPECT_EQ(Row::FormatTimeRemaining(days{2}), "2D");
  languages->ChangeLanguage(Languages::fr);
  EXPECT_EQ(Row::FormatTimeRemaining(days{2}), "2J");
}

// An event that carries an entry goes to the row with the same ID. An event without one redraws
// the rows only if it is forced.
TEST_F(ChallengeRowsTest, ChallengeEventsRefreshTheirOwnRowOrAllOnlyWhenForced) {
  UserChallengeDataPtr mine = Entry("D1", State::Active, 1);
  Row* row = Show(mine);
  Row* other = Show(Entry("W1", State::Active));
  h.StepFrame();  // the rows subscribe when they start
  ASSERT_EQ(row->ratioText.Get()->text, "1 / 5");
  // Changes the shared entry without telling the row, so the text stays at "1 / 5" until something
  // redraws it.
  mine->Count = 2;
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<ChallengeEvent>(false));
  EXPECT_EQ(row->ratioText.Get()->text, "1 / 5") << "a broadcast without ForceUpdate leaves the rows";
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<ChallengeEvent>(true));
  EXPECT_EQ(row->ratioText.Get()->text, "2 / 5");

  // A copy with the same ID but another address. The row must recognise it by ID and hold the new
  // object from then on, not just copy its values.
  auto updated = std::make_shared<UserChallengeData>(*mine);
  updated->ChallengeState = State::Completed;
  updated->Count = 5;
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<ChallengeEvent>(updated));
  EXPECT_EQ(row->Data(), updated);
  EXPECT_TRUE(row->buttonRewards.Get()->interactable());
  // The weekly row sees the same event and must keep its own entry and its inactive button.
  EXPECT_EQ(other->Data()->ID, "W1");
  EXPECT_FALSE(other->buttonRewards.Get()->interactable());
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "ChallengeEvent element is mine: D1 "));
}

}  // namespace
