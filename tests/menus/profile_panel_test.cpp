// The player profile: the numbers of the own and of another profile, which profile may be
// edited, the cups slider, typed names, the pickers, the save on close and the guided name step.

#include <gtest/gtest.h>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "menus/social/stats_player_panel.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "platform/ui/input_sim.h"
#include "progression/achievements/achievements_manager.h"
#include "progression/leagues/league_data.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::LanguageManager;

// Runs a bare StatsPlayerPanel on a headless device, without a lobby or UIManager, and checks what
// it shows, what it lets the user change and what it sends. The owner starts as "Vortex" with the
// logo partner19, and the tests compare against those values. Edits change the User at once, while
// saving is seen through the recorded backend requests and the device settings.
class ProfilePanelTest : public ::testing::Test {
 protected:
  // Static because it is called while the member h is being initialised, before the fixture is
  // complete.
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  ProfilePanelTest() {
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<LanguageManager>();
    // One frame lets the controller and the language manager start before the panel is created.
    h.StepFrame();
    h->Set<engine::services::BackendClient>(backend);
    // The first six characters, A1B2C3, come back as the prefix of the stored display names
    // checked below.
    PlayFabManager::Instance().PlayFabUserNameID = "A1B2C3D4E5F6";
    owner->isOwner = true;
    owner->setDisplayName("Vortex");
    // The order counts: a later test picks the second entry by its index and expects club05.
    owner->logos = {Logo::partner19, Logo::club05, Logo::club07};
    owner->banners = {Banner::basic, Banner::gold};
    owner->setIcon(Logo::partner19);
    ApplicationController::Registry().Register(owner, "OWNER");
    PlayFabManager::Instance()._user = owner;
    canvas = engine::ui::CreateCanvas("MenuCanvas");
    engine::GameObject* object = engine::ui::CreateRect("StatsPlayerPanel", canvas->gameObject());
    object->rectTransform().Stretch();
    // The object is switched off before the component is added, so the panel starts out closed.
    object->SetActive(false);
    panel = object->AddComponent<StatsPlayerPanel>();
  }
  // Follows the order the panel is used in: opened first, then filled with a user, then given one
  // frame to settle. Passing a user other than the owner gives the read-only view.
  void Open(const UserPtr& user) {
    panel->Open();
    panel->Setup(user);
    h.StepFrame();
  }
  std::string Text(const engine::Ref<engine::Text>& t) const { return t.Get() ? t.Get()->text : "<none>"; }
  // Looks at the whole chain of parents, so a label that is active itself but lies under a hidden
  // panel counts as not shown.
  bool Shown(const engine::Ref<engine::Text>& t) const { return t.Get() && t.Get()->gameObject()->activeInHierarchy(); }
  // Counts all the name saves since the test began, not just the latest ones, so a test that
  // expects 1 also proves that nothing was sent earlier.
  size_t NameSaves() const { return backend->RequestsOf("UpdateUserTitleDisplayName").size(); }

  // The order of these members matters: scope needs h's device, and since members are destroyed in
  // reverse, the scope ends before the device does.
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<engine::services::RecordingBackendClient> backend = std::make_shared<engine::services::RecordingBackendClient>();
  UserPtr owner = std::make_shared<User>();
  engine::Canvas* canvas = nullptr;
  StatsPlayerPanel* panel = nullptr;
};

TEST_F(ProfilePanelTest, TheNumbersOfTheOwnProfileAndOfAnother) {
  auto* achievements = engine::GameObject::Create("Application")->AddComponent<AchievementsManager>();
  h.StepFrame();
  ASSERT_FALSE(achievements->Get().empty());
  // Two achievements are completed and a third is only at AskedToGrab. The expected "002" shows
  // that the third is not counted.
  for (Achievements a : {Achievements::Gamer, Achievements::Collector})
    achievements->Find(a)->currentState = Achievement::State::Completed;
  achievements->Find(Achievements::Training)->currentState = Achievement::State::AskedToGrab;

  auto other = std::make_shared<User>();
  other->setDisplayName("Rival");
  other->logos = {Logo::club07};
  // Both users get the same numbers, so a difference between the two cases can come only from
  // ownership or from the name.
  for (const UserPtr& u : {owner, other}) {
    u->UserStatistics.Set(UserStatType::TotalGamesPlayed, 7);
    u->UserStatistics.Set(UserStatType::TotalGamesWin, 1234);
    u->UserStatistics.Set(UserStatType::ConsecutiveWin, 0);
    u->UserStatistics.Set(UserStatType::TotalTopCups, 45);
    u->UserStatistics.Set(UserStatType::TotalTrades, 3);
    u->UserStatistics.Set(UserStatType::OwnedLifeTimeCount, 88);
    u->UserStatistics.Set(UserStatType::TeamLogoCollectedCount, 12);
  }
  // A null achievements entry means that there is no number to compare, because the label is
  // hidden for that profile.
  struct Case {
    UserPtr user;
    bool own;
    const char* name;
    const char* achievements;
  } cases[] = {{owner, true, "Vortex", "002"}, {other, false, "Rival", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.user);
    EXPECT_EQ(panel->isOwner(), c.own);
    // Numbers are padded to three digits and never cut: 7 reads 007 and 45 reads 045, while 1234
    // stays whole.
    EXPECT_EQ(Text(panel->_statsPlayedGames), "007");
    EXPECT_EQ(Text(panel->_statsTotalWins), "1234");
    EXPECT_EQ(Text(panel->_statsWinStreaks), "000");
    EXPECT_EQ(Text(panel->_statsMaxCups), "045");
    EXPECT_EQ(Text(panel->_statsTradedFigures), "003");
    EXPECT_EQ(Text(panel->_statsFiguresOwned), "088");
    EXPECT_EQ(Text(panel->_statsTeamLogoCollected), "012");
    EXPECT_EQ(Text(panel->_playedWin), "Wins: 1234");
    EXPECT_EQ(Text(panel->_ownedFigures), "Figures: 088");
    EXPECT_EQ(Text(panel->_displayName), c.name);
    EXPECT_EQ(panel->_inputField->text(), c.name);
    EXPECT_FALSE(Shown(panel->_statsSeasonPlayed)) << "no statistic holds the seasons";
    EXPECT_EQ(Shown(panel->_statsAchievementsCompleted), c.own) << "the device knows its own achievements only";
    if (c.achievements) {
      EXPECT_EQ(Text(panel->_statsAchievementsCompleted), c.achievements);
    }
    // Everything that starts an edit follows the same flag: the field, the logo box and both edit
    // buttons.
    EXPECT_EQ(panel->_inputField->IsInteractable(), c.own);
    EXPECT_EQ(panel->_teamSelectBox->enabled(), c.own);
    EXPECT_EQ(panel->_editUsernameButton->gameObject()->activeInHierarchy(), c.own);
    EXPECT_EQ(panel->_editLogoButton->gameObject()->activeInHierarchy(), c.own);
    // The pickers offer the local player's own logos, never those of a profile shown.
    EXPECT_EQ(panel->_teamSelectBox->List()->Count(), c.own ? 3 : 0);
    EXPECT_EQ(panel->_bannerSelectBox->List()->Count(), c.own ? 2 : 0);
    // Closed between the cases, so that the second one opens from the same state as the first.
    panel->Close();
    h.StepFrame();
  }
}

// Ownership must not be decided by the display name: this user is also called "Vortex" but is a
// different object without the owner mark.
TEST_F(ProfilePanelTest, AnotherPlayerUnderTheLocalPlayersNameIsReadOnly) {
  auto lookalike = std::make_shared<User>();
  lookalike->setDisplayName("Vortex");
  lookalike->setIcon(Logo::club07);
  Open(lookalike);
  EXPECT_FALSE(panel->isOwner());
  EXPECT_FALSE(panel->_inputField->IsInteractable());
  // The handlers are called directly, past the disabled field, so the refusal has to sit in the
  // methods themselves and not just in the controls.
  panel->ChangeUserName("Hijack");
  panel->TeamSelectBoxSelectedHandler(TeamIcon{Logo::club07});
  panel->Close();
  h.StepFrame();
  EXPECT_EQ(owner->displayName(), "Vortex");
  EXPECT_EQ(owner->icon(), Logo::partner19);
  // Closing is the moment at which a changed profile is stored, so the count is taken after Close.
  EXPECT_EQ(NameSaves(), 0u);
}

TEST_F(ProfilePanelTest, TheCupsSliderRunsThroughTheLeague) {
  // Thresholds run from the top league down. With indexes from 0, league n spans entry n up to
  // entry n - 1: league 3 runs from 600 to 1000 and league 7 from 0 to 50. League 8 has no lower
  // entry and is expected to be zero throughout.
  const std::vector<int> steps = {2000, 1500, 1000, 600, 300, 150, 50, 0};
  struct Case {
    int league, cups;
    float min, max, value;
  } cases[] = {
      {3, 700, 600, 1000, 700},
      {1, 2600, 1500, 2000, 2000},  // the top league above its threshold: full
      {7, 20, 0, 50, 20},
      {8, 0, 0, 0, 0},
      {5, 100, 150, 300, 150},  // held within the bounds
  };
  for (const auto& c : cases) {
    const auto r = StatsPlayerPanel::CupsSlider(steps, c.league, c.cups);
    EXPECT_EQ(r.minValue, c.min) << c.league << " " << c.cups;
    EXPECT_EQ(r.maxValue, c.max) << c.league << " " << c.cups;
    EXPECT_EQ(r.value, c.value) << c.league << " " << c.cups;
  }
  owner->setCups(120);
  Open(owner);
  // The rule itself is checked above. Here the same function gives the expected values, so what is
  // tested is that the panel feeds it the default steps, the owner's league and the cups.
  const auto expected = StatsPlayerPanel::CupsSlider(LeagueData::DefaultStep().stepCups, owner->league(), 120);
  EXPECT_EQ(panel->_sliderCups->value(), expected.value);
  // The text shows the slider's held value, not the raw cups, so the two differ when the cups lie
  // outside the league's bounds.
  EXPECT_EQ(Text(panel->_ratioCups), std::to_string(static_cast<int>(expected.value)) + " / " +
                                         std::to_string(static_cast<int>(expected.maxValue)));
  EXPECT_EQ(Text(panel->_league), "League " + std::to_string(owner->league()));
}

// Types through the simulated keyboard, so the field's own limits apply before the panel's check.
// The cases share one owner, and each starts from the name the previous one left: after the
// refused "Ace|club05" it is still "Vortex", and then it becomes "Ace".
TEST_F(ProfilePanelTest, TypedNames) {
  engine::InputSimulator input{h};
  Open(owner);
  struct Case {
    std::string typed;
    std::string shown;  // the display name afterwards
    bool refused;
  } cases[] = {
      {"Ace|club05", "Vortex", true},
      {"Ace\x01", "Ace", false},  // the field takes no control character from the keyboard
      {"Twelve Chars", "Twelve Chars", false},
      {std::string(20, 'k'), std::string(20, 'k'), false},
      {std::string(25, 'm'), std::string(20, 'm'), false},  // the field stops at 20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string before = owner->displayName();
    // The edit button has to give the field the focus, and the keys typed below depend on it.
    panel->EditUsernameButtonClickHandler();
    h.StepFrame();
    ASSERT_TRUE(panel->_inputField->isFocused());
    // Empties the field without raising its change event, so the typed text is the whole content
    // and the panel does not see an empty name in between.
    panel->_inputField->SetTextWithoutNotify("");
    input.Type(c.typed);
    // Return submits the field, which is what hands the name to the panel.
    input.Press(engine::Key::Return);
    h.StepFrame();
    EXPECT_EQ(Shown(panel->_nameRefused), c.refused);
    if (c.refused) {
      EXPECT_EQ(owner->displayName(), before);
      EXPECT_EQ(panel->_inputField->text(), before) << "the field shows the name kept";
    } else {
      EXPECT_EQ(owner->displayName(), c.shown);
    }
  }
  // A name set without the keyboard is checked as well.
  for (const std::string& name : {std::string("Tab\there"), std::string("Bar |"), std::string("Del\x7f")}) {
    // Called directly, the check meets characters that the keyboard path would have dropped: a tab
    // and the delete character 0x7f, and besides them the bar.
    panel->ChangeUserName(name);
    EXPECT_TRUE(Shown(panel->_nameRefused)) << name;
    EXPECT_NE(owner->displayName(), name);
  }
  // The User setter cuts the shown name of a longer text to 20 and keeps the whole.
  panel->ChangeUserName(std::string(25, 'z'));
  EXPECT_EQ(owner->displayName(), std::string(20, 'z'));
  EXPECT_EQ(owner->completeDisplayName, std::string(25, 'z'));
}

TEST_F(ProfilePanelTest, ReChoosingTheCurrentLogoStoresNothingAndANewOneIsStoredOnClose) {
  Open(owner);
  // Choosing the logo and banner that are already set must not mark the profile as changed;
  // otherwise every visit to the pickers would cost a save on close.
  panel->_teamSelectBox->SelectElement(TeamIcon{Logo::partner19});
  panel->_bannerSelectBox->SelectElement(BannerIcon{Banner::basic});
  EXPECT_FALSE(panel->usernameOrIconHasChanged());
  panel->Close();
  h.StepFrame();
  EXPECT_EQ(NameSaves(), 0u);

  Open(owner);
  ASSERT_EQ(panel->_teamSelectBox->List()->Count(), 3);
  // Index 1 is club05, the second of the owner's logos. The count is asserted just before, so the
  // index is known to exist.
  panel->_teamSelectBox->SelectElement(panel->_teamSelectBox->List()->operator[](1));
  panel->_bannerSelectBox->SelectElement(BannerIcon{Banner::gold});
  EXPECT_EQ(owner->icon(), Logo::club05) << "held in the profile at once";
  EXPECT_EQ(NameSaves(), 0u) << "stored only when the panel closes";
  panel->Close();
  h.StepFrame();
  ASSERT_EQ(NameSaves(), 1u);
  // The stored name packs three parts: the first six characters of the player id, the logo number
  // padded to three digits, and the name. Here they are A1B2C3, 005 and Vortex.
  EXPECT_EQ(backend->RequestsOf("UpdateUserTitleDisplayName")[0].body["DisplayName"], "A1B2C3005Vortex");
  // The device keeps the logo by its name but the banner by its number, so renumbering the banners
  // would change what a stored setting means.
  EXPECT_EQ(h->settings().GetString("icon"), "club05");
  EXPECT_EQ(h->settings().GetInt("banner"), static_cast<int>(Banner::gold));
  EXPECT_FALSE(panel->isOpen());
}

TEST_F(ProfilePanelTest, TheGuidedNameStep) {
  Open(owner);
  // Switched on after Open, because it changes a panel that is already filled: the title and
  // message are replaced, the statistics hidden and the name field focused.
  panel->ShowTutorialPanel(true);
  h.StepFrame();
  EXPECT_TRUE(Shown(panel->_tutorialPanel));
  EXPECT_EQ(Text(panel->_tutorialPanel), LanguageManager::Text("change_username_messageName"));
  EXPECT_EQ(Text(panel->_title), LanguageManager::Text("change_username_title"));
  EXPECT_FALSE(panel->_statsPanel->activeInHierarchy());
  EXPECT_TRUE(panel->_inputField->isFocused());

  // An accepted name does not end the step. It changes the message, moves it to -450 and opens the
  // logo list, and nothing is sent yet, so name and logo can go out in one request.
  panel->ChangeUserName("Neo");
  EXPECT_EQ(Text(panel->_tutorialPanel), LanguageManager::Text("tutorial_completed_message"));
  EXPECT_EQ(panel->_tutorialPanel->gameObject()->rectTransform().anchoredPosition.y, -450);
  EXPECT_TRUE(panel->_teamSelectBox->List()->gameObject()->activeInHierarchy()) << "the logo list opens";
  EXPECT_EQ(NameSaves(), 0u);

  // The owner still wears partner19, so club07 is a real change; that is what closes the panel and
  // triggers the save.
  panel->_teamSelectBox->SelectElement(TeamIcon{Logo::club07});
  h.StepFrame();
  EXPECT_FALSE(panel->isOpen()) << "a new logo ends the step and closes the panel";
  EXPECT_FALSE(panel->tutorialChangeName());
  ASSERT_EQ(NameSaves(), 1u);
  // One request carries both choices: the id prefix A1B2C3, 007 for the logo and the new name Neo.
  EXPECT_EQ(backend->RequestsOf("UpdateUserTitleDisplayName")[0].body["DisplayName"], "A1B2C3007Neo");
  EXPECT_EQ(h->settings().GetString("displayName"), "Neo");
}

}  // namespace
