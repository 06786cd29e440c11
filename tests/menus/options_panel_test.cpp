// The options screen over the platform, social, support and audio stand-ins: the switches, the
// buttons' services, the language drop-down, the connected names and the social sign-out.

#include <gtest/gtest.h>

#include <memory>

#include "backend/friend_entry.h"
#include "backend/jek_social.h"
#include "backend/reset_account.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/music_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "menus/lobby/options_panel.h"
#include "menus/redeem_panel.h"
#include "online/friends_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/headless.h"
#include "platform/services/platform_game_services.h"
#include "platform/services/recording_backend_client.h"
#include "platform/services/social_network.h"
#include "platform/services/support.h"
#include "platform/ui/input_sim.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::LanguageManager;
using MirellFramework::MusicManager;
using MirellFramework::SoundManager;

class OptionsTest : public ::testing::Test {
 protected:
  // Static because it runs in the initializer of h, before the rest of the fixture is built.
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    o.facts.screenWidth = 1080;
    o.facts.screenHeight = 1920;
    o.facts.platform = "android";
    return o;
  }
  engine::HeadlessDevice h{Options(), 60.0};
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<engine::services::ScriptablePlatformGameServices> platform =
      std::make_shared<engine::services::ScriptablePlatformGameServices>();
  std::shared_ptr<engine::services::ScriptableSocialNetwork> social =
      std::make_shared<engine::services::ScriptableSocialNetwork>();
  std::shared_ptr<engine::services::RecordingSupportClient> support = std::make_shared<engine::services::RecordingSupportClient>();
  std::shared_ptr<engine::services::RecordingBackendClient> client = std::make_shared<engine::services::RecordingBackendClient>(true);
  JekSocial* jek = nullptr;
  MirellFramework::UI::UIManager* ui = nullptr;
  RedeemPanel* redeem = nullptr;
  OptionsPanel* options = nullptr;
  engine::Canvas* canvas = nullptr;

  void SetUp() override {
    platform->key = "k";
    social->key = "k";
    h->Set<engine::services::PlatformGameServices>(platform);
    h->Set<engine::services::SocialNetwork>(social);
    h->Set<engine::services::SupportClient>(support);
    h->Set<engine::services::BackendClient>(client);
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<LanguageManager>();
    app->AddComponent<MusicManager>();
    app->AddComponent<SoundManager>();
    jek = app->AddComponent<JekSocial>();
    app->AddComponent<FriendsManager>();
    h.StepFrame();
    canvas = engine::ui::CreateCanvas("MenuCanvas");
    options = CreateOptionsPanel(canvas->gameObject());
    redeem = CreateRedeemPanel(canvas->gameObject());
    // The root stays inactive until the window templates are filled in and the window manager is
    // added, so that activating it starts both components with the templates in place. The scan
    // for panels comes last because the options and redeem panels must exist to be found.
    auto* root = engine::GameObject::Create("UI");
    root->SetActive(false);
    ui = root->AddComponent<MirellFramework::UI::UIManager>();
    ui->_modalWindowTemplates = {MirellFramework::UI::MakeModalWindowTemplate("ModalWindow"),
                                 MirellFramework::UI::MakeModalWindowTemplate("CreditsModalWindow")};
    root->AddComponent<ModalWindowManager>();
    root->SetActive(true);
    ui->ScanForPanels();
    h.StepFrame();
  }
  // Refreshes the social rows from the current connection state, opens the panel and lets two
  // frames pass. A test may call it again while the panel is open, which is how the names test
  // gets a changed player name onto the screen.
  void Open() {
    options->SetSocial(false);
    options->Open();
    h.StepFrames(2);
  }
  engine::SilentAudioBackend& audio() { return *engine::AudioSystem::Current().silent(); }
  // Reads the object's own active flag, not its parents'. It tells which half of a
  // connect/disconnect or on/off pair is chosen, even if the whole panel were hidden.
  static bool Shown(const engine::Ref<engine::Button>& b) { return b.Get()->gameObject()->activeSelf(); }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o.Get()->activeSelf(); }
  // The true argument includes inactive children, so the label of a hidden button can be read too.
  static std::string Label(const engine::Ref<engine::Button>& b) {
    return b.Get()->gameObject()->GetComponentInChildren<engine::Text>(true)->text;
  }
  // The manager can still hold a window that is no longer open, so both are checked. Null means
  // that no window is open now.
  MirellFramework::UI::ModalWindow* OpenWindow() {
    auto* w = ui->currentModalWindow();
    return w && w->isOpen() ? w : nullptr;
  }
};

// Each row switches its service off and on again, which leaves the defaults in place for the next
// row. The rows differ in the click sound. Switching the music off leaves sounds on, so the click
// plays at 1, while switching the sound off has already taken effect when the click plays, so it
// is still recorded, but at volume 0.
TEST_F(OptionsTest, MusicAndSoundSwitchTheirServiceAndVisualsAndTheClickSoundFollowsTheSwitch) {
  Open();
  struct Case {
    // Pointers to members let a row name the panel's fields without holding a panel; each is
    // applied to the options panel of the running test.
    engine::Ref<engine::Button> OptionsPanel::*button;
    engine::Ref<engine::GameObject> OptionsPanel::*on;
    engine::Ref<engine::GameObject> OptionsPanel::*off;
    const char* setting;
    bool (*isOn)();
    float clickVolume;  // of the feedback sound played after the switch
  };
  const Case cases[] = {
      {&OptionsPanel::_buttonMusic, &OptionsPanel::_musicOnVisual, &OptionsPanel::_musicOffVisual, "music", &MusicManager::isMusicOn, 1},
      {&OptionsPanel::_buttonSound, &OptionsPanel::_soundOnVisual, &OptionsPanel::_soundOffVisual, "sound", &SoundManager::isSoundOn, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_TRUE(c.isOn());
    EXPECT_TRUE(Shown(options->*c.on));
    EXPECT_FALSE(Shown(options->*c.off));
    // Emptied right before the press, so the last sound recorded below can only come from this
    // press.
    audio().Clear();
    (options->*c.button).Get()->Press();
    EXPECT_FALSE(c.isOn());
    // The fallback is 1, so reading 0 shows that the switch really stored its state.
    EXPECT_FLOAT_EQ(h->settings().GetFloat(c.setting, 1), 0);
    EXPECT_FALSE(Shown(options->*c.on));
    EXPECT_TRUE(Shown(options->*c.off));
    ASSERT_FALSE(audio().played().empty());
    EXPECT_EQ(audio().played().back().volume, c.clickVolume);
    (options->*c.button).Get()->Press();
    EXPECT_TRUE(c.isOn());
    EXPECT_TRUE(Shown(options->*c.on));
    EXPECT_FALSE(Shown(options->*c.off));
  }
}

TEST_F(OptionsTest, TheButtonsReachTheirServices) {
  Open();
  options->_faqButton.Get()->Press();
  options->_helpButton.Get()->Press();
  options->_parentsGuide.Get()->Press();
  // Only the last three calls are compared, so support calls recorded before the presses do not
  // count.
  const std::vector<std::string> calls(support->calls.end() - 3, support->calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"ShowFAQs", "ShowConversation", "ShowSingleFAQSection"}));
  // The section asked for by the last of the three calls, the parents' guide.
  EXPECT_EQ(support->section, "4");

  options->_privacyButton.Get()->Press();
  options->_termsButton.Get()->Press();
  EXPECT_EQ(h->openedUrls(), (std::vector<std::string>{LanguageManager::Text("privacy_url"), LanguageManager::Text("terms_url")}));
  // The comparison above takes both sides from the same text lookup, so it would hold even for a
  // text that is no address. Searching backwards from position 0 matches at the start only, which
  // makes this a test of the prefix.
  EXPECT_EQ(h->openedUrls()[0].rfind("https://", 0), 0u);

  options->_redeemButton.Get()->Press();
  EXPECT_TRUE(redeem->isOpen());
  redeem->Close();

  options->_creditsButton.Get()->Press();
  // Gives the window time to open before it is looked up.
  h.Advance(0.2);
  auto* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->gameObject()->name(), "CreditsModalWindow");
  EXPECT_EQ(window->_titleText.Get()->text, LanguageManager::Text("credits_title"));
  window->CloseModalWindow();

  options->_close.Get()->Press();
  EXPECT_FALSE(options->isOpen());
}

// The hold lasts 8 seconds. After 4 the ring is half full and no window is open; 4.2 more make
// 8.2, just past the end, and the question appears while the finger is still down. Letting go
// empties the ring.
TEST_F(OptionsTest, HoldingTheDeleteButtonAsksForTheAccountsDeletion) {
  Open();
  ASSERT_NE(options->_resetAccount.Get()->GetComponent<ResetAccount>(), nullptr);
  engine::InputSimulator input(h);
  const engine::Vector2 at = input.CenterOf(options->_resetAccount.Get()->gameObject());
  input.Down(at);
  h.Advance(4);
  EXPECT_EQ(OpenWindow(), nullptr) << "half the hold";
  auto* ring = options->_resetAccount.Get()->gameObject()->Find("HoldRing")->GetComponent<engine::Image>();
  // The tolerance of 0.05 is 0.4 s of the 8 s hold, enough to absorb the frames around the press.
  EXPECT_NEAR(ring->fillAmount, 0.5f, 0.05f);
  h.Advance(4.2);
  ASSERT_NE(OpenWindow(), nullptr);
  EXPECT_EQ(OpenWindow()->_titleText.Get()->text, LanguageManager::Text("deleteAccount_title"));
  input.Up(at);
  h.StepFrame();
  EXPECT_EQ(ring->fillAmount, 0);
}

// The limit of 22 counts the prefix too. With 11 characters of prefix, a name of 11 letters just
// fits, and one of 12 makes 23 and is cut to 11 letters and three dots.
TEST_F(OptionsTest, TheConnectedNamesAreCutAtTwentyTwoButNotAfterALanguageChange) {
  // "Connected: " is 11 characters; "Connecté : " too.
  jek->Authenticate();
  ASSERT_TRUE(jek->IsConnected());
  struct Case {
    std::string name;
    std::string shown;
  };
  // In the third row the same three bytes are put in after the < and after the #, so neither the
  // tag nor the #NAME marker reads as such. The literal is split before the b because a hex escape
  // would take that letter as one more digit.
  const Case cases[] = {
      {"Abcdefghijk", "Connected: Abcdefghijk"},
      {"Abcdefghijkl", "Connected: Abcdefghijk..."},
      {"<b>#NAME", "Connected: <\xE2\x81\xA0" "b>#\xE2\x81\xA0NAME"},
  };
  // Opening again rebuilds the text from the name just set, so one panel serves all the rows.
  for (const Case& c : cases) {
    platform->playerName = c.name;
    Open();
    EXPECT_FALSE(Shown(options->_connectGameCenter));
    EXPECT_TRUE(Shown(options->_disconnectGameCenter));
    EXPECT_EQ(options->_connectGameCenterText.Get()->text, c.shown) << c.name;
  }
  EXPECT_FALSE(options->_connectGameCenterText.Get()->richText);

  platform->playerName = "Abcdefghijklmnop";
  Open();
  // The drop-down's index is the language's enum value, so the entries must stay in the order of
  // Languages.
  options->_languageDropDownList.Get()->SetValue(static_cast<int>(Languages::fr));
  EXPECT_EQ(LanguageManager::instance()->currentLanguage(), Languages::fr);
  EXPECT_EQ(options->_connectGameCenterText.Get()->text, "Connect\xC3\xA9 : Abcdefghijklmnop") << "whole after the change";

  // The Facebook name, filled in after the language change, is cut again: 11 + 12 = 23 characters.
  // The accented letter takes two bytes, so a cut at 22 bytes would have left one letter fewer.
  // The limit counts characters.
  social->firstName = "Abcdefghijkl";
  options->_connectFacebook.Get()->Press();
  h.StepFrames(3);
  ASSERT_TRUE(jek->IsFaceBookConnected());
  EXPECT_TRUE(Shown(options->_disconnectFacebook));
  EXPECT_EQ(options->_facebookName.Get()->text, "Connect\xC3\xA9 : Abcdefghijk...");

  platform->Disconnect();
  // The rows are read again here, after the platform has been disconnected.
  options->SetSocial(false);
  EXPECT_TRUE(Shown(options->_connectGameCenter));
  EXPECT_FALSE(Shown(options->_disconnectGameCenter));
}

TEST_F(OptionsTest, ALanguageChangeRetranslatesTheVisibleTexts) {
  Open();
  engine::Text* title = options->gameObject()->Find("Card/Title")->GetComponent<engine::Text>();
  EXPECT_EQ(title->text, "OPTIONS");
  EXPECT_EQ(Label(options->_creditsButton), "CREDITS");
  EXPECT_EQ(options->_languageDropDownList.Get()->captionText.Get()->text, "English");
  // Cleared so that the sound found below belongs to the language change.
  audio().Clear();
  options->_languageDropDownList.Get()->SetValue(static_cast<int>(Languages::fr));
  EXPECT_EQ(h->settings().GetInt("language", 0), static_cast<int>(Languages::fr));
  EXPECT_EQ(Label(options->_creditsButton), "CR\xC3\x89" "DITS");
  EXPECT_EQ(Label(options->_helpButton), "NOUS CONTACTER");
  EXPECT_EQ(Label(options->_connectGameCenter), "CONNEXION");
  EXPECT_EQ(options->_languageDropDownList.Get()->captionText.Get()->text, "Fran\xC3\xA7" "ais");
  EXPECT_FALSE(audio().played().empty()) << "the click sound";
  // The address is looked up when the button is pressed, so it follows the language chosen a
  // moment ago.
  options->_privacyButton.Get()->Press();
  EXPECT_EQ(h->openedUrls().back(), "https://hockey.invalid/fr/privacy");
}

TEST_F(OptionsTest, TheSocialSignOutShowsConnectAndReloadsTheFriendsFromWhatRemains) {
  social->Init();
  jek->FacebookConnect(true);
  h.StepFrames(3);
  ASSERT_TRUE(jek->IsFaceBookConnected());
  Open();
  EXPECT_TRUE(Shown(options->_disconnectFacebook));

  // The sign-out event alone shows connect, whatever the social client still reports.
  ApplicationController::Events().Publish(std::make_shared<OnSocialEvent>(OnSocialEvent::eventType::LogOutFacebook));
  EXPECT_TRUE(jek->IsFaceBookConnected());
  EXPECT_TRUE(Shown(options->_connectFacebook));
  EXPECT_FALSE(Shown(options->_disconnectFacebook));

  // Reading the real state again brings the disconnect button back, since the client is still
  // connected. The press further down needs that button.
  options->SetSocial(false);
  ASSERT_TRUE(Shown(options->_disconnectFacebook));
  // This registered list is what the reload reads after the sign-out.
  auto remaining = std::make_shared<std::vector<FriendEntryPtr>>();
  remaining->push_back(std::make_shared<FriendEntry>());
  remaining->back()->DisplayName = "Remaining";
  ApplicationController::Registry().Register(remaining, "Friends");
  // A reference to the manager's own list, taken before the press, so the checks below see what
  // the sign-out did to it.
  auto& friends = FriendsManager::Instance()->Friends();
  // Three old entries, all pointing to one object, as only their number matters. Were the list not
  // emptied before the reload, it would end with 3 + 1 = 4 entries instead of 1.
  friends.assign(3, std::make_shared<FriendEntry>());
  options->_disconnectFacebook.Get()->Press();
  EXPECT_FALSE(jek->IsFaceBookConnected());
  EXPECT_TRUE(Shown(options->_connectFacebook));
  EXPECT_FALSE(Shown(options->_disconnectFacebook));
  ASSERT_EQ(friends.size(), 1u) << "emptied, then read again";
  EXPECT_EQ(friends[0]->DisplayName, "Remaining");
}

}  // namespace
