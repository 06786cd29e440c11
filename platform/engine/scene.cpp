/*
 * Builds and unloads scenes, either at once through LoadScene or from a queue worked off by Step.
 * The asynchronous calls just append an entry and hand back its operation; Step counts the front
 * entry down, carries it out, marks the operation done and runs its callback. Build serves both
 * routes, and for a JSON layout BuildLayout and BuildObject call each other down the tree of
 * children. Component types must be registered before a layout that names them is built.
 */
#include "platform/engine/scene.h"

#include "platform/engine/failure.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace engine {

void SceneManager::RegisterBuilder(const std::string& name, std::function<void(Scene&)> build) {
  builders_[name] = std::move(build);
}

bool SceneManager::HasScene(const std::string& name) const {
  if (builders_.count(name)) return true;
  // IsAllowed is asked first so that a refused name gives false without the error line of Resolve.
  // The layout is not parsed here, so a scene reported as present can still fail to load.
  return resources_->IsAllowed("Scenes/" + name) && resources_->Resolve("Scenes/" + name, {".json"}).has_value();
}

void SceneManager::RegisterComponentType(const std::string& type, ComponentFactory factory) {
  factories_[type] = std::move(factory);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  // The first Step lowers the 2 to 1 and reports half progress, the second builds. Counting starts
  // when the entry reaches the front, so two loads asked together finish on the second and fourth
  // Step.
  pending_.push_back({name, mode, false, 2, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  // With a count of 1, the first Step that finds this entry at the front carries it out; the mode
  // plays no part in unloading.
  pending_.push_back({name, LoadSceneMode::Additive, true, 1, op});
  return op;
}

// Bypasses the queue, so it runs ahead of operations still pending. An exception from a builder
// reaches the caller, as there is no guard here.
Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  bool ok = false;
  Scene* scene = Build(name, mode, ok);
  return ok ? scene : nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const { return world_->FindScene(name); }

Scene* SceneManager::activeScene() const { return world_->activeScene(); }

// The list is a separate copy, which lets Build unload scenes while walking it.
std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : world_->scenes())
    if (s->isLoaded()) out.push_back(s.get());
  return out;
}

Scene* SceneManager::Build(const std::string& name, LoadSceneMode mode, bool& ok) {
  ok = false;
  auto builder = builders_.find(name);
  std::shared_ptr<const nlohmann::json> layout;
  if (builder == builders_.end()) {
    if (resources_->IsAllowed("Scenes/" + name)) layout = resources_->LoadJson("Scenes/" + name);
    // Checked before anything is unloaded, so an unknown name leaves the current scenes as they
    // are.
    if (!layout) {
      LogError("Scene '" + name + "' could not be loaded: it has no builder and no layout");
      return nullptr;
    }
  }
  if (mode == LoadSceneMode::Single)
    for (Scene* s : loadedScenes()) world_->UnloadScene(s);
  Scene* scene = world_->CreateScene(name);
  Scene* previous = world_->activeScene();
  // Objects made while building belong to the new scene.
  world_->SetActiveScene(scene);
  {
    // The batch closes and the previous scene becomes active again also when the builder fails.
    struct Restore {
      World* world;
      Scene* previous;
      LoadSceneMode mode;
      ~Restore() {
        world->EndBatch();
        if (mode == LoadSceneMode::Additive && previous && previous->isLoaded()) world->SetActiveScene(previous);
      }
    } restore{world_, previous, mode};
    world_->BeginBatch();
    if (builder != builders_.end()) {
      builder->second(*scene);
    } else if (layout->contains("objects")) {
      BuildLayout(*scene, (*layout)["objects"], nullptr);
    }
  }
  // Reached only when nothing threw. A layout without "objects" also counts as built and gives an
  // empty scene.
  ok = true;
  return scene;
}

void SceneManager::BuildLayout(Scene& scene, const nlohmann::json& objects, GameObject* parent) {
  if (!objects.is_array()) {
    LogError("Scene layout of '" + scene.name() + "': \"objects\" must be a list");
    return;
  }
  for (const auto& entry : objects) BuildObject(scene, entry, parent);
}

namespace {
Vector2 ReadVector2(const nlohmann::json& j, Vector2 fallback) {
  // Anything but a list of exactly two numbers gives the fallback without an error line.
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) return {j[0].get<float>(), j[1].get<float>()};
  return fallback;
}
}  // namespace

void SceneManager::BuildObject(Scene& scene, const nlohmann::json& entry, GameObject* parent) {
  if (!entry.is_object()) {
    LogError("Scene layout of '" + scene.name() + "': an object entry is not an object");
    return;
  }
  GameObject* g = world_->CreateGameObject(entry.value("name", std::string("GameObject")), parent);
  if (entry.contains("rect") && entry["rect"].is_object()) {
    const auto& r = entry["rect"];
    RectTransform& rt = g->rectTransform();
    if (r.contains("anchorMin")) rt.anchorMin = ReadVector2(r["anchorMin"], rt.anchorMin);
    if (r.contains("anchorMax")) rt.anchorMax = ReadVector2(r["anchorMax"], rt.anchorMax);
    if (r.contains("pivot")) rt.pivot = ReadVector2(r["pivot"], rt.pivot);
    if (r.contains("position")) rt.anchoredPosition = ReadVector2(r["position"], rt.anchoredPosition);
    if (r.contains("size")) rt.sizeDelta = ReadVector2(r["size"], rt.sizeDelta);
    if (r.contains("scale")) {
      Vector2 s = ReadVector2(r["scale"], {1, 1});
      rt.localScale = {s.x, s.y, 1};
    }
    if (r.contains("rotation") && r["rotation"].is_number()) rt.localRotation = r["rotation"].get<float>();
  }
  if (entry.contains("components") && entry["components"].is_array()) {
    for (const auto& c : entry["components"]) {
      std::string type = c.is_object() ? c.value("type", std::string()) : std::string();
      auto f = factories_.find(type);
      if (f == factories_.end()) {
        // Only this component is dropped; the object, its other components and its children are
        // still built.
        LogError("Scene layout of '" + scene.name() + "': unknown component type '" + type + "' on '" + g->name() + "'");
        continue;
      }
      f->second(*g, c);
    }
  }
  if (entry.contains("children")) BuildLayout(scene, entry["children"], g);
  // Applied last, so components and children are in place before the active flag changes.
  if (entry.contains("active") && entry["active"].is_boolean()) g->SetActive(entry["active"].get<bool>());
}

void SceneManager::Step() {
  // One operation advances per frame, in the order they were asked.
  if (pending_.empty()) return;
  Pending& p = pending_.front();
  if (--p.framesLeft > 0) {
    p.op->progress_ = 0.5f;
    return;
  }
  // Taken out of the queue before it runs, because a builder or callback may ask for another
  // scene, and growing pending_ would leave p dangling.
  Pending current = std::move(p);
  pending_.erase(pending_.begin());
  if (current.unload) {
    Scene* s = world_->FindScene(current.name);
    if (s) world_->UnloadScene(s);
    current.op->succeeded_ = s != nullptr;
  } else {
    bool ok = false;
    // If Build throws, ok stays false and scene_ stays null.
    Guarded(CallSite("Scene loading", current.name), [&] { current.op->scene_ = Build(current.name, current.mode, ok); });
    current.op->succeeded_ = ok;
  }
  current.op->progress_ = 1.0f;
  current.op->done_ = true;
  // The callback sees the final state, as the fields above are set first. OnCompleted merely
  // stores it, so one set after this point is not called.
  if (current.op->completed_)
    Guarded(CallSite("Scene loading callback", current.name), [&] { current.op->completed_(*current.op); });
}

}  // namespace engine
