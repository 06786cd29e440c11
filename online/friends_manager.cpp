#include "online/friends_manager.h"

#include "platform/engine/device.h"

namespace {
struct FriendsManagerSlot {
  engine::Ref<FriendsManager> manager;
};
}  // namespace

FriendsManager* FriendsManager::Instance() { return engine::Device::Current().Get<FriendsManagerSlot>().manager.Get(); }

void FriendsManager::Awake() { engine::Device::Current().Get<FriendsManagerSlot>().manager = engine::Ref<FriendsManager>(this); }
