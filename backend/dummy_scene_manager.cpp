/*
 * Passes the game through an almost empty scene on the way to another one. Load has nothing to
 * fetch and reports completion at once; OnLoadSceneCompleted then starts Relay, which reads the
 * target from the transition that led here. Relay frees unused assets, waits, and executes a new
 * transition to that target.
 */
#include "backend/dummy_scene_manager.h"

#include <any>
#include <memory>
#include <string>

#include "framework/services/language_manager.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "match/scene/game_parameters.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

void DummySceneManager::Awake() {
  SceneManager::Awake();
  engine::Device::Current().facts().screenNeverSleeps = true;
  LoadingMessage = MirellFramework::LanguageManager::Text("loading_txt_connecting");
}

void DummySceneManager::OnLoadSceneStart() {
  SceneManager::OnLoadSceneStart();
  engine::LogInfo("DummySceneManager OnLoadSceneStart");
}

void DummySceneManager::OnLoadSceneCompleted() {
  SceneManager::OnLoadSceneCompleted();
  engine::LogInfo("DummySceneManager OnLoadSceneCompleted");
  // The relay starts once the relay scene has loaded; its own transition is over by then.
  StartTask(Relay());
}

void DummySceneManager::UnloadScene() {
  SceneManager::UnloadScene();
  engine::LogInfo("DummySceneManager UnloadScene");
}

engine::Task DummySceneManager::Load() {
  LoadingProgress = 1;
  co_return;
}

engine::Task DummySceneManager::Relay() {
  std::string next;
  std::any parameter;
  std::string loadingScreen;
  // The target comes in one of two forms. A string parameter is itself the scene name: "Menu"
  // leads to "Menu" with no parameter and an empty loading screen name. Match parameters, shared
  // or by value, are passed on, and the scene name is then taken from loadingScreenName. The
  // values are copied here, so nothing reads the incoming transition after the wait.
  if (const MirellFramework::SceneTransition* incoming = MirellFramework::ApplicationController::CurrentTransition()) {
    if (const auto* text = std::any_cast<std::string>(&incoming->parameter)) {
      next = *text;
    } else if (std::any_cast<std::shared_ptr<GameParameters>>(&incoming->parameter) ||
               std::any_cast<GameParameters>(&incoming->parameter)) {
      next = incoming->loadingScreenName;
      parameter = incoming->parameter;
      loadingScreen = "LoadingScreenGame";
    }
  }
  // Also catches an empty name; the relay then stays in this scene.
  if (next.empty()) {
    engine::LogError("DummyScene: the transition carries neither a scene name nor match parameters");
    co_return;
  }
  // The release is synchronous: it has finished when the call returns.
  engine::Device::Current().resources().ReleaseUnused();
  co_await engine::WaitForSeconds{kRelayWait};
  MirellFramework::SceneTransition transition({next});
  transition.useAsync = true;
  transition.parameter = std::move(parameter);
  transition.loadingScreenName = loadingScreen;
  MirellFramework::ApplicationController::Commands().Execute(transition);
}
