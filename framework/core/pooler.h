#pragma once
// Ready-made instances of templates, reused instead of made and destroyed each time. One
// first-in first-out pool per template, with an optional maximum.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace MirellFramework {

class Pooler;

// Put on every instance the pooler makes.
class Poolable : public engine::Behaviour {
 public:
  Pooler* pooler = nullptr;  // set while the instance lies in a pool (not for preloaded ones)
  int templateId = 0;
  // Names this instance among the pool's entries, also once it is destroyed.
  uint64_t serial = 0;
  const char* TypeName() const override { return "Poolable"; }

 protected:
  void OnDestroy() override;
};

class Pooler {
 public:
  class Pool {
   public:
    Pool(engine::TemplateRef t, int max) : template_(std::move(t)), maxAmount(max) {}
    const engine::TemplateRef& templateRef() const { return template_; }
    int count() const { return static_cast<int>(entries.size()); }
    int maxCount() const { return maxAmount; }

   private:
    friend class Pooler;
    friend class Poolable;
    struct Entry {
      engine::Ref<Poolable> instance;
      uint64_t serial = 0;
    };
    engine::TemplateRef template_;
    int maxAmount;
    std::deque<Entry> entries;
  };

  // Where pooled instances lie; the application controller's object.
  engine::Ref<engine::GameObject> parent;

  void CreatePool(const engine::TemplateRef& templ, int preload, int maxAmount);
  void CreatePool(const std::string& resourcesPath, int preload, int maxAmount);
  void DestroyPool(const engine::TemplateRef& templ);
  // Gives an instance back. One the pooler did not make, or one over the pool's maximum, is
  // destroyed; one already in its pool is refused with a warning.
  void Add(engine::GameObject* instance);
  engine::GameObject* Get(int templateId) { return GetAndParent(templateId, nullptr); }
  engine::GameObject* GetAndParent(int templateId, engine::GameObject* parent);
  engine::GameObject* Get(const std::string& resourcesPath, bool createPoolIfMissing = false) {
    return GetAndParent(resourcesPath, nullptr, createPoolIfMissing);
  }
  engine::GameObject* GetAndParent(const std::string& resourcesPath, engine::GameObject* parent,
                                   bool createPoolIfMissing = false);
  bool Contains(int templateId) const { return pools_.count(templateId) > 0; }
  bool Contains(const std::string& resourcesPath);
  void Clear();

  std::vector<const Pool*> GetPoolerContent() const;

 private:
  friend class Poolable;
  engine::TemplateRef LoadTemplate(const std::string& path);
  Poolable* MakeInstance(const engine::TemplateRef& templ);
  void ToPoolState(engine::GameObject* instance);
  void FromPoolState(engine::GameObject* instance, engine::GameObject* parent);
  void Forget(Poolable* poolable);

  std::map<int, Pool> pools_;
  std::map<std::string, engine::TemplateRef> resources_;
  uint64_t nextSerial_ = 1;
};

// Declares the pools a scene needs; removes the ones it made when it goes away.
class ScenePool : public engine::Behaviour {
 public:
  struct SerializedPool {
    engine::TemplateRef templateRef;
    int amountToPreload = 0;
    int maxAmount = 0;
  };
  std::vector<SerializedPool> pools;
  const char* TypeName() const override { return "ScenePool"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<engine::TemplateRef> created_;
};

}  // namespace MirellFramework
