/*
 * Runs an application's changes of scene, one at a time, and holds the services the rest of the
 * framework reaches through static accessors. A SceneTransition arrives in Execute and is copied
 * into the Load coroutine, which raises a loading screen, lets the old managers unload, then loads
 * the scenes in order and drives the manager of each. current_ marks a running transition and
 * queued_ holds at most one waiting; once current_ is set, Load must leave through EndTransition,
 * or later requests would only queue. Managers enter the list from their Awake, so they are found
 * by scene name after their scene has loaded.
 */
#include "framework/core/application_controller.h"

#include <algorithm>

#include "framework/core/event_dispatcher.h"
#include "framework/core/loading_screen.h"
#include "framework/core/pooler.h"
#include "framework/core/registry.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

namespace MirellFramework {

namespace {
// The services of one device, made together, in this order, on the first use of any of them.
struct FrameworkServices {
  EventDispatcher events;
  CommandDispatcher commands;
  MirellFramework::Pooler pooler;
  MirellFramework::Registry registry;
  engine::Ref<ApplicationController> instance;

  // The hook looks the controller up on each run instead of capturing it, so a frame with no live
  // controller drains nothing and posted events stay queued.
  FrameworkServices() {
    engine::Device::Current().AddFrameHook(engine::FramePhase::AfterFrame, [] {
      if (ApplicationController* c = ApplicationController::Instance()) c->DrainEvents();
    });
  }
};

FrameworkServices& Services() { return engine::Device::Current().Get<FrameworkServices>(); }
}  // namespace

EventDispatcher& ApplicationController::Events() { return Services().events; }
CommandDispatcher& ApplicationController::Commands() { return Services().commands; }
// The return type is looked up at namespace scope, so it names the class, although the method has
// the same name.
Pooler& ApplicationController::Pooler() { return Services().pooler; }
Registry& ApplicationController::Registry() { return Services().registry; }
ApplicationController* ApplicationController::Instance() { return Services().instance.Get(); }

SceneManager* ApplicationController::CurrentSceneManager() {
  ApplicationController* c = Instance();
  return c ? c->currentSceneManager_.Get() : nullptr;
}

const SceneTransition* ApplicationController::CurrentTransition() {
  ApplicationController* c = Instance();
  return c ? c->current_.get() : nullptr;
}

void ApplicationController::RegisterSceneManager(SceneManager* manager) {
  ApplicationController* c = Instance();
  if (!c || !manager) return;
  c->sceneManagers_.emplace_back(manager);
}

void ApplicationController::UnregisterSceneManager(SceneManager* manager) {
  ApplicationController* c = Instance();
  if (!c || !manager) return;
  // A destroyed manager's handle already reads as none: drop those entries too.
  auto it = std::find_if(c->sceneManagers_.begin(), c->sceneManagers_.end(),
                         [manager](const engine::Ref<SceneManager>& r) { return r.Get() == manager; });
  if (it != c->sceneManagers_.end()) {
    c->sceneManagers_.erase(it);
  } else {
    std::erase_if(c->sceneManagers_, [](const engine::Ref<SceneManager>& r) { return !r; });
  }
}

void ApplicationController::Awake() {
  FrameworkServices& s = Services();
  // Once an earlier controller is destroyed its handle reads as none, so a new one may take its
  // place. A refused duplicate returns before it registers anything.
  if (s.instance && s.instance.Get() != this) {
    engine::LogError("ApplicationController is a singleton. Cannot instantiate two ApplicationController components.");
    engine::Destroy(this);
    return;
  }
  s.instance = engine::Ref<ApplicationController>(this);
  engine::DontDestroyOnLoad(gameObject());
  subscriptions_.Register<SceneTransition>(this);
  // The instance, the command registration and the pooler's parent are all set before the
  // InitApplication calls below, so those may use them.
  s.pooler.parent = engine::Ref<engine::GameObject>(gameObject());
  for (auto& c : gameObject()->components())
    if (auto* init = dynamic_cast<IInitApplication*>(c.get())) init->InitApplication();
}

void ApplicationController::OnDestroy() {
  subscriptions_.Clear();
}

void ApplicationController::DrainEvents() {
  // Switching the flag off drops nothing: posted events wait in the queue until it is on again.
  if (_processEventQueue) Events().ProcessQueue(_maxEventProcessTime);
}

// The command belongs to the caller and may be a local, as in SceneTransitionOnStart::Start, while
// Load runs on over many frames. Both branches therefore copy it. With A running, requests for B
// and then C leave only C to run after A.
void ApplicationController::Execute(SceneTransition& transition) {
  if (current_) {
    // Only the last one requested waits.
    queued_ = std::make_shared<SceneTransition>(transition);
    return;
  }
  StartTask(Load(std::make_shared<SceneTransition>(transition)));
}

// The first registered match wins. Null means the scene has no live manager, which Load accepts:
// it then runs no hooks for that scene.
SceneManager* ApplicationController::FindManager(const std::string& sceneName) const {
  for (const auto& r : sceneManagers_)
    if (SceneManager* m = r.Get(); m && m->SceneName() == sceneName) return m;
  return nullptr;
}

// Clears the finished transition before starting the waiting one. The old screen goes first
// because the next Load stores its own in the same handle, and queued_ is emptied before StartTask
// so that the slot can take a new request.
void ApplicationController::EndTransition() {
  if (engine::GameObject* screen = loadingScreenInstance_.Get()) engine::Destroy(screen);
  loadingScreenInstance_.Reset();
  current_.reset();
  if (queued_) {
    std::shared_ptr<SceneTransition> next = std::move(queued_);
    queued_.reset();
    StartTask(Load(std::move(next)));
  }
}

// Only logs. The caller still has to call EndTransition and leave the coroutine.
void ApplicationController::Fail(const std::string& where, const std::exception_ptr& failure) {
  FailureReport report = DescribeFailure(failure);
  engine::LogError("Scene transition stopped: " + where + " failed: " + report.message);
  engine::LogError(report.stackTrace);
}

engine::Task ApplicationController::Load(std::shared_ptr<SceneTransition> transition) {
  // Leaves before current_ is set, so there is nothing for EndTransition to undo here.
  if (!transition || transition->scenes.empty() || transition->scenes.front().empty()) co_return;
  current_ = transition;

  LoadingScreen* screen = nullptr;
  if (transition->useLoadingScreen) {
    engine::TemplateRef chosen;
    for (const auto& t : loadingScreens) {
      if (!t) continue;
      // An empty name takes the first usable template. A name that matches none leaves chosen
      // empty, and the transition goes on without a screen.
      if (transition->loadingScreenName.empty() || t->name == transition->loadingScreenName) {
        chosen = t;
        break;
      }
    }
    if (chosen) {
      engine::GameObject* instance = engine::Instantiate(*chosen);
      if (instance) {
        // The screen has to outlive the Single load below, which replaces the scenes present.
        engine::DontDestroyOnLoad(instance);
        screen = instance->GetComponent<LoadingScreen>();
        if (screen) {
          loadingScreenInstance_ = engine::Ref<engine::GameObject>(instance);
        } else {
          engine::Destroy(instance);
        }
      }
    }
  }
  // Kept as a handle because the screen may be destroyed while this coroutine is suspended; a raw
  // pointer would then dangle.
  engine::Ref<LoadingScreen> screenRef(screen);

  if (!transition->additive) {
    co_await engine::NextFrame{};
    // Iterates over a copy, since an unload hook may register or unregister managers and so change
    // sceneManagers_ during the loop.
    std::vector<engine::Ref<SceneManager>> managers = sceneManagers_;
    for (auto& r : managers) {
      SceneManager* m = r.Get();
      if (!m) continue;
      try {
        m->StartSceneUnload();
      } catch (...) {
        Fail("the unload hook of " + m->SceneName(), std::current_exception());
        // A failing unload hook ends the transition before any new scene is loaded; hooks that
        // already ran are not undone.
        EndTransition();
        co_return;
      }
    }
    engine::Device::Current().resources().ReleaseUnused();
  }

  auto& scenes = engine::Device::Current().scenes();
  for (size_t i = 0; i < transition->scenes.size(); ++i) {
    const std::string& name = transition->scenes[i];
    // For scenes {A, B}, a plain transition loads A as Single and B as Additive; an additive one
    // loads both as Additive.
    auto mode = (i == 0 && !transition->additive) ? engine::LoadSceneMode::Single : engine::LoadSceneMode::Additive;
    if (transition->useAsync) {
      auto op = scenes.LoadSceneAsync(name, mode);
      while (!op->isDone()) co_await engine::NextFrame{};
    } else {
      scenes.LoadScene(name, mode);
      co_await engine::NextFrame{};
    }
    SceneManager* manager = FindManager(name);
    // Set even when the first scene has no manager, so that the previous scene's manager does not
    // remain the current one.
    if (i == 0 && !transition->additive) currentSceneManager_ = engine::Ref<SceneManager>(manager);
    if (!manager) continue;
    engine::Ref<SceneManager> managerRef(manager);
    try {
      manager->StartSceneLoad();
    } catch (...) {
      Fail("the start hook of " + name, std::current_exception());
      EndTransition();
      co_return;
    }
    // The start hook may have destroyed its own manager, so the handle is checked before the raw
    // pointer is used again.
    if (!managerRef) continue;
    // Cleared before the run, so that a failure found afterwards belongs to this load.
    manager->loadFailure = nullptr;
    engine::TaskHandle wrapper = manager->StartTask(manager->LoadWrapper());
    if (LoadingScreen* s = screenRef.Get()) {
      for (;;) {
        SceneManager* m = managerRef.Get();
        if (!m) break;
        // Progress is passed on before the IsLoading test, so the last values reach the screen
        // too. The screen is fetched again each frame; if it goes away, the wait continues without
        // it.
        if ((s = screenRef.Get())) s->SetCurrentProgress(m->LoadingProgress, m->LoadingMessage);
        if (!m->IsLoading()) break;
        co_await engine::NextFrame{};
      }
    } else {
      co_await wrapper;
    }
    // The manager may have gone during the wait; the transition then moves on to the next scene.
    manager = managerRef.Get();
    if (!manager) continue;
    // Load ran inside another task, so its exception arrives through this field and not as a
    // throw.
    if (manager->loadFailure) {
      Fail("the loading of " + name, manager->loadFailure);
      manager->loadFailure = nullptr;
      EndTransition();
      co_return;
    }
    try {
      // Runs before the next scene in the list starts loading, so a completion hook can't count on
      // later scenes being present.
      manager->CompleteSceneLoad();
    } catch (...) {
      Fail("the completion hook of " + name, std::current_exception());
      EndTransition();
      co_return;
    }
  }
  EndTransition();
}

// ---------------------------------------------------------------- SceneManager

void SceneManager::Awake() { ApplicationController::RegisterSceneManager(this); }

void SceneManager::OnDestroy() { ApplicationController::UnregisterSceneManager(this); }

// Turns an exception from Load into state the controller can read. _isLoading is lowered after
// success and failure alike; if it stayed true, the controller's progress loop would not end.
engine::Task SceneManager::LoadWrapper() {
  _isLoading = true;
  try {
    co_await Load();
  } catch (...) {
    loadFailure = std::current_exception();
  }
  _isLoading = false;
}

// ---------------------------------------------------------------- start-up

std::vector<std::string> SceneTransitionOnStart::scenes() const {
  std::vector<std::string> out;
  auto add = [&out](const std::string& s) {
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  };
  // Added first because Load treats index 0 as the main scene. With next scene A and additive
  // scenes {B, A, B} the result is {A, B}.
  add(_nextScene);
  for (const auto& s : _additiveScenes) add(s);
  return out;
}

void SceneTransitionOnStart::Start() {
  // Without a next scene nothing is requested, even if additive scenes are set.
  if (_nextScene.empty()) return;
  SceneTransition t(scenes());
  t.useLoadingScreen = _useLoadingScreen;
  t.parameter = parameter;
  ApplicationController::Commands().Execute(t);
}

}  // namespace MirellFramework
