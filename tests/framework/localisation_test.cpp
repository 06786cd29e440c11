// Localisation: text lookup with ordered placeholders and colour, the choice of language and its
// fallbacks, language changes, tips, emoticon texts, translated widgets and the escaping of
// other players' names.

#include <gtest/gtest.h>

#include <fstream>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/services/language_list.h"
#include "framework/services/language_manager.h"
#include "framework/services/service_links.h"
#include "framework/services/text_translator.h"
#include "platform/engine/headless.h"
#include "platform/temp_folder.h"
#include "platform/ui/ui.h"

namespace {

using namespace MirellFramework;
using engine::LogLevel;

const char* kEnglish = R"({
  "texts": {
    "hello": "Hello #NAME",
    "chain": "A=#A",
    "tabs": "\tone\t two\n three\t",
    "tickets": "#NAME wins #TICKETS tickets",
    "language_txt_en": "English",
    "language_txt_fr": "Fran\u00e7ais"
  },
  "tips": [
    {"league": 1, "tips": [{"title": "t1", "tip": "top"}]},
    {"league": 2, "tips": []},
    {"league": 4, "tips": [{"title": "t4a", "tip": "middle a"}, {"title": "t4b", "tip": "middle b"}]},
    {"league": 8, "tips": [{"title": "t8", "tip": "low"}]}
  ]
})";
// Smaller than the English file on purpose of the checks: the empty "tips" list shows that a
// language change also replaces the tips, and "Bonjour" tells which file was loaded.
const char* kFrench = R"({"texts": {"hello": "Bonjour #NAME", "language_txt_fr": "Fran\u00e7ais"}, "tips": []})";

// Records the events of one type for as long as it lives. The dispatcher is given the address of
// this object, so keep it as a local variable that is neither copied nor moved; only events
// published after its construction are counted.
template <class E>
struct Listener : IEventHandler<E> {
  // Copies, so an entry can still be checked after the publisher's event is gone.
  std::vector<E> got;
  Listener() { ApplicationController::Events().Subscribe<E>(this); }
  ~Listener() override { ApplicationController::Events().Unsubscribe<E>(this); }
  void Handle(E& e) override { got.push_back(e); }
};

class LocalisationTest : public ::testing::Test {
 protected:
  testing_support::TempFolder folder;
  std::unique_ptr<engine::HeadlessDevice> h;
  // Declared last so that it is destroyed before the device it was built from; the folder,
  // declared first, outlives both.
  std::unique_ptr<engine::DeviceScope> scope;

  void SetUp() override {
    Write("en", kEnglish);
    Write("fr", kFrench);
  }
  // Replaces a file that is already there, since an output stream truncates by default. The stream
  // is a temporary and closes at the end of its statement, so the text is complete on disk before
  // a manager can read it.
  void Write(const std::string& language, const std::string& text) {
    std::filesystem::create_directories(folder / "Languages");
    std::ofstream(folder / "Languages" / (language + ".json")) << text;
  }
  // A file that does not exist is no error here: the library call then just returns false.
  void Remove(const std::string& language) { std::filesystem::remove(folder / "Languages" / (language + ".json")); }
  // A device over the folder; `stored` is the setting "language" left by an earlier run.
  void MakeDevice(const std::string& systemLanguage = "en", std::optional<int> stored = std::nullopt) {
    engine::DeviceOptions options;
    options.resourcesRoot = folder.path();
    options.facts.systemLanguage = systemLanguage;
    // The old scope refers to the old device, so it has to go before the assignment below destroys
    // that device. This matters in tests that call MakeDevice once per table row.
    scope.reset();
    h = std::make_unique<engine::HeadlessDevice>(options);
    scope = std::make_unique<engine::DeviceScope>(h->device());
    // Written before any manager exists, because the manager picks its language when it starts.
    // Without a value the setting stays absent, which is a different case from 0, the number of
    // English.
    if (stored) h->device().settings().SetInt("language", *stored);
  }
  // Adds the manager and runs one frame, after which the language is chosen and its texts are
  // loaded. Listeners that want the first language event must be subscribed before this call.
  LanguageManager* StartManager() {
    auto* manager = engine::GameObject::Create("Languages")->AddComponent<LanguageManager>();
    h->StepFrame();
    return manager;
  }
  void TearDown() override {
    // Same order as in MakeDevice: the scope ends while its device still exists.
    scope.reset();
    h.reset();
  }
};

TEST_F(LocalisationTest, GetTextReplacesInOrderRemovesTabsAndColours) {
  MakeDevice();
  EXPECT_EQ(LanguageManager::Text("hello"), "hello") << "no manager: the key itself";
  LanguageManager* m = StartManager();
  struct Case {
    std::string key;
    TextParameters parameters;
    std::string colour;
    std::string expected;
  };
  // A missing key comes back bare, without parameters or colour tags. Placeholders match by case,
  // so "#name" leaves "#NAME" alone. For "chain", entries run in list order: "A=#A" becomes
  // "A=[#B]" and then "A=[b]"; with the entries swapped, "#B" is searched before it exists and
  // stays. In "tabs" only the tabs go, the spaces and the line break remain.
  const Case cases[] = {
      {"", {}, "FF0000", ""},
      {"missing", {}, "FF0000", "missing"},
      {"missing", {{"#NAME", "x"}}, "", "missing"},
      {"hello", {}, "", "Hello #NAME"},
      {"hello", {{"#NAME", "Ann"}}, "", "Hello Ann"},
      {"hello", {{"#name", "Ann"}}, "", "Hello #NAME"},
      // The first value brings a placeholder that the second entry then replaces.
      {"chain", {{"#A", "[#B]"}, {"#B", "b"}}, "", "A=[b]"},
      {"chain", {{"#B", "b"}, {"#A", "[#B]"}}, "", "A=[#B]"},
      {"tabs", {}, "", "one two\n three"},
      {"hello", {{"#NAME", "Ann"}}, "FF0000", "<color=#FF0000>Hello Ann</color>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m->GetText(c.key, c.parameters, c.colour), c.expected) << c.key << " " << c.colour;
  // The static form now finds the started manager and passes the parameters on; before the start
  // it could only return the key.
  EXPECT_EQ(LanguageManager::Text("hello", {{"#NAME", "Bo"}}), "Hello Bo");
}

// Each row is one start of the game: files, system language and stored setting go in, and the
// chosen language, its text, the event, the saved setting and the error count come out.
TEST_F(LocalisationTest, TheLanguageComesFromTheSettingThenTheSystemAndFallsBackToEnglish) {
  struct Case {
    const char* name;
    std::string system;
    std::optional<int> stored;
    // breakFrench writes a file that is valid JSON but has a list where the object of texts
    // belongs; removeEnglish takes away the fallback as well.
    bool breakFrench, removeEnglish;
    Languages expected;
    std::string hello;  // the text of "hello"
    int errors;         // error lines besides "LoadLanguageFile:"
  };
  // A stored number wins over the system language. The stored 7 on a French system gives English,
  // not French: a bad setting does not lead back to the system language. In the last row both
  // files fail, so two errors are counted, the language is still English and "hello" is answered
  // with its own key.
  const Case cases[] = {
      {"first start, English system", "en-GB", std::nullopt, false, false, Languages::en, "Hello #NAME", 0},
      {"first start, French system", "fr-CA", std::nullopt, false, false, Languages::fr, "Bonjour #NAME", 0},
      {"stored French", "en", 1, false, false, Languages::fr, "Bonjour #NAME", 0},
      {"stored English on a French system", "fr", 0, false, false, Languages::en, "Hello #NAME", 0},
      {"stored value of no language", "fr", 7, false, false, Languages::en, "Hello #NAME", 1},
      {"broken French file", "fr", std::nullopt, true, false, Languages::en, "Hello #NAME", 1},
      {"no usable file at all", "fr", std::nullopt, true, true, Languages::en, "hello", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written again in each pass, so a broken file from one row does not reach the next.
    Write("fr", c.breakFrench ? R"({"texts": ["not", "an", "object"]})" : kFrench);
    if (c.removeEnglish) Remove("en");
    MakeDevice(c.system, c.stored);
    // Subscribed before the manager starts, because the single expected event is published during
    // that start.
    Listener<OnLanguageChanged> changed;
    LanguageManager* m = StartManager();
    EXPECT_EQ(ApplicationController::Registry().Resolve<LanguageManager>("LanguageManager"), m);
    EXPECT_EQ(m->currentLanguage(), c.expected);
    EXPECT_EQ(m->GetText("hello"), c.hello);
    ASSERT_EQ(changed.got.size(), 1u);
    EXPECT_EQ(changed.got[0].Language, c.expected);
    // The default of -1 matches no language, so a setting that was never saved cannot pass for
    // English, which is 0.
    EXPECT_EQ(h->device().settings().GetInt("language", -1), static_cast<int>(c.expected));
    EXPECT_TRUE(h->capture().Contains(LogLevel::Error, std::string("LoadLanguageFile:") + LanguageName(c.expected)));
    // The manager logs "LoadLanguageFile:" at error level even when loading works, hence the one
    // extra line on top of the row's own errors.
    EXPECT_EQ(h->capture().Count(LogLevel::Error), c.errors + 1);
    // Puts back the English file that a row may have removed, so that rows can be added or
    // reordered freely.
    Write("en", kEnglish);
  }
}

TEST_F(LocalisationTest, ChangeLanguageLoadsPublishesAndAnnouncesOnce) {
  MakeDevice();
  std::vector<LanguageManager*> announced;
  // Stands for the link that reports a change made by the player. It is set before the manager
  // starts, so the empty list checked below also shows that the first load announces nothing.
  ServiceLinks::Current().languageChangedByPlayer = [&](LanguageManager& m) { announced.push_back(&m); };
  LanguageManager* m = StartManager();
  // Created after the start, unlike in the table test, so the event of the first load is not in
  // its list.
  Listener<OnLanguageChanged> changed;
  // Drops the error-level line of the first load; the counts below then belong to ChangeLanguage
  // alone.
  h->capture().Clear();

  m->ChangeLanguage(Languages::en);
  EXPECT_TRUE(changed.got.empty()) << "the current language reloads nothing";
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(h->capture().Count(LogLevel::Error), 0);

  m->ChangeLanguage(Languages::fr);
  ASSERT_EQ(changed.got.size(), 1u);
  EXPECT_EQ(changed.got[0].Language, Languages::fr);
  EXPECT_EQ(announced, std::vector<LanguageManager*>{m});
  EXPECT_EQ(m->GetText("hello"), "Bonjour #NAME");
  EXPECT_EQ(h->device().settings().GetInt("language", -1), 1);
  // Both lines are progress notes at error level, in the order load, then change. Their wording is
  // compared letter by letter, spelling included.
  auto errors = h->capture().Entries(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].message, "LoadLanguageFile:fr");
  EXPECT_EQ(errors[1].message, "Change Langage:fr");
}

// A larger number is a lower league. The search takes the first group whose league is at least the
// one asked for and that has tips: 3 passes groups 1 and 2 and lands on 4, while 9 is beyond the
// last group and gives no tip.
TEST_F(LocalisationTest, TipsComeFromTheFirstGroupAtOrBelowTheLeague) {
  MakeDevice();
  LanguageManager* m = StartManager();
  // Group 4 holds two tips and either may be returned, so repeated draws check that neither an
  // empty result nor another group's tip turns up.
  for (int i = 0; i < 20; ++i) {
    auto tip = m->GetTip(3);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->title == "t4a" || tip->title == "t4b") << tip->title;
  }
  EXPECT_EQ(m->GetTip(1)->title, "t1");
  auto second = m->GetTip(2);
  EXPECT_TRUE(second && second->title.rfind("t4", 0) == 0) << "the empty league-2 group is passed";
  EXPECT_EQ(m->GetTip(8)->title, "t8");
  EXPECT_FALSE(m->GetTip(9));
  m->ChangeLanguage(Languages::fr);
  EXPECT_FALSE(m->GetTip(1)) << "no tips loaded";
}

// Good data replaces the settings and sets the channel once; refused data leaves everything from
// the last good load in place.
TEST_F(LocalisationTest, EmoticonSettingsKeepDefaultsReplaceTheChannelAndRefuseBadValues) {
  MakeDevice();
  std::vector<std::pair<int, int>> channels;
  ServiceLinks::Current().setEmoticonsChannel = [&](int t, int c) { channels.emplace_back(t, c); };
  LanguageManager* m = StartManager();
  EXPECT_EQ(m->GetEmoticons(0), "emoticons_key");
  EXPECT_FLOAT_EQ(m->GetEmoticonsDelai(), 2);

  // Gives only emoPerTimeFrame, so the channel gets the default time frame of 30 with the new 3.
  ASSERT_TRUE(m->LoadEmoticonsData(R"({"emoPerTimeFrame": 3, "en": ["Hi", "Wow"], "fr": ["Salut"]})"));
  EXPECT_EQ(channels, (std::vector<std::pair<int, int>>{{30, 3}})) << "an absent member keeps its default";
  EXPECT_EQ(m->GetEmoticons(1), "Wow");
  EXPECT_EQ(m->GetEmoticons(2), "emoticons_key");
  EXPECT_EQ(m->GetEmoticons(-1), "emoticons_key");
  // The loaded data holds the lists of both languages; the change only switches lists. The French
  // one has a single entry, so index 1, valid in English, now yields the fallback key.
  m->ChangeLanguage(Languages::fr);
  EXPECT_EQ(m->GetEmoticons(0), "Salut");
  EXPECT_EQ(m->GetEmoticons(1), "emoticons_key");

  // In order: text cut off, a list instead of an object, a string for a number, a list with a
  // non-string entry, and a fraction for a whole number.
  for (const char* bad : {"{", "[1]", R"({"delai": "long"})", R"({"en": ["a", 2]})", R"({"timeFrameSeconds": 1.5})"}) {
    // Cleared in each pass, so every bad text has to produce its own error line.
    h->capture().Clear();
    EXPECT_FALSE(m->LoadEmoticonsData(bad)) << bad;
    EXPECT_TRUE(h->capture().Contains(LogLevel::Error, "\"Emoticons\"")) << bad;
  }
  // No bad text reached the channel or changed a stored value, not even the one whose "en" list
  // starts with a valid entry.
  EXPECT_EQ(channels.size(), 1u);
  EXPECT_EQ(m->emoticons().emoPerTimeFrame, 3);
  EXPECT_EQ(m->GetEmoticons(0), "Salut");
}

TEST_F(LocalisationTest, TranslatorsFollowTheLanguageOnceTheManagerIsRegistered) {
  MakeDevice();
  auto* early = engine::ui::CreateText("Early", nullptr, "old", 20, {0, 0}, {100, 20});
  // Contrast with PresetKey below: both run before a manager exists, but this key is lost while
  // the preset one is kept until the start.
  TextExtensions::Translate(early, "hello");
  EXPECT_EQ(early->text, "old") << "dropped: no manager yet";

  auto* preset = engine::ui::CreateText("Preset", nullptr, "", 20, {0, 0}, {100, 20});
  preset->gameObject()->AddComponent<TextTranslator>()->PresetKey("language_txt_fr");

  LanguageManager* m = StartManager();
  EXPECT_EQ(preset->text, "Fran\u00e7ais") << "a preset key shows once the translator starts";

  auto* label = engine::ui::CreateText("Label", nullptr, "", 20, {0, 0}, {100, 20});
  // Shared, not copied: the test keeps its own pointer and changes a value through it further
  // down. The new name appears only when the language change translates the label again.
  auto values = std::make_shared<TextParameters>(TextParameters{{"#NAME", "Ann"}});
  TextExtensions::Translate(label, "  hello  ", values);
  auto* translator = label->gameObject()->GetComponent<TextTranslator>();
  ASSERT_NE(translator, nullptr);
  EXPECT_EQ(translator->translationKey(), "hello");
  EXPECT_EQ(translator->parameterValues(), values) << "the caller's dictionary is kept";
  EXPECT_EQ(label->text, "Hello Ann");
  TextExtensions::Translate(label, "   ");
  EXPECT_EQ(translator->translationKey(), "hello") << "an empty key is ignored";

  (*values)[0].second = "Bea";
  m->ChangeLanguage(Languages::fr);
  EXPECT_EQ(label->text, "Bonjour Bea");
  EXPECT_EQ(early->text, "old") << "a dropped key is not translated later";

  auto* bare = engine::GameObject::Create("Bare")->AddComponent<TextTranslator>();
  // Attaching the translator to an object without a text already logs the note; the Translate call
  // below logs it a second time, which makes the two counted at the end.
  EXPECT_TRUE(h->capture().Contains(LogLevel::Info, "No text widget is attached to the same object as the translator: Bare"));
  bare->Translate("hello");
  EXPECT_EQ(h->capture().Count(LogLevel::Info, "No text widget"), 2);
}

TEST_F(LocalisationTest, LanguageRowsShowTheLanguagesOwnNames) {
  MakeDevice();
  StartManager();
  auto* text = engine::ui::CreateText("Row", nullptr, "", 20, {0, 0}, {100, 20});
  auto* row = text->gameObject()->AddComponent<UI::LanguageListElement>();
  // The target text has to be linked before SetData, which writes the name into it.
  row->_languageName = engine::Ref<engine::Text>(text);
  // English is the current language here, so "Français" comes from the entry "language_txt_fr" in
  // the English file.
  row->SetData(Languages::fr);
  EXPECT_EQ(text->text, "Fran\u00e7ais");
  row->SetData(Languages::en);
  EXPECT_EQ(text->text, "English");
}

TEST_F(LocalisationTest, EscapedOuterTextsCarryNoPlaceholderAndNoMarkup) {
  MakeDevice();
  LanguageManager* m = StartManager();
  const std::string name = "#TICKETS <color=red>Rex</color>";
  const std::string escaped = EscapeOuterText(name);
  EXPECT_EQ(EscapeOuterText(escaped), escaped) << "escaping twice changes nothing more";

  // Without escaping, the name's "#TICKETS" would be replaced by the later entry.
  EXPECT_EQ(m->GetText("tickets", {{"#NAME", name}, {"#TICKETS", "5"}}), "5 <color=red>Rex</color> wins 5 tickets");
  // The same call with the escaped name and a colour. Had the name's "#TICKETS" been replaced, the
  // result would contain "5 <", which the next line rules out.
  std::string shown = m->GetText("tickets", {{"#NAME", escaped}, {"#TICKETS", "5"}}, "5EA9E2");
  EXPECT_EQ(shown.find("5 <"), std::string::npos);
  // Reading the result as markup shows what a player would see: a tag from the name that still
  // worked would give a span with another colour.
  auto spans = engine::ParseMarkup(shown, true);
  std::string plain;
  for (const auto& s : spans) {
    plain += s.text;
    EXPECT_TRUE(s.hasColor);
    EXPECT_EQ(s.color, engine::Color::FromRGBA8(0x5E, 0xA9, 0xE2)) << "only the game's own colour applies";
  }
  std::string withoutJoiners = plain;
  // Removes each U+2060 word joiner, three bytes in UTF-8, that escaping put into the name. What
  // is left must equal the typed name, so escaping adds invisible characters only.
  for (size_t at; (at = withoutJoiners.find("\xE2\x81\xA0")) != std::string::npos;) withoutJoiners.erase(at, 3);
  EXPECT_EQ(withoutJoiners, "#TICKETS <color=red>Rex</color> wins 5 tickets") << "the name shows as it was typed";
}

}  // namespace
