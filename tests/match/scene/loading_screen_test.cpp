// The match's loading screen: its texts and the cancel button, which abandons the search for the
// menu and reports a cancelled ranked search.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "match/model/model_links.h"
#include "match/model/user.h"
#include "match/scene/loading_screen_game.h"
#include "../support.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::LanguageManager;
using MirellFramework::SceneTransition;

// Handles SceneTransition by keeping a copy of it, so a cancel can be checked without loading a
// scene.
struct Transitions : MirellFramework::ICommandHandler<SceneTransition> {
  std::vector<SceneTransition> seen;
  Transitions() { ApplicationController::Commands().RegisterHandler<SceneTransition>(this); }
  ~Transitions() override {
    // This member outlives TearDown, which may already have removed the device, so unregistering
    // is skipped when none is current.
    if (engine::Device::CurrentOrNull()) ApplicationController::Commands().UnregisterHandler<SceneTransition>(this);
  }
  void Execute(SceneTransition& t) override { seen.push_back(t); }
};

// Fixture for a screen that works with the real language files. It counts the calls to
// leaveNetworkGame in left, and transitions is registered before SetUp runs, as members are
// constructed first.
class LoadingScreenTest : public MatchTest {
 protected:
  Transitions transitions;
  LanguageManager* languages = nullptr;
  int left = 0;

  void SetUp() override {
    MatchTest::SetUp();
    // Set before the LanguageManager is added, so that the language files can be found under the
    // data directory when they are loaded.
    h->resources().SetRoot(HOCKEY_DATA_DIR);
    ModelLinks::Current().leaveNetworkGame = [this] { ++left; };
    languages = engine::GameObject::Create("Languages")->AddComponent<LanguageManager>();
    h.StepFrame();
  }
  // Makes a screen from the template and runs one frame, in which it fills in its texts. An owner
  // has to be registered before this call; without one the league stays empty and an error is
  // logged.
  LoadingScreenGame* Show() {
    engine::GameObject* screen = engine::Instantiate(*MakeLoadingScreenGameTemplate());
    h.StepFrame();
    return screen->GetComponent<LoadingScreenGame>();
  }
};

TEST_F(LoadingScreenTest, TheOwnersLeagueAndTheMessageOfTheGameType) {
  auto owner = std::make_shared<User>(std::string("owner"));
  owner->isOwner = true;
  ApplicationController::Registry().Register(owner, "OWNER");
  LoadingScreenGame* screen = Show();
  EXPECT_EQ(screen->_league, 4);
  EXPECT_EQ(screen->_leagueType->text, "LEAGUE 4");
  EXPECT_EQ(screen->_leagueName->text, LanguageManager::Text("league_name_level_4"));
  // No game type has been given yet, so its text is empty and the message is the general loading
  // one.
  EXPECT_EQ(screen->_gameType->text, "");
  EXPECT_EQ(screen->_loadingMessage->text, LanguageManager::Text("loading_message_loading"));
  const std::vector<std::pair<GameType, std::string>> messages = {{GameType::training, "loading_message_searching"},
                                                                  {GameType::ranked, "loading_message_searching"},
                                                                  {GameType::friendly, "loading_message_friendly"}};
  // Training and ranked share one message. Friendly comes last, and the check of _gameType after
  // the loop depends on that.
  for (const auto& [type, key] : messages) {
    screen->UpdateGameTypeText(type);
    EXPECT_EQ(screen->_loadingMessage->text, LanguageManager::Text(key)) << key;
  }
  EXPECT_EQ(screen->_gameType->text, LanguageManager::Text("loading_gameType_friendly"));
  // Backs up the check above: if a missing key came back as its own text, both sides there would
  // be equal without any translation.
  EXPECT_NE(screen->_gameType->text, "loading_gameType_friendly");
  EXPECT_EQ(screen->_OnclickCancel->gameObject()->Find("Text")->GetComponent<engine::Text>()->text, "CANCEL");
}

TEST_F(LoadingScreenTest, WithoutAnOwnerTheLeagueStaysEmpty) {
  LoadingScreenGame* screen = Show();
  // A missing owner is reported in the log and does not stop the screen from being made.
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "User NULL on loading screen"));
  EXPECT_EQ(screen->_leagueType->text, "");
}

TEST_F(LoadingScreenTest, CancelLeavesForTheMenuAndReportsOnlyARankedSearch) {
  struct Case {
    std::optional<GameType> type;
    Languages language;
    bool reported;
  };
  // A ranked search is known by the text it shows, in the language of the moment.
  for (const Case& c : {Case{GameType::ranked, Languages::en, true}, Case{GameType::ranked, Languages::fr, true},
                        Case{GameType::friendly, Languages::en, false}, Case{GameType::training, Languages::en, false},
                        Case{std::nullopt, Languages::en, false}}) {
    const std::string name = (c.type ? std::to_string(static_cast<int>(*c.type)) : "none") + " " +
                             std::to_string(static_cast<int>(c.language));
    // Each screen opens in English, and the language is loaded again after the type text was set.
    // The ranked case with fr therefore checks that cancel still recognises the search after a
    // change of language.
    languages->LoadLanguageFile(Languages::en);
    LoadingScreenGame* screen = Show();
    if (c.type) screen->UpdateGameTypeText(*c.type);
    languages->LoadLanguageFile(c.language);
    // Cleared after the screen is shown, so that the counts below cover the press alone.
    links.events.clear();
    transitions.seen.clear();
    left = 0;
    screen->_OnclickCancel->Press();
    if (c.reported) {
      ASSERT_EQ(links.events.size(), 1u) << name;
      EXPECT_EQ(links.events[0], (std::array<std::string, 3>{"UserCancelMatchMaking", "", ""})) << name;
    } else {
      EXPECT_TRUE(links.events.empty()) << name;
    }
    // The network game is left in all five cases, even when no game type was set.
    EXPECT_EQ(left, 1) << name;
    ASSERT_EQ(transitions.seen.size(), 1u) << name;
    const SceneTransition& t = transitions.seen[0];
    EXPECT_EQ(t.scenes, std::vector<std::string>{"Menu"}) << name;
    EXPECT_FALSE(t.additive);
    EXPECT_TRUE(t.useAsync);
    EXPECT_TRUE(t.useLoadingScreen);
    // Removes the screen and runs a frame, so that the next case does not start with the old one
    // still present.
    engine::Destroy(screen->gameObject());
    h.StepFrame();
  }
}

}  // namespace
