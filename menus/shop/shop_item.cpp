/*
 * Turns pack types into their catalogue names and names back into types through one table; a type
 * out of range and an unknown name both fall back to REGULAR, the latter with a warning.
 */
#include <cctype>

#include "menus/shop_manager.h"
#include "platform/engine/log.h"

namespace {

// A name's position is the numeric value of its FigurePackType, so an entry moved or inserted here
// must match the enum's order.
constexpr const char* kPackTypeNames[] = {
    "REGULAR_S7",   "PREMIUM_S6", "X3PREMIUM_S6", "REGULAR_S6", "PREMIUM_S5", "X3PREMIUM_S5",
    "REGULAR_S5",   "PREMIUM_D1", "X3PREMIUM_D1", "REGULAR_D1", "PREMIUM_S3", "X3PREMIUM_S3",
    "REGULAR_S3",   "PREMIUM",    "X3PREMIUM",    "REGULAR",    "TEAM",
};

// With ignoreCase only a is raised to upper case, so b must already be upper case: "team" then
// matches "TEAM".
bool SameName(const std::string& a, const char* b, bool ignoreCase) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    const char x = ignoreCase ? static_cast<char>(std::toupper(static_cast<unsigned char>(a[i]))) : a[i];
    if (x != b[i]) return false;
  }
  return i == a.size() && !b[i];
}

}  // namespace

const char* ShopItem::NameOf(FigurePackType type) {
  const auto index = static_cast<size_t>(type);
  return index < std::size(kPackTypeNames) ? kPackTypeNames[index] : "REGULAR";
}

std::optional<ShopItem::FigurePackType> ShopItem::PackTypeNamed(const std::string& name, bool ignoreCase) {
  for (size_t i = 0; i < std::size(kPackTypeNames); ++i)
    if (SameName(name, kPackTypeNames[i], ignoreCase)) return static_cast<FigurePackType>(i);
  return std::nullopt;
}

ShopItem::FigurePackType ShopItem::PackTypeOrRegular(const std::string& itemClass, bool ignoreCase) {
  if (auto type = PackTypeNamed(itemClass, ignoreCase)) return *type;
  engine::LogWarning("The catalogue class \"" + itemClass + "\" names no pack type; the pack reads as REGULAR");
  return FigurePackType::REGULAR;
}
