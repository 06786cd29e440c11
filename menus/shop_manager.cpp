#include "menus/shop_manager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/device.h"

ShopManager& ShopManager::Instance() { return engine::Device::Current().Get<ShopManager>(); }

void ShopManager::SetRotatorJson(const std::string& json) {
  auto j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object() || !j.contains("rotatorLogos") || !j["rotatorLogos"].is_array()) {
    engine::LogError("shoprotatorLogos is not {day, rotatorLogos}; the rotator stays");
    return;
  }
  std::vector<int> logos;
  for (const auto& v : j["rotatorLogos"])
    if (v.is_number_integer()) logos.push_back(v.get<int>());
  rotatorLogos = std::move(logos);
  if (j.contains("day")) rotatorDay = j["day"].is_string() ? j["day"].get<std::string>() : j["day"].dump();
}
