#pragma once
// The store's three-step purchase with tickets.
//
// StartPurchase makes an order of the caller from store items, at the store's prices (never the
// client's). PayForPurchase with the currency "tc" takes the order's price from the balance and
// grants the order's items in the same transaction, or refuses a balance that does not cover it
// and changes nothing; a pack is granted with figures drawn from its pool here, one per figure
// (three for a pack class holding "X3"), repeats possible. ConfirmPurchase hands the granted
// items over, once.

#include "server/context.h"

namespace server {

Json StartPurchase(Context& ctx, const Json& body);
Json PayForPurchase(Context& ctx, const Json& body);
Json ConfirmPurchase(Context& ctx, const Json& body);

// Figures a pack of this class holds.
int PackSize(const std::string& itemClass);

}  // namespace server
