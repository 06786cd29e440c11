#pragma once
// Named scenes, built by a function registered under the scene's name or from a JSON layout
// "Scenes/<name>" in the data folder, loaded over frames.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/object.h"

namespace engine {

class Resources;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  // False when the scene could not be built (no builder, no layout).
  bool succeeded() const { return succeeded_; }
  Scene* scene() const { return scene_; }
  void OnCompleted(std::function<void(AsyncOperation&)> callback) { completed_ = std::move(callback); }

 private:
  friend class SceneManager;
  bool done_ = false;
  bool succeeded_ = false;
  float progress_ = 0;
  Scene* scene_ = nullptr;
  std::function<void(AsyncOperation&)> completed_;
};

// Makes a component from a layout entry {"type": "...", ...}.
using ComponentFactory = std::function<Component*(GameObject& target, const nlohmann::json& entry)>;

class SceneManager {
 public:
  SceneManager(World* world, Resources* resources) : world_(world), resources_(resources) {}

  void RegisterBuilder(const std::string& name, std::function<void(Scene& scene)> build);
  bool HasScene(const std::string& name) const;
  void RegisterComponentType(const std::string& type, ComponentFactory factory);

  // The scene is built two frames later; in single mode every other scene (but the persistent
  // one) is unloaded first and the new scene becomes the active one.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Builds the scene now.
  Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Destroys the scene's objects at the end of this frame.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  Scene* GetSceneByName(const std::string& name) const;
  Scene* activeScene() const;
  std::vector<Scene*> loadedScenes() const;

  // Builds objects from layout entries under parent (or at the scene's root).
  void BuildLayout(Scene& scene, const nlohmann::json& objects, GameObject* parent);

  // Frame phase.
  void Step();

 private:
  struct Pending {
    std::string name;
    LoadSceneMode mode;
    bool unload;
    int framesLeft;
    std::shared_ptr<AsyncOperation> op;
  };
  Scene* Build(const std::string& name, LoadSceneMode mode, bool& ok);
  void BuildObject(Scene& scene, const nlohmann::json& entry, GameObject* parent);

  World* world_;
  Resources* resources_;
  std::map<std::string, std::function<void(Scene&)>> builders_;
  std::map<std::string, ComponentFactory> factories_;
  std::vector<Pending> pending_;
};

}  // namespace engine
