/*
 * Keeps inactive template instances in queues keyed by template id and hands them out again. A
 * request takes the oldest live instance from the front, or makes a new one when the queue is
 * empty. Add finds the queue through the template id stored in the instance's Poolable and puts
 * the instance at the back. ScenePool creates its pools when it wakes and later destroys only
 * those it created.
 */
#include "framework/core/pooler.h"

#include "framework/core/application_controller.h"
#include "platform/engine/device.h"
#include "platform/ui/rect.h"

namespace MirellFramework {

void Poolable::OnDestroy() {
  if (pooler) pooler->Forget(this);
}

// A failed load is not cached, so the next call for that path tries again.
engine::TemplateRef Pooler::LoadTemplate(const std::string& path) {
  if (auto it = resources_.find(path); it != resources_.end() && it->second) return it->second;
  auto loaded = engine::Device::Current().resources().Load<const engine::Template>(path);
  if (!loaded) return nullptr;
  resources_[path] = loaded;
  return loaded;
}

Poolable* Pooler::MakeInstance(const engine::TemplateRef& templ) {
  engine::GameObject* g = engine::Instantiate(*templ);
  if (!g) return nullptr;
  auto* p = g->GetComponent<Poolable>();
  if (!p) p = g->AddComponent<Poolable>();
  p->templateId = templ->id;
  p->serial = nextSerial_++;
  return p;
}

// Inactive, under the pooler's parent, where it stood in the world.
void Pooler::ToPoolState(engine::GameObject* instance) {
  instance->SetActive(false);
  engine::rects::SetParentKeepWorld(instance, parent.Get());
}

void Pooler::FromPoolState(engine::GameObject* instance, engine::GameObject* newParent) {
  engine::rects::SetParentKeepWorld(instance, newParent);
  instance->SetActive(true);
}

void Pooler::CreatePool(const engine::TemplateRef& templ, int preload, int maxAmount) {
  // An existing pool keeps its contents and maximum; a second call does not top it up.
  if (!templ || !templ->valid() || pools_.count(templ->id)) return;
  Pool& pool = pools_.emplace(templ->id, Pool(templ, maxAmount)).first->second;
  // A maximum of 0 means no cap. With preload 10 and maximum 4, 4 instances are made.
  if (maxAmount > 0 && preload > maxAmount) preload = maxAmount;
  for (int i = 0; i < preload; ++i) {
    Poolable* p = MakeInstance(templ);
    if (!p) break;
    ToPoolState(p->gameObject());
    pool.entries.push_back({engine::Ref<Poolable>(p), p->serial});
  }
}

void Pooler::CreatePool(const std::string& resourcesPath, int preload, int maxAmount) {
  if (auto t = LoadTemplate(resourcesPath)) CreatePool(t, preload, maxAmount);
}

void Pooler::DestroyPool(const engine::TemplateRef& templ) {
  if (!templ) return;
  auto it = pools_.find(templ->id);
  if (it == pools_.end()) return;
  // The pool leaves the map before its instances are destroyed, and each back pointer is cleared
  // so OnDestroy does not call Forget. Instances already handed out are untouched; Add destroys
  // them later unless the pool exists again.
  Pool pool = std::move(it->second);
  pools_.erase(it);
  for (auto& e : pool.entries)
    if (Poolable* p = e.instance.Get()) {
      p->pooler = nullptr;
      engine::Destroy(p->gameObject());
    }
}

engine::GameObject* Pooler::GetAndParent(int templateId, engine::GameObject* newParent) {
  auto it = pools_.find(templateId);
  if (it == pools_.end()) return nullptr;
  Pool& pool = it->second;
  while (!pool.entries.empty() && !pool.entries.front().instance) pool.entries.pop_front();
  if (pool.entries.empty()) {
    // A newly made instance does not enter the queue, so the maximum limits what lies in the pool,
    // not how many are in use.
    Poolable* p = MakeInstance(pool.template_);
    if (!p) return nullptr;
    FromPoolState(p->gameObject(), newParent);
    return p->gameObject();
  }
  Poolable* p = pool.entries.front().instance.Get();
  pool.entries.pop_front();
  FromPoolState(p->gameObject(), newParent);
  // Cleared so that destroying the instance while in use does not reach back into the pooler.
  p->pooler = nullptr;
  return p->gameObject();
}

engine::GameObject* Pooler::GetAndParent(const std::string& resourcesPath, engine::GameObject* newParent,
                                         bool createPoolIfMissing) {
  engine::TemplateRef t = LoadTemplate(resourcesPath);
  if (!t) return nullptr;
  // One preloaded instance, which the call below hands out at once, and no maximum.
  if (createPoolIfMissing && !pools_.count(t->id)) CreatePool(t, 1, 0);
  return GetAndParent(t->id, newParent);
}

void Pooler::Add(engine::GameObject* instance) {
  if (!instance || !instance->IsAlive()) return;
  auto* p = instance->GetComponent<Poolable>();
  auto it = p ? pools_.find(p->templateId) : pools_.end();
  if (it == pools_.end()) {
    engine::Destroy(instance);
    return;
  }
  Pool& pool = it->second;
  for (const auto& e : pool.entries)
    if (e.instance.Get() == p) {
      // Handing it out twice later would give two owners one object.
      engine::LogWarning("Pooler.Add: '" + instance->name() + "' is already in its pool; the second return is refused");
      return;
    }
  // With a maximum of 2 and two entries waiting, a third returned instance is destroyed.
  if (pool.maxAmount != 0 && pool.count() >= pool.maxAmount) {
    engine::Destroy(instance);
    return;
  }
  ToPoolState(instance);
  pool.entries.push_back({engine::Ref<Poolable>(p), p->serial});
  p->pooler = this;
}

bool Pooler::Contains(const std::string& resourcesPath) {
  engine::TemplateRef t = LoadTemplate(resourcesPath);
  return t && Contains(t->id);
}

void Pooler::Forget(Poolable* poolable) {
  auto it = pools_.find(poolable->templateId);
  if (it == pools_.end()) return;
  // This instance only: the destroyed preloaded entries stay until they reach the front.
  const uint64_t serial = poolable->serial;
  std::erase_if(it->second.entries, [serial](const Pool::Entry& e) { return e.serial == serial; });
}

void Pooler::Clear() {
  for (auto& [id, pool] : pools_) {
    for (auto& e : pool.entries)
      if (Poolable* p = e.instance.Get()) {
        // Without this, OnDestroy could make Forget erase from the deque this loop is walking.
        p->pooler = nullptr;
        engine::Destroy(p->gameObject());
      }
    pool.entries.clear();
  }
  pools_.clear();
  resources_.clear();
}

// The pointers refer into the map, so each is valid only until its pool is destroyed or the pooler
// cleared. They come in ascending template id.
std::vector<const Pooler::Pool*> Pooler::GetPoolerContent() const {
  std::vector<const Pool*> out;
  for (const auto& [id, pool] : pools_) out.push_back(&pool);
  return out;
}

void ScenePool::Awake() {
  Pooler& pooler = ApplicationController::Pooler();
  for (const auto& sp : pools) {
    // A pool that already exists, also from an earlier entry in this list, is left alone and not
    // recorded, so OnDestroy does not remove it.
    if (!sp.templateRef || pooler.Contains(sp.templateRef->id)) continue;
    created_.push_back(sp.templateRef);
    pooler.CreatePool(sp.templateRef, sp.amountToPreload, sp.maxAmount);
  }
}

void ScenePool::OnDestroy() {
  Pooler& pooler = ApplicationController::Pooler();
  for (const auto& t : created_) pooler.DestroyPool(t);
  created_.clear();
}

}  // namespace MirellFramework
