#include "match/model/game_configuration.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>

#include "framework/services/language_manager.h"
#include "match/model/model_links.h"
#include "match/model/text.h"
#include "platform/engine/device.h"
#include "platform/net/http_client.h"
#include "platform/net/realtime_settings.h"
#include "platform/services/local_configuration.h"

namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

struct CatalogueState {
  FigureDictionary figuresInfos;
  FigureDictionary hiddenFigures;
  std::map<std::string, Color32> teamColors;
  std::map<std::string, std::string> teamLogos;
  int totalFigureCount = 0;
};

struct InstanceSlot {
  engine::Ref<GameConfiguration> instance;
};

CatalogueState& State() { return engine::Device::Current().Get<CatalogueState>(); }

constexpr const char* kDefaultUrlToCheckConnection = "https://www.example.com/";
constexpr const char* kSceneSettingsResource = "Settings/GameConfiguration";

const std::map<FigureQuality, Color32> kFigureColors = {
    {FigureQuality::COMMON, {255, 255, 255, 255}},
    {FigureQuality::UNCOMMON, {180, 180, 180, 255}},
    {FigureQuality::RARE, {225, 154, 22, 255}},
};

bool ReadChannel(const json& colour, const char* member, uint8_t& out) {
  auto it = colour.find(member);
  if (it == colour.end() || !it->is_number_integer()) return false;
  auto v = it->get<long long>();
  if (v < 0 || v > 255) return false;
  out = static_cast<uint8_t>(v);
  return true;
}

bool IsInt32(const json& v) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  auto n = v.get<int64_t>();
  return n >= INT32_MIN && n <= INT32_MAX;
}

// The text parsed as JSON keeping member order; none (with the error line) when it is not JSON.
std::optional<ojson> ParseValue(const std::string& key, const std::string& text) {
  ojson j = ojson::parse(text, nullptr, false);
  if (j.is_discarded()) {
    engine::LogError("Title data \"" + key + "\" ignored: its value is not JSON");
    return std::nullopt;
  }
  return j;
}

void Refuse(const std::string& key, const std::string& why) {
  engine::LogError("Title data \"" + key + "\" ignored: " + why + "; the settings are unchanged");
}

// A JSON object whose every member is a 32-bit integer, in member order.
std::optional<std::vector<std::pair<std::string, int>>> ReadIntegerObject(const std::string& key,
                                                                          const std::string& text) {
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

// The records of a catalogue text ({"figures": [...]}); none when it has no such list. A record
// that cannot be read is skipped with an error line.
std::optional<std::vector<FigurePtr>> ReadFigures(const json* root) {
  if (!root || !root->is_object() || !root->contains("figures") || !(*root)["figures"].is_array()) return std::nullopt;
  const auto& list = (*root)["figures"];
  std::vector<FigurePtr> out;
  for (size_t i = 0; i < list.size(); ++i) {
    std::string problem;
    auto figure = Figure::FromJson(list[i], &problem);
    if (!figure) {
      engine::LogError("Figure record " + std::to_string(i) + " skipped: " + problem);
      continue;
    }
    out.push_back(std::make_shared<Figure>(std::move(*figure)));
  }
  return out;
}

void SetFigureCount(int count) {
  State().totalFigureCount = count;
  engine::LogInfo("<color=yellow>New figures total count :</color>" + std::to_string(count));
}

void StoreFigures(const std::vector<FigurePtr>& figures) {
  for (const FigurePtr& f : figures) State().figuresInfos.Set(f->id, f);
}

void ApplyTeamColors(const json* colours) {
  if (!colours || !colours->is_object()) {
    engine::LogError("The team colours \"teamColors\" are missing or not an object; they are unchanged");
    return;
  }
  std::map<std::string, Color32> table;
  for (auto it = colours->begin(); it != colours->end(); ++it) {
    Color32 c;
    if (!it->is_object() || !ReadChannel(*it, "r", c.r) || !ReadChannel(*it, "g", c.g) ||
        !ReadChannel(*it, "b", c.b) || !ReadChannel(*it, "a", c.a)) {
      engine::LogError("Team colour \"" + it.key() + "\" skipped: it needs \"r\", \"g\", \"b\" and \"a\" from 0 to 255");
      continue;
    }
    table[it.key()] = c;
  }
  State().teamColors = std::move(table);
}

void ApplyTeamLogos(const json* logos) {
  if (!logos || !logos->is_object()) {
    engine::LogError("The team shields \"teamLogos\" are missing or not an object; they are unchanged");
    return;
  }
  std::map<std::string, std::string> table;
  for (auto it = logos->begin(); it != logos->end(); ++it) {
    if (!it->is_string()) {
      engine::LogError("Team shield \"" + it.key() + "\" skipped: its file name is not a text");
      continue;
    }
    table[it.key()] = it->get<std::string>();
  }
  State().teamLogos = std::move(table);
}

json ParseText(const std::string& text) { return json::parse(text, nullptr, false); }

// Steps 1 to 3 of the catalogue loading: the resource "Figures" into the catalogue.
void LoadCatalogueResource() {
  auto figures = engine::Device::Current().resources().LoadJson("Figures");
  auto records = ReadFigures(figures.get());
  if (!records) {
    engine::LogError("The figure catalogue \"Figures\" is missing or has no list \"figures\"; the catalogue is unchanged");
    return;
  }
  SetFigureCount(static_cast<int>(figures->at("figures").size()));
  StoreFigures(*records);
}

void LoadTeamColorsResource() { ApplyTeamColors(engine::Device::Current().resources().LoadJson("teamColors").get()); }
void LoadTeamLogosResource() { ApplyTeamLogos(engine::Device::Current().resources().LoadJson("teamLogos").get()); }

// The figures of `figures` that one entry of the editions to hide names, with its line.
std::vector<FigurePtr> FiguresOfEntry(const std::string& entry, const std::vector<FigurePtr>& figures) {
  engine::LogError("<color=yellow>Hide showing the figures for :</color>" + entry);
  std::vector<FigurePtr> out;
  std::string lower = ToLowerText(entry);
  if (lower.rfind('s', 0) == 0) {
    size_t b = entry.find_first_of("0123456789");
    if (b == std::string::npos) return out;
    size_t e = entry.find_first_not_of("0123456789", b);
    std::string digits = entry.substr(b, e == std::string::npos ? std::string::npos : e - b);
    if (digits.size() > 9) return out;
    int season = std::stoi(digits);
    for (const FigurePtr& f : figures)
      if (f->season == season) out.push_back(f);
  } else if (lower.rfind('d', 0) == 0) {
    for (const FigurePtr& f : figures)
      if (!f->edition.empty() && EqualsIgnoreCase(f->edition, entry)) out.push_back(f);
  }
  return out;
}

// The seven statistics a hot-and-cold member may change, with their figure fields.
struct StatisticField {
  const char* name;
  int Figure::*field;
  int HotAndColdFigure::*change;
};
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
  int64_t sum = int64_t{shot} + pass + interception + faceoff + shotblock + shortpass + longpass;
  hot = sum > 0;
}

// ---------------------------------------------------------------- instance and settings

GameConfiguration& GameConfiguration::instance() {
  auto& slot = engine::Device::Current().Get<InstanceSlot>();
  if (GameConfiguration* c = slot.instance.Get()) return *c;
  engine::GameObject* g = engine::GameObject::Create("GameConfiguration");
  engine::DontDestroyOnLoad(g);
  return *g->AddComponent<GameConfiguration>();
}

void GameConfiguration::Awake() {
  engine::Device::Current().Get<InstanceSlot>().instance = engine::Ref<GameConfiguration>(this);
  if (auto scene = engine::Device::Current().resources().LoadJson(kSceneSettingsResource)) ApplySceneSettings(*scene);
  // The fixed test account is a local setting of the developer's device, never a scene value.
  const auto& local = engine::services::LocalConfiguration::Current();
  _playfabUseCustomAccount = local.playfabUseCustomAccount;
  _playfabCustomAccount = local.playfabCustomAccount;
}

#define GAME_SETTING(Type, Name, field)                                        \
  Type GameConfiguration::Name() { return instance().field; }                  \
  void GameConfiguration::Name(Type value) { instance().field = value; }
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
GAME_SETTING(bool, UsedRedeem, _usedRedeem)
GAME_TEXT_SETTING(GameVersion, _gameVersion)
GAME_TEXT_SETTING(UrlGameIphone, _urlGameIphone)
GAME_TEXT_SETTING(UrlGameAndroid, _urlGameAndroid)
GAME_SETTING(int, DisconnectingInactivitiesInMenuInSeconds, _disconnectingInactivitiesInMenuInSeconds)
GAME_SETTING(int, DisconnectingInactivitiesInGameInSeconds, _disconnectingInactivitiesInGameInSeconds)
GAME_SETTING(float, gameTurnDurationPenality, _gameTurnDurationPenality)
GAME_TEXT_SETTING(reedemCodeUrl, _reedemCodeUrl)
GAME_TEXT_SETTING(ownerColor, _ownerColor)
GAME_TEXT_SETTING(proxyColor, _proxyColor)
GAME_SETTING(int, DisconnectPunishment, _disconnectPunishment)

#undef GAME_SETTING
#undef GAME_TEXT_SETTING

int GameConfiguration::seedNumber() { return instance()._seedNumber; }
void GameConfiguration::seedNumber(int value) {
  GameConfiguration& c = instance();
  if (!c._manualSeedNumber) c._seedNumber = value;
}

std::array<int, 2> GameConfiguration::BonusPerGoal() { return instance()._bonusPerGoal; }
void GameConfiguration::BonusPerGoal(const std::array<int, 2>& value) { instance()._bonusPerGoal = value; }

std::string GameConfiguration::SwearWords() {
  const std::string& setting = instance()._swearWords;
  if (!setting.empty()) return setting;
  auto text = engine::Device::Current().resources().LoadText("swearWords");
  return text ? *text : std::string();
}

void GameConfiguration::SetSwearWordsSetting(const std::string& words) { instance()._swearWords = words; }

std::string GameConfiguration::UrlToCheckConnection() {
  GameConfiguration& c = instance();
  if (!c._urlToCheckConnection.empty()) return c._urlToCheckConnection;
  std::string stored = engine::Device::Current().settings().GetString("UrlToCheckConnection");
  if (!stored.empty()) return stored;
  c._urlToCheckConnection = kDefaultUrlToCheckConnection;
  return c._urlToCheckConnection;
}

void GameConfiguration::UrlToCheckConnection(const std::string& value) {
  instance()._urlToCheckConnection = value;
  engine::Device::Current().settings().SetString("UrlToCheckConnection", value);
}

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
    auto setBool = [&](bool& field) { v.is_boolean() ? void(field = v.get<bool>()) : wrongKind(name, "true or false"); };
    auto setInt = [&](int& field) { IsInt32(v) ? void(field = v.get<int>()) : wrongKind(name, "an integer"); };
    auto setFloat = [&](float& field) { v.is_number() ? void(field = v.get<float>()) : wrongKind(name, "a number"); };
    auto setText = [&](std::string& field) { v.is_string() ? void(field = v.get<std::string>()) : wrongKind(name, "a text"); };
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
    else if (name == "UsedRedeem") setBool(_usedRedeem);
    else if (name == "SwearWords") setText(_swearWords);
    else if (name == "BonusPerGoal") {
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
      std::vector<uint32_t> ids;
      bool ok = v.is_array();
      for (size_t i = 0; ok && i < v.size(); ++i) {
        ok = v[i].is_number_unsigned() && v[i].get<uint64_t>() <= UINT32_MAX;
        if (ok) ids.push_back(v[i].get<uint32_t>());
      }
      ok ? void(CenterPlayers = std::move(ids)) : wrongKind(name, "a list of figure ids");
    } else if (name == "RankingGameAIName") {
      std::vector<std::string> names;
      bool ok = v.is_array();
      for (size_t i = 0; ok && i < v.size(); ++i) {
        ok = v[i].is_string();
        if (ok) names.push_back(v[i].get<std::string>());
      }
      ok ? void(RankingGameAIName = std::move(names)) : wrongKind(name, "a list of texts");
    } else {
      engine::LogWarning("Scene setting \"" + name + "\" of GameConfiguration is not a setting; it is ignored");
    }
  }
}

// ---------------------------------------------------------------- catalogue

FigureDictionary& GameConfiguration::figuresInfos() { return State().figuresInfos; }
FigureDictionary& GameConfiguration::HiddenFigures() { return State().hiddenFigures; }
std::map<std::string, Color32>& GameConfiguration::teamColors() { return State().teamColors; }
std::map<std::string, std::string>& GameConfiguration::teamLogos() { return State().teamLogos; }
const std::map<FigureQuality, Color32>& GameConfiguration::figureColors() { return kFigureColors; }
int GameConfiguration::totalFigureCount() { return State().totalFigureCount; }

Color32 GameConfiguration::QualityColor(FigureQuality quality) {
  auto it = kFigureColors.find(quality);
  return it != kFigureColors.end() ? it->second : specialEditionColor;
}

void GameConfiguration::GetFigures() {
  LoadCatalogueResource();
  LoadTeamColorsResource();
  LoadTeamLogosResource();
}

void GameConfiguration::GetFigures(const std::string& fileSource) {
  json root = ParseText(fileSource);
  auto records = ReadFigures(root.is_discarded() ? nullptr : &root);
  std::vector<FigurePtr> kept;
  if (!records) {
    engine::LogError("The downloaded figure catalogue has no list \"figures\"; the catalogue is unchanged");
  } else {
    kept = std::move(*records);
    for (const std::string& entry : GetEditionToHide())
      for (const FigurePtr& hidden : FiguresOfEntry(entry, kept)) RemoveFigure(kept, *hidden);
    SetFigureCount(static_cast<int>(kept.size()));
  }
  LoadTeamColorsResource();
  LoadTeamLogosResource();
  StoreFigures(kept);
}

void GameConfiguration::GetTeamColors(const std::string& source) {
  json j = ParseText(source);
  ApplyTeamColors(j.is_discarded() ? nullptr : &j);
}

void GameConfiguration::GetTeamLogos(const std::string& source) {
  json j = ParseText(source);
  ApplyTeamLogos(j.is_discarded() ? nullptr : &j);
}

// ---------------------------------------------------------------- editions to hide

void GameConfiguration::SetEditionToHideUser(const std::string& value) { instance().EditionToHideUser = value; }

bool GameConfiguration::IsCustomEditionToHide() { return !instance().EditionToHideUser.empty(); }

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
  if (!ok) {
    engine::LogError("The player's editions to hide are not a JSON list of texts; the general list is used");
    return c.EditionToHide;
  }
  return out;
}

void GameConfiguration::HideEditionToUser() {
  FigureDictionary& catalogue = figuresInfos();
  engine::LogError("<color=yellow>Hide showing section the figures for :" +
                   std::string(IsCustomEditionToHide() ? "True" : "False") + " " + std::to_string(catalogue.Count()) +
                   " </color>");
  std::vector<FigurePtr> figures = catalogue.Values();
  std::vector<FigurePtr> collected;
  for (const std::string& entry : GetEditionToHide())
    for (const FigurePtr& f : FiguresOfEntry(entry, figures)) collected.push_back(f);
  HiddenFigures().Clear();
  for (const FigurePtr& f : collected) {
    HiddenFigures().Set(f->id, f);
    catalogue.Remove(f->id);
  }
}

// ---------------------------------------------------------------- board positions

const std::map<BoardPosition, std::string>& GameConfiguration::boardPositionNames() {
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
  if (it == boardPositionNames().end()) return "";
  return MirellFramework::LanguageManager::Text(it->second);
}

// ---------------------------------------------------------------- remote configuration

bool GameConfiguration::SetConfiguration(const std::string& value) {
  auto values = ReadIntegerObject("GameConfiguration", value);
  if (!values) return false;
  GameConfiguration& c = instance();
  if (auto v = Member(*values, "gameMaxDuration")) {
    engine::LogInfo("gameMaxDuration:" + std::to_string(*v));
    c._gameMaxDuration = static_cast<float>(*v);
  }
  if (auto v = Member(*values, "gameBeforeAIStartInSeconds")) {
    engine::LogInfo("gameBeforeAIStartInSeconds:" + std::to_string(*v));
    c._gameBeforeAIStartInSeconds = static_cast<float>(*v);
  }
  c._gameMatchMakingRandom = Member(*values, "gameMatchMakingRandom").value_or(5);
  if (auto v = Member(*values, "gameTurnDurationInSeconds")) c._gameTurnDurationInSeconds = static_cast<float>(*v);
  if (auto v = Member(*values, "disconnectingInactivitiesInMenuInSeconds")) c._disconnectingInactivitiesInMenuInSeconds = *v;
  if (auto v = Member(*values, "disconnectingInactivitiesInGameInSeconds")) c._disconnectingInactivitiesInGameInSeconds = *v;
  if (auto v = Member(*values, "placingTurnDurationInSeconds")) {
    c._placingTurnDurationInSeconds = static_cast<float>(*v);
  } else {
    c._placingTurnDurationInSeconds = c._gameTurnDurationInSeconds + 5;
  }
  auto redeem = Member(*values, "redeemCodeUsed");
  c._usedRedeem = !redeem || *redeem != 0;
  if (auto v = Member(*values, "DisconnectPunishment")) c._disconnectPunishment = *v;
  return true;
}

bool GameConfiguration::SetArenaConfig(const std::string& value) {
  engine::LogError("<color=yellow>SetArenaConfig :" + value + "</color>");
  auto values = ReadIntegerObject("ArenaConfig", value);
  if (!values) return false;
  instance().ArenaConfig = std::move(*values);
  return true;
}

bool GameConfiguration::SetConfigurationCenterPlayers(const std::string& value) {
  auto j = ParseValue("CenterPlayers", value);
  if (!j) return false;
  std::vector<uint32_t> ids;
  bool ok = j->is_array();
  for (size_t i = 0; ok && i < j->size(); ++i) {
    const auto& e = (*j)[i];
    ok = e.is_number_unsigned() && e.get<uint64_t>() <= UINT32_MAX;
    if (ok) ids.push_back(e.get<uint32_t>());
  }
  if (!ok) {
    Refuse("CenterPlayers", "it needs a JSON list of figure ids");
    return false;
  }
  instance().CenterPlayers = std::move(ids);
  return true;
}

bool GameConfiguration::SetEditionToHide(const std::string& value) {
  auto list = ReadTextList("EditionToHide", value);
  if (!list) return false;
  instance().EditionToHide = std::move(*list);
  return true;
}

bool GameConfiguration::SetRankingGameAIName(const std::string& value) {
  auto list = ReadTextList("RankingGameAIName", value);
  if (!list) return false;
  instance().RankingGameAIName = std::move(*list);
  return true;
}

bool GameConfiguration::SetSwearWords(const std::string& value) {
  instance()._swearWords = value;
  return true;
}

bool GameConfiguration::SetUrlToCheckConnection(const std::string& value) {
  instance()._urlToCheckConnection = value;
  return true;
}

bool GameConfiguration::SetGameMessagesDuration(const std::string& value) {
  auto j = ParseValue("GameMessagesDuration", value);
  if (!j) return false;
  if (!j->is_number()) {
    Refuse("GameMessagesDuration", "it needs a number of seconds");
    return false;
  }
  instance()._gameMessageDuration = j->get<float>();
  return true;
}

bool GameConfiguration::SetGameVersion(const std::string& value) {
  instance()._gameVersion = value;
  return true;
}

bool GameConfiguration::SetUrlGameAndroid(const std::string& value) {
  instance()._urlGameAndroid = value;
  return true;
}

bool GameConfiguration::SetUrlGameIphone(const std::string& value) {
  instance()._urlGameIphone = value;
  return true;
}

bool GameConfiguration::SetBonusPerGoal(const std::string& value) {
  auto j = ParseValue("BonusPerGoal", value);
  if (!j) return false;
  bool ok = j->is_array() && j->size() >= 2;
  for (size_t i = 0; ok && i < j->size(); ++i) ok = IsInt32((*j)[i]);
  if (!ok) {
    Refuse("BonusPerGoal", "it needs a JSON list of at least two integers");
    return false;
  }
  instance()._bonusPerGoal = {(*j)[0].get<int>(), (*j)[1].get<int>()};
  return true;
}

bool GameConfiguration::HotAndCold(const std::string& jsonData) {
  const std::string key = "HotAndCold";
  auto j = ParseValue(key, jsonData);
  if (!j) return false;
  if (!j->is_object()) {
    Refuse(key, "it needs a JSON object of figure changes");
    return false;
  }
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
    for (auto m = it->begin(); m != it->end(); ++m) {
      if (!IsInt32(*m)) {
        Refuse(key, "\"" + m.key() + "\" of the member \"" + label + "\" is not an integer");
        return false;
      }
    }
    int64_t id = it->contains("id") ? it->at("id").get<int64_t>() : 0;
    if (id == 0) continue;
    FigurePtr figure = id > 0 ? figuresInfos().Find(static_cast<uint32_t>(id)) : nullptr;
    if (!figure) {
      engine::LogWarning("Title data \"HotAndCold\": the member \"" + label + "\" names the figure " +
                         std::to_string(id) + ", which the catalogue lacks; it is skipped");
      continue;
    }
    bool repeated = false;
    for (const Change& c : changes) repeated = repeated || c.figure->id == figure->id;
    if (repeated) {
      engine::LogWarning("Title data \"HotAndCold\": the member \"" + label + "\" names the figure " +
                         std::to_string(id) + " a second time; it is skipped");
      continue;
    }
    int deltas[7];
    for (size_t s = 0; s < 7; ++s) {
      const char* name = kStatistics[s].name;
      deltas[s] = it->contains(name) ? it->at(name).get<int>() : 0;
      int64_t result = int64_t{(*figure).*kStatistics[s].field} + deltas[s];
      if (result < INT32_MIN || result > INT32_MAX) {
        Refuse(key, std::string("the change of \"") + name + "\" of the member \"" + label + "\" is out of range");
        return false;
      }
    }
    changes.push_back({figure, HotAndColdFigure(static_cast<int>(id), deltas[0], deltas[1], deltas[2], deltas[3],
                                                deltas[4], deltas[5], deltas[6])});
  }
  GameConfiguration& c = instance();
  c.HotAndColdDictionary.clear();
  for (const Change& change : changes) {
    change.figure->hotOrCold = true;
    for (const StatisticField& s : kStatistics) (*change.figure).*s.field += change.record.*s.change;
    c.HotAndColdDictionary[change.figure->id] = change.record;
  }
  return true;
}

void GameConfiguration::GetRemoteConfig() {
  auto& request = ModelLinks::Current().clientGetTitleData;
  if (!request) return;
  request(std::string("GameConfiguration"), [](const std::map<std::string, std::string>& data) { CallbackConfiguration(data); });
}

void GameConfiguration::CallbackConfiguration(const std::map<std::string, std::string>& data) {
  auto it = data.find("GameConfiguration");
  if (it == data.end()) return;
  auto values = ReadIntegerObject("GameConfiguration", it->second);
  if (!values) return;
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

bool GameConfiguration::SetPhotonConfig(const std::string& jsonData) {
  auto values = ReadIntegerObject("PhotonConfig", jsonData);
  if (!values) return false;
  engine::net::RealtimeSettings& client = engine::net::RealtimeSettings::Current();
  if (auto v = Member(*values, "CrcCheckEnabled")) client.crcEnabled = *v != 0;
  if (auto v = Member(*values, "QuickResends")) client.quickResends = *v;
  if (auto v = Member(*values, "MaxResendsBeforeDisconnect")) client.sentCountAllowance = *v;
  if (auto v = Member(*values, "DisconnectTimeout")) client.disconnectTimeout = *v;
  if (auto v = Member(*values, "MaximumTransferUnit")) client.maximumTransferUnit = *v;
  if (auto v = Member(*values, "NetworkStatisticsEnabled")) {
    client.networkStatisticsEnabled = *v != 0;
    client.trafficStatsEnabled = client.networkStatisticsEnabled;
  }
  if (auto v = Member(*values, "SendRate")) client.sendRate = *v;
  if (auto v = Member(*values, "SendRateOnSerialize")) client.sendRateOnSerialize = *v;
  if (auto& show = ModelLinks::Current().showPhotonConfiguration) show();
  return true;
}

// ---------------------------------------------------------------- downloads

engine::Task GameConfiguration::GetFile(std::string getURL, std::function<void(const std::string&)> callBack,
                                        std::function<void()> fallBackCallBack) {
  auto answer = std::make_shared<std::optional<engine::net::HttpResponse>>();
  engine::Device::Current().Get<engine::net::HttpClient>().Get(
      getURL, [answer](const engine::net::HttpResponse& r) { *answer = r; });
  // A named awaiter: a temporary one holding a capture is destroyed twice by this compiler.
  engine::WaitUntil answered{[answer] { return answer->has_value(); }};
  co_await answered;
  const engine::net::HttpResponse& r = **answer;
  if (!r.ok()) {
    std::string error = r.error.empty() ? "HTTP status " + std::to_string(r.status) : r.error;
    engine::LogWarning(error + " " + getURL);
    if (fallBackCallBack) fallBackCallBack();
  } else {
    engine::LogInfo("...HTTP GET Successful");
    if (callBack) callBack(r.body);
  }
}

void GameConfiguration::OnGetFiguresDownloadURLSuccess(const std::string& url) {
  engine::LogWarning("Endpoint URL Recieved: " + url);
  StartTask(GetFile(url, [](const std::string& body) { GetFigures(body); }, [] { LoadCatalogueResource(); }));
}

void GameConfiguration::OnGetTeamColorsDownloadURLSuccess(const std::string& url) {
  engine::LogWarning("Endpoint URL Recieved: " + url);
  StartTask(GetFile(url, [](const std::string& body) { GetTeamColors(body); }, [] { LoadTeamColorsResource(); }));
}

void GameConfiguration::OnGetTeamLogosDownloadURLSuccess(const std::string& url) {
  engine::LogWarning("Endpoint URL Recieved: " + url);
  StartTask(GetFile(url, [](const std::string& body) { GetTeamLogos(body); }, [] { LoadTeamLogosResource(); }));
}
