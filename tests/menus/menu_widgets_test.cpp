// The menus' small widgets: the tip of the player's league, the spinner, the wifi fades and the
// connected-name text.

#include <gtest/gtest.h>

#include <set>

#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/user.h"
#include "menus/menu_widgets.h"
#include "platform/engine/headless.h"

namespace {

using MirellFramework::ApplicationController;

// Checks four small widgets without a renderer, by reading their components' values after a
// counted number of frames. The fixture supplies the app object, the language manager and a
// canvas, and each test builds its widget under that canvas and wires the references itself. The
// timing tests rest on the device's frame of 1/60 second, so 30 frames are half a second.
class MenuWidgetsTest : public ::testing::Test {
 protected:
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  MenuWidgetsTest() {
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<MirellFramework::LanguageManager>();
    h.StepFrame();
    canvas = engine::ui::CreateCanvas("Canvas");
  }
  // The titles of the tips of the language file's group for that league.
  std::set<std::string> TitlesOfGroup(int league) {
    // Expected titles are read from the language file itself, so edits to the tips do not break
    // the test. Groups for the same league are merged; a league without a group gives an empty
    // set, and the count checks then fail.
    auto file = h->resources().LoadJson("Languages/en.json");
    std::set<std::string> titles;
    for (const auto& group : (*file)["tips"])
      if (group["league"] == league)
        for (const auto& tip : group["tips"]) titles.insert(tip["title"].get<std::string>());
    return titles;
  }
  std::string ShownTitle() {
    // A new object is made on each call, so the second call chooses its tip with the owner already
    // registered. The text references are set before the frame that fills them.
    auto* object = engine::GameObject::Create("Tips", canvas->gameObject());
    auto* tips = object->AddComponent<Tips>();
    auto* title = engine::ui::CreateText("Title", object, "");
    auto* text = engine::ui::CreateText("Text", object, "");
    tips->_tipTitle = engine::Ref<engine::Text>(title);
    tips->_tipText = engine::Ref<engine::Text>(text);
    h.StepFrame();
    EXPECT_FALSE(text->text.empty());
    return title->text;
  }
  engine::HeadlessDevice h{Options()};
  // Declared after h because it is initialised from h's device; both exist before the
  // constructor's body creates any object.
  engine::DeviceScope scope{h.device()};
  engine::Canvas* canvas = nullptr;
};

TEST_F(MenuWidgetsTest, ATipOfThePlayersLeagueAndOfLeagueTenBeforeTheProfile) {
  EXPECT_EQ(TitlesOfGroup(10).count(ShownTitle()), 1u) << "no profile yet: league 10";
  auto owner = std::make_shared<User>();
  ApplicationController::Registry().Register<User>(owner, "OWNER");
  // Membership in the group is checked, not one title, so any tip of the right league passes.
  EXPECT_EQ(TitlesOfGroup(owner->league()).count(ShownTitle()), 1u);
}

TEST_F(MenuWidgetsTest, TheSpinnerTurnsClockwiseAtAHundredDegreesASecond) {
  auto* spinner = engine::ui::CreateRect("Spinner", canvas->gameObject());
  spinner->AddComponent<SpinLoading>();
  h.StepFrame();
  // Read after the first frame, so whatever that frame turned is not counted. 30 frames at 100
  // degrees a second make 50 degrees, and clockwise is negative.
  const float start = spinner->rectTransform().localRotation;
  h.StepFrames(30);
  EXPECT_NEAR(spinner->rectTransform().localRotation - start, -50, 0.5);
}

TEST_F(MenuWidgetsTest, TheWifiIconFadesInAndOut) {
  auto* object = engine::ui::CreateRect("Wifi", canvas->gameObject());
  auto* icon = object->AddComponent<WifiIcon>();
  auto* background = engine::ui::CreateImage("Background", object, engine::Color::White());
  auto* wifi = engine::ui::CreateImage("Icon", object, engine::Color::White());
  icon->_background = engine::Ref<engine::Image>(background);
  icon->_wifiIcon = engine::Ref<engine::Image>(wifi);
  h.StepFrame();
  // The images were created opaque white, so this faint alpha is set by the widget in its first
  // frame.
  EXPECT_FLOAT_EQ(background->color.a, 0.01f);
  EXPECT_FLOAT_EQ(wifi->color.a, 0.01f);
  // The fade lasts one second. After 30 frames it must be partway, which rules out a jump; after
  // 70 it is past the end, with the background resting at 0.541 and the icon at 1.
  icon->FadeIn(1);
  h.StepFrames(30);
  EXPECT_GT(wifi->color.a, 0.1f);
  EXPECT_LT(wifi->color.a, 0.9f);
  h.StepFrames(40);
  EXPECT_NEAR(background->color.a, 0.541f, 1e-3);
  EXPECT_NEAR(wifi->color.a, 1, 1e-3);
  // Half a second is 30 frames, so 40 frames run past the end and the alphas must settle at their
  // starting value.
  icon->FadeOut(0.5f);
  h.StepFrames(40);
  EXPECT_NEAR(background->color.a, 0.01f, 1e-3);
  EXPECT_NEAR(wifi->color.a, 0.01f, 1e-3);
  icon->Disable();
  EXPECT_FALSE(object->activeSelf());
}

TEST_F(MenuWidgetsTest, TheConnectedNameIsCutPastTwentyTwoCharactersAndStaysPlain) {
  // "Connected: " is 11 characters.
  struct Case {
    std::string name;
    bool cut;
    std::string shown;
  };
  const Case cases[] = {
      {"Ann", true, "Connected: Ann"},
      {"Abcdefghijk", true, "Connected: Abcdefghijk"},  // exactly 22: whole
      {"Abcdefghijkl", true, "Connected: Abcdefghijk..."},  // 23: 22 and "..."
      {"Abcdefghijkl", false, "Connected: Abcdefghijkl"},
      {"\xC3\x89lodie Fran\xC3\xA7ois", true, "Connected: \xC3\x89lodie Fran..."},  // counted as characters
  };
  // In the accented row the 22 characters end after "Fran". The first letter takes two bytes, so a
  // count by bytes would stop one letter earlier.
  for (const Case& c : cases) EXPECT_EQ(ConnectedNameText(c.name, c.cut), c.shown) << c.name;

  // Markup and placeholders in a name act as nothing and are not counted.
  const std::string marked = ConnectedNameText("<color=red>#NAME");
  engine::Text* text = engine::ui::CreateText("Name", canvas->gameObject(), marked);
  EXPECT_EQ(text->plainText(), MirellFramework::EscapeOuterText("Connected: <color=red>") + "...");
  // The stored string must not hold the tag literally, or the text component could read it as
  // markup.
  EXPECT_EQ(marked.find("<color=red>"), std::string::npos);
}

}  // namespace
