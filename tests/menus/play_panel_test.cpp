// The play page: the news badge, as the backend layer's news reach it through the menus' links;
// the training transition and the launch's request for it; the three launches with their
// introductions, version check, shop clear and invitation warning; the buttons before the
// required tutorial; the invitation to the first match after a pack; the training-options window.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backend/backend_links.h"
#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/registry.h"
#include "match/model/model_links.h"
#include "match/model/user.h"
#include "match/scene/game_parameters.h"
#include "framework/ui/ui_manager.h"
#include "menus/menu_links.h"
#include "menus/play_panel.h"
#include "platform/engine/headless.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "menus/shop_manager.h"
#include "online/friends_manager.h"
#include "platform/services/recording_backend_client.h"
#include "progression/achievements/achievements_manager.h"

namespace {

// The backend layer reaches the page only through the links, and the page counts as existing once
// the UI manager has scanned for panels. The badge then goes from 3 to 2 on a dequeue, to 0 on an
// update, and stays at 0 on a further dequeue.
TEST(PlayPanelNews, TheBadgeThroughTheLinksOnlyWhenThePlayPageExists) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  InstallMenuLinks();
  BackendLinks& links = BackendLinks::Current();
  auto* ui = engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>();
  EXPECT_FALSE(links.playPanelExists());
  links.updateNewsNotification(4);  // no play page: nothing happens

  auto* canvas = engine::ui::CreateCanvas("Canvas");
  auto* page = engine::GameObject::Create("PlayPanel", canvas->gameObject())->AddComponent<PlayPanel>();
  auto* news = engine::ui::CreateButton("News", page->gameObject(), "News");
  news->gameObject()->SetActive(false);
  // The button and its badge are wired by hand, since this page is a bare component and not the
  // result of BuildPlayPanel.
  page->_newsButton = engine::Ref<engine::Button>(news);
  page->_newsNotif = engine::Ref<Notif>(CreateNotif(news->gameObject(), Notif::NotifType::NUMERIC, Notif::NotifShape::ROUND));
  ui->ScanForPanels();
  ASSERT_TRUE(links.playPanelExists());

  links.updateNewsNotification(3);
  EXPECT_EQ(page->_newsNotif.Get()->_notifNumber, 3);
  EXPECT_TRUE(news->gameObject()->activeSelf());
  // Hidden again before each call, so that finding the button active proves that this very call
  // showed it.
  news->gameObject()->SetActive(false);
  links.dequeueNewsNotification();
  EXPECT_EQ(page->_newsNotif.Get()->_notifNumber, 2);
  EXPECT_TRUE(news->gameObject()->activeSelf());
  news->gameObject()->SetActive(false);
  links.updateNewsNotification(0);
  EXPECT_EQ(page->_newsNotif.Get()->_notifNumber, 0);
  EXPECT_TRUE(news->gameObject()->activeSelf()) << "no unread item, the button still shows";
  news->gameObject()->SetActive(false);
  links.displayNewsIcon();
  EXPECT_TRUE(news->gameObject()->activeSelf());
  links.dequeueNewsNotification();
  EXPECT_EQ(page->_newsNotif.Get()->_notifNumber, 0) << "never below 0";
}

// Records each scene transition instead of carrying it out. It registers itself as the handler
// when built and unregisters when destroyed, so it must be destroyed while the device whose
// dispatcher it joined is still current. The transitions are copied, so they can be examined after
// the command is gone.
struct Transitions : MirellFramework::ICommandHandler<MirellFramework::SceneTransition> {
  std::vector<MirellFramework::SceneTransition> seen;
  Transitions() { MirellFramework::ApplicationController::Commands().RegisterHandler<MirellFramework::SceneTransition>(this); }
  ~Transitions() override {
    MirellFramework::ApplicationController::Commands().UnregisterHandler<MirellFramework::SceneTransition>(this);
  }
  void Execute(MirellFramework::SceneTransition& t) override { seen.push_back(t); }
};

// Without an asked difficulty the league decides: 8 gives easy, 7 and 1 give medium. An asked
// difficulty wins over the league, so hard is played in league 8 and easy in league 3.
TEST(PlayPanelTraining, TheButtonsTransitionAndTheLaunchsRequestPlayedOnce) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  auto owner = std::make_shared<User>(std::string("owner"));
  MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
  int league = 8;
  // Captures the local by reference, so assigning league in the loop changes what the next launch
  // reads. The argument is ignored.
  ModelLinks::Current().leagueNumber = [&league](int) { return league; };
  Transitions transitions;
  struct Case {
    int league;
    std::optional<AIDifficulty> asked;
    AIDifficulty played;
  };
  const Case cases[] = {
      {8, std::nullopt, AIDifficulty::easy},
      {7, std::nullopt, AIDifficulty::medium},
      {1, std::nullopt, AIDifficulty::medium},
      {8, AIDifficulty::hard, AIDifficulty::hard},
      {3, AIDifficulty::easy, AIDifficulty::easy},
  };
  for (const Case& c : cases) {
    league = c.league;
    transitions.seen.clear();
    PlayPanel::PlayTraining(c.asked);
    ASSERT_EQ(transitions.seen.size(), 1u);
    const MirellFramework::SceneTransition& t = transitions.seen[0];
    EXPECT_EQ(t.scenes, std::vector<std::string>{"DummyScene"});
    EXPECT_EQ(t.loadingScreenName, "Game");
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The
    // parameter must hold exactly a shared_ptr to GameParameters, and the check after it also
    // refuses an empty one.
    auto* parameters = std::any_cast<std::shared_ptr<GameParameters>>(&t.parameter);
    ASSERT_TRUE(parameters && *parameters);
    EXPECT_EQ((*parameters)->gameType, GameType::training);
    EXPECT_EQ((*parameters)->aiDifficulty, c.played) << "league " << c.league;
    EXPECT_EQ((*parameters)->RoomName, "");
  }
  // Asked at launch: played at the first menu only.
  transitions.seen.clear();
  // With nothing asked yet, running the request does nothing.
  PlayPanel::RunLaunchRequest();
  EXPECT_TRUE(transitions.seen.empty());
  // Only stores the request. The first run after it plays the match and uses the request up, so
  // the second run finds none and the count stays at one.
  PlayPanel::PlayTrainingAtMenu(AIDifficulty::hard);
  PlayPanel::RunLaunchRequest();
  PlayPanel::RunLaunchRequest();
  ASSERT_EQ(transitions.seen.size(), 1u);
}


using MirellFramework::ApplicationController;
using MirellFramework::LanguageManager;

// Counts the two announcements the play page makes. The event bus is given this object's address,
// so the destructor has to unsubscribe before the object goes away.
struct Published : MirellFramework::IEventHandler<MirellFramework::OnFirstGameLaunched>,
                   MirellFramework::IEventHandler<MirellFramework::OnStarterPackFinish> {
  int firstGame = 0, starterPack = 0;
  Published() {
    ApplicationController::Events().Subscribe<MirellFramework::OnFirstGameLaunched>(this);
    ApplicationController::Events().Subscribe<MirellFramework::OnStarterPackFinish>(this);
  }
  ~Published() override {
    ApplicationController::Events().Unsubscribe<MirellFramework::OnFirstGameLaunched>(this);
    ApplicationController::Events().Unsubscribe<MirellFramework::OnStarterPackFinish>(this);
  }
  void Handle(MirellFramework::OnFirstGameLaunched&) override { ++firstGame; }
  void Handle(MirellFramework::OnStarterPackFinish&) override { ++starterPack; }
};

// Fixture for the launches: a page from BuildPlayPanel over a recording backend, with the
// transitions caught rather than carried out. A test sets the owner's tutorials first and calls
// MakePage after that, because the page's buttons depend on them.
class PlayLaunchTest : public ::testing::Test {
 protected:
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  engine::HeadlessDevice h{Options(), 60.0};
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<engine::services::RecordingBackendClient> client = std::make_shared<engine::services::RecordingBackendClient>(true);
  std::shared_ptr<User> owner = std::make_shared<User>(std::string("owner"));
  // Read through the model link at each launch, so a test changes the owner's league by assigning
  // it.
  int league = 8;
  int friendlyPanelOpened = 0;
  MirellFramework::UI::UIManager* ui = nullptr;
  PlayPanel* page = nullptr;
  std::unique_ptr<Transitions> transitions;
  std::unique_ptr<Published> published;

  void SetUp() override {
    h->Set<engine::services::BackendClient>(client);
    // Answers each request with success and an empty data object, so that a launch waiting for its
    // version check can go on.
    client->autoAnswer = [](const engine::services::RecordingBackendClient::Request&) {
      return engine::services::BackendClient::Reply{200, {{"code", 200}, {"status", "OK"}, {"data", nlohmann::json::object()}}, ""};
    };
    // Before the controller, which would take the transitions itself.
    transitions = std::make_unique<Transitions>();
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<LanguageManager>();
    app->AddComponent<MirellFramework::SoundManager>();
    app->AddComponent<FriendsManager>();
    app->AddComponent<AchievementsManager>();
    ApplicationController::Registry().Register(owner, "OWNER");
    ModelLinks::Current().leagueNumber = [this](int) { return league; };
    // Stands in for the friendly panel: the test only counts how often it would have opened.
    PlayPanelHooks::Current().openFriendlyPanel = [this] { ++friendlyPanelOpened; };
    auto* root = engine::GameObject::Create("UI");
    // Inactive while the templates are filled in, so the managers start with all of them known.
    // The page opens its windows by template name, so each name used in these tests has to be
    // listed.
    root->SetActive(false);
    ui = root->AddComponent<MirellFramework::UI::UIManager>();
    ui->_modalWindowTemplates = {MirellFramework::UI::MakeModalWindowTemplate("ModalWindow"),
                                 MirellFramework::UI::MakeModalWindowTemplate("TutorialModalWindow"),
                                 MirellFramework::UI::MakeModalWindowTemplate("FirstTrainingModalWindow"),
                                 MakeTrainingOptionsModalWindowTemplate()};
    root->AddComponent<ModalWindowManager>();
    root->SetActive(true);
    published = std::make_unique<Published>();
    h.StepFrame();
  }
  // Both recorders leave the dispatcher and the event bus here, while the device is still current.
  void TearDown() override {
    transitions.reset();
    published.reset();
  }
  // The page, built once the owner's tutorials are set.
  void MakePage() {
    auto* canvas = engine::ui::CreateCanvas("MenuCanvas");
    auto* object = engine::ui::CreateRect("PlayPanel", canvas->gameObject(), {}, {1080, 1920});
    // A second call builds another page and moves this pointer to it; a test that changes the
    // tutorials uses that to see the buttons as a new page sets them.
    page = BuildPlayPanel(object->AddComponent<PlayPanel>());
    ui->ScanForPanels();
    h.Advance(0.2);
  }
  MirellFramework::UI::ModalWindow* OpenWindow() {
    auto* w = ui->currentModalWindow();
    return w && w->isOpen() ? w : nullptr;
  }
  // Presses the open window's button with this text.
  bool Answer(const std::string& key) {
    // The button is found by its translated text, so the key must be one the window really shows.
    // The result is false when no window is open or no active button matches, and the callers
    // assert on it. After the press, 0.2 s pass for the window to close and for what the answer
    // started.
    MirellFramework::UI::ModalWindow* w = OpenWindow();
    if (!w) return false;
    for (engine::GameObject* c : w->_buttonsParentRect->children()) {
      auto* t = c->GetComponentInChildren<engine::Text>();
      if (c->activeSelf() && t && t->text == LanguageManager::Text(key)) {
        c->GetComponent<engine::Button>()->Press();
        h.Advance(0.2);
        return true;
      }
    }
    return false;
  }
  // Counts the player-event requests whose body contains the name anywhere in its JSON text; a
  // request counts once even if the name occurs twice in it.
  size_t Events(const std::string& name) const {
    size_t n = 0;
    for (const auto& r : client->RequestsOf("WritePlayerEvent"))
      if (r.body.dump().find(name) != std::string::npos) ++n;
    return n;
  }
  // The total since the start of the test, so callers compare it with an earlier reading.
  size_t VersionChecks() const { return client->RequestsOf("GetTitleData").size(); }
  // Throws if there was no such transition, and gives null if its parameter is of another type.
  const GameParameters* Parameters(size_t i) const {
    auto* p = std::any_cast<std::shared_ptr<GameParameters>>(&transitions->seen.at(i).parameter);
    return p ? p->get() : nullptr;
  }
};

// The order of the rows matters. A "first time" row leaves its introduction recorded as seen, and
// the "later" row after it relies on that to launch at the first press. The required tutorials are
// set beforehand so that all three buttons can be pressed.
TEST_F(PlayLaunchTest, EachLaunchWithItsIntroductionVersionCheckEventAndShopClear) {
  owner->setSeenTutorials(Tutorials::required);
  MakePage();
  enum Button { training, ranked, friendly };
  struct Case {
    const char* name;
    Button button;
    int league;
    bool introduction;         // the first press shows only the mode's introduction
    const char* event;
    bool versionCheck;
    std::optional<GameType> launched;  // none: the friendly panel opens
    AIDifficulty difficulty;
  };
  const Case cases[] = {
      {"training in league 8", training, 8, false, "TrainingGameLaunched", true, GameType::training, AIDifficulty::easy},
      {"training in league 7", training, 7, false, "TrainingGameLaunched", true, GameType::training, AIDifficulty::medium},
      {"ranked the first time", ranked, 5, true, "RankedGameLaunched", true, GameType::ranked, AIDifficulty::easy},
      {"ranked later", ranked, 5, false, "RankedGameLaunched", true, GameType::ranked, AIDifficulty::easy},
      {"friendly the first time", friendly, 5, true, "FriendlyGameLaunched", false, std::nullopt, AIDifficulty::easy},
      {"friendly later", friendly, 5, false, "FriendlyGameLaunched", false, std::nullopt, AIDifficulty::easy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    league = c.league;
    transitions->seen.clear();
    friendlyPanelOpened = 0;
    // The client's record runs through the whole test, so each row measures the difference from
    // these counts.
    const size_t events = Events(c.event), checks = VersionChecks();
    // Set before each press, so that finding it false afterwards shows that this launch cleared
    // it.
    ShopManager::Instance().isStoreRequested = true;
    engine::Button* button = (c.button == training ? page->_trainingButton : c.button == ranked ? page->_playButton : page->_friendlyButton).Get();
    button->Press();
    h.Advance(0.2);
    if (c.introduction) {
      ASSERT_NE(OpenWindow(), nullptr);
      EXPECT_EQ(OpenWindow()->gameObject()->name(), "TutorialModalWindow");
      EXPECT_EQ(OpenWindow()->_messageText.Get()->text,
                LanguageManager::Text(c.button == ranked ? "ranked_mode_introduction" : "friendly_mode_introduction"));
      // The introduction counts as seen once it is on screen, before the OK. Until the OK nothing
      // is launched and no event is written.
      EXPECT_TRUE(owner->HasSeenTutorial(c.button == ranked ? Tutorials::ranked : Tutorials::friendly)) << "recorded when shown";
      EXPECT_TRUE(transitions->seen.empty());
      EXPECT_EQ(friendlyPanelOpened, 0);
      EXPECT_EQ(Events(c.event), events);
      ASSERT_TRUE(Answer("global_upperCase_ok"));
    }
    EXPECT_EQ(OpenWindow(), nullptr) << "no window over the launch";
    EXPECT_EQ(Events(c.event), events + 1);
    // A launch preceded by its introduction has made two version checks by now, a direct one makes
    // one, and the friendly button makes none.
    EXPECT_EQ(VersionChecks() - checks, c.versionCheck ? (c.introduction ? 2u : 1u) : 0u);
    // The friendly button ends at its panel, with no scene transition, so the checks on the match
    // below do not apply.
    if (!c.launched) {
      EXPECT_EQ(friendlyPanelOpened, 1);
      EXPECT_TRUE(transitions->seen.empty());
      continue;
    }
    EXPECT_FALSE(ShopManager::Instance().isStoreRequested) << "the shop is read again after the match";
    ASSERT_EQ(transitions->seen.size(), 1u);
    EXPECT_EQ(transitions->seen[0].scenes, std::vector<std::string>{"DummyScene"});
    EXPECT_EQ(transitions->seen[0].loadingScreenName, "Game");
    ASSERT_NE(Parameters(0), nullptr);
    EXPECT_EQ(Parameters(0)->gameType, *c.launched);
    EXPECT_EQ(Parameters(0)->aiDifficulty, c.difficulty);
  }
  // The table has two training rows, and the ranked and friendly ones add nothing to the count.
  EXPECT_EQ(published->firstGame, 2) << "each training launch";
}

// The ranked introduction is marked as seen as well, since otherwise it would come up on the
// ranked rows, where the warning is expected.
TEST_F(PlayLaunchTest, WithAnInvitationPendingTrainingAndRankedAskFirstAndLaunchOnlyOnYes) {
  owner->setSeenTutorials(Tutorials::required | Tutorials::ranked);
  MakePage();
  struct Case {
    const char* name;
    bool ranked;
    const char* answer;
    bool launched;
  };
  const Case cases[] = {
      {"training, no", false, "friendly_warning_no", false},
      {"training, yes", false, "friendly_warning_yes", true},
      {"ranked, no", true, "friendly_warning_no", false},
      {"ranked, yes", true, "friendly_warning_yes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each row because a yes gives the invitations up, and without a pending one no
    // warning would appear.
    FriendsManager::Instance()->Invitations = {std::make_shared<FriendInvitation>()};
    transitions->seen.clear();
    published->firstGame = 0;
    (c.ranked ? page->_playButton : page->_trainingButton).Get()->Press();
    h.Advance(0.2);
    ASSERT_NE(OpenWindow(), nullptr);
    EXPECT_EQ(OpenWindow()->_titleText.Get()->text, LanguageManager::Text("friendly_warning_title"));
    EXPECT_TRUE(transitions->seen.empty());
    ASSERT_TRUE(Answer(c.answer));
    // A no closes the warning and launches nothing.
    ASSERT_EQ(transitions->seen.size(), c.launched ? 1u : 0u);
    if (c.launched) {
      EXPECT_EQ(Parameters(0)->gameType, c.ranked ? GameType::ranked : GameType::training);
      EXPECT_FALSE(FriendsManager::Instance()->IsInvitationInProgress()) << "the invitations are given up";
    }
    EXPECT_EQ(published->firstGame, 0) << "the warning's path announces no first game";
  }
}

// The invitation follows 0.2 s after the pack closes. One frame at 60 per second is about 0.017 s,
// too early for it; 0.25 s more bring the total to about 0.27 s, and the window is there.
TEST_F(PlayLaunchTest, BeforeTheRequiredTutorialOnlyTrainingIsPressableAndEachPackEndInvitesToTheFirstMatch) {
  owner->setSeenTutorials(Tutorials::none);
  MakePage();
  EXPECT_TRUE(page->_trainingButton.Get()->IsInteractable());
  EXPECT_FALSE(page->_playButton.Get()->IsInteractable());
  EXPECT_FALSE(page->_friendlyButton.Get()->IsInteractable());

  // Two rounds, because launching the training does not mark the tutorial as seen: the second
  // pack's end has to invite again.
  for (int pack = 0; pack < 2; ++pack) {
    SCOPED_TRACE(pack);
    transitions->seen.clear();
    // A pack opened and then closed. The close is what announces the end of the starter pack, once
    // per round.
    ApplicationController::Events().Publish(std::make_shared<OnShopEvent>(ShopBundleState::tapToOpen));
    ApplicationController::Events().Publish(std::make_shared<OnShopEvent>(ShopBundleState::close));
    EXPECT_EQ(published->starterPack, pack + 1);
    h.StepFrame();
    EXPECT_EQ(OpenWindow(), nullptr) << "0.2 s later";
    h.Advance(0.25);
    ASSERT_NE(OpenWindow(), nullptr);
    EXPECT_EQ(OpenWindow()->gameObject()->name(), "FirstTrainingModalWindow");
    EXPECT_EQ(OpenWindow()->_titleText.Get()->text, LanguageManager::Text("welcome_message_3"));
    ASSERT_TRUE(Answer("global_upperCase_ok"));
    ASSERT_EQ(transitions->seen.size(), 1u);
    EXPECT_EQ(Parameters(0)->gameType, GameType::training);
    // Easy because the fixture's owner is in league 8.
    EXPECT_EQ(Parameters(0)->aiDifficulty, AIDifficulty::easy);
  }

  // With the required tutorial seen, the same close event brings neither a window nor another
  // announcement, so the count stays at 2.
  owner->setSeenTutorials(Tutorials::required);
  ApplicationController::Events().Publish(std::make_shared<OnShopEvent>(ShopBundleState::close));
  h.Advance(0.5);
  EXPECT_EQ(OpenWindow(), nullptr) << "the tutorial is seen: no invitation";
  EXPECT_EQ(published->starterPack, 2);
  // A new page is built to check the buttons with the tutorials now set.
  MakePage();
  EXPECT_TRUE(page->_playButton.Get()->IsInteractable());
  EXPECT_TRUE(page->_friendlyButton.Get()->IsInteractable());
}

// The number comes by two ways. A league change carries its own, so the button shows 3 although
// the model link still says 8. A loaded scene carries none, so the league is read through the
// link, which gives 6 by then.
TEST_F(PlayLaunchTest, TheLeagueOnTheRankedButton) {
  owner->setSeenTutorials(Tutorials::required);
  MakePage();
  ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnLeagueChangeEvent>(3));
  EXPECT_EQ(page->_leaguePlayText.Get()->text, LanguageManager::Text("ranked_btn_title", {{"#LEAGUE", "3"}}));
  league = 6;
  ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnSceneLoaded>());
  EXPECT_EQ(page->_leaguePlayText.Get()->text, LanguageManager::Text("ranked_btn_title", {{"#LEAGUE", "6"}}));
  EXPECT_EQ(page->_trainingButtonText.Get()->text, LanguageManager::Text("training_btn_title"));
}

// The advanced toggle alone gives hard, and the beginner toggle alone gives easy, as does having
// neither set. The owner's league plays no part: the difficulty comes from the toggles.
TEST_F(PlayLaunchTest, TheTrainingOptionsWindowStartsAMatchAtItsToggles) {
  struct Case {
    bool beginner, advanced;
    AIDifficulty difficulty;
  };
  const Case cases[] = {
      {true, false, AIDifficulty::easy},
      {false, true, AIDifficulty::hard},
      {false, false, AIDifficulty::easy},
  };
  MirellFramework::UI::ModalWindowSettings settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.beginner) + std::to_string(c.advanced));
    transitions->seen.clear();
    ASSERT_TRUE(ui->ShowModalWindow(&settings, "TrainingOptionsModalWindow"));
    h.Advance(0.2);
    // The cast gives null both when no window is open and when the open one is of another type, so
    // the assertion covers both.
    auto* window = dynamic_cast<TrainingOptionsModalWindow*>(OpenWindow());
    ASSERT_NE(window, nullptr);
    window->beginnerToggle.Get()->SetIsOn(c.beginner);
    window->advancedToggle.Get()->SetIsOn(c.advanced);
    // Both toggles are read back after both are set, to show that setting the second did not
    // change the first. In the last row this also means that both may be off together.
    EXPECT_EQ(window->beginnerToggle.Get()->isOn(), c.beginner);
    EXPECT_EQ(window->advancedToggle.Get()->isOn(), c.advanced);
    window->confirmButton.Get()->Press();
    ASSERT_EQ(transitions->seen.size(), 1u);
    // This window goes straight to the match scene with its own loading screen, unlike the page's
    // buttons, whose transition names DummyScene and the loading screen Game.
    EXPECT_EQ(transitions->seen[0].scenes, std::vector<std::string>{"Game"});
    EXPECT_EQ(transitions->seen[0].loadingScreenName, "LoadingScreenGame");
    EXPECT_EQ(Parameters(0)->gameType, GameType::training);
    EXPECT_EQ(Parameters(0)->aiDifficulty, c.difficulty);
    // Closed at the end of each row, so that the next one opens the window anew.
    window->closeButton.Get()->Press();
    h.Advance(0.2);
    EXPECT_EQ(OpenWindow(), nullptr);
  }
}

}  // namespace
