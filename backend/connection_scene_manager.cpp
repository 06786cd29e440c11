/*
 * Runs the start-up sign-in as one coroutine, Load, which shares a few flags with callbacks and
 * event handlers. Awake registers those callbacks; they start a login, show a panel or set
 * userFound, stopped_ and retryAsked_, and Load polls the flags frame by frame. A successful
 * attempt finalises the profile and hands the owner to the menu, while a stopped one waits for the
 * retry button and begins again. OnDestroy takes back the hooks that Awake set on shared objects.
 * The last part builds the scene and wires its widgets into the manager before the manager is
 * activated.
 */
#include "backend/connection_scene_manager.h"

#include "backend/backend_links.h"
#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/services/language_manager.h"
#include "match/model/game_configuration.h"
#include "platform/engine/device.h"
#include "platform/services/local_configuration.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/core/command_dispatcher.h"

namespace {

// Held by the device, so CurrentOrNull answers for the current device and gives null when no
// connection scene is up.
struct ConnectionState {
  engine::Ref<ConnectionSceneManager> current;
};
ConnectionState& State() { return engine::Device::Current().Get<ConnectionState>(); }

auto& Events() { return MirellFramework::ApplicationController::Events(); }
std::string Text(const char* key) { return MirellFramework::LanguageManager::Text(key); }

}  // namespace

ConnectionSceneManager* ConnectionSceneManager::CurrentOrNull() { return State().current.Get(); }

void ConnectionSceneManager::Awake() {
  SceneManager::Awake();
  State().current = this;
  engine::Device& device = engine::Device::Current();
  device.facts().screenNeverSleeps = true;
  // The configured limit replaces the default of 30 seconds set in the class.
  timeLimitSeconds = engine::services::LocalConfiguration::Current().signInTimeoutSeconds;
  // The callbacks below capture this Ref instead of the bare pointer and test it when they run, so
  // a late call that finds it empty does nothing.
  engine::Ref<ConnectionSceneManager> self(this);
  if (auto* retry = _retryButton.Get())
    retry->onClick.AddListener([self] {
      if (auto* s = self.Get()) s->OnClickRetry();
    });
  if (auto* update = _updateButton.Get())
    update->onClick.AddListener([self] {
      if (auto* s = self.Get()) s->OnClickUpdate();
    });
  LoadingMessage = Text("loading_txt_connecting");
  // Without a social service these hooks are skipped, and connectNetwork goes straight to
  // LauchGame.
  if (JekSocial* social = JekSocial::Instance()) {
    social->OnAccessCode = [self](const std::string& token) {
      if (auto* s = self.Get()) s->OnAccessCode(token);
    };
    // Showing the error panel also sets stopped_, so this hook ends the running attempt and leaves
    // Load waiting for a retry.
    social->connectedWhileConnecting = [self] {
      if (auto* s = self.Get()) s->ShowErrorPanel(true);
    };
  }
  PlayFabManager::Instance().OnLogin = [self](const UserPtr& user) {
    if (auto* s = self.Get()) s->OnUserFound(user);
  };
  // The dispatcher is handed a bare pointer to this manager, so a subscription added here needs
  // its Unsubscribe in OnDestroy.
  Events().Subscribe<MirellFramework::ConnectionLostEvent>(this);
  Events().Subscribe<OnSocialEvent>(this);
  Events().Subscribe<MirellFramework::OnUpdateNeeded>(this);
  Events().Subscribe<SignInFailedEvent>(this);
}

void ConnectionSceneManager::OnDestroy() {
  if (auto* bar = _progressBar.Get()) bar->SetValue(0.25f);
  SceneManager::OnDestroy();
  // Cleared only while it still names this manager, so that a manager which has already taken the
  // slot in its own Awake stays current.
  if (State().current.Get() == this) State().current = {};
  PlayFabManager::Instance().OnLogin = nullptr;
  if (JekSocial* social = JekSocial::Instance()) {
    social->OnAccessCode = nullptr;
    social->connectedWhileConnecting = nullptr;
  }
  Events().Unsubscribe<MirellFramework::ConnectionLostEvent>(this);
  Events().Unsubscribe<OnSocialEvent>(this);
  Events().Unsubscribe<MirellFramework::OnUpdateNeeded>(this);
  Events().Unsubscribe<SignInFailedEvent>(this);
}

void ConnectionSceneManager::OnLoadSceneStart() { engine::LogInfo("ConnectionSceneManager OnLoadSceneStart"); }
void ConnectionSceneManager::OnLoadSceneCompleted() { engine::LogInfo("ConnectionSceneManager OnLoadSceneCompleted"); }
void ConnectionSceneManager::UnloadScene() { engine::LogInfo("ConnectionSceneManager UnloadScene"); }

// Each pass of the loop is one full attempt. It ends with co_return after success or in local test
// mode; otherwise it parks until a retry and starts over. The attempt's flags are reset on the way
// in, but _isUpdateNeeded is kept, because a needed update outlasts any retry.
engine::Task ConnectionSceneManager::Load() {
  engine::Device& device = engine::Device::Current();
  for (;;) {
    stopped_ = false;
    retryAsked_ = false;
    // 1-3: preparing.
    userFound = false;
    LoadingMessage = Text("loading_txt_start");
    GameConfiguration::GetFigures();
    // Fills the bar at 0.3 per second: from 0 it takes about 0.83 seconds to reach 0.25, and the
    // step after the loop then brings it to about 0.5. The Ref is read again on each pass because
    // the bar may be gone after a frame; without a bar the loop is skipped.
    while (_progressBar.Get() && _progressBar.Get()->value() < 0.25f) {
      _progressBar.Get()->SetValue(_progressBar.Get()->value() + static_cast<float>(device.time().deltaTime()) * 0.3f);
      co_await engine::NextFrame{};
    }
    if (auto* bar = _progressBar.Get()) bar->SetValue(bar->value() + 0.25f);
    PlayFabManager::Instance().Reset();
    LoadingMessage = Text("loading_txt_connecting");
    ShowErrorPanel(false);
    // 4: the local test mode signs nobody in.
    if (GameConfiguration::localTestMode()) {
      if (!_isUpdateNeeded) userFound = true;
      co_return;
    }
    // 5-6: the sign-in and the wait, within the time limit.
    if (stopped_) {
      co_await engine::WaitUntil{[this] { return retryAsked_ && !_isUpdateNeeded; }};
      continue;
    }
    // Set before the login call, so that a failure reported from inside that call already counts
    // as part of this attempt.
    signingIn_ = true;
    // The clock starts here, so the time spent filling the bar does not count against the limit.
    const double started = device.time().realtimeSinceStartup();
    if (IsAndroidPlatform() || IsIosPlatform()) connectNetwork();
    else LauchGame();
    // Bound by reference, so a slot filled during the wait is noticed. While it stays empty the
    // attempt is never ready and ends by a stop or the time limit.
    auto& leagueLoaded = BackendLinks::Current().leagueDataLoaded;
    // The session, the league data and the profile may arrive in any order, so the three are
    // tested together on each frame.
    auto ready = [&] {
      return PlayFabManager::Instance().IsConnected() && leagueLoaded && leagueLoaded() && userFound;
    };
    // A stop is tested first: if an error and the last missing answer arrive in the same frame,
    // the attempt counts as stopped.
    while (!stopped_ && !ready()) {
      // With a limit of 30 and a start at 12, the first frame after 42 gives up.
      // ShowErrorPanel(true) sets stopped_, which sends the code below to the retry wait instead
      // of the menu.
      if (device.time().realtimeSinceStartup() - started > timeLimitSeconds) {
        engine::LogWarning("The sign-in waited past its time limit");
        ShowErrorPanel(true);
        break;
      }
      co_await engine::NextFrame{};
    }
    // From here on Handle(SignInFailedEvent) ignores failures, so a late one cannot raise the
    // error panel over a finished sign-in.
    signingIn_ = false;
    if (!stopped_) {
      // 7.
      PlayFabManager::Instance().UserInfoFinalizing();
      // Comes after the finalising, because it looks up the owner and hands it to the menu.
      UserHandling();
      co_return;
    }
    // Stopped: a retry runs the routine again from the start; an update never comes back.
    co_await engine::WaitUntil{[this] { return retryAsked_ && !_isUpdateNeeded; }};
  }
}

// Phones come this way. A token kept from an earlier OnAccessCode skips the authentication and
// goes straight to the backend login; an empty one asks the social service, which answers through
// the OnAccessCode hook set in Awake.
void ConnectionSceneManager::connectNetwork() {
  JekSocial* social = JekSocial::Instance();
  if (!social) {
    LauchGame();
    return;
  }
  if (JekSocial::accessToken().empty()) social->Authenticate();
  else OnAccessCode(JekSocial::accessToken());
}

void ConnectionSceneManager::OnAccessCode(const std::string& token) {
  // Stored before the login, so that a later attempt can find it in connectNetwork.
  JekSocial::accessToken() = token;
  LoadingMessage = Text("loading_txt_retrievingAccountData");
  if (IsAndroidPlatform()) PlayFabManager::Instance().LoginWithGoogle(token);
  else if (IsIosPlatform()) PlayFabManager::Instance().LoginWithGameCenter(token);
}

// Marks the profile as found without looking at it; UserHandling fetches the owner from the
// registry. While an update is needed the flag stays false, so Load cannot count the attempt as
// ready.
void ConnectionSceneManager::OnUserFound(const UserPtr&) {
  if (!_isUpdateNeeded) userFound = true;
}

// The sign-in without the social service. A connected social service makes it return at once,
// since that route logs in through OnAccessCode and a second login would run beside it. An empty
// networkLogin slot starts nothing.
void ConnectionSceneManager::LauchGame() {
  JekSocial* social = JekSocial::Instance();
  if (social && social->IsConnected()) return;
  if (auto& login = BackendLinks::Current().networkLogin) login();
}

void ConnectionSceneManager::UserHandling() {
  auto transition = std::make_shared<MirellFramework::SceneTransition>(std::vector<std::string>{"Menu"});
  if (auto* bar = _progressBar.Get()) bar->SetValue(0.25f);
  UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  PlayFabManager& backend = PlayFabManager::Instance();
  // The move to the menu happens with or without an owner; without one the transition carries no
  // parameter and a warning event is written.
  if (owner) {
    transition->parameter = owner;
    // The new account is set up first and the network save comes after it, so the save follows
    // whatever the set-up did.
    if (backend.newAccount) {
      UserDataManager::NewAccount();
      if (auto& save = BackendLinks::Current().saveOnNetwork) save();
    }
  } else {
    backend.WriteEvent("Connection_Warning", "user null", "");
  }
  MirellFramework::ApplicationController::Commands().Execute(*transition);
}

// Shows or hides the panel with its button and text. Showing also stops the running attempt;
// hiding leaves stopped_ as it is, and Load clears it at the start of the next pass.
void ConnectionSceneManager::ShowErrorPanel(bool show) {
  if (auto* panel = _errorPanel.Get()) panel->SetActive(show);
  if (auto* retry = _retryButton.Get()) retry->gameObject()->SetActive(show);
  if (auto* message = _retryMessage.Get()) message->gameObject()->SetActive(show);
  if (show) stopped_ = true;
}

// Changes visibility only; ShowUpdate adds the flags that halt Load.
void ConnectionSceneManager::ShowUpdatePanel(bool show) {
  if (auto* panel = _updatePanel.Get()) panel->SetActive(show);
  if (auto* update = _updateButton.Get()) update->gameObject()->SetActive(show);
  if (auto* message = _updateMessage.Get()) message->gameObject()->SetActive(show);
}

void ConnectionSceneManager::ShowUpdate() {
  // Nothing in this class clears this flag again, so both retry waits in Load stay closed and the
  // store button is the way on.
  _isUpdateNeeded = true;
  ShowUpdatePanel(true);
  stopped_ = true;
}

void ConnectionSceneManager::Handle(MirellFramework::ConnectionLostEvent&) { ShowErrorPanel(true); }

// Requests can also fail outside the sign-in wait; signingIn_ keeps those from stopping the scene.
void ConnectionSceneManager::Handle(SignInFailedEvent&) {
  if (signingIn_) ShowErrorPanel(true);
}

// When the social service has reported but is not connected, LauchGame falls back to the
// networkLogin sign-in.
void ConnectionSceneManager::Handle(OnSocialEvent&) {
  if (!_isUpdateNeeded) LauchGame();
}

void ConnectionSceneManager::Handle(MirellFramework::OnUpdateNeeded&) { ShowUpdate(); }

void ConnectionSceneManager::OnClickRetry() {
  // Back to 0, so that the next pass of Load fills the bar from the start again.
  if (auto* bar = _progressBar.Get()) bar->SetValue(0);
  ShowErrorPanel(false);
  // A sign-in that succeeded before a later request failed leaves its ticket: the retry drops
  // it, so that it signs in again and loads the profile.
  PlayFabManager::Instance().Disconnect();
  // Set last: Load polls this flag, and the old session should be dropped before the next attempt
  // begins.
  retryAsked_ = true;
}

void ConnectionSceneManager::OnClickUpdate() {
  engine::Device& device = engine::Device::Current();
  // Any platform other than iOS gets the Android page. The page is opened before the quit, since
  // the request comes from this running game.
  device.OpenURL(IsIosPlatform() ? GameConfiguration::UrlGameIphone() : GameConfiguration::UrlGameAndroid());
  device.Quit();
}

// ---------------------------------------------------------------- the scene

namespace {

using engine::Color;
namespace ui = engine::ui;

// Builds a message panel with one button, used for both the error and the update panel. It is
// returned hidden, and the button and text come back through the reference parameters so that the
// caller can wire them into the manager.
engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, const std::string& message,
                          const std::string& label, engine::Button*& button, engine::Text*& text) {
  auto* panel = ui::CreateImage(name, parent, Color::FromRGBA8(8, 20, 38), {0, -430}, {900, 380});
  panel->SetSprite("UI/panel");
  panel->type = engine::ImageType::Sliced;
  panel->color = Color::FromRGBA8(20, 40, 70);
  text = ui::CreateText("Message", panel->gameObject(), message, 44, {0, 70}, {800, 160});
  text->alignment = engine::TextAnchor::MiddleCenter;
  button = ui::CreateButton("Button", panel->gameObject(), label, {0, -100}, {420, 120});
  panel->gameObject()->SetActive(false);
  return panel->gameObject();
}

// Shows the manager's loading message in the scene's text.
class LoadingMessageText : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> text;
  engine::Ref<ConnectionSceneManager> manager;
  const char* TypeName() const override { return "LoadingMessageText"; }

 protected:
  void Update() override {
    auto* t = text.Get();
    auto* m = manager.Get();
    // Written only on a change, so an unchanged message does not touch the text on every frame.
    if (t && m && t->text != m->LoadingMessage) t->text = m->LoadingMessage;
  }
};

}  // namespace

void RegisterConnectionScene() {
  // Only registers the builder; the objects below are made when the scene is built.
  engine::Device::Current().scenes().RegisterBuilder("Connection", [](engine::Scene&) {
    using MirellFramework::LanguageManager;
    engine::Canvas* canvas = ui::CreateCanvas("ConnectionCanvas");
    engine::GameObject* root = canvas->gameObject();
    auto* back = ui::CreateImage("Background", root, Color::FromRGBA8(14, 32, 58));
    back->gameObject()->rectTransform().Stretch();
    back->raycastTarget = false;
    auto* puck = ui::CreateImage("Puck", root, Color::FromRGBA8(226, 240, 250), {0, 290}, {380, 380});
    puck->SetSprite("UI/puck");
    puck->raycastTarget = false;
    auto* title = ui::CreateText("Title", root, "HOCKEY", 120, {0, 700}, {1000, 160});
    title->alignment = engine::TextAnchor::MiddleCenter;
    auto* subtitle = ui::CreateText("Subtitle", root, "<color=#42cbf5>BOARD GAME</color>", 56, {0, 580}, {1000, 90});
    subtitle->alignment = engine::TextAnchor::MiddleCenter;

    auto* barBack = ui::CreateImage("ProgressBar", root, Color::FromRGBA8(40, 60, 90), {0, -30}, {800, 36});
    auto* bar = barBack->gameObject()->AddComponent<engine::Slider>();
    // The bar only displays progress, so the player must not be able to drag it.
    bar->SetInteractable(false);
    auto* fill = ui::CreateImage("Fill", barBack->gameObject(), Color::FromRGBA8(66, 203, 245));
    fill->raycastTarget = false;
    fill->gameObject()->rectTransform().sizeDelta = {0, 0};
    bar->fillRect = fill->gameObject();
    bar->SetValue(0);
    auto* message = ui::CreateText("LoadingMessage", root, "", 44, {0, -110}, {900, 80});
    message->alignment = engine::TextAnchor::MiddleCenter;

    engine::Button* retry = nullptr;
    engine::Text* retryMessage = nullptr;
    engine::GameObject* error = Panel("ErrorPanel", root, LanguageManager::Text("connection_txt_error"),
                                      LanguageManager::Text("connection_btn_retry"), retry, retryMessage);
    engine::Button* update = nullptr;
    engine::Text* updateMessage = nullptr;
    engine::GameObject* updatePanel = Panel("UpdatePanel", root, LanguageManager::Text("connection_txt_update"),
                                            LanguageManager::Text("connection_btn_update"), update, updateMessage);

    engine::GameObject* holder = engine::GameObject::Create("ConnectionSceneManager");
    // Kept inactive while the references are filled in: Awake adds the click listeners to the
    // buttons it finds and would pass over one that is not set yet.
    holder->SetActive(false);
    auto* manager = holder->AddComponent<ConnectionSceneManager>();
    manager->_sceneName = "Connection";
    manager->_progressBar = engine::Ref<engine::Slider>(bar);
    manager->_errorPanel = engine::Ref<engine::GameObject>(error);
    manager->_retryButton = engine::Ref<engine::Button>(retry);
    manager->_retryMessage = engine::Ref<engine::Text>(retryMessage);
    manager->_updatePanel = engine::Ref<engine::GameObject>(updatePanel);
    manager->_updateButton = engine::Ref<engine::Button>(update);
    manager->_updateMessage = engine::Ref<engine::Text>(updateMessage);
    // The loading message of the manager is shown by the scene's own text.
    engine::Ref<engine::Text> messageRef(message);
    engine::Ref<ConnectionSceneManager> managerRef(manager);
    auto* shown = holder->AddComponent<LoadingMessageText>();
    shown->text = messageRef;
    shown->manager = managerRef;
    // Activated last, when both components have their references.
    holder->SetActive(true);
  });
}
