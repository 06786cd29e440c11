#pragma once
// The shop. This holds what the sign-in hands over so far: the team-logo rotator restored from
// the player data and the single-purchase packs already bought; the store, the purchases and the
// granting routine come with the rest of the menus.

#include <string>
#include <vector>

class ShopManager {
 public:
  static ShopManager& Instance();

  // Ids of the single-purchase packs already bought ("SingleBuyPacks").
  std::vector<int> SingleBuyPacks;
  // The rotator's day and team logos ("shoprotatorLogos": {day, rotatorLogos}).
  std::string rotatorDay;
  std::vector<int> rotatorLogos;

  // A text that is not {day, rotatorLogos} leaves the rotator as it was.
  void SetRotatorJson(const std::string& json);
};
