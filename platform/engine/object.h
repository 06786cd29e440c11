#pragma once
// Objects of a device: a tree of named GameObjects carrying components.
//
// Handles (Ref<T>) are weak: slot index + generation. Destroy() makes every handle of the object
// (and of its subtree) read as none at once; the memory is freed at the end of the frame, after
// OnDisable and OnDestroy have run.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/rect_transform.h"

namespace engine {

class World;
class GameObject;
class Scene;
class Behaviour;

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Unique within the run of the device.
  int GetInstanceID() const { return instanceId_; }
  // False from the moment Destroy() was called on the object.
  bool IsAlive() const { return world_ != nullptr && !destroyed_; }
  World* world() const { return world_; }

  // Internal: used by handles.
  uint32_t slotIndex() const { return slot_; }
  uint32_t slotGeneration() const { return generation_; }

 private:
  friend class World;
  World* world_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  int instanceId_ = 0;
  bool destroyed_ = false;
};

// Weak handle. Must not outlive its device.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object);  // NOLINT: implicit from a pointer, like the engine's references
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : world_(other.world_), slot_(other.slot_), gen_(other.gen_) {}

  T* Get() const;
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  // Whether the handle was ever set (even if its object is gone).
  bool WasSet() const { return world_ != nullptr; }
  void Reset() { world_ = nullptr; }

 private:
  template <class U>
  friend class Ref;
  World* world_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

// Maps originals to clones while a tree is copied by Instantiate.
class CloneMap {
 public:
  void Add(const Object* original, Object* clone) { map_[original] = clone; }
  Object* Find(const Object* original) const;
  // A reference into the cloned tree points at the clone; any other stays as it is.
  template <class T>
  T* Remap(T* original) const {
    if (Object* c = Find(original)) return static_cast<T*>(c);
    return original;
  }
  template <class T>
  Ref<T> Remap(const Ref<T>& original) const {
    return Ref<T>(Remap(original.Get()));
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

class UiBehaviour;

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  // The interface component this is, without a cast (the per-frame layout and walks read it).
  virtual UiBehaviour* asUiBehaviour() { return nullptr; }
  virtual const UiBehaviour* asUiBehaviour() const { return nullptr; }
  RectTransform& rectTransform() const;
  const std::string& name() const;

  template <class T>
  T* GetComponent() const;

  // Copy for Instantiate; components that return none are left out of a clone with an error line.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // After the whole tree is cloned: repoint references into the copied tree.
  virtual void OnCloned(const CloneMap& map) {}
  // The type name used in logs and layout files.
  virtual const char* TypeName() const { return "Component"; }

 private:
  friend class World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
};

// Copyable components: class X : public Cloneable<X, Behaviour> { ... }.
template <class Derived, class Base>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

class TaskHandle;
class Task;

class Behaviour : public Component {
 public:
  Behaviour() = default;
  // Copies the enabled flag only; the lifecycle starts again in the copy.
  Behaviour(const Behaviour& other) : Component(), enabled_(other.enabled_) {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Runs the task's first step now; the task stops with this component's object, when it is
  // deactivated or destroyed. Refused (with an error line) while the object is inactive.
  TaskHandle StartTask(Task task);
  void StopTask(const TaskHandle& handle);
  void StopAllTasks();

  // Timed calls on this component, by key; they run while the component lives.
  void Invoke(const std::string& key, double delaySeconds, std::function<void()> call);
  void InvokeRepeating(const std::string& key, double delaySeconds, double repeatSeconds, std::function<void()> call);
  // Cancels delayed and repeating calls of the key.
  void CancelInvoke(const std::string& key);
  // Cancels only the repeating calls of the key; delayed calls of that key stay.
  void CancelRepeating(const std::string& key);
  void CancelAllInvokes();
  bool IsInvoking(const std::string& key) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}

 private:
  friend class World;
  friend class Scheduler;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable did not yet
  int updateIndex_ = -1;
  int taskCount_ = 0;
};

class GameObject : public Object {
 public:
  // New object in the current device, under parent or at the root of the active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  // Moves the object under parent (none: to the root of its scene), as the last child.
  void SetParent(GameObject* parent);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const GameObject* ancestor) const;
  GameObject* root();
  // Descendant by relative path "A/B/C" (names of children at each step), or none.
  GameObject* Find(std::string_view path) const;
  // "Root/Child/..." from the scene root.
  std::string Path() const;

  Scene* scene() const { return scene_; }
  // Reading through the changeable form counts as a change for the layout phase, which then
  // compares the rectangles it placed; read through a const object where nothing changes.
  RectTransform& rectTransform();
  const RectTransform& rectTransform() const { return rect_; }

  // On a root object: stamps of the last change in its tree of what the layout reads, one for
  // child lists, activity and components, one for rectangles (comparable within the world).
  uint64_t layoutStamp() const { return layoutStamp_; }
  uint64_t rectStamp() const { return rectStamp_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // Adds a component made elsewhere (Instantiate, layout loading).
  Component* AddComponentInstance(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The template this object was made from, when it was made by Instantiate(template).
  const std::string& templateName() const { return templateName_; }

 private:
  friend class World;
  GameObject() = default;
  void CollectInChildren(const std::function<void(GameObject*)>& visit, bool includeInactive) const;

  std::string name_;
  std::string templateName_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingActivation_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  RectTransform rect_;
  uint64_t layoutStamp_ = 0;
  uint64_t rectStamp_ = 0;
};

// A template ("prefab"): a name and a function that fills a fresh root object. Templates made
// by MakeTemplate carry an id from the objects' id space, unique for the run of the device.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
  int id = 0;
  bool valid() const { return static_cast<bool>(build); }
};
using TemplateRef = std::shared_ptr<const Template>;
TemplateRef MakeTemplate(std::string name, std::function<void(GameObject& root)> build);

class Scene {
 public:
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Whether this is the scene of objects kept across scene loads.
  bool persistent() const { return persistent_; }

 private:
  friend class World;
  friend class SceneManager;
  friend class GameObject;
  std::string name_;
  int handle_ = 0;
  bool loaded_ = false;
  bool persistent_ = false;
  std::vector<GameObject*> roots_;
};

class Scheduler;
class TimedCalls;

// The object tree of one device: slots, scenes, lifecycle, per-frame calls and destruction.
class World {
 public:
  World();
  ~World();

  void SetServices(Scheduler* scheduler, TimedCalls* timers) {
    scheduler_ = scheduler;
    timers_ = timers;
  }

  GameObject* CreateGameObject(std::string name, GameObject* parent);
  void Destroy(Object* object);
  void DestroyImmediate(Object* object);
  // Destroys every object of every scene now (device shutdown).
  void DestroyAll();

  // While a batch is open, new objects get Awake and OnEnable only when it closes, after the
  // whole tree exists (Instantiate, scene building).
  void BeginBatch();
  void EndBatch();

  GameObject* Instantiate(const Template& source, GameObject* parent);
  GameObject* Instantiate(const GameObject* original, GameObject* parent);

  Object* Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.object : nullptr;
  }

  // Scenes.
  Scene* CreateScene(std::string name);
  Scene* activeScene() const { return activeScene_; }
  void SetActiveScene(Scene* scene) { activeScene_ = scene; }
  Scene* persistentScene() { return &persistent_; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene* FindScene(std::string_view name) const;
  void UnloadScene(Scene* scene);
  void DontDestroyOnLoad(GameObject* object);
  // Root objects of every loaded scene, persistent scene last.
  std::vector<GameObject*> AllRootObjects() const;
  // An active object by name, or by path "Root/Child" from a root, in any loaded scene.
  GameObject* Find(std::string_view nameOrPath) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // Frame phases.
  void RunUpdate();
  void RunLateUpdate();
  void RunEndOfFrame();

  size_t liveObjectCount() const { return liveCount_; }
  // A fresh id of the objects' id space (templates use it).
  int NewInstanceId() { return nextInstanceId_++; }

  // Changes the layout reads, stamped on the root object of the tree they happen in: child
  // lists, activity, components and enabled flags (NoteLayoutChange), rectangles (NoteRectChange).
  void NoteLayoutChange(GameObject* object);
  void NoteRectChange(GameObject* object) {
    if (layoutPass_) return;
    GameObject* top = object;
    while (top->parent_) top = top->parent_;
    top->rectStamp_ = ++layoutClock_;
  }
  // While the layout phase places rectangles, its own writes are no change of its inputs.
  class LayoutPassScope {
   public:
    explicit LayoutPassScope(World& world) : world_(world), previous_(world.layoutPass_) { world.layoutPass_ = true; }
    ~LayoutPassScope() { world_.layoutPass_ = previous_; }
    LayoutPassScope(const LayoutPassScope&) = delete;
    LayoutPassScope& operator=(const LayoutPassScope&) = delete;

   private:
    World& world_;
    bool previous_;
  };
  // Changes with every change of a parent link or a component list, for caches of lookups up
  // the tree; never 0.
  uint64_t structureVersion() const { return structureVersion_; }

  // Internal hooks for components and game objects.
  void OnComponentAdded(Component* component);
  void SetBehaviourEnabled(Behaviour* behaviour, bool enabled);
  void SetActive(GameObject* object, bool active);
  void Reparent(GameObject* object, GameObject* parent);

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };

  void Register(Object* object);
  void Invalidate(Object* object);
  void FreeSlot(Object* object);
  void MarkDestroyed(GameObject* object);
  void MarkDestroyed(Component* component);
  void Activate(GameObject* object);
  void Deactivate(GameObject* object);
  void EnableBehaviour(Behaviour* b);
  void DisableBehaviour(Behaviour* b);
  void AwakeAndEnable(Component* c);
  void AddToUpdates(Behaviour* b);
  void RemoveFromUpdates(Behaviour* b);
  void CompactUpdates();
  void FinishDestroy(GameObject* object);
  void DetachFromParent(GameObject* object);
  void SetSceneRecursive(GameObject* object, Scene* scene);
  GameObject* CloneTree(const GameObject* original, GameObject* parent, CloneMap& map,
                        std::vector<Component*>& cloned);

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  int nextInstanceId_ = 1;
  size_t liveCount_ = 0;

  std::vector<Behaviour*> updates_;
  bool updatesDirty_ = false;
  bool iterating_ = false;
  std::vector<Behaviour*> pendingStart_;

  std::vector<GameObject*> pendingDestroyObjects_;
  std::vector<Component*> pendingDestroyComponents_;

  int batchDepth_ = 0;
  std::vector<GameObject*> batchRoots_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene persistent_;
  Scene* activeScene_ = nullptr;
  int nextSceneHandle_ = 1;

  Scheduler* scheduler_ = nullptr;
  TimedCalls* timers_ = nullptr;

  uint64_t layoutClock_ = 0;
  bool layoutPass_ = false;
  uint64_t structureVersion_ = 1;
};

// Shortcuts on the current device.
void Destroy(Object* object);
void DestroyImmediate(Object* object);
GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
void DontDestroyOnLoad(GameObject* object);

// ---- templates ----

inline RectTransform& GameObject::rectTransform() {
  if (World* w = world()) w->NoteRectChange(this);
  return rect_;
}

template <class T>
Ref<T>::Ref(T* object) {
  if (object && object->IsAlive()) {
    world_ = object->world();
    slot_ = object->slotIndex();
    gen_ = object->slotGeneration();
  }
}

template <class T>
T* Ref<T>::Get() const {
  if (!world_) return nullptr;
  return static_cast<T*>(world_->Resolve(slot_, gen_));
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  AddComponentInstance(std::move(owned));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (c->IsAlive())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (c->IsAlive())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  CollectInChildren(
      [&](GameObject* g) {
        if (!found) found = g->GetComponent<T>();
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(
      [&](GameObject* g) {
        for (T* t : g->GetComponents<T>()) out.push_back(t);
      },
      includeInactive);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* g = this; g; g = g->parent_) {
    if (!includeInactive && !g->activeInHierarchy_) continue;
    if (T* t = g->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (GameObject* root : AllRootObjects())
    if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (GameObject* root : AllRootObjects())
    for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

}  // namespace engine
