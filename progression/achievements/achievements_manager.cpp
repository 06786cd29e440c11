/*
 * Keeps one Achievement object per type and moves its configuration and progress between the title
 * data, the player's stored texts and the device settings. Awake builds the objects and subscribes
 * to the events; a PlayFabConnectionEvent then requests the title data, which is applied key by
 * key, achievements first. Player texts that arrive earlier are applied and also buffered, then
 * replayed once the targets are known. The flag achievementLoaded holds back network saves until a
 * load has succeeded. The same title data also feeds the game configuration and the version check,
 * which can open an update window that ends the application.
 */
#include "progression/achievements/achievements_manager.h"

#include <functional>
#include <optional>

#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/team_generator.h"
#include "online/jek_network_manager.h"
#include "platform/engine/device.h"
#include "platform/services/application_info.h"
#include "platform/services/platform_game_services.h"
#include "progression/challenges/challenge_manager.h"
#include "progression/leagues/league_data.h"
#include "progression/progression_links.h"

namespace {
// The instance hangs on the current engine::Device rather than on a plain static, so Instance()
// follows whichever device is current.
struct AchievementsState {
  engine::Ref<AchievementsManager> instance;
};
// Cutting this many characters from "AchievementGamer" leaves "Gamer", the name
// AchievementsFromName expects.
constexpr size_t kPrefix = 11;  // "Achievement"
AchievementsState& State() { return engine::Device::Current().Get<AchievementsState>(); }
// Searching backwards from position 0 can match only at the start, so the rest of the key is not
// scanned.
bool StartsWith(const std::string& key, const char* prefix) { return key.rfind(prefix, 0) == 0; }
}  // namespace

AchievementsManager* AchievementsManager::Instance() { return State().instance.Get(); }

// Initialise runs before the subscriptions, so a handler finds the achievements map filled from
// the first event on.
void AchievementsManager::Awake() {
  State().instance = this;
  Initialise();
  subscriptions_.Subscribe<PlayFabConnectionEvent>(this);
  subscriptions_.Subscribe<OnAchievementsLoaded>(this);
  subscriptions_.Subscribe<MirellFramework::OnLanguageChanged>(this);
  subscriptions_.Subscribe<EndGameEvent>(this);
  subscriptions_.Subscribe<MVPEvent>(this);
  subscriptions_.Subscribe<OnGoalEvent>(this);
  subscriptions_.Subscribe<OnGameActionResult>(this);
  subscriptions_.Subscribe<OnDiceRollDoneEvent>(this);
  subscriptions_.Subscribe<OnFriendlyEvent>(this);
  subscriptions_.Subscribe<TradeEvent>(this);
  subscriptions_.Subscribe<CollectEvent>(this);
  subscriptions_.Subscribe<BundleCollectEvent>(this);
  subscriptions_.Subscribe<LogoEvent>(this);
  subscriptions_.Subscribe<MirellFramework::OnLeagueChangeEvent>(this);
  subscriptions_.Subscribe<MirellFramework::OnEndSeasonReward>(this);
}

void AchievementsManager::OnDestroy() {
  subscriptions_.Clear();
  // The platform service holds this callback outside the subscriptions, so clearing those would
  // leave it installed.
  engine::services::PlatformGameServices::Current().onAchievementsLoaded = nullptr;
}

// Returns the manager to its starting state: progress, buffered player texts and lifetime figures
// are dropped, and achievementLoaded goes back to false, which blocks saving until the next load.
// Only CurrentVersion is read back from the device settings.
void AchievementsManager::Initialise() {
  serverVersion.clear();
  achievements_.clear();
  userAchievementsBuffer.clear();
  achievementLoaded = false;
  _ownedLifeTime.clear();
  _ownedLifeTimeFigure.clear();
  auto& settings = engine::Device::Current().settings();
  CurrentVersion = settings.HasKey("CurrentVersion") ? settings.GetString("CurrentVersion") : std::string();
  // Must be assigned before the loop below, because Make reads this set to decide each object's
  // Manual flag.
  Manual = {Achievements::ChampionsRoad, Achievements::Training, Achievements::Bigfan};
  // Starts at 1 because 0 is None, which gets no object.
  for (int i = 1; i <= kAchievementsCount; ++i) {
    const auto type = static_cast<Achievements>(i);
    achievements_[type] = Make(type);
  }
}

AchievementPtr AchievementsManager::Make(Achievements type) const {
  auto a = std::make_shared<Achievement>(type);
  a->Manual = Manual.count(type) != 0;
  a->currentState = Achievement::State::InProgress;
  a->Name = MirellFramework::LanguageManager::Text(a->TitleKey());
  return a;
}

// Uses find rather than the index operator, so asking for an absent type does not insert an empty
// entry. Callers have to test for null.
AchievementPtr AchievementsManager::Find(Achievements type) const {
  auto it = achievements_.find(type);
  return it == achievements_.end() ? nullptr : it->second;
}

void AchievementsManager::Handle(PlayFabConnectionEvent& event) {
  if (!event.Connected) return;
  engine::LogInfo("Get new PlayFabConnectionEvent");
  // The answer can arrive after this manager is gone; the callback goes through the Ref and does
  // nothing when it is empty.
  engine::Ref<AchievementsManager> self(this);
  PlayFabManager::Instance().ClientGetTitleData(std::nullopt, [self](const std::map<std::string, std::string>& data) {
    if (AchievementsManager* manager = self.Get()) manager->CallbackTitleData(data);
  });
}

// Applies the keys in the order written here, not in the order of the map. Each step is isolated,
// so one malformed value costs only its own setting. A missing key leaves the earlier value
// untouched.
void AchievementsManager::CallbackTitleData(const std::map<std::string, std::string>& data) {
  // One step: runs when its key is present; a failing owner is logged and the next step runs.
  auto step = [&](const char* key, const std::function<void(const std::string&)>& apply) {
    auto it = data.find(key);
    if (it == data.end()) return;
    try {
      apply(it->second);
    } catch (const std::exception& e) {
      engine::LogError(std::string("title data ") + key + " failed: " + e.what());
    } catch (...) {
      engine::LogError(std::string("title data ") + key + " failed");
    }
  };
  // The presence of this key gates the whole achievement update: without it no achievement
  // configuration is read from the data and achievementLoaded is not set here.
  step("AchievementVersion", [&](const std::string&) { UpdateAchievementFromServer(data); });
  step("GameConfiguration", [](const std::string& v) { GameConfiguration::SetConfiguration(v); });
  step("ArenaConfig", [](const std::string& v) { GameConfiguration::SetArenaConfig(v); });
  step("CenterPlayers", [](const std::string& v) { GameConfiguration::SetConfigurationCenterPlayers(v); });
  step("EditionToHide", [](const std::string& v) { GameConfiguration::SetEditionToHide(v); });
  step("RankingGameAIName", [](const std::string& v) { GameConfiguration::SetRankingGameAIName(v); });
  step("SwearWords", [](const std::string& v) { GameConfiguration::SetSwearWords(v); });
  step("UrlToCheckConnection", [](const std::string& v) { GameConfiguration::SetUrlToCheckConnection(v); });
  step("GameMessagesDuration", [](const std::string& v) { GameConfiguration::SetGameMessagesDuration(v); });
  step("LogoShopRotatorConfig", [](const std::string& v) {
    if (const auto& apply = ProgressionLinks::Current().setShopRotatorConfig) apply(v);
  });
  step("GameVersion", [this](const std::string& v) { ApplyGameVersion(v); });
  step("UrlGameAndroid", [](const std::string& v) { GameConfiguration::SetUrlGameAndroid(v); });
  step("UrlGameIphone", [](const std::string& v) { GameConfiguration::SetUrlGameIphone(v); });
  step("StepCups", [](const std::string& v) { LeagueData::SetStepCups(v); });
  step("BonusPerGoal", [](const std::string& v) { GameConfiguration::SetBonusPerGoal(v); });
  step("DebugAndCheckingConfig", [](const std::string& v) { JekNetworkManager::Instance().PlayStreamConfig(v); });
  step("AISetup", [](const std::string& v) { TeamGenerator::SetAISetup(v); });
  step("Emoticons", [](const std::string& v) {
    if (auto* language = MirellFramework::LanguageManager::instance()) language->LoadEmoticonsData(v);
  });
  step("MostWantedPlayers", [](const std::string& v) { engine::Device::Current().settings().SetString("MostWantedPlayers", v); });
  ChallengeManager& challenges = ChallengeManager::Instance();
  // Runs before the individual challenge texts, which are handled after it. Its own key does not
  // match the "Challenges" prefix of the loop below, so it is not handled twice.
  step("ChallengeConfig", [&](const std::string& v) { challenges.SetConfig(v); });
  for (const auto& [key, json] : data)
    if (StartsWith(key, "Challenges")) step(key.c_str(), [&](const std::string& v) { challenges.HandleChallenges(key, v); });
  // Always: the challenge definitions are complete.
  try {
    challenges.SetChallengeLoaded();
  } catch (const std::exception& e) {
    engine::LogError(std::string("title data SetChallengeLoaded failed: ") + e.what());
  }
  step("LeagueOneTeams", [](const std::string& v) { TeamGenerator::SetLeagueOneTeams(v); });
  step("HotAndCold", [](const std::string& v) { GameConfiguration::HotAndCold(v); });
}

// Requests the title data again but uses only the game version from it, so a repeated check does
// not reapply the configuration.
void AchievementsManager::VerifyVersion() {
  PlayFabManager& backend = PlayFabManager::Instance();
  if (!backend.IsConnected()) return;
  engine::Ref<AchievementsManager> self(this);
  backend.ClientGetTitleData(std::nullopt, [self](const std::map<std::string, std::string>& data) {
    if (AchievementsManager* manager = self.Get()) manager->CallbackTitleDataLight(data);
  });
}

void AchievementsManager::CallbackTitleDataLight(const std::map<std::string, std::string>& data) {
  auto it = data.find("GameVersion");
  if (it != data.end()) ApplyGameVersion(it->second);
}

void AchievementsManager::ApplyGameVersion(const std::string& remote) {
  const std::string& application = engine::services::ApplicationInfo::Current().version;
  GameConfiguration::SetGameVersion(remote);
  // Stored before the comparison, so the player's data records the running version even when no
  // update is needed.
  PlayFabManager::Instance().SaveData("Version", application);
  engine::LogInfo("<color=blue> GameVersion need to update to:</color>" + remote + "<color=blue> Current version:</color>" +
                  application);
  if (!UpdateNeeded(remote, application)) return;
  engine::LogInfo("<color=blue>need to update to:</color>" + remote);
  DoUpdateApplicationNeeded(remote);
}

namespace {
// Dot-separated whole numbers, without sign, space or locale; none for any other text.
std::optional<std::vector<std::string>> VersionParts(const std::string& text) {
  // Starts with one empty part that digits are appended to; a dot opens the next. A part still
  // empty when it closes makes the text invalid, so "1..2", ".1" and "1." give none.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '.') {
      if (parts.back().empty()) return std::nullopt;
      parts.emplace_back();
    } else if (c >= '0' && c <= '9') {
      parts.back() += c;
    } else {
      return std::nullopt;
    }
  }
  if (parts.back().empty()) return std::nullopt;
  // Keeps at least one digit: "007" becomes "7". For "000" the search finds nothing, the minimum
  // limits the cut to two characters, and "0" remains.
  for (auto& p : parts) p.erase(0, std::min(p.find_first_not_of('0'), p.size() - 1));
  return parts;
}

// -1, 0 or 1; whole numbers of any length, leading zeros removed.
int CompareNumbers(const std::string& a, const std::string& b) {
  // With leading zeros gone, the longer number is the larger, so "10" beats "9" although it sorts
  // before it as text. At equal length text order is numeric order, and nothing is converted, so
  // long numbers cannot overflow.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a < b ? -1 : (a > b ? 1 : 0);
}
}  // namespace

// True when the remote version is higher, compared part by part: "1.10" against "1.9" is decided
// by 10 > 9. The remote text "off", in any letter case, switches the check off.
bool AchievementsManager::UpdateNeeded(const std::string& remote, const std::string& application) {
  std::string lower = remote;
  // Lowers ASCII letters by hand, so the result does not depend on the locale.
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "off") return false;
  const auto r = VersionParts(remote);
  const auto a = VersionParts(application);
  // If either text is not a plain dotted number there is no order to compare, so any difference
  // asks for an update: "1.2b" against "1.2" gives true.
  if (!r || !a) return remote != application;
  for (size_t i = 0; i < std::max(r->size(), a->size()); ++i) {
    // A missing part counts as 0, so "1.2" and "1.2.0" are equal. The conditional yields a
    // temporary string, whose life the reference extends to the end of the loop body.
    const std::string& x = i < r->size() ? (*r)[i] : "0";
    const std::string& y = i < a->size() ? (*a)[i] : "0";
    // The first differing part decides; later parts are not looked at.
    if (const int c = CompareNumbers(x, y)) return c > 0;
  }
  return false;
}

// Without a window manager the request is only noted in ShowGameVersionWindow and no window is
// opened by this call.
void AchievementsManager::DoUpdateApplicationNeeded(const std::string& gameVersion) {
  ModalWindowManager* windows = ModalWindowManager::Instance();
  if (!windows) {
    engine::LogInfo("<color=blue> Set DoUpdateApplicationNeeded:</color>" + gameVersion);
    PlayFabManager::Instance().ShowGameVersionWindow = true;
    return;
  }
  using MirellFramework::LanguageManager;
  using MirellFramework::UI::ModalWindowButton;
  engine::Ref<AchievementsManager> self(this);
  auto close = [self] {
    if (AchievementsManager* manager = self.Get()) manager->Close();
  };
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  settings->title = LanguageManager::Text("loading_title_connection_Update");
  settings->message = LanguageManager::Text("loading_txt_connection_Update");
  settings->buttons = std::vector<ModalWindowButton>{ModalWindowButton{LanguageManager::Text("loading_btn_connection_Update"), close}};
  // The same handler serves the button and the closing of the window, so dismissing the window
  // also leads to the store and ends the application.
  settings->onCloseHandler = close;
  settings->overrideActiveModalWindow = true;
  windows->PushModalWindow(settings, "ModalWindow", &settings->buttons->front());
}

namespace {
// The store pages this window may open: https, or a platform store's own scheme.
bool StoreAddress(const std::string& url) {
  for (const char* scheme : {"https://", "market://", "itms-apps://"})
    if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return true;
  return false;
}
}  // namespace

// Opens the store page and ends the application. Platform "ios" takes the iPhone address; every
// other platform takes the Android one.
void AchievementsManager::Close() {
  engine::LogInfo("log out");
  engine::Device& device = engine::Device::Current();
  const bool iPhone = device.facts().platform == "ios";
  const std::string url = iPhone ? GameConfiguration::UrlGameIphone() : GameConfiguration::UrlGameAndroid();
  if (StoreAddress(url))
    device.OpenURL(url);
  else
    engine::LogError("the update window's store address is not a store page: " + url);
  // Stands after both branches, so the application also ends when the address was refused.
  device.Quit();
}

// The order matters: targets and rewards are set first, then achievementLoaded, and last the
// buffered player texts are replayed so that progress meets the new targets.
void AchievementsManager::UpdateAchievementFromServer(const std::map<std::string, std::string>& data) {
  auto version = data.find("AchievementVersion");
  if (version != data.end()) serverVersion = version->second;
  // The version key shares the prefix but is no achievement, so it is left out here; other unknown
  // names are logged and skipped by UpdateAchievementConfig.
  for (const auto& [key, json] : data)
    if (StartsWith(key, "Achievement") && key != "AchievementVersion") UpdateAchievementConfig(key, json);
  CurrentVersion = serverVersion;
  engine::Device::Current().settings().SetString("CurrentVersion", CurrentVersion);
  achievementLoaded = true;
  UpdateAchievementUser();
}

void AchievementsManager::UpdateAchievementConfig(const std::string& key, const std::string& json) {
  // substr throws when the start lies beyond the end, so it is limited to the key's length; a key
  // that is too short gives an empty name and is rejected below.
  const std::string name = key.substr(std::min(key.size(), kPrefix));
  const auto type = AchievementsFromName(name);
  if (!type) {
    engine::LogError("UpdateAchievementConfig: " + name + " is not an achievement");
    return;
  }
  // A reference into the map, so an object made on the next line is stored in its slot. The text
  // is also kept in the device settings under the same key, where the language change handler
  // reads it.
  AchievementPtr& a = achievements_[*type];
  if (!a) a = Make(*type);
  a->UpdateConfig(json);
  engine::Device::Current().settings().SetString(key, json);
}

// Applies a player text at once and also remembers it, because the configuration may arrive later
// and the text is then replayed. The buffer holds one entry per key, the newest text replacing the
// older, and unknown names are not buffered.
void AchievementsManager::UpdateAchievement(const std::string& key, const std::string& json) {
  UpdateAchievementUser(key, json);
  if (!AchievementsFromName(key.substr(std::min(key.size(), kPrefix)))) return;
  for (auto& [k, v] : userAchievementsBuffer)
    if (k == key) {
      v = json;
      return;
    }
  userAchievementsBuffer.emplace_back(key, json);
}

void AchievementsManager::UpdateAchievementUser(const std::string& key, const std::string& json) {
  const std::string name = key.substr(std::min(key.size(), kPrefix));
  const auto type = AchievementsFromName(name);
  if (!type) {
    engine::LogError("UpdateAchievementUser: " + name + " is not an achievement");
    return;
  }
  AchievementPtr& a = achievements_[*type];
  if (!a) a = Make(*type);
  a->UpdateUser(json);
}

void AchievementsManager::UpdateAchievementUser() {
  // Walks a copy, so the loop stays valid even if applying a text leads back into
  // UpdateAchievement and changes the buffer.
  const auto buffer = userAchievementsBuffer;
  for (const auto& [key, json] : buffer) UpdateAchievementUser(key, json);
}

// Sends only the achievements marked Changed, in one request. Before a load has succeeded it does
// nothing, since the objects may still hold starting values that would replace the player's stored
// progress.
void AchievementsManager::SaveOnNetwork() {
  if (!IsSaveOnNetwork || !achievementLoaded) return;
  std::vector<std::pair<std::string, std::string>> data;
  std::vector<AchievementPtr> saved;
  for (const auto& [type, a] : achievements_)
    if (a && a->Changed) {
      data.emplace_back("Achievement" + ToString(type), a->Json());
      // Cleared before the request goes out, not after it succeeds: a change made while it is
      // under way sets the mark again and reaches the next save.
      a->Changed = false;
      saved.push_back(a);
    }
  if (data.empty()) return;
  engine::LogInfo("save achievementLoaded");
  engine::Ref<AchievementsManager> self(this);
  PlayFabManager::Instance().SaveData(
      data,
      [self] {
        if (AchievementsManager* m = self.Get()) m->OnSaveData();
      },
      [saved] {
        // Written by the next save; a change made meanwhile is marked already.
        for (const AchievementPtr& a : saved) a->Changed = true;
      });
}

void AchievementsManager::OnSaveData() { UserDataManager::SetNeededUpdateAchievement(false); }

void AchievementsManager::ResetAchievement() { SaveOnNetwork(); }

void AchievementsManager::LoadAchievements() {
  auto& platform = engine::services::PlatformGameServices::Current();
  engine::LogInfo(std::string("LoadAchievements start JekSocial.Instance.IsConnected() :") +
                  (platform.IsConnected() ? "True" : "False"));
  engine::LogInfo(std::string("LoadAchievements start achievementLoaded :") + (achievementLoaded ? "True" : "False"));
  // Goes on only with a connected platform and while nothing is loaded; after a successful load,
  // further calls end here.
  if (!platform.IsConnected() || achievementLoaded) return;
  engine::LogInfo("LoadAchievements start OnAchievmentsLoaded:");
  engine::Ref<AchievementsManager> self(this);
  // Installed before the request, so an answer that comes at once still finds its handler.
  platform.onAchievementsLoaded = [self](bool succeeded, int count) {
    if (AchievementsManager* m = self.Get()) m->OnAchievmentsLoaded(succeeded, count);
  };
  platform.LoadAchievements();
}

// Serves a single answer: the handler is removed first. A failure leaves achievementLoaded false,
// so LoadAchievements can try again; success opens the way for SaveOnNetwork. The count is only
// logged.
void AchievementsManager::OnAchievmentsLoaded(bool succeeded, int count) {
  engine::services::PlatformGameServices::Current().onAchievementsLoaded = nullptr;
  engine::LogInfo(std::string("OnAchievmentsLoaded result:") + (succeeded ? "True" : "False"));
  if (!succeeded) return;
  achievementLoaded = true;
  engine::LogInfo("OnAchievmentsLoaded achievements:" + std::to_string(count));
}

// Only installs the handler; it does not start a platform load itself.
void AchievementsManager::Handle(OnAchievementsLoaded&) {
  engine::Ref<AchievementsManager> self(this);
  engine::services::PlatformGameServices::Current().onAchievementsLoaded = [self](bool succeeded, int count) {
    if (AchievementsManager* m = self.Get()) m->OnAchievmentsLoaded(succeeded, count);
  };
}

// Reapplies the texts kept in the device settings, each configuration before its player text, so
// the progress is restored after its targets.
void AchievementsManager::Handle(MirellFramework::OnLanguageChanged&) {
  auto& settings = engine::Device::Current().settings();
  for (int i = 1; i <= kAchievementsCount; ++i) {
    const auto type = static_cast<Achievements>(i);
    const std::string key = "Achievement" + ToString(type);
    if (settings.HasKey(key)) {
      // An object without a stored configuration is created only when missing, so existing
      // progress is not replaced by a fresh one.
      UpdateAchievementConfig(key, settings.GetString(key));
    } else if (!Find(type)) {
      achievements_[type] = Make(type);
    }
    const std::string userKey = "AchievementUser" + ToString(type);
    // Passes the plain key, not userKey: the prefix cut would turn "AchievementUserGamer" into
    // "UserGamer", which names no achievement.
    if (settings.HasKey(userKey)) UpdateAchievement(key, settings.GetString(userKey));
  }
}
