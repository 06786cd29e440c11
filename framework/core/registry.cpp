/*
 * Maintains three maps that must agree: id to entry, object identity to its ids, and type to
 * registrations in order. Bind and Unbind change them together, and lookups by id go through Find,
 * which unbinds an entry whose engine object is destroyed. Dead entries are thus cleared when they
 * are next touched, not at the moment of destruction.
 */
#include "framework/core/registry.h"

#include <algorithm>

namespace MirellFramework {

void Registry::Bind(const std::string& identifier, Entry entry, bool replaceIfExist) {
  if (identifier.empty()) return;
  if (Find(identifier)) {
    // Find has already cleared a dead binding, so only a live one blocks a registration without
    // replaceIfExist.
    if (!replaceIfExist) return;
    Remove(identifier);
  }
  const void* identity = entry.identity;
  DropDead(identity);
  // Type and pointer are read before the entry is moved from.
  std::type_index type = entry.type;
  void* pointer = entry.pointer;
  idToObject_[identifier] = std::move(entry);
  objectToIds_[identity].push_back(identifier);
  typeToObjectList_[type].push_back({identity, pointer});
}

Registry::Entry* Registry::Find(const std::string& identifier) {
  auto it = idToObject_.find(identifier);
  if (it == idToObject_.end()) return nullptr;
  if (!it->second.alive()) {
    Unbind(identifier);
    return nullptr;
  }
  return &it->second;
}

Registry::Entry* Registry::EntryOf(const void* identity) {
  DropDead(identity);
  auto it = objectToIds_.find(identity);
  if (it == objectToIds_.end() || it->second.empty()) return nullptr;
  return Find(it->second.front());
}

// Returns a copy, because the Resolve loops call EntryOf, which can unbind entries and shrink the
// stored list.
std::vector<Registry::Listed> Registry::ListOf(std::type_index type) {
  auto it = typeToObjectList_.find(type);
  if (it == typeToObjectList_.end()) return {};
  return it->second;
}

void* Registry::Resolve(const std::string& identifier) {
  Entry* e = Find(identifier);
  return e ? e->pointer : nullptr;
}

void Registry::Unbind(const std::string& identifier) {
  auto it = idToObject_.find(identifier);
  if (it == idToObject_.end()) return;
  const void* identity = it->second.identity;
  std::type_index type = it->second.type;
  Entry keep = std::move(it->second);  // released after the maps are consistent
  idToObject_.erase(it);
  auto& list = typeToObjectList_[type];
  // Removes one registration only: an object bound to two ids as the same type is listed twice and
  // stays listed once.
  auto pos = std::find_if(list.begin(), list.end(), [identity](const Listed& l) { return l.identity == identity; });
  if (pos != list.end()) list.erase(pos);
  auto ids = objectToIds_.find(identity);
  if (ids != objectToIds_.end()) {
    std::erase(ids->second, identifier);
    if (ids->second.empty()) objectToIds_.erase(ids);
  }
}

bool Registry::Remove(const std::string& key) {
  if (!Find(key)) return false;
  Unbind(key);
  return true;
}

bool Registry::RemoveObject(const void* identity) {
  auto it = objectToIds_.find(identity);
  if (it == objectToIds_.end()) return false;
  // Unbind edits and may erase the stored id list, so the loop runs over a copy.
  std::vector<std::string> ids = it->second;
  bool anyAlive = false;
  for (const auto& id : ids) {
    auto e = idToObject_.find(id);
    if (e != idToObject_.end() && e->second.alive()) anyAlive = true;
    Unbind(id);
  }
  // Dead bindings are removed too, but on their own they give false.
  return anyAlive;
}

// Unbinds the ids of a destroyed object; a new object at the same address keeps its own.
void Registry::DropDead(const void* identity) {
  auto it = objectToIds_.find(identity);
  if (it == objectToIds_.end()) return;
  std::vector<std::string> ids = it->second;
  for (const auto& id : ids) {
    auto e = idToObject_.find(id);
    if (e != idToObject_.end() && !e->second.alive()) Unbind(id);
  }
}

void Registry::Clear() {
  typeToObjectList_.clear();
  idToObject_.clear();
  objectToIds_.clear();
}

}  // namespace MirellFramework
