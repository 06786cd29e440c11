#pragma once
// The shop. This holds what the sign-in and the purchases hand over so far: the team-logo
// rotator restored from the player data, the single-purchase packs, and the granting of the
// backend items a purchase delivered (figures, logos, tickets, the pack record of the opening);
// the store screens come with the rest of the menus.

#include <string>
#include <vector>

#include "platform/engine/task.h"
#include "platform/services/backend_client.h"

// One entry of the shop, as far as the pack opening reads it.
struct ShopItem {
  std::string title;
  // The pack type's name ("" keeps the record's default).
  std::string figurePackType;
};

class ShopManager {
 public:
  static ShopManager& Instance();

  // Ids of the single-purchase packs already bought ("SingleBuyPacks") and of every single-buy
  // pack of the store (title data "SingleBuyPacksList").
  std::vector<int> SingleBuyPacks;
  std::vector<int> SingleBuyPacksList;
  // The rotator's day and team logos ("shoprotatorLogos": {day, rotatorLogos}).
  std::string rotatorDay;
  std::vector<int> rotatorLogos;
  // Figure ids of the current grant, in grant order (repeats allowed).
  std::vector<uint32_t> itemToAdd;

  // A text that is not {day, rotatorLogos} leaves the rotator as it was.
  void SetRotatorJson(const std::string& json);

  // Grants backend items on the device: the single-buy marks, then the grant routine (one per
  // call, stepped once per frame); an empty list starts nothing.
  void AddItemsLocally(const std::vector<engine::services::ItemInstance>& items);
  engine::Task ItemToAddRoutine(std::vector<engine::services::ItemInstance> items);
  // The item and its class exist and the class names a pack of three ("X3").
  static bool FindBundle(const engine::services::ItemInstance* item);

 private:
  // A grant routine waits while a duplicate exchange runs.
  bool waitDuplicate_ = false;
};
