// The remote configuration: every title-data key with its value from data/TitleData.json, absent
// and unreadable; the fallbacks of "GameConfiguration"; statistic changes; hidden editions; the
// settings with special reads; scene values; the realtime settings and the catalogue downloads.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "framework/services/language_manager.h"
#include "platform/net/realtime_settings.h"
#include "platform/temp_folder.h"
#include "support.h"

namespace {

using json = nlohmann::json;
using MirellFramework::LanguageManager;
using engine::LogLevel;

// Parsing runs with exceptions off, so a missing or unreadable file gives a discarded value. The
// ASSERT on is_object() then reports it instead of a throw.
json ReadTitleData() {
  std::ifstream in(std::string(HOCKEY_DATA_DIR) + "/TitleData.json");
  return json::parse(in, nullptr, false);
}

// The value as the backend serves it: a text as it is, anything else as its JSON text.
std::string AsText(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

using Setter = std::function<bool(const std::string&)>;
// Pairs each title-data key with the function that applies it. The table is built once for the
// whole run, so the Emoticons entry asks for the LanguageManager at each call rather than keeping
// a pointer to one that goes away with its device.
const std::vector<std::pair<std::string, Setter>>& Setters() {
  static const std::vector<std::pair<std::string, Setter>> setters = {
      {"GameConfiguration", GameConfiguration::SetConfiguration},
      {"ArenaConfig", GameConfiguration::SetArenaConfig},
      {"CenterPlayers", GameConfiguration::SetConfigurationCenterPlayers},
      {"EditionToHide", GameConfiguration::SetEditionToHide},
      {"RankingGameAIName", GameConfiguration::SetRankingGameAIName},
      {"SwearWords", GameConfiguration::SetSwearWords},
      {"UrlToCheckConnection", GameConfiguration::SetUrlToCheckConnection},
      {"GameMessagesDuration", GameConfiguration::SetGameMessagesDuration},
      {"GameVersion", GameConfiguration::SetGameVersion},
      {"UrlGameAndroid", GameConfiguration::SetUrlGameAndroid},
      {"UrlGameIphone", GameConfiguration::SetUrlGameIphone},
      {"BonusPerGoal", GameConfiguration::SetBonusPerGoal},
      {"Emoticons", [](const std::string& v) { return LanguageManager::instance()->LoadEmoticonsData(v); }},
      {"HotAndCold", GameConfiguration::HotAndCold},
  };
  return setters;
}

// Every setting the title data reaches, and the statistics of the catalogue.
json Snapshot() {
  // Members of the "GameConfiguration" value are stored under the names they have in the title
  // data, because Expected overwrites them by those names. A renamed entry here would leave two
  // keys and fail the comparison.
  GameConfiguration& c = GameConfiguration::instance();
  json j;
  j["gameMaxDuration"] = GameConfiguration::gameMaxDurationInSeconds();
  j["gameBeforeAIStartInSeconds"] = GameConfiguration::gameBeforeAIStartInSeconds();
  j["gameMatchMakingRandom"] = GameConfiguration::gameMatchMakingRandom();
  j["gameTurnDurationInSeconds"] = GameConfiguration::gameTurnDurationInSeconds();
  j["disconnectingInactivitiesInMenuInSeconds"] = GameConfiguration::DisconnectingInactivitiesInMenuInSeconds();
  j["disconnectingInactivitiesInGameInSeconds"] = GameConfiguration::DisconnectingInactivitiesInGameInSeconds();
  j["placingTurnDurationInSeconds"] = GameConfiguration::placingTurnDurationInSeconds();
  // Stored as 1 or 0, the form the title data uses, so that it can be compared with the file's
  // number.
  j["redeemCodeUsed"] = GameConfiguration::UsedRedeem() ? 1 : 0;
  j["DisconnectPunishment"] = GameConfiguration::DisconnectPunishment();
  j["ArenaConfig"] = json::array();
  // An array of pairs instead of an object, so the order of the entries takes part in the
  // comparison.
  for (const auto& [k, v] : c.ArenaConfig) j["ArenaConfig"].push_back({k, v});
  j["CenterPlayers"] = c.CenterPlayers;
  j["EditionToHide"] = c.EditionToHide;
  j["RankingGameAIName"] = c.RankingGameAIName;
  j["SwearWords"] = GameConfiguration::SwearWords();
  j["UrlToCheckConnection"] = GameConfiguration::UrlToCheckConnection();
  j["GameMessagesDuration"] = c.GameMessageDuration();
  j["GameVersion"] = GameConfiguration::GameVersion();
  j["UrlGameAndroid"] = GameConfiguration::UrlGameAndroid();
  j["UrlGameIphone"] = GameConfiguration::UrlGameIphone();
  auto bonus = GameConfiguration::BonusPerGoal();
  j["BonusPerGoal"] = {bonus[0], bonus[1]};
  const auto& e = LanguageManager::instance()->emoticons();
  j["Emoticons"] = {{"timeFrameSeconds", e.timeFrameSeconds}, {"emoPerTimeFrame", e.emoPerTimeFrame},
                    {"delai", e.delai}, {"en", e.en}, {"fr", e.fr}};
  j["HotAndCold"] = json::object();
  // Eight values for each id: the seven changes in a fixed order, then whether the period is hot.
  for (const auto& [id, h] : c.HotAndColdDictionary)
    j["HotAndCold"][std::to_string(id)] = {h.shot, h.pass, h.interception, h.faceoff, h.shotblock, h.shortpass, h.longpass, h.hot};
  j["statistics"] = json::object();
  // The order must match the names array in Expected, which adds the changes by index: 0 is shot,
  // 6 is longpass, and 7 is the hotOrCold flag.
  for (const FigurePtr& f : GameConfiguration::figuresInfos().Values())
    j["statistics"][std::to_string(f->id)] = {f->shot, f->pass, f->interception, f->faceoff, f->shotblock, f->shortpass,
                                              f->longpass, f->hotOrCold};
  return j;
}

// What a key's value from the file makes of a fresh snapshot.
json Expected(const std::string& key, const json& v, json s) {
  // Takes the snapshot by value and returns the changed copy, so the caller's fresh one stays
  // usable. Members missing from the value are left alone here; the fallbacks some of them have
  // are checked in GameConfigurationMembersAndTheirFallbacks.
  if (key == "GameConfiguration") {
    for (auto it = v.begin(); it != v.end(); ++it) s[it.key()] = *it;
  } else if (key == "ArenaConfig") {
    s[key] = json::array();
    for (auto it = v.begin(); it != v.end(); ++it) s[key].push_back({it.key(), *it});
  } else if (key == "BonusPerGoal") {
    // Only the first two numbers count, even if the value holds more.
    s[key] = {v[0], v[1]};
  } else if (key == "Emoticons") {
    for (auto it = v.begin(); it != v.end(); ++it) s[key][it.key()] = *it;
  } else if (key == "HotAndCold") {
    // Same order as the arrays in Snapshot. A member with {"id": 12, "shot": 2, "pass": -1} adds 2
    // at index 0 and -1 at index 1 of figure 12's statistics, and its record becomes 2, -1, five
    // zeros and true, since the sum is 1.
    const char* names[] = {"shot", "pass", "interception", "faceoff", "shotblock", "shortpass", "longpass"};
    for (const auto& member : v) {
      std::string id = std::to_string(member["id"].get<int>());
      json record = json::array();
      int sum = 0;
      for (int i = 0; i < 7; ++i) {
        int change = member.value(names[i], 0);
        record.push_back(change);
        sum += change;
        s["statistics"][id][i] = s["statistics"][id][i].get<int>() + change;
      }
      // A sum of exactly zero is not hot.
      record.push_back(sum > 0);
      // Set for cold figures as well: the flag says that the figure is changed, while the record
      // says in which direction.
      s["statistics"][id][7] = true;
      s["HotAndCold"][id] = record;
    }
  } else {
    s[key] = v;
  }
  return s;
}

// A device of its own with the game's data, the real catalogue and a localisation service.
struct Fresh {
  // The order of the members matters: the device exists before its scope opens, and destruction in
  // reverse order closes the scope before the device goes.
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  RecordedLinks links;
  Fresh() {
    // The root comes first, because GetFigures without an argument reads the catalogue from the
    // resources.
    h->resources().SetRoot(HOCKEY_DATA_DIR);
    links.Install();
    GameConfiguration::GetFigures();
    engine::GameObject::Create("Languages")->AddComponent<LanguageManager>();
  }
};

TEST(RemoteConfigurationTest, EveryTitleDataKeyTakesItsValueIsLeftAloneWhenAbsentAndRefusesABadValue) {
  // Three passes for each key: applying all the others must leave its settings alone, its own
  // value must give exactly the expected snapshot, and bad values must then change nothing.
  const json file = ReadTitleData();
  ASSERT_TRUE(file.is_object());
  std::set<std::string> fileKeys, handled;
  // Keys whose owners live above the match model: the leagues, the shop, the locker, the
  // challenges and the achievements.
  const std::set<std::string> others = {"StepCups", "SingleBuyPacksList", "LogoShopRotatorConfig", "MostWantedPlayers"};
  for (auto it = file.begin(); it != file.end(); ++it)
    if (!others.count(it.key()) && it.key().rfind("Challenge", 0) != 0 && it.key().rfind("Achievement", 0) != 0)
      fileKeys.insert(it.key());
  for (const auto& [key, setter] : Setters()) handled.insert(key);
  // Equality works both ways: a key added to the file without a setter fails here, and so does a
  // setter whose key is not in the file.
  EXPECT_EQ(fileKeys, handled) << "the title data holds every key of the configuration and no other";

  // Bad values; the plain texts have none.
  const std::map<std::string, std::vector<std::string>> bad = {
      {"GameConfiguration", {"{", R"({"gameMaxDuration": "long"})", R"({"gameTurnDurationInSeconds": 20.5})", "[1]"}},
      {"ArenaConfig", {R"({"arena1": 1.5})", "[]"}},
      {"CenterPlayers", {"[1, -2]", R"(["20"])", "20"}},
      {"EditionToHide", {R"(["dGold", 3])", R"("dGold")"}},
      {"RankingGameAIName", {R"({"a": 1})", "[null]"}},
      {"GameMessagesDuration", {R"("2")", "two"}},
      {"BonusPerGoal", {"[7]", "[]", R"([1, "x"])", "{}"}},
      {"Emoticons", {R"({"en": "hi"})", "[]"}},
      {"HotAndCold", {R"({"a": {"id": 104, "shot": 1}, "b": {"id": 22, "pass": "x"}})", R"({"a": 3})", "[]"}},
  };

  for (const auto& [key, setter] : Setters()) {
    SCOPED_TRACE(key);
    const json& value = file.at(key);
    // A separate device for each key, so no setting carries over from the key before.
    Fresh f;
    const json fresh = Snapshot();
    const json expected = Expected(key, value, fresh);
    // Guards the checks below: if the file's value equalled the default, a setter that did nothing
    // would pass them.
    ASSERT_NE(expected, fresh) << "the file's value differs from the default";

    // Absent: every other key is applied, this key's settings keep their values.
    for (const auto& [other, otherSetter] : Setters()) {
      // The setters run in table order, with the key under test left out.
      if (other != key) {
        ASSERT_TRUE(otherSetter(AsText(file.at(other)))) << other;
      }
    }
    json others = Snapshot();
    for (auto it = fresh.begin(); it != fresh.end(); ++it) {
      // Only settings this key would change are compared, as the others have just been applied.
      // The statistics are left out of this comparison.
      if (expected[it.key()] != *it && it.key() != "statistics") {
        EXPECT_EQ(others[it.key()], *it) << it.key();
      }
    }

    // A second device with untouched defaults, which becomes the current one. The expected
    // snapshot was computed from the first device, so the two must start out equal.
    Fresh g;
    EXPECT_TRUE(setter(AsText(value)));
    EXPECT_EQ(Snapshot(), expected);
    EXPECT_EQ(g.h.capture().Count(LogLevel::Error, "Title data"), 0);

    auto badValues = bad.find(key);
    // Keys read as plain text accept any string, so the part about refusals does not apply to
    // them.
    if (badValues == bad.end()) continue;
    for (const std::string& b : badValues->second) {
      // Emptied for each value, so the error line found below belongs to this value and not to an
      // earlier one.
      g.h.capture().Clear();
      EXPECT_FALSE(setter(b)) << b;
      // Compared with the state after the good value, so a refusal may neither apply a part nor
      // fall back to the defaults. In the first bad HotAndCold value, member "a" is sound and "b"
      // is not, and the change of "a" must not remain.
      EXPECT_EQ(Snapshot(), expected) << b << ": nothing changes";
      EXPECT_TRUE(g.h.capture().Contains(LogLevel::Error, "\"" + key + "\"")) << b << ": the line names the key";
    }
  }
}

class ConfigurationTest : public MatchTest {};

TEST_F(ConfigurationTest, GameConfigurationMembersAndTheirFallbacks) {
  // The value to apply and the four settings expected after it.
  struct Case {
    std::string value;
    float turn, placing;
    int random;
    bool redeem;
  };
  // An absent placing time becomes the turn time plus 5: 20 gives 25, and an untouched 30 gives
  // 35. An absent gameMatchMakingRandom becomes 5 and an absent redeemCodeUsed becomes true; when
  // given, any number other than 0, such as the 2 here, reads as true.
  const Case cases[] = {
      {R"({"gameTurnDurationInSeconds": 20})", 20, 25, 5, true},
      {R"({"redeemCodeUsed": 0})", 30, 35, 5, false},
      {R"({"redeemCodeUsed": 2, "gameMatchMakingRandom": 8})", 30, 35, 8, true},
      {R"({"gameTurnDurationInSeconds": 20, "placingTurnDurationInSeconds": 40})", 20, 40, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Start values chosen to reveal the fallbacks: 9 is in no row and the redeem flag is the
    // opposite of the expected one, so a setting that is merely left alone shows up.
    GameConfiguration::gameTurnDurationInSeconds(30);
    GameConfiguration::gameMatchMakingRandom(9);
    GameConfiguration::UsedRedeem(!c.redeem);
    GameConfiguration::gameMaxDurationInSeconds(111);
    ASSERT_TRUE(GameConfiguration::SetConfiguration(c.value));
    EXPECT_EQ(GameConfiguration::gameTurnDurationInSeconds(), c.turn);
    EXPECT_EQ(GameConfiguration::placingTurnDurationInSeconds(), c.placing);
    EXPECT_EQ(GameConfiguration::gameMatchMakingRandom(), c.random);
    EXPECT_EQ(GameConfiguration::UsedRedeem(), c.redeem);
    EXPECT_EQ(GameConfiguration::gameMaxDurationInSeconds(), 111) << "an absent member keeps its setting";
  }
  ASSERT_TRUE(GameConfiguration::SetConfiguration(R"({"gameMaxDuration": 240, "gameBeforeAIStartInSeconds": 90})"));
  auto lines = h.capture().Entries(LogLevel::Info);
  ASSERT_GE(lines.size(), 2u);
  // Counted from the end, because the rows above have logged lines of their own. The order shows
  // that the duration is applied before the wait for the AI.
  EXPECT_EQ(lines[lines.size() - 2].message, "gameMaxDuration:240");
  EXPECT_EQ(lines.back().message, "gameBeforeAIStartInSeconds:90");
  // None of the values above names the bonus, so it still has its default.
  EXPECT_EQ(GameConfiguration::BonusPerGoal(), (std::array<int, 2>{0, 0}));
  // Three numbers are accepted, but the third is dropped.
  ASSERT_TRUE(GameConfiguration::SetBonusPerGoal("[2, 5, 9]"));
  EXPECT_EQ(GameConfiguration::BonusPerGoal(), (std::array<int, 2>{2, 5}));
}

TEST_F(ConfigurationTest, HotAndColdChangesTheStatisticsOnceAndKeepsThemWhenAValueFails) {
  auto twelve = MakeFigure(12, FigureType::FORWARD, "Twelve");
  twelve->shot = 3;
  twelve->pass = 4;
  auto thirteen = MakeFigure(13, FigureType::DEFENDER, "Thirteen");
  thirteen->interception = 2;
  // Placed directly in the catalogue with known statistics, so the sums below can be worked out by
  // hand.
  GameConfiguration::figuresInfos().Set(12, twelve);
  GameConfiguration::figuresInfos().Set(13, thirteen);

  // Figure 12 goes from shot 3 and pass 4 to 5 and 3; figure 13 loses its interception of 2 and
  // gains one shot. "again" repeats id 12 and is ignored because "up" stands first in the text. A
  // reader that sorted the members by name would meet "again" first and end with a shot of 8.
  ASSERT_TRUE(GameConfiguration::HotAndCold(R"({
    "up": {"id": 12, "shot": 2, "pass": -1},
    "down": {"id": 13, "interception": -2, "shot": 1},
    "none": {"id": 0, "shot": 3},
    "unknown": {"id": 99, "shot": 3},
    "again": {"id": 12, "shot": 5}})"));
  // A reference to the live dictionary, so the size check after the failed value sees the current
  // state.
  const auto& dictionary = GameConfiguration::instance().HotAndColdDictionary;
  ASSERT_EQ(dictionary.size(), 2u);
  EXPECT_EQ(twelve->shot, 5);
  EXPECT_EQ(twelve->pass, 3);
  EXPECT_TRUE(twelve->hotOrCold);
  EXPECT_TRUE(dictionary.at(12).hot) << "sum 1";
  EXPECT_FALSE(dictionary.at(13).hot) << "sum -1: cold";
  EXPECT_EQ(thirteen->interception, 0);
  // Id 0 is skipped without a warning, which is why three ignored members give only two lines.
  EXPECT_EQ(h.capture().Count(LogLevel::Warning, "\"HotAndCold\""), 2) << "the unknown id and the repeated one";

  // A value that fails half-way keeps the period's changes and the statistics as they were.
  EXPECT_FALSE(GameConfiguration::HotAndCold(R"({"a": {"id": 13, "shot": 4}, "b": {"id": 12, "pass": 2.5}})"));
  EXPECT_EQ(dictionary.size(), 2u);
  // Member "a" is valid by itself and would have made this 5. It stays 1 because the values are
  // checked before any statistic is touched.
  EXPECT_EQ(thirteen->shot, 1);
  EXPECT_EQ(twelve->pass, 3);
  // A change that leaves the statistic's range changes nothing either.
  EXPECT_FALSE(GameConfiguration::HotAndCold(R"({"a": {"id": 13, "shot": 2147483647}})"));
  // The shot is 1 already, and adding 2147483647 would pass the largest 32-bit int.
  EXPECT_EQ(thirteen->shot, 1);
}

TEST_F(ConfigurationTest, EditionsToHideBySeasonOrEditionAndThePlayersOwnList) {
  struct Record {
    uint32_t id;
    int season;
    std::string edition;
  };
  // Refills the catalogue for each row, since hiding moves figures out of it.
  auto load = [](const std::vector<Record>& records) {
    GameConfiguration::figuresInfos().Clear();
    for (const Record& s : records) {
      auto f = MakeFigure(s.id, FigureType::FORWARD);
      f->season = s.season;
      f->edition = s.edition;
      GameConfiguration::figuresInfos().Set(s.id, f);
    }
  };
  // Chosen for near misses: the same edition in two spellings, seasons 3 and 13 that share a
  // digit, and figures without an edition.
  const std::vector<Record> catalogue = {{1, 3, ""}, {2, 3, "dGold"}, {3, 4, "DGOLD"}, {4, 4, ""}, {5, 13, "dFrost"}};
  struct Case {
    std::string general, player;
    std::vector<uint32_t> hidden;
  };
  // In the first row "S3" hides 1 and 2, and "dGold" adds 3 whatever its case. "s13" must not
  // touch season 3, and texts that are neither a season nor a known edition hide nothing. A
  // readable list of the player replaces the general one, even when it is empty; an unreadable one
  // leaves the general list in force.
  const Case cases[] = {
      {R"(["S3", "dGold"])", "", {1, 2, 3}},
      {R"(["s13"])", "", {5}},
      {R"(["season", "d", "x4"])", "", {}},
      {R"(["S3"])", "[]", {}},
      {R"(["S3"])", R"(["dfrost"])", {5}},
      {R"(["S3"])", "not json", {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.general + " / " + c.player);
    load(catalogue);
    ASSERT_TRUE(GameConfiguration::SetEditionToHide(c.general));
    GameConfiguration::SetEditionToHideUser(c.player);
    // The flag depends only on the player's text being there, so "not json" counts as a custom
    // list although the general one is used.
    EXPECT_EQ(GameConfiguration::IsCustomEditionToHide(), !c.player.empty());
    GameConfiguration::HideEditionToUser();
    std::vector<uint32_t> hidden = GameConfiguration::HiddenFigures().Keys();
    // Sorted first, so the comparison does not depend on the order in which the hidden figures are
    // kept.
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hidden, c.hidden);
    // Each figure is either in the catalogue or hidden: nothing is lost and nothing is held twice.
    EXPECT_EQ(GameConfiguration::figuresInfos().Count() + hidden.size(), catalogue.size());
  }
  // A second pass without a new catalogue does not bring hidden figures back.
  load(catalogue);
  GameConfiguration::SetEditionToHideUser("");
  GameConfiguration::SetEditionToHide(R"(["S3"])");
  GameConfiguration::HideEditionToUser();
  GameConfiguration::HideEditionToUser();
  // The second pass finds nothing of season 3 left to hide and starts its own list, so the hidden
  // set is empty while 1 and 2 are still missing from the catalogue.
  EXPECT_TRUE(GameConfiguration::HiddenFigures().Keys().empty());
  EXPECT_EQ(GameConfiguration::figuresInfos().Keys(), (std::vector<uint32_t>{3, 4, 5}));

  // A downloaded catalogue leaves out the editions in force before anything is stored.
  GameConfiguration::figuresInfos().Clear();
  GameConfiguration::GetFigures(R"({"figures": [{"id": 1, "season": 3}, {"id": 2, "season": 4}, {"id": 3, "season": 3}]})");
  // "S3" is still in force from above, so ids 1 and 3 are dropped and only season 4 remains. The
  // total counts the figures kept, not those downloaded.
  EXPECT_EQ(GameConfiguration::figuresInfos().Keys(), std::vector<uint32_t>{2});
  EXPECT_EQ(GameConfiguration::totalFigureCount(), 1);
}

TEST_F(ConfigurationTest, SettingsWithTheirOwnReadsAndWrites) {
  testing_support::TempFolder folder;
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // read.
  std::ofstream(folder / "swearWords.txt") << "alpha,beta";
  h->resources().SetRoot(folder.path());
  EXPECT_EQ(GameConfiguration::SwearWords(), "alpha,beta") << "the resource while the setting is empty";
  GameConfiguration::SetSwearWords("gamma");
  EXPECT_EQ(GameConfiguration::SwearWords(), "gamma");

  auto& settings = h->settings();
  // Written past GameConfiguration, to show that the getter reads the stored setting.
  settings.SetString("UrlToCheckConnection", "https://stored.example.com/");
  EXPECT_EQ(GameConfiguration::UrlToCheckConnection(), "https://stored.example.com/");
  settings.DeleteKey("UrlToCheckConnection");
  EXPECT_EQ(GameConfiguration::UrlToCheckConnection(), "https://www.example.com/") << "the setting became the default";
  // Changes only the value held in memory, which the getter uses while nothing is stored.
  GameConfiguration::SetUrlToCheckConnection("https://title.example.com/");
  EXPECT_EQ(GameConfiguration::UrlToCheckConnection(), "https://title.example.com/");
  EXPECT_FALSE(settings.HasKey("UrlToCheckConnection")) << "the title data does not reach the stored setting";
  // The overload with an argument is the one that writes the stored setting.
  GameConfiguration::UrlToCheckConnection("https://own.example.com/");
  EXPECT_EQ(settings.GetString("UrlToCheckConnection"), "https://own.example.com/");

  GameConfiguration::seedNumber(41);
  // The order matters: 41 has to be set before the fixed seed is switched on, because from then on
  // the setter ignores new numbers.
  GameConfiguration::manualSeedNumber(true);
  GameConfiguration::seedNumber(42);
  EXPECT_EQ(GameConfiguration::seedNumber(), 41) << "ignored while the fixed seed is on";
}

TEST_F(ConfigurationTest, SceneValuesComeWithTheComponent) {
  h->resources().SetRoot(HOCKEY_DATA_DIR);
  EXPECT_EQ(GameConfiguration::gameMaxPoints(), 3) << "a match ends at 3 goals";
  EXPECT_EQ(GameConfiguration::ownerColor(), "5EA9E2");
  EXPECT_EQ(GameConfiguration::proxyColor(), "C84D4D");

  // Here each member stands alone, unlike the title-data setters, which refuse a whole value for
  // one bad member. The wrong type logs an error and the unknown name a warning, while the other
  // two still take effect.
  GameConfiguration::instance().ApplySceneSettings(
      {{"gameMaxPoints", "five"}, {"noSuchSetting", 1}, {"localTestMode", true}, {"BonusPerGoal", {4, 6}}});
  EXPECT_EQ(GameConfiguration::gameMaxPoints(), 3);
  EXPECT_TRUE(GameConfiguration::localTestMode());
  EXPECT_EQ(GameConfiguration::BonusPerGoal(), (std::array<int, 2>{4, 6}));
  EXPECT_TRUE(h.capture().Contains(LogLevel::Error, "\"gameMaxPoints\""));
  EXPECT_TRUE(h.capture().Contains(LogLevel::Warning, "\"noSuchSetting\""));
}

TEST_F(ConfigurationTest, PositionNamesAreSeenFromEachEnd) {
  h->resources().SetRoot(HOCKEY_DATA_DIR);
  // Without a language service the key itself is returned, so a caller gets a non-empty text in
  // either case.
  EXPECT_EQ(GameConfiguration::GetBoardPositionName(BoardPosition::PROXY_DEFENDER_1), "global_positionName_rightDefense")
      << "no texts loaded yet";
  auto* languages = engine::GameObject::Create("Languages")->AddComponent<LanguageManager>();
  // The texts are there only after the new component has had a frame.
  h.StepFrame();
  EXPECT_EQ(GameConfiguration::GetBoardPositionName(BoardPosition::PROXY_DEFENDER_1),
            languages->GetText("global_positionName_rightDefense"));
  // The two ends face each other, so the numbering runs in opposite directions: the owner's
  // forward 1 and the opponent's forward 3 are the same wing, each from his own end.
  EXPECT_EQ(GameConfiguration::GetBoardPositionName(BoardPosition::OWNER_FORWARD_1),
            GameConfiguration::GetBoardPositionName(BoardPosition::PROXY_FORWARD_3));
  EXPECT_EQ(GameConfiguration::GetBoardPositionName(BoardPosition::FACE_OFF), "");
  // A missing text would come back as its key, so a name that differs from the key proves that the
  // position has one.
  for (const auto& [position, key] : GameConfiguration::boardPositionNames())
    EXPECT_NE(GameConfiguration::GetBoardPositionName(position), key) << key << " has a text";
}

TEST_F(ConfigurationTest, RealtimeSettingsAndTheTitleDataRequest) {
  // A reference to the live settings, so the checks below see each change without fetching them
  // again.
  auto& client = engine::net::RealtimeSettings::Current();
  ASSERT_TRUE(GameConfiguration::SetPhotonConfig(R"({"QuickResends": 4, "NetworkStatisticsEnabled": 1, "CrcCheckEnabled": 0})"));
  EXPECT_EQ(client.quickResends, 4);
  EXPECT_TRUE(client.networkStatisticsEnabled);
  // NetworkStatisticsEnabled switches on two client settings, this one included. The 1 and 0 are
  // read as true and false.
  EXPECT_TRUE(client.trafficStatsEnabled);
  EXPECT_FALSE(client.crcEnabled);
  EXPECT_EQ(client.sendRate, 20) << "absent members stay";
  EXPECT_EQ(links.photonConfigurationShown, 1);
  EXPECT_FALSE(GameConfiguration::SetPhotonConfig(R"({"SendRate": "fast", "QuickResends": 9})"));
  // The unreadable SendRate refuses the whole value, so the sound 9 beside it is not taken, and
  // the configuration is not shown a second time.
  EXPECT_EQ(client.quickResends, 4);
  EXPECT_EQ(links.photonConfigurationShown, 1);

  // This only sends the request. RecordedLinks keeps the key and the callback, and the test plays
  // the backend by calling the callback itself.
  GameConfiguration::GetRemoteConfig();
  ASSERT_EQ(links.titleDataRequests.size(), 1u);
  EXPECT_EQ(links.titleDataRequests[0].first, std::optional<std::string>("GameConfiguration"));
  links.titleDataRequests[0].second(
      {{"GameConfiguration", R"({"gameMaxDuration": 200, "gameTurnDurationInSeconds": 12, "redeemCodeUsed": 0})"}});
  EXPECT_EQ(GameConfiguration::gameMaxDurationInSeconds(), 200);
  EXPECT_EQ(GameConfiguration::gameTurnDurationInSeconds(), 12);
  // The answer holds redeemCodeUsed 0, but this path does not read it, although SetConfiguration
  // would.
  EXPECT_TRUE(GameConfiguration::UsedRedeem()) << "only the clock, the wait and the turn time";
  // The fallback of turn time plus 5 is not applied on this path either; it would give 17.
  EXPECT_EQ(GameConfiguration::placingTurnDurationInSeconds(), 30);
}

TEST_F(ConfigurationTest, AFailedDownloadFallsBackToTheResource) {
  h->resources().SetRoot(std::string(HOCKEY_TEST_DATA) + "/catalogue");
  // An address on this machine where no server is expected, so the request fails without needing a
  // network.
  const std::string address = "http://127.0.0.1:1/teamLogos.json";
  GameConfiguration::instance().OnGetTeamLogosDownloadURLSuccess(address);
  EXPECT_TRUE(h.capture().Contains(LogLevel::Warning, "Endpoint URL Recieved: " + address));
  // The download ends some frames later, so frames are run until the logos appear. The limit of
  // ten seconds turns a hang into a failed check, and the steady clock is not moved by changes of
  // the system time.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (GameConfiguration::teamLogos().empty() && std::chrono::steady_clock::now() < until) {
    h.StepFrame();
    // A short pause gives the request time to progress instead of spinning through frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // This entry comes from the catalogue folder set as the root, which shows that the resource
  // replaced the failed answer.
  EXPECT_EQ(GameConfiguration::teamLogos(), (std::map<std::string, std::string>{{"Alpha Club", "shield_abc"}}));
  bool warned = false;
  // The "Endpoint" line ends with the same address and is also a warning, so it is excluded by its
  // beginning. The line sought has an error text, a space and then the address.
  for (const auto& e : h.capture().Entries(LogLevel::Warning))
    warned = warned || (e.message.size() > address.size() && e.message.ends_with(" " + address) &&
                        e.message.rfind("Endpoint", 0) != 0);
  EXPECT_TRUE(warned) << "the request's error and the address";
}

}  // namespace
