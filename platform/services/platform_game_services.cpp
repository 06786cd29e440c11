#include "platform/services/platform_game_services.h"

#include "platform/engine/device.h"

namespace engine::services {

PlatformGameServices& PlatformGameServices::Current() {
  Device& device = Device::Current();
  if (PlatformGameServices* services = device.Find<PlatformGameServices>()) return *services;
  return device.Set<PlatformGameServices>(std::make_shared<NoPlatformGameServices>());
}

std::optional<GameCenterProof> ScriptablePlatformGameServices::GameCenterIdentity(const std::string& playerId) {
  if (key.empty()) return std::nullopt;
  ++identitiesGiven;
  Device& device = Device::Current();
  std::string salt;
  for (int i = 0; i < 12; ++i) salt += static_cast<char>('a' + device.shuffleRandom().Range(0, 26));
  return SignGameCenterProof(playerId, bundleId, key, device.time().UtcNowMilliseconds(), salt);
}

}  // namespace engine::services
