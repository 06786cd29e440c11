/*
 * Splits a friend's backend display name into the shown name and the logo, and gives access to the
 * device's friends list.
 */
#include "backend/friend_entry.h"

#include <cctype>

#include "platform/engine/device.h"
#include "platform/engine/utf8.h"

namespace {

std::string Trim(const std::string& s) {
  // The casts to unsigned char matter: isspace is undefined for negative values, which UTF-8 bytes
  // can give. Blank text becomes empty.
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

}  // namespace

void FriendEntry::setInfoPlayFab(engine::services::FriendInfo info) {
  infoPlayFab_ = std::move(info);
  if (!infoPlayFab_.TitleDisplayName) return;
  const std::string& text = *infoPlayFab_.TitleDisplayName;
  if (const size_t bar = text.find('|'); bar != std::string::npos) {
    DisplayName = Trim(text.substr(0, bar));
    const size_t next = text.find('|', bar + 1);
    // A second bar ends the logo part: "Ann | x | y" gives the name "Ann" and looks up the logo
    // "x".
    const std::string logo = Trim(text.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1));
    icon = LogoFromName(logo).value_or(static_cast<Logo>(1));
    return;
  }
  if (engine::Utf8Length(text) <= 10) {
    DisplayName = text;
    icon = static_cast<Logo>(1);
    return;
  }
  // For "ABCDEF012Bob" the name is "Bob" and the digits "012" ask for logo 12. Exactly three ASCII
  // digits are required, so stoi can neither throw nor overflow.
  DisplayName = engine::Utf8Substring(text, 9);
  const std::string digits = engine::Utf8Substring(text, 6, 3);
  bool number = digits.size() == 3;
  for (char c : digits) number = number && c >= '0' && c <= '9';
  // A number that names no logo counts as no number.
  std::optional<Logo> logo = number ? LogoFromValue(std::stoi(digits)) : std::nullopt;
  icon = logo.value_or(static_cast<Logo>(1));
}

FriendsList& FriendsList::Current() { return engine::Device::Current().Get<FriendsList>(); }
