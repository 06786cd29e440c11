#pragma once
// Events of the shop that the backend layer listens to: the shop publishes them, the analytics
// report them.

#include <any>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"

// The player opened a shop entry; virtualCurrency: it is paid in tickets.
class OnCheckShopItem : public MirellFramework::Event {
 public:
  OnCheckShopItem(std::string item = "", bool virtualCurrencyItem = false)
      : itemId(std::move(item)), virtualCurrency(virtualCurrencyItem) {}
  std::string itemId;
  bool virtualCurrency;
};

enum class ShopBundleState { idle = 0, bundleGlow = 1, tapToOpen = 2, figurineGlow = 3, cardGlow = 4, close = 5 };

// The step's name, as the logs write it.
inline const char* ToString(ShopBundleState s) {
  switch (s) {
    case ShopBundleState::idle: return "idle";
    case ShopBundleState::bundleGlow: return "bundleGlow";
    case ShopBundleState::tapToOpen: return "tapToOpen";
    case ShopBundleState::figurineGlow: return "figurineGlow";
    case ShopBundleState::cardGlow: return "cardGlow";
    case ShopBundleState::close: return "close";
  }
  return "";
}

// A step of the shop's pack-opening sequence; the close step carries the opened item's number in
// id (0 when it has none).
class OnShopEvent : public MirellFramework::Event {
 public:
  explicit OnShopEvent(ShopBundleState state = ShopBundleState::idle, int itemNumber = 0)
      : BundleState(state), id(itemNumber) {}
  ShopBundleState BundleState;
  // The shop's entry (its ShopItem record), when the step has one.
  std::any shopItem;
  int id;
  std::vector<int> ids;
};
