#pragma once
// Directory of long-lived objects by text id and by the type they were registered as.
//
// Records (profiles, hand-over records, callables) are held by shared pointer; engine objects
// (components) by weak handle, so an entry never outlives its object: a destroyed component
// reads as unregistered.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"

namespace MirellFramework {

class Registry {
 public:
  template <class T>
  void Register(std::shared_ptr<T> obj, const std::string& identifier, bool replaceIfExist = false) {
    if (!obj) return;
    Entry e;
    e.identity = Identity(obj.get());
    e.pointer = const_cast<void*>(static_cast<const void*>(obj.get()));
    e.strong = std::const_pointer_cast<void>(std::static_pointer_cast<const void>(obj));
    e.type = std::type_index(typeid(T));
    Bind(identifier, std::move(e), replaceIfExist);
  }
  template <class T>
  void Register(T* obj, const std::string& identifier, bool replaceIfExist = false) {
    static_assert(std::is_base_of_v<engine::Object, T>, "register records by shared pointer");
    if (!obj) return;
    Entry e;
    e.identity = Identity(obj);
    e.pointer = obj;
    e.weak = engine::Ref<engine::Object>(obj);
    e.isWeak = true;
    e.type = std::type_index(typeid(T));
    if (!e.weak) return;
    Bind(identifier, std::move(e), replaceIfExist);
  }

  // The object bound to the id, whatever its type; none when unbound.
  void* Resolve(const std::string& identifier);
  // The object bound to the id when it was registered as exactly T.
  template <class T>
  T* Resolve(const std::string& identifier) {
    Entry* e = Find(identifier);
    if (!e || e->type != std::type_index(typeid(T))) return nullptr;
    return static_cast<T*>(e->pointer);
  }
  template <class T>
  std::shared_ptr<T> ResolveShared(const std::string& identifier) {
    Entry* e = Find(identifier);
    if (!e || e->isWeak || e->type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(e->strong);
  }
  // The first object registered as T, in registration order.
  template <class T>
  T* Resolve() {
    for (const Listed& l : ListOf(std::type_index(typeid(T))))
      if (EntryOf(l.identity)) return static_cast<T*>(l.pointer);
    return nullptr;
  }
  // Every object registered as T, once per registration, in registration order.
  template <class T>
  std::vector<T*> ResolveAll() {
    std::vector<T*> out;
    for (const Listed& l : ListOf(std::type_index(typeid(T))))
      if (EntryOf(l.identity)) out.push_back(static_cast<T*>(l.pointer));
    return out;
  }

  // Removes every id of the object.
  template <class T>
  bool Remove(const T* obj) {
    return RemoveObject(Identity(obj));
  }
  template <class T>
  bool Remove(const std::shared_ptr<T>& obj) {
    return RemoveObject(Identity(obj.get()));
  }
  // Removes this id only; false when it was not bound.
  bool Remove(const std::string& key);
  bool Remove(const char* key) { return Remove(std::string(key)); }
  void Clear();

 private:
  struct Entry {
    const void* identity = nullptr;
    void* pointer = nullptr;
    std::shared_ptr<void> strong;
    engine::Ref<engine::Object> weak;
    bool isWeak = false;
    std::type_index type = std::type_index(typeid(void));
    bool alive() const { return !isWeak || static_cast<bool>(weak); }
  };
  // One registration in its type's list: the object and its pointer as that type (an object
  // registered as two types may sit at two addresses).
  struct Listed {
    const void* identity = nullptr;
    void* pointer = nullptr;
  };
  template <class T>
  static const void* Identity(const T* p) {
    if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<const void*>(p);
    return static_cast<const void*>(p);
  }

  void Bind(const std::string& identifier, Entry entry, bool replaceIfExist);
  Entry* Find(const std::string& identifier);
  Entry* EntryOf(const void* identity);
  std::vector<Listed> ListOf(std::type_index type);
  bool RemoveObject(const void* identity);
  void Unbind(const std::string& identifier);
  void DropDead(const void* identity);

  std::unordered_map<std::type_index, std::vector<Listed>> typeToObjectList_;
  std::unordered_map<std::string, Entry> idToObject_;
  std::unordered_map<const void*, std::vector<std::string>> objectToIds_;
};

}  // namespace MirellFramework
