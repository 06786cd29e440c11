/*
 * Keeps a tree of objects and their components, and decides when each hook of a behaviour runs.
 * Activation walks the tree top-down to run Awake and OnEnable, and while a batch is open new
 * objects wait for the outermost batch to end. RunUpdate runs the due Start hooks and then Update,
 * and RunLateUpdate goes over the same list. Destruction has two stages: marking makes an object
 * dead at once, and a later stage runs OnDisable and OnDestroy and frees the memory. Hooks may
 * change the tree during a walk, which explains many of the repeated checks.
 */
#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/device.h"
#include "platform/engine/failure.h"
#include "platform/engine/task.h"
#include "platform/engine/timed_calls.h"

namespace engine {

namespace {
// Every call of a behaviour's hook goes through here: a failure is reported and ends that call only.
template <class F>
void CallHook(const char* kind, Behaviour* b, F&& call) {
  Guarded(CallSite(kind, b), std::forward<F>(call));
}

// Closes a batch when the scope ends, also when a template's build fails.
struct BatchScope {
  explicit BatchScope(World& world) : world(world) { world.BeginBatch(); }
  ~BatchScope() { world.EndBatch(); }
  World& world;
};
}  // namespace

// ---------------------------------------------------------------- CloneMap, Component

Object* CloneMap::Find(const Object* original) const {
  auto it = map_.find(original);
  // Null means that the original was not part of the copied tree, or was a component that could
  // not be copied.
  return it == map_.end() ? nullptr : it->second;
}

RectTransform& Component::rectTransform() const { return gameObject_->rectTransform(); }

const std::string& Component::name() const { return gameObject_->name(); }

// ---------------------------------------------------------------- Behaviour

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (world() && gameObject()) world()->NoteLayoutChange(gameObject());
  // enabled_ must already hold the new value here, because the world reads it again before it runs
  // OnEnable.
  if (world()) world()->SetBehaviourEnabled(this, value);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy() && IsAlive();
}

TaskHandle Behaviour::StartTask(Task task) {
  if (!IsAlive() || !gameObject()->activeInHierarchy()) {
    LogError("Task could not be started because the object '" + (gameObject() ? gameObject()->name() : "") +
             "' is inactive or destroyed");
    // The empty handle is the caller's only sign, besides the log line, that nothing was started.
    return {};
  }
  return Device::Current().tasks().Start(std::move(task), this);
}

void Behaviour::StopTask(const TaskHandle& handle) { handle.Stop(); }

void Behaviour::StopAllTasks() {
  if (taskCount_ > 0) Device::Current().tasks().StopOwnedBy(this);
}

void Behaviour::Invoke(const std::string& key, double delaySeconds, std::function<void()> call) {
  Device::Current().timers().Invoke(this, key, delaySeconds, std::move(call));
}

void Behaviour::InvokeRepeating(const std::string& key, double delaySeconds, double repeatSeconds,
                                std::function<void()> call) {
  Device::Current().timers().InvokeRepeating(this, key, delaySeconds, repeatSeconds, std::move(call));
}

void Behaviour::CancelInvoke(const std::string& key) { Device::Current().timers().Cancel(this, key); }

void Behaviour::CancelRepeating(const std::string& key) { Device::Current().timers().CancelRepeating(this, key); }

void Behaviour::CancelAllInvokes() { Device::Current().timers().CancelAll(this); }

bool Behaviour::IsInvoking(const std::string& key) const { return Device::Current().timers().IsPending(this, key); }

// ---------------------------------------------------------------- GameObject

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return Device::Current().world().CreateGameObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
  if (world()) world()->SetActive(this, active);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[index];
}

void GameObject::SetParent(GameObject* parent) {
  if (world()) world()->Reparent(this, parent);
}

int GameObject::GetSiblingIndex() const {
  // Siblings are the parent's children or, for an object without a parent, the roots of its scene.
  const std::vector<GameObject*>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void GameObject::SetSiblingIndex(int index) {
  std::vector<GameObject*>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  if (world()) world()->NoteLayoutChange(this);
  auto it = std::find(list->begin(), list->end(), this);
  if (it == list->end()) return;
  list->erase(it);
  // The list is one shorter after the erase, so index is the final position. Moving A to 2 in A B
  // C D leaves B C D and then gives B C A D.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, this);
}

void GameObject::SetAsLastSibling() {
  const std::vector<GameObject*>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  // Passes one position too many on purpose: with three siblings this is 3, which SetSiblingIndex
  // clamps to 2 after taking the object out.
  if (list) SetSiblingIndex(static_cast<int>(list->size()));
}

// An object counts as a child of itself. Reparent relies on this to refuse an object as its own
// parent.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (g == ancestor) return true;
  return false;
}

GameObject* GameObject::root() {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

// Walks one name per level, skipping destroyed children but not inactive ones. Only the first
// match of a level is followed: if two children are called Panel and only the second has a Title,
// "Panel/Title" finds nothing. An empty path gives null, not this object.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : current->children_)
      if (c->IsAlive() && c->name_ == part) {
        next = c;
        break;
      }
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(current == this ? nullptr : current);
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* g = parent_; g; g = g->parent_) path = g->name_ + "/" + path;
  return path;
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Must be set before OnComponentAdded, which may run Awake at once on an active object. Awake
  // has then finished by the time the caller gets the component.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  if (world()) world()->OnComponentAdded(raw);
  return raw;
}

void GameObject::CollectInChildren(const std::function<void(GameObject*)>& visit, bool includeInactive) const {
  if (!IsAlive()) return;
  // An inactive object ends the walk for its whole subtree, since nothing below it can be active
  // in the hierarchy.
  if (!includeInactive && !activeInHierarchy_) return;
  visit(const_cast<GameObject*>(this));
  for (GameObject* c : children_) c->CollectInChildren(visit, includeInactive);
}

// ---------------------------------------------------------------- World

World::World() {
  persistent_.name_ = "DontDestroyOnLoad";
  persistent_.handle_ = 0;
  persistent_.loaded_ = true;
  persistent_.persistent_ = true;
}

World::~World() { DestroyAll(); }

void World::NoteLayoutChange(GameObject* object) {
  // Changes made during a layout pass are ignored, so the pass does not mark its own work as a new
  // change.
  if (layoutPass_) return;
  GameObject* top = object;
  while (top->parent_) top = top->parent_;
  // Only the topmost object is stamped. The clock keeps rising, so comparing a remembered stamp
  // with this one shows whether anything below it has changed.
  top->layoutStamp_ = ++layoutClock_;
}

void World::Register(Object* object) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  object->world_ = this;
  object->slot_ = index;
  // The object keeps the generation its slot has now. When the slot moves on to a higher number,
  // the two differ, and an old reference can be told from a new object in the same slot.
  object->generation_ = slots_[index].generation;
  object->instanceId_ = nextInstanceId_++;
  ++liveCount_;
}

void World::Invalidate(Object* object) {
  if (object->destroyed_) return;
  // The object is dead from here on, but its memory and its slot stay taken until FreeSlot, so no
  // new object can move into the slot in between.
  object->destroyed_ = true;
  Slot& s = slots_[object->slot_];
  if (s.object == object) {
    s.object = nullptr;
    ++s.generation;
  }
}

void World::FreeSlot(Object* object) {
  Slot& s = slots_[object->slot_];
  // True only if Invalidate has not run for this object, so the generation goes up once per object
  // and not twice.
  if (s.object == object) {
    s.object = nullptr;
    ++s.generation;
  }
  freeSlots_.push_back(object->slot_);
  // Destroyed objects still waiting for the end of the frame are part of the count until this
  // point.
  --liveCount_;
}

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
  auto* g = new GameObject();
  g->name_ = std::move(name);
  Register(g);
  // A destroyed parent is treated like none: the object becomes a root of the active scene, or of
  // the persistent one if no scene is active.
  if (parent && parent->IsAlive()) {
    g->parent_ = parent;
    parent->children_.push_back(g);
    g->scene_ = parent->scene_;
    g->activeInHierarchy_ = parent->activeInHierarchy_ && !parent->pendingActivation_;
    // Below a waiting parent the child waits too. It is not added to batchRoots_, because EndBatch
    // reaches it through its parent.
    g->pendingActivation_ = parent->pendingActivation_;
  } else {
    Scene* scene = activeScene_ ? activeScene_ : &persistent_;
    g->scene_ = scene;
    scene->roots_.push_back(g);
    g->activeInHierarchy_ = true;
  }
  NoteLayoutChange(g);
  if (batchDepth_ > 0 && !g->pendingActivation_) {
    g->pendingActivation_ = true;
    g->activeInHierarchy_ = false;
    batchRoots_.push_back(g);
  }
  return g;
}

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
  // Extra calls are ignored, and an inner batch only lowers the depth; hooks run when it falls
  // from 1 to 0.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<GameObject*> roots;
  // Hooks run below may open batches of their own, which then fill a fresh list instead of the one
  // being walked.
  roots.swap(batchRoots_);
  for (GameObject* g : roots) {
    if (!g->IsAlive()) continue;
    // Clear the pending flag of the whole subtree, then run the hooks top-down.
    std::function<void(GameObject*)> clear = [&](GameObject* o) {
      o->pendingActivation_ = false;
      for (GameObject* c : o->children_) clear(c);
    };
    // Every flag must be down before the first hook runs, as SetActive on an object still marked
    // as waiting would store the value without running hooks.
    clear(g);
    bool parentActive = g->parent_ ? g->parent_->activeInHierarchy_ : true;
    if (parentActive && g->activeSelf_) Activate(g);
  }
}

void World::OnComponentAdded(Component* c) {
  Register(c);
  GameObject* g = c->gameObject_;
  ++structureVersion_;
  NoteLayoutChange(g);
  // Nothing is lost by returning: Activate calls AwakeAndEnable for each component when the object
  // becomes active.
  if (g->pendingActivation_ || !g->activeInHierarchy_) return;
  AwakeAndEnable(c);
}

void World::AwakeAndEnable(Component* c) {
  auto* b = dynamic_cast<Behaviour*>(c);
  if (!b || !b->IsAlive()) return;
  if (!b->awoken_) {
    // Set before the call, so a hook that leads back here does not run Awake a second time.
    b->awoken_ = true;
    CallHook("Awake", b, [b] { b->Awake(); });
  }
  // Checked again because Awake may have destroyed, disabled or deactivated its own object. A
  // disabled behaviour on an active object gets Awake but not OnEnable.
  if (b->IsAlive() && b->enabled_ && b->gameObject()->activeInHierarchy_ && !b->enabledCalled_) EnableBehaviour(b);
}

void World::EnableBehaviour(Behaviour* b) {
  b->enabledCalled_ = true;
  AddToUpdates(b);
  // A behaviour switched off and on before its first frame is queued twice; RunUpdate tests
  // started_, so Start still runs once.
  if (!b->started_) pendingStart_.push_back(b);
  CallHook("OnEnable", b, [b] { b->OnEnable(); });
}

void World::DisableBehaviour(Behaviour* b) {
  // OnDisable runs only as the counterpart of an earlier OnEnable.
  if (!b->enabledCalled_) return;
  b->enabledCalled_ = false;
  RemoveFromUpdates(b);
  CallHook("OnDisable", b, [b] { b->OnDisable(); });
}

void World::SetBehaviourEnabled(Behaviour* b, bool enabled) {
  GameObject* g = b->gameObject();
  // The flag on the behaviour has already changed; on an inactive or waiting object it takes
  // effect when the object is activated.
  if (!b->IsAlive() || !g || g->pendingActivation_ || !g->activeInHierarchy_) return;
  if (enabled) {
    AwakeAndEnable(b);
  } else {
    DisableBehaviour(b);
  }
}

void World::Activate(GameObject* g) {
  // g's parent is active in the hierarchy and g is active itself.
  if (g->activeInHierarchy_ || !g->IsAlive()) return;
  // Set before the hooks, so that they see their object as active and a nested Activate call
  // returns at once.
  g->activeInHierarchy_ = true;
  NoteLayoutChange(g);
  // Components may be added by the hooks; walk by index.
  for (size_t i = 0; i < g->components_.size(); ++i) {
    if (!g->activeInHierarchy_) return;  // deactivated by a hook
    AwakeAndEnable(g->components_[i].get());
  }
  for (size_t i = 0; i < g->children_.size(); ++i) {
    GameObject* c = g->children_[i];
    // Children switched off themselves stay inactive with everything below them. The second test
    // stops the walk from activating more children if a hook has deactivated g.
    if (c->activeSelf_ && g->activeInHierarchy_) Activate(c);
  }
}

void World::Deactivate(GameObject* g) {
  if (!g->activeInHierarchy_) return;
  g->activeInHierarchy_ = false;
  NoteLayoutChange(g);
  for (size_t i = 0; i < g->components_.size(); ++i) {
    if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) {
      // Tasks are stopped for disabled behaviours as well, because this does not depend on
      // enabledCalled_.
      if (b->taskCount_ > 0 && scheduler_) scheduler_->StopOwnedBy(b);
      DisableBehaviour(b);
    }
  }
  for (size_t i = 0; i < g->children_.size(); ++i) Deactivate(g->children_[i]);
}

void World::SetActive(GameObject* g, bool active) {
  if (!g->IsAlive() || g->activeSelf_ == active) {
    if (g->IsAlive()) g->activeSelf_ = active;
    return;
  }
  g->activeSelf_ = active;
  NoteLayoutChange(g);
  // EndBatch reads activeSelf_ later, so storing the value is enough here.
  if (g->pendingActivation_) return;
  bool parentActive = g->parent_ ? g->parent_->activeInHierarchy_ : true;
  if (active) {
    if (parentActive) Activate(g);
  } else {
    Deactivate(g);
  }
}

void World::AddToUpdates(Behaviour* b) {
  if (b->updateIndex_ >= 0) return;
  b->updateIndex_ = static_cast<int>(updates_.size());
  updates_.push_back(b);
}

void World::RemoveFromUpdates(Behaviour* b) {
  if (b->updateIndex_ < 0) return;
  // The entry is emptied, not erased, because erasing would shift the others under a loop that may
  // be running. CompactUpdates closes the gaps.
  updates_[b->updateIndex_] = nullptr;
  b->updateIndex_ = -1;
  updatesDirty_ = true;
}

void World::CompactUpdates() {
  // During a pass the indices must stay put, or behaviours would be skipped or run twice; the pass
  // calls this again when it is done.
  if (!updatesDirty_ || iterating_) return;
  size_t w = 0;
  for (size_t r = 0; r < updates_.size(); ++r) {
    if (Behaviour* b = updates_[r]) {
      b->updateIndex_ = static_cast<int>(w);
      updates_[w++] = b;
    }
  }
  updates_.resize(w);
  updatesDirty_ = false;
}

void World::RunUpdate() {
  // Start runs once, before the first Update, for every behaviour enabled since the last frame.
  std::vector<Behaviour*> starting;
  // Behaviours enabled by a Start hook land in the emptied list and get their own Start in the
  // next RunUpdate.
  starting.swap(pendingStart_);
  // A Start hook may destroy a behaviour further down the list, so each one is looked up again
  // through a Ref before use.
  std::vector<Ref<Behaviour>> refs(starting.begin(), starting.end());
  for (auto& r : refs) {
    Behaviour* b = r.Get();
    // One disabled in the meantime is dropped here, and EnableBehaviour queues it again when it is
    // next enabled.
    if (b && !b->started_ && b->enabledCalled_) {
      b->started_ = true;
      CallHook("Start", b, [b] { b->Start(); });
    }
  }
  {
    FlagScope iterating(iterating_, true);
    // The count is fixed before the pass, so behaviours added by an Update wait for a later pass.
    // Access goes by index because the vector may grow and move.
    const size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = updates_[i];
      // Skips entries emptied during the pass and behaviours whose Start has not run yet, such as
      // those enabled by a Start hook just before.
      if (b && b->started_) CallHook("Update", b, [b] { b->Update(); });
    }
  }
  CompactUpdates();
}

void World::RunLateUpdate() {
  {
    FlagScope iterating(iterating_, true);
    // Counted afresh, so a behaviour that had started earlier and was enabled again during Update
    // takes part.
    const size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = updates_[i];
      if (b && b->started_) CallHook("LateUpdate", b, [b] { b->LateUpdate(); });
    }
  }
  CompactUpdates();
}

void World::MarkDestroyed(Component* c) {
  if (c->destroyed_) return;
  ++structureVersion_;
  if (c->gameObject_) NoteLayoutChange(c->gameObject_);
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    if (b->taskCount_ > 0 && scheduler_) scheduler_->StopOwnedBy(b);
    // Takes the behaviour out of the updates without running OnDisable. enabledCalled_ stays set,
    // which tells the later stage that OnDisable is still due.
    RemoveFromUpdates(b);
  }
  if (timers_) timers_->CancelAll(c);
  Invalidate(c);
}

void World::MarkDestroyed(GameObject* g) {
  if (g->destroyed_) return;
  ++structureVersion_;
  NoteLayoutChange(g);
  for (auto& c : g->components_) MarkDestroyed(c.get());
  if (timers_) timers_->CancelAll(g);
  Invalidate(g);
  // The whole subtree is dead as soon as Destroy returns, though only the top object goes into the
  // queue.
  for (GameObject* c : g->children_) MarkDestroyed(c);
}

void World::Destroy(Object* object) {
  if (!object || object->destroyed_ || object->world_ != this) return;
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    MarkDestroyed(g);
    pendingDestroyObjects_.push_back(g);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    MarkDestroyed(c);
    pendingDestroyComponents_.push_back(c);
  }
}

void World::DetachFromParent(GameObject* g) {
  std::vector<GameObject*>* list = g->parent_ ? &g->parent_->children_ : (g->scene_ ? &g->scene_->roots_ : nullptr);
  if (list) std::erase(*list, g);
  GameObject* parent = g->parent_;
  if (parent) NoteLayoutChange(parent);
  g->parent_ = nullptr;
  ++structureVersion_;
  // A parent that is itself being destroyed is not told about the children it loses.
  if (parent && parent->IsAlive())
    for (auto& c : parent->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive() && b->awoken_)
        CallHook("OnTransformChildrenChanged", b, [b] { b->OnTransformChildrenChanged(); });
}

void World::FinishDestroy(GameObject* g) {
  // Children first, then this object's components, then the object.
  while (!g->children_.empty()) {
    GameObject* c = g->children_.back();
    // The call takes c out of children_ through DetachFromParent, and that is what ends this loop.
    FinishDestroy(c);
  }
  for (auto& comp : g->components_) {
    if (auto* b = dynamic_cast<Behaviour*>(comp.get())) {
      // Destroyed components are named by their object, which lives until the hooks ran.
      if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        Guarded(CallSite("OnDisable", g->name_), [b] { b->OnDisable(); });
      }
      if (b->awoken_) Guarded(CallSite("OnDestroy", g->name_), [b] { b->OnDestroy(); });
    }
  }
  // Comes after the hooks, so OnDisable and OnDestroy can still reach the parent and the scene.
  DetachFromParent(g);
  for (auto& comp : g->components_) {
    // A component may have been queued on its own before its object was destroyed; its entry must
    // go before the component is freed.
    std::erase(pendingDestroyComponents_, comp.get());
    FreeSlot(comp.get());
  }
  g->components_.clear();
  FreeSlot(g);
  std::erase(pendingDestroyObjects_, g);
  delete g;
}

void World::RunEndOfFrame() {
  // Destructions may destroy more objects; run until none is left.
  while (!pendingDestroyComponents_.empty() || !pendingDestroyObjects_.empty()) {
    std::vector<Component*> comps;
    // Components queued by the hooks below go into the emptied list and are handled in the next
    // round.
    comps.swap(pendingDestroyComponents_);
    for (Component* c : comps) {
      GameObject* g = c->gameObject_;
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->enabledCalled_) {
          b->enabledCalled_ = false;
          Guarded(CallSite("OnDisable", g->name_), [b] { b->OnDisable(); });
        }
        if (b->awoken_) Guarded(CallSite("OnDestroy", g->name_), [b] { b->OnDestroy(); });
      }
      auto it = std::find_if(g->components_.begin(), g->components_.end(),
                             [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      if (it != g->components_.end()) {
        // Must come before the erase, which deletes the component whose slot is read here.
        FreeSlot(c);
        g->components_.erase(it);
      }
    }
    if (!pendingDestroyObjects_.empty()) {
      // One object per round, so components queued by its hooks are finished before the next
      // object is taken.
      GameObject* g = pendingDestroyObjects_.front();
      FinishDestroy(g);  // removes g (and any pending descendants) from the list
    }
  }
  CompactUpdates();
  // An unloaded scene is kept until its last root is gone, because its objects still point to it.
  std::erase_if(scenes_, [](const std::unique_ptr<Scene>& s) { return !s->loaded_ && s->roots_.empty(); });
}

void World::DestroyImmediate(Object* object) {
  if (!object || object->world_ != this) return;
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    // An object already queued by Destroy is accepted too. It is finished now, and FinishDestroy
    // removes it from the queue.
    if (!g->destroyed_) MarkDestroyed(g);
    FinishDestroy(g);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (!c->destroyed_) MarkDestroyed(c);
    std::erase(pendingDestroyComponents_, c);
    pendingDestroyComponents_.push_back(c);
    std::vector<GameObject*> keep;
    // The queued objects are set aside so that RunEndOfFrame finishes components without them.
    // Other components already queued are finished along with this one.
    keep.swap(pendingDestroyObjects_);
    RunEndOfFrame();
    pendingDestroyObjects_ = std::move(keep);
  }
}

void World::DestroyAll() {
  for (auto& s : scenes_)
    while (!s->roots_.empty()) DestroyImmediate(s->roots_.back());
  while (!persistent_.roots_.empty()) DestroyImmediate(persistent_.roots_.back());
  RunEndOfFrame();
  scenes_.clear();
  activeScene_ = nullptr;
}

void World::SetSceneRecursive(GameObject* g, Scene* scene) {
  g->scene_ = scene;
  for (GameObject* c : g->children_) SetSceneRecursive(c, scene);
}

void World::Reparent(GameObject* g, GameObject* parent) {
  if (!g->IsAlive()) return;
  if (parent && (!parent->IsAlive() || parent->IsChildOf(g))) {
    LogError("SetParent refused: '" + g->name_ + "' cannot go under itself or a destroyed object");
    return;
  }
  if (parent == g->parent_ && parent) {
    // Setting the same parent again only moves the object behind its siblings; no hooks run.
    g->SetAsLastSibling();
    return;
  }
  bool wasActive = g->activeInHierarchy_;
  // Stamps the old topmost object; the second call below, after the move, stamps the new one.
  NoteLayoutChange(g);
  DetachFromParent(g);
  if (parent) {
    g->parent_ = parent;
    parent->children_.push_back(g);
    SetSceneRecursive(g, parent->scene_);
  } else {
    // An object taken out of its parent becomes a root of the scene it was already in.
    Scene* scene = g->scene_ ? g->scene_ : (activeScene_ ? activeScene_ : &persistent_);
    scene->roots_.push_back(g);
    SetSceneRecursive(g, scene);
  }
  ++structureVersion_;
  NoteLayoutChange(g);
  if (!g->pendingActivation_) {
    bool parentActive = parent ? parent->activeInHierarchy_ : true;
    bool nowActive = parentActive && g->activeSelf_;
    // Hooks run only if the move changes the active state, so going from one active parent to
    // another causes no OnDisable and OnEnable.
    if (nowActive && !wasActive) Activate(g);
    if (!nowActive && wasActive) Deactivate(g);
  }
  for (auto& c : g->components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive() && b->awoken_)
      CallHook("OnTransformParentChanged", b, [b] { b->OnTransformParentChanged(); });
  if (parent)
    for (auto& c : parent->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive() && b->awoken_)
        CallHook("OnTransformChildrenChanged", b, [b] { b->OnTransformChildrenChanged(); });
}

GameObject* World::Instantiate(const Template& source, GameObject* parent) {
  if (!source.valid()) {
    LogError("Instantiate: the template '" + source.name + "' is empty");
    return nullptr;
  }
  // Awake waits until build has set up the whole tree. The hooks run when the scope closes, before
  // the caller gets the object, unless an outer batch is still open.
  BatchScope batch(*this);
  GameObject* root = CreateGameObject(source.name + "(Clone)", parent);
  root->templateName_ = source.name;
  source.build(*root);
  return root;
}

GameObject* World::CloneTree(const GameObject* original, GameObject* parent, CloneMap& map,
                             std::vector<Component*>& cloned) {
  GameObject* copy = CreateGameObject(original->name_, parent);
  copy->templateName_ = original->templateName_;
  // Written directly, as the copy is still waiting for the end of the batch and no hook is due.
  copy->activeSelf_ = original->activeSelf_;
  copy->rect_ = original->rect_;
  map.Add(original, copy);
  for (const auto& c : original->components_) {
    if (!c->IsAlive()) continue;
    std::unique_ptr<Component> cc = c->Clone();
    if (!cc) {
      LogError(std::string("Instantiate: component ") + c->TypeName() + " of '" + original->name_ +
               "' cannot be copied and is left out");
      continue;
    }
    Component* raw = copy->AddComponentInstance(std::move(cc));
    map.Add(c.get(), raw);
    cloned.push_back(raw);
  }
  for (GameObject* child : original->children_)
    if (child->IsAlive()) CloneTree(child, copy, map, cloned);
  return copy;
}

GameObject* World::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original || !original->IsAlive()) {
    LogError("Instantiate: the original object is missing");
    return nullptr;
  }
  BatchScope batch(*this);
  CloneMap map;
  std::vector<Component*> cloned;
  GameObject* root = CloneTree(original, parent, map, cloned);
  root->name_ = original->name_ + "(Clone)";
  // Runs after the whole tree is copied, so the map already knows every copied object whichever
  // way the references point. The batch is still open, so this comes before Awake.
  for (Component* c : cloned) Guarded(CallSite("OnCloned", c), [&] { c->OnCloned(map); });
  return root;
}

Scene* World::CreateScene(std::string name) {
  auto scene = std::make_unique<Scene>();
  scene->name_ = std::move(name);
  scene->handle_ = nextSceneHandle_++;
  scene->loaded_ = true;
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  // The first scene created becomes active by itself; later ones do not replace it.
  if (!activeScene_) activeScene_ = raw;
  return raw;
}

Scene* World::FindScene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->loaded_ && s->name_ == name) return s.get();
  // Checked last, so a loaded scene of the same name is found first.
  if (name == persistent_.name_) return const_cast<Scene*>(&persistent_);
  return nullptr;
}

void World::UnloadScene(Scene* scene) {
  if (!scene || scene->persistent_) return;
  // Destroy only marks the roots, and they leave the scene in RunEndOfFrame. The copy keeps the
  // loop independent of the scene's own list.
  for (GameObject* g : std::vector<GameObject*>(scene->roots_)) Destroy(g);
  scene->loaded_ = false;
  if (activeScene_ == scene) {
    // The first other loaded scene takes over. If there is none this stays null, and new root
    // objects go to the persistent scene.
    activeScene_ = nullptr;
    for (auto& s : scenes_)
      if (s->loaded_ && s.get() != scene) {
        activeScene_ = s.get();
        break;
      }
  }
}

void World::DontDestroyOnLoad(GameObject* g) {
  if (!g || !g->IsAlive()) return;
  // A scene holds whole trees, so the topmost object moves with everything below it, even when a
  // child was passed in.
  GameObject* r = g->root();
  if (r->scene_ == &persistent_) return;
  if (r->scene_) std::erase(r->scene_->roots_, r);
  persistent_.roots_.push_back(r);
  SetSceneRecursive(r, &persistent_);
}

std::vector<GameObject*> World::AllRootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& s : scenes_)
    if (s->loaded_)
      for (GameObject* g : s->roots_)
        if (g->IsAlive()) out.push_back(g);
  for (GameObject* g : persistent_.roots_)
    if (g->IsAlive()) out.push_back(g);
  return out;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view rootName = nameOrPath.substr(0, slash);
    // For "HUD/Score" each active root called HUD is tried in turn, so a HUD without an active
    // Score does not end the search.
    for (GameObject* r : AllRootObjects())
      if (r->activeInHierarchy() && r->name() == rootName)
        if (GameObject* g = r->Find(nameOrPath.substr(slash + 1)); g && g->activeInHierarchy()) return g;
    return nullptr;
  }
  GameObject* found = nullptr;
  for (GameObject* r : AllRootObjects()) {
    r->CollectInChildren(
        [&](GameObject* g) {
          // The walk can't be stopped early, so the test keeps the first match: parents before
          // their children, earlier siblings before later ones.
          if (!found && g->name() == nameOrPath) found = g;
        },
        false);
    if (found) return found;
  }
  return nullptr;
}

// ---------------------------------------------------------------- shortcuts

void Destroy(Object* object) {
  // Uses the object's own world, so this works without a current device, unlike Instantiate below.
  if (object && object->world()) object->world()->Destroy(object);
}

void DestroyImmediate(Object* object) {
  if (object && object->world()) object->world()->DestroyImmediate(object);
}

GameObject* Instantiate(const Template& source, GameObject* parent) {
  return Device::Current().world().Instantiate(source, parent);
}

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
  return Device::Current().world().Instantiate(original, parent);
}

void DontDestroyOnLoad(GameObject* object) { Device::Current().world().DontDestroyOnLoad(object); }

TemplateRef MakeTemplate(std::string name, std::function<void(GameObject& root)> build) {
  auto t = std::make_shared<Template>();
  t->name = std::move(name);
  t->build = std::move(build);
  t->id = Device::Current().world().NewInstanceId();
  return t;
}

}  // namespace engine
