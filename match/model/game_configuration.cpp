/*
 * Keeps the game's tunable settings in one component, reached through instance(), which creates it
 * when there is none. Awake fills the fields from a scene resource and the local configuration;
 * later, title data arriving as text under a key overrides them through SetTitleValue, which
 * checks a value whole before writing it. Figures, team colours and logos live in FigureCatalogue,
 * to which the catalogue methods pass their calls. HotAndCold alters figures of that catalogue, so
 * they must be loaded before it runs. The download methods fetch catalogue text over HTTP and turn
 * to a resource when the request fails.
 */
#include "match/model/game_configuration.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <variant>

#include "framework/services/language_manager.h"
#include "match/model/catalogue.h"
#include "match/model/model_links.h"
#include "match/model/text.h"
#include "platform/engine/device.h"
#include "platform/net/http_client.h"
#include "platform/net/realtime_settings.h"
#include "platform/services/local_configuration.h"

namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Fetched from the current device rather than kept in a static variable, so which component
// instance() returns depends on the device that is current at the call.
struct InstanceSlot {
  engine::Ref<GameConfiguration> instance;
};

constexpr const char* kDefaultUrlToCheckConnection = "https://www.example.com/";
constexpr const char* kSceneSettingsResource = "Settings/GameConfiguration";

bool IsInt32(const json& v) {
  // True for signed and unsigned integers alike, but not for a number written with a fraction: 5
  // passes, 5.0 does not.
  if (!v.is_number_integer()) return false;
  // Large unsigned values must be compared as unsigned. Read as int64_t, 18446744073709551615
  // would wrap to -1 and pass the range test below.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  auto n = v.get<int64_t>();
  return n >= INT32_MIN && n <= INT32_MAX;
}

// The text parsed as JSON keeping member order; none (with the error line) when it is not JSON.
std::optional<ojson> ParseValue(const std::string& key, const std::string& text) {
  // With exceptions turned off, a parse failure comes back as a discarded value, which the next
  // line turns into an empty result.
  ojson j = ojson::parse(text, nullptr, false);
  if (j.is_discarded()) {
    engine::LogError("Title data \"" + key + "\" ignored: its value is not JSON");
    return std::nullopt;
  }
  return j;
}

// Logs only. The promise that the settings are unchanged holds because callers return before their
// first write, so a new caller must refuse before it changes anything.
void Refuse(const std::string& key, const std::string& why) {
  engine::LogError("Title data \"" + key + "\" ignored: " + why + "; the settings are unchanged");
}

// A JSON object whose every member is a 32-bit integer, in member order.
std::optional<std::vector<std::pair<std::string, int>>> ReadIntegerObject(const std::string& key,
                                                                          const std::string& text) {
  // All or nothing: the first member that fails ends the read with none, so no caller sees half an
  // object. An empty object is valid and gives an empty list, which is not the same as none.
  auto j = ParseValue(key, text);
  if (!j) return std::nullopt;
  if (!j->is_object()) {
    Refuse(key, "it needs a JSON object of integers");
    return std::nullopt;
  }
  std::vector<std::pair<std::string, int>> out;
  for (auto it = j->begin(); it != j->end(); ++it) {
    if (!IsInt32(*it)) {
      Refuse(key, "the member \"" + it.key() + "\" is not an integer");
      return std::nullopt;
    }
    out.emplace_back(it.key(), it->get<int>());
  }
  return out;
}

// A missing name gives none rather than 0, so callers can tell "not sent" from "sent as zero" and
// choose between keeping a setting and using a default.
std::optional<int> Member(const std::vector<std::pair<std::string, int>>& values, const std::string& name) {
  for (const auto& [k, v] : values)
    if (k == name) return v;
  return std::nullopt;
}

std::optional<std::vector<std::string>> ReadTextList(const std::string& key, const std::string& text) {
  auto j = ParseValue(key, text);
  if (!j) return std::nullopt;
  if (!j->is_array()) {
    Refuse(key, "it needs a JSON list of texts");
    return std::nullopt;
  }
  // Collected in a local list, so one entry of the wrong kind discards the entries already read.
  // An empty JSON list yields an empty list, not none.
  std::vector<std::string> out;
  for (const auto& e : *j) {
    if (!e.is_string()) {
      Refuse(key, "an entry of the list is not a text");
      return std::nullopt;
    }
    out.push_back(e.get<std::string>());
  }
  return out;
}

// Text that is not JSON gives a discarded value without a log line. It fails is_array() like any
// other wrong kind, so the caller needs just one check.
json ParseText(const std::string& text) { return json::parse(text, nullptr, false); }

// The seven statistics a hot-and-cold member may change, with their figure fields.
struct StatisticField {
  // The JSON member name that HotAndCold looks up for this statistic.
  const char* name;
  int Figure::*field;
  int HotAndColdFigure::*change;
};
// The order matters: HotAndCold fills its deltas by index in this table and passes them by
// position to the HotAndColdFigure constructor. Reordering or adding a row means changing that
// constructor call and the array size there too.
constexpr StatisticField kStatistics[] = {
    {"shot", &Figure::shot, &HotAndColdFigure::shot},
    {"pass", &Figure::pass, &HotAndColdFigure::pass},
    {"interception", &Figure::interception, &HotAndColdFigure::interception},
    {"faceoff", &Figure::faceoff, &HotAndColdFigure::faceoff},
    {"shotblock", &Figure::shotblock, &HotAndColdFigure::shotblock},
    {"shortpass", &Figure::shortpass, &HotAndColdFigure::shortpass},
    {"longpass", &Figure::longpass, &HotAndColdFigure::longpass},
};

}  // namespace

HotAndColdFigure::HotAndColdFigure(int id_, int shot_, int pass_, int interception_, int faceoff_, int shotblock_,
                                   int shortpass_, int longpass_)
    : id(id_),
      shot(shot_),
      pass(pass_),
      interception(interception_),
      faceoff(faceoff_),
      shotblock(shotblock_),
      shortpass(shortpass_),
      longpass(longpass_) {
  // Summed in 64 bits, since seven int values can exceed the int range. Starting with
  // int64_t{shot} makes each following addition 64-bit as well.
  int64_t sum = int64_t{shot} + pass + interception + faceoff + shotblock + shortpass + longpass;
  // Only the sign of the total counts, and zero is not hot: shot +3 with pass -3 gives 0, so hot
  // is false; shot +3 with pass -2 gives 1, so it is true.
  hot = sum > 0;
}

// ---------------------------------------------------------------- instance and settings

GameConfiguration& GameConfiguration::instance() {
  // This method does not fill the slot itself; Awake does, on the component added below. When the
  // slot has no live component, a new object is made and kept across scene loads.
  auto& slot = engine::Device::Current().Get<InstanceSlot>();
  if (GameConfiguration* c = slot.instance.Get()) return *c;
  engine::GameObject* g = engine::GameObject::Create("GameConfiguration");
  engine::DontDestroyOnLoad(g);
  return *g->AddComponent<GameConfiguration>();
}

void GameConfiguration::Awake() {
  // The slot is filled before anything else, so code reached later in Awake that calls instance()
  // finds this component instead of creating a second one.
  engine::Device::Current().Get<InstanceSlot>().instance = engine::Ref<GameConfiguration>(this);
  // Without the resource the fields keep their initial values.
  if (auto scene = engine::Device::Current().resources().LoadJson(kSceneSettingsResource)) ApplySceneSettings(*scene);
  // The fixed test account is a local setting of the developer's device, never a scene value.
  const auto& local = engine::services::LocalConfiguration::Current();
  _playfabUseCustomAccount = local.playfabUseCustomAccount;
  _playfabCustomAccount = local.playfabCustomAccount;
}

// Generates a getter and a setter of the same name, told apart by the parameter. Both go through
// instance(), so even a read can create the component. Values are stored without any range check.
#define GAME_SETTING(Type, Name, field)                                        \
  Type GameConfiguration::Name() { return instance().field; }                  \
  void GameConfiguration::Name(Type value) { instance().field = value; }
// The text form returns a copy, so the caller's string stays unaffected by later changes to the
// setting.
#define GAME_TEXT_SETTING(Name, field)                                         \
  std::string GameConfiguration::Name() { return instance().field; }           \
  void GameConfiguration::Name(const std::string& value) { instance().field = value; }

GAME_SETTING(bool, logEnabled, _logEnabled)
GAME_SETTING(bool, fastTestMode, _fastTestMode)
GAME_SETTING(bool, localTestMode, _localTestMode)
GAME_SETTING(bool, playfabUseCustomAccount, _playfabUseCustomAccount)
GAME_TEXT_SETTING(playfabCustomAccount, _playfabCustomAccount)
GAME_SETTING(bool, matchMakingPrivate, _matchMakingPrivate)
GAME_SETTING(int, matchMakingPrivateRoom, _matchMakingPrivateRoom)
GAME_SETTING(bool, manualSeedNumber, _manualSeedNumber)
GAME_SETTING(int, gameMaxPoints, _gameMaxPoints)
GAME_SETTING(float, gameMaxDurationInSeconds, _gameMaxDuration)
GAME_SETTING(float, gameTurnDurationInSeconds, _gameTurnDurationInSeconds)
GAME_SETTING(float, placingTurnDurationInSeconds, _placingTurnDurationInSeconds)
GAME_SETTING(float, minimumGameTurnDuration, _minimumGameTurnDuration)
GAME_SETTING(float, gameBeforeAIStartInSeconds, _gameBeforeAIStartInSeconds)
GAME_SETTING(int, gameMatchMakingRandom, _gameMatchMakingRandom)
GAME_SETTING(float, timeLeftBeforeApplyingPenality, _timeLeftBeforeApplyingPenality)
GAME_SETTING(float, peerTurnGraceInSeconds, _peerTurnGraceInSeconds)
GAME_SETTING(bool, UsedRedeem, _usedRedeem)
GAME_TEXT_SETTING(GameVersion, _gameVersion)
GAME_TEXT_SETTING(UrlGameIphone, _urlGameIphone)
GAME_TEXT_SETTING(UrlGameAndroid, _urlGameAndroid)
GAME_SETTING(int, DisconnectingInactivitiesInMenuInSeconds, _disconnectingInactivitiesInMenuInSeconds)
GAME_SETTING(int, DisconnectingInactivitiesInGameInSeconds, _disconnectingInactivitiesInGameInSeconds)
GAME_SETTING(float, gameTurnDurationPenality, _gameTurnDurationPenality)
GAME_TEXT_SETTING(ownerColor, _ownerColor)
GAME_TEXT_SETTING(proxyColor, _proxyColor)
GAME_SETTING(int, DisconnectPunishment, _disconnectPunishment)

#undef GAME_SETTING
#undef GAME_TEXT_SETTING

std::string GameConfiguration::reedemCodeUrl() {
  // An empty setting means "derive it from the backend address". The derived address is built at
  // each call and not stored, so setting an empty text brings it back. It ends in "code=", ready
  // for the code to be appended.
  const std::string& setting = instance()._reedemCodeUrl;
  if (!setting.empty()) return setting;
  return engine::services::LocalConfiguration::Current().backendUrl + "/Redeem?code=";
}
void GameConfiguration::reedemCodeUrl(const std::string& value) { instance()._reedemCodeUrl = value; }

int GameConfiguration::seedNumber() { return instance()._seedNumber; }
// Ignored while _manualSeedNumber is on: with a manual seed of 42, seedNumber(7) leaves 42. To
// replace a manual seed from code, turn the flag off first.
void GameConfiguration::seedNumber(int value) {
  GameConfiguration& c = instance();
  if (!c._manualSeedNumber) c._seedNumber = value;
}

std::array<int, 2> GameConfiguration::BonusPerGoal() { return instance()._bonusPerGoal; }
void GameConfiguration::BonusPerGoal(const std::array<int, 2>& value) { instance()._bonusPerGoal = value; }

// Words set by the scene or title data win. Otherwise the "swearWords" resource is loaded again at
// each call, and a missing resource gives an empty text.
std::string GameConfiguration::SwearWords() {
  const std::string& setting = instance()._swearWords;
  if (!setting.empty()) return setting;
  auto text = engine::Device::Current().resources().LoadText("swearWords");
  return text ? *text : std::string();
}

void GameConfiguration::SetSwearWordsSetting(const std::string& words) { instance()._swearWords = words; }

// Looks in three places in order: the field, the value stored on the device, then the built-in
// default. A stored value is returned without being copied to the field, while the default is
// copied, so later calls stop at the first check.
std::string GameConfiguration::UrlToCheckConnection() {
  GameConfiguration& c = instance();
  if (!c._urlToCheckConnection.empty()) return c._urlToCheckConnection;
  std::string stored = engine::Device::Current().settings().GetString("UrlToCheckConnection");
  if (!stored.empty()) return stored;
  c._urlToCheckConnection = kDefaultUrlToCheckConnection;
  return c._urlToCheckConnection;
}

// Writes both the field and the device settings, so the value can be found again by a later run.
// An empty value clears both, and the next read then ends at the default.
void GameConfiguration::UrlToCheckConnection(const std::string& value) {
  instance()._urlToCheckConnection = value;
  engine::Device::Current().settings().SetString("UrlToCheckConnection", value);
}

// Members are applied one by one: one of the wrong kind is logged and skipped while the others
// still take effect. Title data differs in that a bad member refuses the whole value.
void GameConfiguration::ApplySceneSettings(const nlohmann::json& values) {
  if (!values.is_object()) {
    engine::LogError("The scene settings of GameConfiguration are not an object; they are not applied");
    return;
  }
  auto wrongKind = [](const std::string& name, const char* kind) {
    engine::LogError("Scene setting \"" + name + "\" of GameConfiguration skipped: it needs " + kind);
  };
  for (auto it = values.begin(); it != values.end(); ++it) {
    const std::string& name = it.key();
    const json& v = *it;
    // The void casts give both branches of the conditional the type void, which wrongKind returns;
    // an assignment alone would not match it.
    auto setBool = [&](bool& field) { v.is_boolean() ? void(field = v.get<bool>()) : wrongKind(name, "true or false"); };
    // Uses IsInt32, so 3.0 and 3000000000 are both refused rather than cut to fit.
    auto setInt = [&](int& field) { IsInt32(v) ? void(field = v.get<int>()) : wrongKind(name, "an integer"); };
    // Accepts integers as well as fractions, so a duration may be written as 90 or 90.5.
    auto setFloat = [&](float& field) { v.is_number() ? void(field = v.get<float>()) : wrongKind(name, "a number"); };
    auto setText = [&](std::string& field) { v.is_string() ? void(field = v.get<std::string>()) : wrongKind(name, "a text"); };
    // Values go straight to the fields, not through the public setters. It matters for seedNumber:
    // a plain json object is walked in key order, manualSeedNumber comes first, and the setter
    // would then drop the seed given beside it.
    if (name == "logEnabled") setBool(_logEnabled);
    else if (name == "fastTestMode") setBool(_fastTestMode);
    else if (name == "localTestMode") setBool(_localTestMode);
    else if (name == "matchMakingPrivate") setBool(_matchMakingPrivate);
    else if (name == "matchMakingPrivateRoom") setInt(_matchMakingPrivateRoom);
    else if (name == "manualSeedNumber") setBool(_manualSeedNumber);
    else if (name == "seedNumber") setInt(_seedNumber);
    else if (name == "gameMaxPoints") setInt(_gameMaxPoints);
    else if (name == "gameMaxDurationInSeconds") setFloat(_gameMaxDuration);
    else if (name == "gameTurnDurationInSeconds") setFloat(_gameTurnDurationInSeconds);
    else if (name == "placingTurnDurationInSeconds") setFloat(_placingTurnDurationInSeconds);
    else if (name == "minimumGameTurnDuration") setFloat(_minimumGameTurnDuration);
    else if (name == "gameBeforeAIStartInSeconds") setFloat(_gameBeforeAIStartInSeconds);
    else if (name == "gameMatchMakingRandom") setInt(_gameMatchMakingRandom);
    else if (name == "timeLeftBeforeApplyingPenality") setFloat(_timeLeftBeforeApplyingPenality);
    else if (name == "peerTurnGraceInSeconds") setFloat(_peerTurnGraceInSeconds);
    else if (name == "UsedRedeem") setBool(_usedRedeem);
    else if (name == "SwearWords") setText(_swearWords);
    else if (name == "BonusPerGoal") {
      // Exactly two entries are needed here, whereas title data accepts a longer list. The size is
      // tested before v[0] and v[1] are read.
      if (v.is_array() && v.size() == 2 && IsInt32(v[0]) && IsInt32(v[1])) _bonusPerGoal = {v[0].get<int>(), v[1].get<int>()};
      else wrongKind(name, "a list of two integers");
    } else if (name == "UrlToCheckConnection") setText(_urlToCheckConnection);
    else if (name == "GameMessageDuration") setFloat(_gameMessageDuration);
    else if (name == "GameVersion") setText(_gameVersion);
    else if (name == "UrlGameIphone") setText(_urlGameIphone);
    else if (name == "UrlGameAndroid") setText(_urlGameAndroid);
    else if (name == "DisconnectingInactivitiesInMenuInSeconds") setInt(_disconnectingInactivitiesInMenuInSeconds);
    else if (name == "DisconnectingInactivitiesInGameInSeconds") setInt(_disconnectingInactivitiesInGameInSeconds);
    else if (name == "gameTurnDurationPenality") setFloat(_gameTurnDurationPenality);
    else if (name == "reedemCodeUrl") setText(_reedemCodeUrl);
    else if (name == "ownerColor") setText(_ownerColor);
    else if (name == "proxyColor") setText(_proxyColor);
    else if (name == "DisconnectPunishment") setInt(_disconnectPunishment);
    else if (name == "CenterPlayers") {
      // Gathered in a local list that replaces CenterPlayers only if all entries hold, so a bad
      // entry leaves the old ids in place. An empty list is valid and clears them.
      std::vector<uint32_t> ids;
      bool ok = v.is_array();
      for (size_t i = 0; ok && i < v.size(); ++i) {
        // The parser marks non-negative integers as unsigned, so -1 fails the first test, and
        // 4294967296 fails the second because it is one above UINT32_MAX.
        ok = v[i].is_number_unsigned() && v[i].get<uint64_t>() <= UINT32_MAX;
        if (ok) ids.push_back(v[i].get<uint32_t>());
      }
      ok ? void(CenterPlayers = std::move(ids)) : wrongKind(name, "a list of figure ids");
    } else if (name == "RankingGameAIName") {
      // Same rule as for the ids: the names are swapped in together or not at all.
      std::vector<std::string> names;
      bool ok = v.is_array();
      for (size_t i = 0; ok && i < v.size(); ++i) {
        ok = v[i].is_string();
        if (ok) names.push_back(v[i].get<std::string>());
      }
      ok ? void(RankingGameAIName = std::move(names)) : wrongKind(name, "a list of texts");
    } else {
      // The custom account settings end up here too if a scene names them, because Awake takes
      // them from the local configuration alone.
      engine::LogWarning("Scene setting \"" + name + "\" of GameConfiguration is not a setting; it is ignored");
    }
  }
}

// ---------------------------------------------------------------- catalogue

FigureDictionary& GameConfiguration::figuresInfos() { return FigureCatalogue::Current().figures; }
FigureDictionary& GameConfiguration::HiddenFigures() { return FigureCatalogue::Current().hiddenFigures; }
std::map<std::string, Color32>& GameConfiguration::teamColors() { return FigureCatalogue::Current().teamColors; }
std::map<std::string, std::string>& GameConfiguration::teamLogos() { return FigureCatalogue::Current().teamLogos; }
const std::map<FigureQuality, Color32>& GameConfiguration::figureColors() { return FigureCatalogue::QualityColors(); }
int GameConfiguration::totalFigureCount() { return FigureCatalogue::Current().totalFigureCount; }

// The special edition colour belongs to this class, so it is handed to the catalogue at each call;
// figureColors() passes no such colour.
Color32 GameConfiguration::QualityColor(FigureQuality quality) {
  return FigureCatalogue::QualityColor(quality, specialEditionColor);
}

// Three overloads feed the catalogue: this one from resources, the next from records already read,
// the last from downloaded text.
void GameConfiguration::GetFigures() {
  FigureCatalogue& catalogue = FigureCatalogue::Current();
  catalogue.Store(*catalogue.ReadResources());
}

void GameConfiguration::GetFigures(const CatalogueRecords& read) { FigureCatalogue::Current().Take(read); }

void GameConfiguration::GetFigures(const std::string& fileSource) {
  // The editions to hide are passed as a function, so the list is worked out when the catalogue
  // asks for it, using the settings in force at that moment.
  FigureCatalogue::Current().LoadDownloaded(fileSource, [] { return GetEditionToHide(); });
}

void GameConfiguration::GetTeamColors(const std::string& source) { FigureCatalogue::Current().LoadTeamColors(source); }
void GameConfiguration::GetTeamLogos(const std::string& source) { FigureCatalogue::Current().LoadTeamLogos(source); }

// ---------------------------------------------------------------- editions to hide

void GameConfiguration::SetEditionToHideUser(const std::string& value) { instance().EditionToHideUser = value; }

// Tests only that the player's text is not empty. Text that is not a valid list still counts as
// custom here, although GetEditionToHide then returns the general list.
bool GameConfiguration::IsCustomEditionToHide() { return !instance().EditionToHideUser.empty(); }

// The player's list replaces the general one and is never merged with it. With a general list of A
// and B, a player text of ["C"] gives just C, and [] gives an empty list.
std::vector<std::string> GameConfiguration::GetEditionToHide() {
  GameConfiguration& c = instance();
  engine::LogError("<color=yellow>GetEditionToHide :" + c.EditionToHideUser + "</color>");
  if (c.EditionToHideUser.empty()) return c.EditionToHide;
  json j = ParseText(c.EditionToHideUser);
  std::vector<std::string> out;
  bool ok = j.is_array();
  for (size_t i = 0; ok && i < j.size(); ++i) {
    ok = j[i].is_string();
    if (ok) out.push_back(j[i].get<std::string>());
  }
  // One entry that is not a text rejects the player's whole list, so ["C", 1] gives the general
  // list and not C.
  if (!ok) {
    engine::LogError("The player's editions to hide are not a JSON list of texts; the general list is used");
    return c.EditionToHide;
  }
  return out;
}

void GameConfiguration::HideEditionToUser() {
  FigureCatalogue& catalogue = FigureCatalogue::Current();
  engine::LogError("<color=yellow>Hide showing section the figures for :" +
                   std::string(IsCustomEditionToHide() ? "True" : "False") + " " +
                   std::to_string(catalogue.figures.Count()) + " </color>");
  // GetEditionToHide decides between the player's list and the general one, so set both before
  // calling this.
  catalogue.HideEditions(GetEditionToHide());
}

// ---------------------------------------------------------------- board positions

const std::map<BoardPosition, std::string>& GameConfiguration::boardPositionNames() {
  // The values are language keys, not display texts. The proxy side mirrors the owner side:
  // forward 1 is the left forward for the owner but the right forward for the proxy, and the
  // defenders swap likewise. Goal and middle forward share their keys.
  static const std::map<BoardPosition, std::string> names = {
      {BoardPosition::OWNER_GOAL, "global_positionName_goaler"},
      {BoardPosition::OWNER_FORWARD_1, "global_positionName_leftForward"},
      {BoardPosition::OWNER_FORWARD_2, "global_positionName_middleForward"},
      {BoardPosition::OWNER_FORWARD_3, "global_positionName_rightForward"},
      {BoardPosition::OWNER_DEFENDER_1, "global_positionName_leftDefense"},
      {BoardPosition::OWNER_DEFENDER_2, "global_positionName_rightDefense"},
      {BoardPosition::PROXY_GOAL, "global_positionName_goaler"},
      {BoardPosition::PROXY_FORWARD_1, "global_positionName_rightForward"},
      {BoardPosition::PROXY_FORWARD_2, "global_positionName_middleForward"},
      {BoardPosition::PROXY_FORWARD_3, "global_positionName_leftForward"},
      {BoardPosition::PROXY_DEFENDER_1, "global_positionName_rightDefense"},
      {BoardPosition::PROXY_DEFENDER_2, "global_positionName_leftDefense"},
  };
  return names;
}

std::string GameConfiguration::GetBoardPositionName(BoardPosition position) {
  auto it = boardPositionNames().find(position);
  // A position without an entry in the table gives an empty text instead of a language lookup.
  if (it == boardPositionNames().end()) return "";
  return MirellFramework::LanguageManager::Text(it->second);
}

// ---------------------------------------------------------------- remote configuration

// ---- one table of the title-data values a setter takes whole

namespace {

using IntegerObject = std::vector<std::pair<std::string, int>>;

// How a value is read and checked.
enum class TitleKind {
  text,           // the value as it stands
  seconds,        // a JSON number
  textList,       // a JSON list of texts
  idList,         // a JSON list of figure ids
  integerObject,  // a JSON object of 32-bit integers, in member order
  integerPair,    // a JSON list of at least two integers, of which the first two count
};

using TitleValue = std::variant<std::string, float, std::vector<std::string>, std::vector<uint32_t>, IntegerObject,
                                std::array<int, 2>>;

// The value read and checked whole; none, with the error line naming the key, when it does not
// hold.
std::optional<TitleValue> ReadTitleValue(TitleKind kind, const std::string& key, const std::string& text) {
  // The three kinds handled in the switch return from it. The others leave through default and
  // share the single parse below.
  switch (kind) {
    // Not parsed at all, so a value such as 1.2 needs no JSON quotes, and any quotes sent become
    // part of the setting.
    case TitleKind::text: return TitleValue(text);
    case TitleKind::textList:
      if (auto list = ReadTextList(key, text)) return TitleValue(std::move(*list));
      return std::nullopt;
    case TitleKind::integerObject:
      if (auto values = ReadIntegerObject(key, text)) return TitleValue(std::move(*values));
      return std::nullopt;
    default: break;
  }
  auto j = ParseValue(key, text);
  if (!j) return std::nullopt;
  if (kind == TitleKind::seconds) {
    // Integers count as numbers too: 4 is stored as 4.0.
    if (j->is_number()) return TitleValue(j->get<float>());
    Refuse(key, "it needs a number of seconds");
    return std::nullopt;
  }
  if (kind == TitleKind::idList) {
    std::vector<uint32_t> ids;
    bool ok = j->is_array();
    for (size_t i = 0; ok && i < j->size(); ++i) {
      const auto& e = (*j)[i];
      ok = e.is_number_unsigned() && e.get<uint64_t>() <= UINT32_MAX;
      if (ok) ids.push_back(e.get<uint32_t>());
    }
    if (ok) return TitleValue(std::move(ids));
    Refuse(key, "it needs a JSON list of figure ids");
    return std::nullopt;
  }
  // Reached by integerPair, the one kind left. A new kind without a branch of its own would also
  // land here and be read as a pair.
  bool ok = j->is_array() && j->size() >= 2;
  // Entries past the second are checked although they are not used: [1,2,3] gives 1 and 2, while
  // [1,2,"x"] is refused.
  for (size_t i = 0; ok && i < j->size(); ++i) ok = IsInt32((*j)[i]);
  if (ok) return TitleValue(std::array<int, 2>{(*j)[0].get<int>(), (*j)[1].get<int>()});
  Refuse(key, "it needs a JSON list of at least two integers");
  return std::nullopt;
}

}  // namespace

bool GameConfiguration::SetTitleValue(const std::string& key, const std::string& text) {
  using C = GameConfiguration;
  // Where a value goes: a member of its kind's type, or a function that applies an object of
  // integers member by member (settings beyond this component's included).
  using Target = std::variant<std::string C::*, float C::*, std::vector<std::string> C::*, std::vector<uint32_t> C::*,
                              IntegerObject C::*, std::array<int, 2> C::*, void (*)(const IntegerObject&)>;
  // The kind and the target must agree, since the kind decides which type the value holds. Pairing
  // seconds with a text field, for example, would compile, but std::get would throw when the entry
  // is used.
  struct Entry {
    const char* key;
    TitleKind kind;
    Target target;
  };
  // Adding a key of an existing kind takes just one row here. The unary plus turns a lambda
  // without captures into a plain function pointer, the last alternative of Target.
  static const Entry kTable[] = {
      {"GameConfiguration", TitleKind::integerObject, +[](const IntegerObject& values) {
         // A member left out keeps its current setting, with three exceptions:
         // gameMatchMakingRandom, placingTurnDurationInSeconds and redeemCodeUsed get a fallback
         // value instead.
         C& c = instance();
         if (auto v = Member(values, "gameMaxDuration")) {
           engine::LogInfo("gameMaxDuration:" + std::to_string(*v));
           c._gameMaxDuration = static_cast<float>(*v);
         }
         if (auto v = Member(values, "gameBeforeAIStartInSeconds")) {
           engine::LogInfo("gameBeforeAIStartInSeconds:" + std::to_string(*v));
           c._gameBeforeAIStartInSeconds = static_cast<float>(*v);
         }
         // Leaving this member out resets the setting to 5, even if it held something else before.
         c._gameMatchMakingRandom = Member(values, "gameMatchMakingRandom").value_or(5);
         // Must stay ahead of the placing duration, whose fallback reads this field. If the object
         // gives 30 here and no placing duration, placing becomes 30 + 5 = 35; in the other order
         // it would use the old turn duration.
         if (auto v = Member(values, "gameTurnDurationInSeconds")) c._gameTurnDurationInSeconds = static_cast<float>(*v);
         if (auto v = Member(values, "disconnectingInactivitiesInMenuInSeconds"))
           c._disconnectingInactivitiesInMenuInSeconds = *v;
         if (auto v = Member(values, "disconnectingInactivitiesInGameInSeconds"))
           c._disconnectingInactivitiesInGameInSeconds = *v;
         if (auto v = Member(values, "placingTurnDurationInSeconds"))
           c._placingTurnDurationInSeconds = static_cast<float>(*v);
         else
           c._placingTurnDurationInSeconds = c._gameTurnDurationInSeconds + 5;
         // Missing counts as true, and only an explicit 0 turns it off: no member gives true, 0
         // gives false, 3 gives true.
         auto redeem = Member(values, "redeemCodeUsed");
         c._usedRedeem = !redeem || *redeem != 0;
         if (auto v = Member(values, "DisconnectPunishment")) c._disconnectPunishment = *v;
       }},
      {"ArenaConfig", TitleKind::integerObject, &C::ArenaConfig},
      {"CenterPlayers", TitleKind::idList, &C::CenterPlayers},
      {"EditionToHide", TitleKind::textList, &C::EditionToHide},
      {"RankingGameAIName", TitleKind::textList, &C::RankingGameAIName},
      {"SwearWords", TitleKind::text, &C::_swearWords},
      {"UrlToCheckConnection", TitleKind::text, &C::_urlToCheckConnection},
      {"GameMessagesDuration", TitleKind::seconds, &C::_gameMessageDuration},
      {"GameVersion", TitleKind::text, &C::_gameVersion},
      {"UrlGameAndroid", TitleKind::text, &C::_urlGameAndroid},
      {"UrlGameIphone", TitleKind::text, &C::_urlGameIphone},
      {"BonusPerGoal", TitleKind::integerPair, &C::_bonusPerGoal},
      {"PhotonConfig", TitleKind::integerObject, +[](const IntegerObject& values) {
         // These values go to the realtime client's settings rather than to this component.
         // Members left out keep what the client already has.
         engine::net::RealtimeSettings& client = engine::net::RealtimeSettings::Current();
         if (auto v = Member(values, "CrcCheckEnabled")) client.crcEnabled = *v != 0;
         if (auto v = Member(values, "QuickResends")) client.quickResends = *v;
         if (auto v = Member(values, "MaxResendsBeforeDisconnect")) client.sentCountAllowance = *v;
         if (auto v = Member(values, "DisconnectTimeout")) client.disconnectTimeout = *v;
         if (auto v = Member(values, "MaximumTransferUnit")) client.maximumTransferUnit = *v;
         // One member drives both flags, so statistics and traffic figures are switched on and off
         // together.
         if (auto v = Member(values, "NetworkStatisticsEnabled")) {
           client.networkStatisticsEnabled = *v != 0;
           client.trafficStatsEnabled = client.networkStatisticsEnabled;
         }
         if (auto v = Member(values, "SendRate")) client.sendRate = *v;
         if (auto v = Member(values, "SendRateOnSerialize")) client.sendRateOnSerialize = *v;
         // Called last, so the hook sees the new settings. It runs after each accepted object,
         // even one with none of the members above, and is skipped when no hook is set.
         if (auto& show = ModelLinks::Current().showPhotonConfiguration) show();
       }},
  };
  const Entry* entry = nullptr;
  for (const Entry& e : kTable)
    if (key == e.key) entry = &e;
  // An unknown key returns false without a log line, unlike a refused value, which ReadTitleValue
  // reports.
  if (!entry) return false;
  // The value is read and checked completely before any target is touched, so returning false
  // means no setting changed.
  std::optional<TitleValue> value = ReadTitleValue(entry->kind, key, text);
  if (!value) return false;
  std::visit(
      [&](auto target) {
        // Function pointers satisfy is_pointer_v but member pointers do not, which separates the
        // two sorts of target.
        if constexpr (std::is_pointer_v<decltype(target)>) {
          target(std::get<IntegerObject>(*value));
        } else {
          C& c = instance();
          // The type of the field selects the alternative taken from the variant. Moving out is
          // fine because value is a local that is not used again.
          c.*target = std::move(std::get<std::remove_reference_t<decltype(c.*target)>>(*value));
        }
      },
      entry->target);
  return true;
}

// The setters from here on fix the key and leave the reading to SetTitleValue; their result tells
// whether the value was accepted. This one applies the full object, while CallbackConfiguration
// takes three durations from the same key.
bool GameConfiguration::SetConfiguration(const std::string& value) { return SetTitleValue("GameConfiguration", value); }

bool GameConfiguration::SetArenaConfig(const std::string& value) {
  engine::LogError("<color=yellow>SetArenaConfig :" + value + "</color>");
  return SetTitleValue("ArenaConfig", value);
}

bool GameConfiguration::SetConfigurationCenterPlayers(const std::string& value) {
  return SetTitleValue("CenterPlayers", value);
}
bool GameConfiguration::SetEditionToHide(const std::string& value) { return SetTitleValue("EditionToHide", value); }
bool GameConfiguration::SetRankingGameAIName(const std::string& value) {
  return SetTitleValue("RankingGameAIName", value);
}
bool GameConfiguration::SetSwearWords(const std::string& value) { return SetTitleValue("SwearWords", value); }
// Writes the field alone and not the device settings, unlike UrlToCheckConnection(value). While
// the field is not empty it takes precedence over the stored address.
bool GameConfiguration::SetUrlToCheckConnection(const std::string& value) {
  return SetTitleValue("UrlToCheckConnection", value);
}
bool GameConfiguration::SetGameMessagesDuration(const std::string& value) {
  return SetTitleValue("GameMessagesDuration", value);
}
bool GameConfiguration::SetGameVersion(const std::string& value) { return SetTitleValue("GameVersion", value); }
bool GameConfiguration::SetUrlGameAndroid(const std::string& value) { return SetTitleValue("UrlGameAndroid", value); }
bool GameConfiguration::SetUrlGameIphone(const std::string& value) { return SetTitleValue("UrlGameIphone", value); }
bool GameConfiguration::SetBonusPerGoal(const std::string& value) { return SetTitleValue("BonusPerGoal", value); }
bool GameConfiguration::SetPhotonConfig(const std::string& jsonData) { return SetTitleValue("PhotonConfig", jsonData); }

// Works in two passes: the first checks the members and collects the changes, the second applies
// them. A malformed member or a result out of range refuses everything and leaves the figures
// untouched; a member with an unknown or repeated figure is merely skipped.
bool GameConfiguration::HotAndCold(const std::string& jsonData) {
  const std::string key = "HotAndCold";
  auto j = ParseValue(key, jsonData);
  if (!j) return false;
  if (!j->is_object()) {
    Refuse(key, "it needs a JSON object of figure changes");
    return false;
  }
  // Carries a checked change from the first pass to the second, with the figure already found so
  // that no second lookup is needed.
  struct Change {
    FigurePtr figure;
    HotAndColdFigure record;
  };
  std::vector<Change> changes;
  for (auto it = j->begin(); it != j->end(); ++it) {
    const std::string& label = it.key();
    if (!it->is_object()) {
      Refuse(key, "the member \"" + label + "\" is not an object of integers");
      return false;
    }
    // Checks all members, including names that are not statistics. This is what lets the get calls
    // below read "id" and the changes without testing their kind again.
    for (auto m = it->begin(); m != it->end(); ++m) {
      if (!IsInt32(*m)) {
        Refuse(key, "\"" + m.key() + "\" of the member \"" + label + "\" is not an integer");
        return false;
      }
    }
    // A missing id reads as 0, and both cases are passed over without a log line.
    int64_t id = it->contains("id") ? it->at("id").get<int64_t>() : 0;
    if (id == 0) continue;
    // Negative ids are not looked up: cast to uint32_t, -1 would become 4294967295 and could name
    // a different figure.
    FigurePtr figure = id > 0 ? figuresInfos().Find(static_cast<uint32_t>(id)) : nullptr;
    if (!figure) {
      engine::LogWarning("Title data \"HotAndCold\": the member \"" + label + "\" names the figure " +
                         std::to_string(id) + ", which the catalogue lacks; it is skipped");
      continue;
    }
    bool repeated = false;
    // The first mention of a figure wins. The range check below uses the figure's value before any
    // change, so two changes could each pass and still overflow together: with shot at 2147483000,
    // +500 fits once but not twice.
    for (const Change& c : changes) repeated = repeated || c.figure->id == figure->id;
    if (repeated) {
      engine::LogWarning("Title data \"HotAndCold\": the member \"" + label + "\" names the figure " +
                         std::to_string(id) + " a second time; it is skipped");
      continue;
    }
    int deltas[7];
    for (size_t s = 0; s < 7; ++s) {
      const char* name = kStatistics[s].name;
      // A statistic that is not mentioned gets a change of 0.
      deltas[s] = it->contains(name) ? it->at(name).get<int>() : 0;
      // Added in 64 bits so that the sum cannot overflow before it is tested. A shot of 60 with a
      // change of -5 gives 55 and passes; 2147483647 with +1 is refused.
      int64_t result = int64_t{(*figure).*kStatistics[s].field} + deltas[s];
      if (result < INT32_MIN || result > INT32_MAX) {
        Refuse(key, std::string("the change of \"") + name + "\" of the member \"" + label + "\" is out of range");
        return false;
      }
    }
    // The deltas go by position in the order of kStatistics. The cast loses nothing, because id
    // passed IsInt32 above.
    changes.push_back({figure, HotAndColdFigure(static_cast<int>(id), deltas[0], deltas[1], deltas[2], deltas[3],
                                                deltas[4], deltas[5], deltas[6])});
  }
  GameConfiguration& c = instance();
  // Reached only when nothing was refused, so a bad value keeps the previous records. An empty
  // object is accepted and leaves the dictionary empty.
  c.HotAndColdDictionary.clear();
  for (const Change& change : changes) {
    // Set for each figure collected, even if all its changes are 0.
    change.figure->hotOrCold = true;
    // Cannot overflow: the first pass tested these same sums, and each figure occurs once in the
    // list.
    for (const StatisticField& s : kStatistics) (*change.figure).*s.field += change.record.*s.change;
    c.HotAndColdDictionary[change.figure->id] = change.record;
  }
  return true;
}

void GameConfiguration::GetRemoteConfig() {
  auto& request = ModelLinks::Current().clientGetTitleData;
  // Without a request hook nothing is asked for and the current settings stay.
  if (!request) return;
  request(std::string("GameConfiguration"), [](const std::map<std::string, std::string>& data) { CallbackConfiguration(data); });
}

void GameConfiguration::CallbackConfiguration(const std::map<std::string, std::string>& data) {
  auto it = data.find("GameConfiguration");
  // An answer without the key changes nothing and logs nothing.
  if (it == data.end()) return;
  auto values = ReadIntegerObject("GameConfiguration", it->second);
  if (!values) return;
  // Only the three durations below are written, and a missing one keeps its value. The fallbacks
  // that SetTitleValue applies for this key, such as 5 for gameMatchMakingRandom, are not used on
  // this path.
  GameConfiguration& c = instance();
  if (auto v = Member(*values, "gameMaxDuration")) {
    engine::LogInfo("gameMaxDuration:" + std::to_string(*v));
    c._gameMaxDuration = static_cast<float>(*v);
  }
  if (auto v = Member(*values, "gameBeforeAIStartInSeconds")) {
    engine::LogInfo("gameBeforeAIStartInSeconds:" + std::to_string(*v));
    c._gameBeforeAIStartInSeconds = static_cast<float>(*v);
  }
  if (auto v = Member(*values, "gameTurnDurationInSeconds")) c._gameTurnDurationInSeconds = static_cast<float>(*v);
}

// ---------------------------------------------------------------- downloads

engine::Task GameConfiguration::GetFile(std::string getURL, std::function<void(const std::string&)> callBack,
                                        std::function<void()> fallBackCallBack) {
  // Shared by the HTTP callback and this coroutine, so the callback has a valid place to write
  // even if the coroutine has already been destroyed. The parameters are taken by value for a
  // similar reason: they are used after the wait.
  auto answer = std::make_shared<std::optional<engine::net::HttpResponse>>();
  engine::Device::Current().Get<engine::net::HttpClient>().Get(
      getURL, [answer](const engine::net::HttpResponse& r) { *answer = r; });
  // A named awaiter: a temporary one holding a capture is destroyed twice by this compiler.
  engine::WaitUntil answered{[answer] { return answer->has_value(); }};
  co_await answered;
  // Refers into the shared answer, which this coroutine holds until it ends, so the body stays
  // valid during the callbacks.
  const engine::net::HttpResponse& r = **answer;
  if (!r.ok()) {
    // Prefers the client's own error text; without one the status is reported, for example "HTTP
    // status 404".
    std::string error = r.error.empty() ? "HTTP status " + std::to_string(r.status) : r.error;
    engine::LogWarning(error + " " + getURL);
    // Exactly one of the two callbacks is due for each download, and an empty one is skipped.
    if (fallBackCallBack) fallBackCallBack();
  } else {
    engine::LogInfo("...HTTP GET Successful");
    if (callBack) callBack(r.body);
  }
}

void GameConfiguration::OnGetFiguresDownloadURLSuccess(const std::string& url) {
  engine::LogWarning("Endpoint URL Recieved: " + url);
  // The resource is loaded only when the request itself fails. A body that arrives goes to
  // GetFigures whatever it contains, and that path also receives the editions to hide.
  StartTask(GetFile(
      url, [](const std::string& body) { GetFigures(body); }, [] { FigureCatalogue::Current().LoadFiguresResource(); }));
}

void GameConfiguration::OnGetTeamColorsDownloadURLSuccess(const std::string& url) {
  engine::LogWarning("Endpoint URL Recieved: " + url);
  // Same flow as for the figures, with the text going to the team colours and their own resource
  // as the fallback.
  StartTask(GetFile(url, [](const std::string& body) { GetTeamColors(body); }, [] { FigureCatalogue::Current().LoadTeamColorsResource(); }));
}

void GameConfiguration::OnGetTeamLogosDownloadURLSuccess(const std::string& url) {
  engine::LogWarning("Endpoint URL Recieved: " + url);
  // Team logos follow the same flow; each download is a separate task, so one that fails does not
  // send the others to their resources.
  StartTask(GetFile(url, [](const std::string& body) { GetTeamLogos(body); }, [] { FigureCatalogue::Current().LoadTeamLogosResource(); }));
}
