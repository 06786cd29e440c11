#pragma once
// The spine of the application: the four framework services, the per-frame drain of posted
// events, and every change of scene.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/command_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "platform/engine/object.h"
#include "platform/engine/task.h"

namespace MirellFramework {

class Pooler;
class Registry;
class SceneManager;

// A change of scene, executed through the command dispatcher.
class SceneTransition : public ICommand {
 public:
  explicit SceneTransition(std::vector<std::string> scenesToLoad) : scenes(std::move(scenesToLoad)) {}
  std::vector<std::string> scenes;
  bool additive = false;
  bool useAsync = true;
  bool useLoadingScreen = true;
  std::string loadingScreenName;
  // Handed to the loaded scenes (the match's parameters, the relay scene's next scene, a profile).
  std::any parameter;
};

// Offered to the components of the controller's object when it is created.
class IInitApplication {
 public:
  virtual ~IInitApplication() = default;
  virtual void InitApplication() = 0;
};

class ApplicationController : public engine::Behaviour, public ICommandHandler<SceneTransition> {
 public:
  // The loading-screen templates, found by name; each carries a LoadingScreen.
  std::vector<engine::TemplateRef> loadingScreens;
  bool _processEventQueue = true;
  // Budget of the per-frame drain, in units of 100 ns.
  uint32_t _maxEventProcessTime = 4;

  // The services of the current device, made together on first use.
  static EventDispatcher& Events();
  static CommandDispatcher& Commands();
  static MirellFramework::Pooler& Pooler();
  static MirellFramework::Registry& Registry();
  static ApplicationController* Instance();
  static SceneManager* CurrentSceneManager();
  static const SceneTransition* CurrentTransition();

  static void RegisterSceneManager(SceneManager* manager);
  static void UnregisterSceneManager(SceneManager* manager);

  void Execute(SceneTransition& transition) override;
  const char* TypeName() const override { return "ApplicationController"; }

  // The per-frame drain; the device runs it after the frame's other work.
  void DrainEvents();
  bool transitionRunning() const { return current_ != nullptr; }
  bool hasQueuedTransition() const { return queued_ != nullptr; }
  const std::vector<engine::Ref<SceneManager>>& sceneManagers() const { return sceneManagers_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task Load(std::shared_ptr<SceneTransition> transition);
  void EndTransition();
  void Fail(const std::string& where, const std::exception_ptr& failure);
  SceneManager* FindManager(const std::string& sceneName) const;

  std::vector<engine::Ref<SceneManager>> sceneManagers_;
  engine::Ref<SceneManager> currentSceneManager_;
  std::shared_ptr<SceneTransition> current_;
  std::shared_ptr<SceneTransition> queued_;
  engine::Ref<engine::GameObject> loadingScreenInstance_;
  Subscriptions subscriptions_;
};

// Base of every scene manager: the per-scene loading routine and hooks.
class SceneManager : public engine::Behaviour {
 public:
  std::string _sceneName;
  float LoadingProgress = 0;
  std::string LoadingMessage;

  const std::string& SceneName() const { return _sceneName; }
  bool IsLoading() const { return _isLoading; }

  virtual void OnLoadSceneStart() {}
  // The loading routine, stepped once per frame; it sets LoadingProgress and LoadingMessage.
  virtual engine::Task Load() = 0;
  virtual void OnLoadSceneCompleted() {}
  virtual void UnloadScene() {}

  // Runs Load on this manager; a failure is kept for the controller.
  engine::Task LoadWrapper();
  std::exception_ptr loadFailure;

  void StartSceneLoad() { OnLoadSceneStart(); }
  void CompleteSceneLoad() { OnLoadSceneCompleted(); }
  void StartSceneUnload() { UnloadScene(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class ApplicationController;
  bool _isLoading = false;
};

// Requests the first transition when its scene starts.
class SceneTransitionOnStart : public engine::Behaviour {
 public:
  std::string _nextScene;
  std::vector<std::string> _additiveScenes;
  bool _useLoadingScreen = true;
  std::any parameter;
  // _nextScene then the additive scenes, each once, at its first occurrence.
  std::vector<std::string> scenes() const;
  const char* TypeName() const override { return "SceneTransitionOnStart"; }

 protected:
  void Start() override;
};

}  // namespace MirellFramework
