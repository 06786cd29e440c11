/*
 * Runs the online side of the game around one long-lived manager that has no clock of its own: a
 * scene component gives it a repeating data pull, a call each frame and delayed calls. Polled
 * player data goes out as events for other managers to handle, while logs, diagnostics and status
 * go to the backend as player events. A remote JSON text can retune the diagnostics and the dice
 * correction, and restart the status stream. The rest of the code times out idle players, settles
 * a ranked match that is quit, and checks an opponent's cups before passing the profile on. Much
 * of the work finishes in backend callbacks, so state they share is held by shared pointers or by
 * the manager itself.
 */
#include "online/jek_network_manager.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/backend_links.h"
#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/music_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "match/flow/match_commands.h"
#include "match/model/game_configuration.h"
#include "match/scene/game_scene_manager.h"
#include "framework/core/application_controller.h"
#include "framework/services/game_logger.h"
#include "match/flow/monitor_debug.h"
#include "match/scene/dices_controller.h"
#include "online/photon_manager.h"
#include "online/realtime/realtime_session.h"
#include "platform/engine/device.h"
#include "platform/engine/utc_time.h"
#include "platform/engine/utf8.h"
#include "platform/services/application_info.h"
#include "platform/services/local_configuration.h"
#include "platform/ui/ui_system.h"

JekNetworkManager& JekNetworkManager::Instance() { return engine::Device::Current().Get<JekNetworkManager>(); }

// The log levels are set before the backend manager's Setup, so whatever Setup logs already
// follows the configuration's switch.
JekNetworkManager::JekNetworkManager() {
  engine::Device& device = engine::Device::Current();
  device.facts().runInBackground = true;
  // Everything is logged with the configuration's switch on, errors only with it off.
  const bool logEnabled = GameConfiguration::logEnabled();
  RealtimeSession::Current().SetLogLevel(logEnabled ? engine::net::RealtimeLogLevel::Full
                                                    : engine::net::RealtimeLogLevel::ErrorsOnly);
  device.log().SetMinimumLevel(logEnabled ? engine::LogLevel::Info : engine::LogLevel::Error);
  PlayFabManager::Instance().Setup();
  const auto& application = engine::services::ApplicationInfo::Current();
  engine::LogInfo("<color=red>Application version:</color>\n" + application.version + "\n" +
                  application.bundleIdentifier + "\n" + application.productName);
}

std::string JekNetworkManager::PlayFabTitleId() { return engine::services::LocalConfiguration::Current().playfabTitleId; }

std::string JekNetworkManager::PhotonId() { return engine::services::LocalConfiguration::Current().photonAppId; }

// Calling this again while the session is up does nothing, so callers need not check the
// connection first.
void JekNetworkManager::Login() {
  engine::LogInfo("REQUESTED LOGIN ASKED");
  PlayFabManager& backend = PlayFabManager::Instance();
  if (backend.IsConnected()) return;
  engine::LogInfo("REQUESTED LOGIN ASKED PlayFabManager.Instance.Login");
  backend.Login(PlayFabTitleId());
}

// Until this has run, `component` is empty: PlayStreamData then refuses to start and LeaveApp
// quits without its delay.
void JekNetworkDataPull::Awake() { JekNetworkManager::Instance().component = engine::Ref<JekNetworkDataPull>(this); }

void JekNetworkDataPull::Start() {
  InvokeRepeating("PullData", 0, JekNetworkManager::kPullSeconds, [] { JekNetworkManager::Instance().PullData(); });
}

// This is what drives the inactivity watch and the back key; without a live component neither of
// them is checked.
void JekNetworkDataPull::Update() { JekNetworkManager::Instance().Tick(); }

void JekNetworkDataPull::OnDestroy() {
  JekNetworkManager& manager = JekNetworkManager::Instance();
  // Clears the reference only if it still points here, so the late destruction of an old component
  // cannot unregister a newer one that has already woken.
  if (manager.component.Get() == this) manager.component = {};
}

void JekNetworkManager::PullData() {
  engine::Scene* scene = engine::Device::Current().scenes().activeScene();
  // The three conditions are tested when the read is sent, not when it is answered: an answer that
  // comes after the scene has changed is still published.
  if (!PlayFabManager::Instance().IsConnected() || !scene || scene->name() != "Menu") return;
  std::vector<std::pair<std::string, std::function<void(const std::string&)>>> keys;
  for (const char* key : {"LookingForInvitation", "LookingForAcceptation", "AcceptedTrades"})
    keys.emplace_back(key, [this, key = std::string(key)](const std::string& value) {
      auto event = std::make_shared<OnPullEvent>(key, value);
      // The sender lets a handler tell that the event came from this manager's pull.
      event->sender = this;
      MirellFramework::ApplicationController::Events().Publish(event);
    });
  PlayFabManager::Instance().GetData(keys);
}

std::function<void(const UserPtr&)>& JekNetworkManager::OnLogin() { return PlayFabManager::Instance().OnLogin; }

namespace {
// Progress of one chunked upload. The callbacks of the request on its way hold it through a shared
// pointer, so it outlives WriteEvent and goes away after the last answer.
struct ChunkUpload {
  std::string label;
  std::vector<std::string> chunks;
  size_t next = 0;
  bool allWritten = true;
  std::function<void(bool)> done;
};

// Sends one chunk and calls itself from either answer, so at most one request of an upload is out
// at a time and the order holds. With three chunks of which the second fails, the third is still
// sent and `done` then hears false.
void SendNext(const std::shared_ptr<ChunkUpload>& upload) {
  if (upload->next >= upload->chunks.size()) {
    // With no chunks at all `done` is still called, with false, because nothing was written.
    if (upload->done) upload->done(upload->allWritten && !upload->chunks.empty());
    return;
  }
  // The position moves on before the request is made, so an answer that came back within the call
  // itself would already find the next chunk.
  const size_t index = upload->next++;
  const std::string subject = "Update_Part " + upload->label + ": " + std::to_string(index + 1) + "/" +
                              std::to_string(upload->chunks.size());
  PlayFabManager::Instance().WriteEvent(
      "GameLogger", subject, upload->chunks[index], [upload] { SendNext(upload); },
      [upload] {
        upload->allWritten = false;
        SendNext(upload);
      });
}
}  // namespace

void JekNetworkManager::WriteEvent(const std::string& label, const std::string& text, std::function<void(bool)> done) {
  auto upload = std::make_shared<ChunkUpload>();
  upload->label = label;
  upload->done = std::move(done);
  upload->chunks = Chop(text, kChunkLength);
  SendNext(upload);
}

namespace {
// Bytes of the character in a JSON text (nlohmann's escapes; other bytes stay as they are).
size_t EscapedBytes(std::string_view character) {
  // A longer UTF-8 sequence counts as its own length, because the serializer leaves non-ASCII text
  // unescaped by default.
  if (character.size() != 1) return character.size();
  const auto c = static_cast<unsigned char>(character[0]);
  if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') return 2;
  // Control characters without a short escape become a backslash, a "u" and four hex digits, six
  // bytes in all.
  return c < 0x20 ? 6 : 1;
}
}  // namespace

// Walks the text one character at a time under two limits, the count of characters and the escaped
// size. With the default bound of 31744 bytes and a length of 9000, plain ASCII letters are cut at
// 9000 characters, but four-byte characters already at 7936, since 7936 * 4 = 31744.
std::vector<std::string> JekNetworkManager::Chop(const std::string& value, size_t length, size_t maxBytes) {
  std::vector<std::string> chunks;
  // A length of 0 could never hold a character, so it gives no chunks.
  if (length == 0) return chunks;
  std::string chunk;
  size_t characters = 0;
  size_t bytes = 0;
  for (size_t at = 0; at < value.size();) {
    // The size is capped at the bytes left, so a sequence broken off at the end of the text is not
    // read past the buffer.
    size_t size = std::min(engine::Utf8SequenceLength(static_cast<unsigned char>(value[at])), value.size() - at);
    const std::string_view character(value.data() + at, size);
    const size_t escaped = EscapedBytes(character);
    // The test comes before the append, so a text of exactly `length` characters stays in one
    // chunk. With `maxBytes` 4, an "a" and a quote take 1 + 2 bytes, and a second quote would make
    // 5, so it opens the next chunk. The `characters > 0` part lets a single character larger than
    // the bound through alone instead of pushing an empty chunk.
    if (characters == length || (characters > 0 && bytes + escaped > maxBytes)) {
      chunks.push_back(std::move(chunk));
      // A moved-from string has an unspecified value, so it is cleared before it is filled again.
      chunk.clear();
      characters = bytes = 0;
    }
    chunk.append(character);
    ++characters;
    bytes += escaped;
    at += size;
  }
  if (!chunk.empty()) chunks.push_back(std::move(chunk));
  return chunks;
}

// Since the object survives scene loads, a later call finds `Monitor` set and creates no second
// one. A DebugMonitor value set by PlayStreamConfig has its effect here, at the next call.
void JekNetworkManager::StartMonitor() {
  if (!DebugMonitor || Monitor) return;
  engine::GameObject* g = engine::GameObject::Create("MonitorDebug");
  engine::DontDestroyOnLoad(g);
  Monitor = engine::Ref<MonitorDebug>(g->AddComponent<MonitorDebug>());
  MirellFramework::GameLogger::SetEnable(true);
}

// ---------------------------------------------------------------- remote diagnostics

namespace {

void WriteDiagnostics(const std::string& subject, const std::string& value, const std::string& error) {
  PlayFabManager::Instance().WriteEvent("DebugAndChecking", subject, value + " : " + error);
}

// A whole number from a number or a text holding one; none with the reason otherwise.
std::optional<int> ReadInt(const nlohmann::json& value, std::string& error) {
  double number = 0;
  if (value.is_number()) {
    number = value.get<double>();
  } else if (value.is_string()) {
    const std::string text = value.get<std::string>();
    size_t used = 0;
    try {
      // stod reports in `used` how far it read, which exposes trailing text: "12abc" stops at 2 of
      // 5 characters and is refused, while "12 " passes once the loop below has skipped the space.
      number = std::stod(text, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    while (used < text.size() && std::isspace(static_cast<unsigned char>(text[used]))) ++used;
    if (used == 0 || used != text.size()) {
      error = "Input string was not in a correct format.";
      return std::nullopt;
    }
  } else {
    error = "The value is not a number.";
    return std::nullopt;
  }
  // Must come before the cast. stod also accepts texts such as "inf" and "nan", and a double
  // beyond int's range cannot be converted with a defined result.
  if (!std::isfinite(number) || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    error = "Value was either too large or too small for an Int32.";
    return std::nullopt;
  }
  // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<int>(std::lround(number));
}

// A boolean from a boolean, a number (non-zero is true), or a text holding true, false (in any
// case) or a number.
std::optional<bool> ReadBool(const nlohmann::json& value, std::string& error) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) {
    std::string text = value.get<std::string>();
    std::string lower;
    for (char c : text)
      if (!std::isspace(static_cast<unsigned char>(c))) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") return true;
    if (lower == "false") return false;
    // ReadInt's own reason is dropped, so that a text which is neither a word nor a number is
    // reported as a bad Boolean.
    std::string ignored;
    if (auto number = ReadInt(value, ignored)) return *number != 0;
  }
  error = "String was not recognized as a valid Boolean.";
  return std::nullopt;
}

// Strings are shown without their JSON quotes; other values appear as JSON text.
std::string Shown(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

void JekNetworkManager::PlayStreamConfig(const std::string& json) {
  engine::LogInfo("PlayStreamConfig conbfig Found:" + json);
  // With exceptions turned off, a broken text comes back as a discarded value, which the next test
  // catches. Valid JSON of another kind, such as an array, is refused there too, since the lookups
  // below need an object.
  const nlohmann::json config = nlohmann::json::parse(json, nullptr, false);
  if (config.is_discarded() || !config.is_object()) {
    // An unreadable text is reported and applies nothing; the dispatch goes on.
    WriteDiagnostics("DebugAndCheckingConfig error", json, config.is_discarded() ? "not JSON" : "not a JSON object");
    return;
  }
  // Shared by the four settings: the readers fill it whenever they return none, so a report never
  // shows the reason of an earlier setting. A key that is absent leaves its setting as it was.
  std::string error;
  if (auto it = config.find("LoggingInterval"); it != config.end()) {
    if (auto interval = ReadInt(*it, error)) {
      // A readable interval of 0 or less is ignored: it neither starts a stream nor stops a
      // running one.
      if (*interval > 0) PlayStreamData(*interval);
    } else {
      WriteDiagnostics("LoggingInterval error", Shown(*it), error);
      // An unreadable interval still starts the stream, at the default of 30 seconds.
      PlayStreamData(kDefaultLoggingInterval);
    }
  }
  if (auto it = config.find("AutoCorrection"); it != config.end()) {
    if (auto value = ReadBool(*it, error))
      AutoCorrection(*value);
    else
      WriteDiagnostics("AutoCorrection error", Shown(*it), error);
  }
  if (auto it = config.find("SpeedOfCorrection"); it != config.end()) {
    if (auto seconds = ReadInt(*it, error)) {
      SpeedOfCorrection(static_cast<float>(*seconds));
    } else {
      WriteDiagnostics("SpeedOfCorrection error", Shown(*it), error);
      // Unlike the two switches, which keep their present value when unreadable, the speed goes to
      // a fixed 10 seconds.
      SpeedOfCorrection(10);
    }
  }
  if (auto it = config.find("DebugMonitor"); it != config.end()) {
    if (auto value = ReadBool(*it, error))
      DebugMonitor = *value;
    else
      WriteDiagnostics("DebugMonitor", Shown(*it), error);
  }
}

namespace {

std::string GameTypeName(GameType type) {
  switch (type) {
    case GameType::training: return "training";
    case GameType::ranked: return "ranked";
    case GameType::friendly: return "friendly";
  }
  // Reached only by a value outside the enum's named cases, which is then written as its number.
  return std::to_string(static_cast<int>(type));
}

// "In_Game_status_" + the match's state, the game type's name, the match's state text.
void WriteMatchState() {
  GameSceneManager* game = GameSceneManager::CurrentOrNull();
  // Without a match scene manager no event is written, so callers need not check for one.
  if (!game) return;
  PlayFabManager::Instance().WriteEvent("In_Game_status_" + game->GetCurrentState(), GameTypeName(game->gameType),
                                        game->ShowGameState());
}

std::string ActiveSceneName() {
  engine::Scene* scene = engine::Device::Current().scenes().activeScene();
  return scene ? scene->name() : std::string();
}

}  // namespace

void JekNetworkManager::PlayStreamData(int interval) {
  engine::LogInfo("PlayStreamData Start:" + engine::FormatUtc(engine::Device::Current().time().UtcNowMilliseconds(),
                                                                 engine::UtcForm::isoMilliseconds) +
                  ": with interval " + std::to_string(interval) + " seconds");
  // The stream starts as if page 0 had just been reported: begun on page 0 it writes nothing for
  // the menu until the page changes, and begun on page 2 it writes "Game_status_menu_Play" at
  // once.
  rememberedPage_ = 0;
  JekNetworkDataPull* owner = component.Get();
  if (!owner) {
    engine::LogWarning("PlayStreamData: no network manager component");
    return;
  }
  StreamStatus();
  // The old repetition is cancelled by name before the new one starts; otherwise both would go on
  // writing. The first repeat waits a full interval because StreamStatus has just run directly.
  owner->CancelInvoke("PlayStreamData");
  owner->InvokeRepeating("PlayStreamData", interval, interval, [] { JekNetworkManager::Instance().StreamStatus(); });
}

namespace {
struct LobbyPageSlot {
  std::function<int()> page;
};
}  // namespace

std::function<int()>& JekNetworkManager::lobbyPage() { return engine::Device::Current().Get<LobbyPageSlot>().page; }

void JekNetworkManager::StreamStatus() {
  if (!PlayFabManager::Instance().IsConnected()) return;
  const std::string scene = ActiveSceneName();
  if (scene == "Menu") {
    static constexpr const char* kPages[] = {"Archivement", "Leaderboard", "Play", "Locker", "Shop"};
    // With no page function installed, the menu counts as page 0.
    const int page = lobbyPage() ? lobbyPage()() : 0;
    // Only the menu is filtered by change. In the match and in other scenes each step writes an
    // event, even when nothing is different.
    if (page == rememberedPage_) return;
    rememberedPage_ = page;
    // The range is tested before the array is indexed, so a page outside 0 to 4 is reported under
    // the fallback name.
    const std::string name = page >= 0 && page < 5 ? kPages[page] : "unknow";
    PlayFabManager::Instance().WriteEvent("Game_status_menu_" + name, "", "");
  } else if (scene == "Game") {
    WriteMatchState();
  } else {
    PlayFabManager::Instance().WriteEvent("Game_status_" + scene, "", "");
  }
}

// ---------------------------------------------------------------- inactivity, back key, leaving

void JekNetworkManager::StartWatch(int limit, const char* log) {
  // The limit is stored first, even when it turns the watch off, because Tick and the log line in
  // GameEnded read it from here.
  inputFromUserTimeOut = limit;
  if (limit <= 0) {
    StopWatch();
    return;
  }
  checkUserActivities = true;
  // Counting starts now, so idle time from before the menu or the match does not shorten the
  // limit.
  howLongActivities = engine::Device::Current().time().UtcNow();
  engine::LogInfo(std::string(log) + std::to_string(limit));
}

void JekNetworkManager::StopWatch() {
  checkUserActivities = false;
  howLongActivities.reset();
}

void JekNetworkManager::MenuStarted() {
  StartWatch(GameConfiguration::DisconnectingInactivitiesInMenuInSeconds(), "<color=red>MenuStarted detected:</color>");
}

void JekNetworkManager::GameStarted() {
  StartWatch(GameConfiguration::DisconnectingInactivitiesInGameInSeconds(), "<color=red>GameStarted detected</color>");
}

void JekNetworkManager::MenuEnded() { StopWatch(); }

void JekNetworkManager::GameEnded() {
  StopWatch();
  engine::LogInfo("<color=red>GameEnded detected</color>" + std::to_string(inputFromUserTimeOut));
}

namespace {
bool AnyInput() {
  engine::Device& device = engine::Device::Current();
  // The UI system is looked up with Find before Current is used, and until it exists no input is
  // reported.
  if (!device.Find<engine::UiSystem>()) return false;
  const engine::Input& input = engine::UiSystem::Current().input();
  if (input.touchCount() > 0 || input.anyKeyDown()) return true;
  for (int button = 0; button < 3; ++button)
    if (input.GetMouseButton(button)) return true;
  // Starts at 1, so the key with the value 0 is not asked for.
  for (int key = 1; key < static_cast<int>(engine::Key::Count); ++key)
    if (input.GetKey(static_cast<engine::Key>(key))) return true;
  return false;
}
bool BackKeyDown() {
  engine::Device& device = engine::Device::Current();
  if (device.backKeyDown()) return true;
  return device.Find<engine::UiSystem>() && engine::UiSystem::Current().input().GetKeyDown(engine::Key::Escape);
}
}  // namespace

void JekNetworkManager::Tick() {
  if (developerKeys) developerKeys();
  if (checkUserActivities) {
    const auto now = engine::Device::Current().time().UtcNow();
    if (AnyInput()) {
      // Each frame with input moves the starting point. With a limit of 120 and the last input at
      // 12:00:00, the watch runs out in the first frame after 12:02:00, not at that exact moment.
      howLongActivities = now;
    } else if (howLongActivities && now > *howLongActivities + std::chrono::seconds(inputFromUserTimeOut)) {
      engine::LogInfo("<color=red>Disconnected for inactivities</color>");
      // Stopped before the event is published, so the loss is announced once and not again each
      // frame, and a handler that starts a new watch does not have it stopped here.
      StopWatch();
      MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<MirellFramework::ConnectionLostEvent>(true));
    }
  }
  if (BackKeyDown()) AsktoLeave();
}

void JekNetworkManager::AsktoLeave() {
  ModalWindowManager* windows = ModalWindowManager::Instance();
  if (!windows) {
    engine::LogWarning("AsktoLeave: no modal window manager");
    return;
  }
  using MirellFramework::LanguageManager;
  ModalWindowManager::ModalWindowPanelSettings settings;
  settings.title = LanguageManager::Text("global_app_confirm_quit_title");
  settings.message = LanguageManager::Text("global_app_confirm_quit_message");
  settings.TextOk = LanguageManager::Text("global_upperCase_yes");
  settings.TextCancel = LanguageManager::Text("global_upperCase_no");
  // Only the yes button gets an action; it looks the manager up again when pressed instead of
  // holding a pointer to this one.
  settings.ActionOnOk = [] { JekNetworkManager::Instance().LeaveApp(); };
  settings.PreferedHeight = 600;
  windows->CreateModalWindow(settings);
}

void JekNetworkManager::LeaveApp() {
  engine::LogInfo("LeaveApp");
  // The leaving steps run before the quit is scheduled, so the penalty and the saves have been
  // requested by the time the process ends.
  OnLeavingGame();
  auto quit = [] {
    engine::LogInfo("DoLeaveApp");
    engine::Device::Current().Quit();
  };
  if (JekNetworkDataPull* owner = component.Get())
    owner->Invoke("DoLeaveApp", 0.1, quit);
  else
    quit();
}

void JekNetworkManager::OnLeavingGame() {
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1);
  // Outside the match scene only the sound is played: there is no match to report and no
  // LeaveGameCommand to run.
  if (ActiveSceneName() != "Game") return;
  GameSceneManager* game = GameSceneManager::CurrentOrNull();
  // Written before the penalty and the command below, so the event describes the match as it was
  // when the player left.
  WriteMatchState();
  engine::LogInfo("LEAVE GAME CONFIRMED");
  if (game && game->gameType == GameType::ranked) {
    engine::LogInfo(std::string("LEAVE APP CONFIRMED LeavingGamePenaltyCups") + (game->opponentLeft ? "True" : "False"));
    if (UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER")) {
      // Only a match that had started costs anything. With 100 cups and a penalty of 10 the owner
      // keeps 90, the winning streak returns to 0 and the match counts as played. Leaving a ranked
      // match earlier skips this block but still runs the backend steps after it.
      if (game->isStarted) {
        const int penalty = UserDataManager::GetPenalityCupsOnLeaving();
        engine::LogInfo("LeavingGamePenaltyCups :" + std::to_string(penalty));
        owner->setCups(owner->cups() - penalty);
        owner->UserStatistics.Set(UserStatType::ConsecutiveWin, 0);
        owner->UserStatistics.Set(UserStatType::TotalGamesPlayed, owner->UserStatistics.Get(UserStatType::TotalGamesPlayed) + 1);
      }
      PlayFabManager& backend = PlayFabManager::Instance();
      backend.WriteEvent("UserQuit", "", "");
      backend.DeleteData("GameInProgress");
      // Must follow the changes above, so that the statistics sent include the penalty and the
      // extra game.
      backend.PushStats();
      // The save hook is optional and is called only if one is installed.
      if (auto& save = BackendLinks::Current().saveOnNetwork) save();
    }
  }
  // Runs for each game type, and also when no owner is registered or no match manager is found.
  LeaveGameCommand command;
  MirellFramework::ApplicationController::Commands().Execute(command);
}

// ---------------------------------------------------------------- the match

void JekNetworkManager::OnLoginPlayFabUser(const UserPtr& user) {
  engine::LogInfo("OnLoginPlayFab");
  engine::LogInfo(user ? "User:" + user->ToString() : std::string("User null"));
  if (!NeedPhoton) return;
  // Cleared before the token is requested, so a later sign-in does not ask for it again unless
  // EnterGame has set the flag anew.
  NeedPhoton = false;
  PlayFabManager::Instance().LoginPhoton();
}

void JekNetworkManager::EnterGame(const std::string& roomName, GameType gameType) {
  // Set before the connection is tested: when the backend is not signed in, the flag stays up and
  // OnLoginPlayFabUser asks for the realtime token after the next sign-in.
  NeedPhoton = true;
  engine::LogInfo("Entergame  mode:" + std::to_string(static_cast<int>(gameType)));
  if (!PlayFabManager::Instance().IsConnected()) return;
  StopWatch();
  PhotonManager::JoinGame(roomName, gameType);
}

void JekNetworkManager::LeaveGame() { PhotonManager::LeaveGame(); }

int JekNetworkManager::AddOpponentFound(std::function<void(const std::shared_ptr<User>&)> receiver) {
  // Ids only count up from 1 and are not handed out again after a removal, so an old id cannot
  // remove a newer receiver.
  int id = nextReceiverId_++;
  opponentFound_.emplace_back(id, std::move(receiver));
  return id;
}

void JekNetworkManager::RemoveOpponentFound(int id) {
  std::erase_if(opponentFound_, [id](const auto& entry) { return entry.first == id; });
}

void JekNetworkManager::OpponentFound(const std::shared_ptr<User>& user) {
  PlayFabManager& backend = PlayFabManager::Instance();
  // Without a profile, a session or a name to look up there is nothing to check, and the profile
  // is handed on as it came. Receivers must therefore be ready for a null user.
  if (!user || !backend.IsConnected() || user->username.value_or("").empty()) {
    HandOpponent(user);
    return;
  }
  // The cups come from the opponent's device: the backend's public count of the relay-stamped
  // sender is the one the result's compensation uses.
  const int sent = user->cups();
  // Both answers end in HandOpponent, so a failed check delays the profile but does not hold it
  // back. The captured shared pointer keeps the profile alive until then.
  backend.GetStatsServer(
      *user->username,
      [this, user, sent](const UserPtr& stats) {
        // If the backend has no cups for this player, the sent count stands. If it has, its count
        // wins: 5000 sent against 1200 known leaves 1200.
        if (stats && stats->UserStatistics.IsExist(UserStatType::TotalCups)) {
          const int known = stats->UserStatistics.Get(UserStatType::TotalCups);
          if (known != sent) {
            engine::LogWarning("opponent's cups " + std::to_string(sent) + " replaced by the backend's " + std::to_string(known));
            user->setCups(known);
          }
        }
        HandOpponent(user);
      },
      [this, user] {
        engine::LogWarning("opponent's cups unchecked: the backend did not answer");
        HandOpponent(user);
      });
}

void JekNetworkManager::HandOpponent(const std::shared_ptr<User>& user) {
  // A receiver may remove itself.
  auto receivers = opponentFound_;
  // The loop runs over the copy, so changes made by a receiver count from the next profile on: one
  // added during the round is not called in it, and one removed by an earlier receiver still is.
  for (auto& [id, receiver] : receivers)
    if (receiver) receiver(user);
}

// These accessors keep no copy in the manager, so a value applied by PlayStreamConfig is at once
// the one read back here.
bool JekNetworkManager::AutoCorrection() { return DiceAutoCorrection::Current().AutoCorrection; }
void JekNetworkManager::AutoCorrection(bool value) { DiceAutoCorrection::Current().AutoCorrection = value; }
float JekNetworkManager::SpeedOfCorrection() { return DiceAutoCorrection::Current().SpeedOfCorrection; }
void JekNetworkManager::SpeedOfCorrection(float seconds) { DiceAutoCorrection::Current().SpeedOfCorrection = seconds; }
// The tutorial has its own switch, which PlayStreamConfig does not touch: a remote
// "AutoCorrection" leaves it unchanged.
bool JekNetworkManager::AutoCorrectionOnTutorial() { return DiceAutoCorrection::Current().AutoCorrectionOnTutorial; }
void JekNetworkManager::AutoCorrectionOnTutorial(bool value) { DiceAutoCorrection::Current().AutoCorrectionOnTutorial = value; }
