#pragma once
// Inventory, the catalogue it is granted from, and the virtual currency with its ledger.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/context.h"

namespace server {

inline constexpr const char* kCatalogVersion = "JEKFIG";
inline constexpr const char* kTickets = "tc";
inline constexpr const char* kStarterBundle = "1000";

struct CatalogItem {
  std::string itemId;
  std::string itemClass;
  std::string displayName;
  std::vector<std::string> bundled;  // item ids held by a bundle
};

std::optional<CatalogItem> FindCatalogItem(sql::Connection& db, std::string_view itemId);

// Adds the item and, for a bundle, each item it holds (whose BundleParent is the bundle's
// instance). Returns the new instances.
Json GrantCatalogItem(sql::Connection& db, const std::string& player, const CatalogItem& item, int64_t now,
                      const std::string& annotation);

// One instance of an item (a bundle's contents not included), under a bundle's instance when given.
Json GrantInstance(sql::Connection& db, const std::string& player, const CatalogItem& item,
                   const std::optional<std::string>& bundleParent, int64_t now, const std::string& annotation);
// Gives the instance, held by `from`, to `to`: same instance id, last in the new inventory, out of
// any bundle. Throws std::logic_error when `from` does not hold it.
void MoveInstance(sql::Connection& db, const std::string& itemInstanceId, const std::string& from,
                  const std::string& to);
// Removes the instance from the player's inventory; throws std::logic_error when not held.
void RevokeInstance(sql::Connection& db, const std::string& itemInstanceId, const std::string& player);

// Records that the player received the item from that source; false when it was recorded before.
bool RecordGrant(sql::Connection& db, const std::string& player, const std::string& source,
                 const std::string& itemId, int64_t now);

// Adds to a balance and appends the change to the ledger; returns the new balance.
int64_t AddCurrency(sql::Connection& db, const std::string& player, const std::string& currency, int64_t amount,
                    const std::string& reason, int64_t now);

Json InventoryJson(sql::Connection& db, const std::string& player);
Json CurrencyJson(sql::Connection& db, const std::string& player);

Json GetUserInventory(Context& ctx, const Json& body);
Json AddUserVirtualCurrency(Context& ctx, const Json& body);

}  // namespace server
