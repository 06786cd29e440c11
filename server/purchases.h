#pragma once
// Store purchases and the repair of a bundle that drew one figure twice.
//
// A receipt of the local test store (platform/services/store_receipt.h) is checked against its
// signature and counted once per store and transaction id, also after the account that used it
// is deleted; it grants the catalogue item named by its product id, bundles with their contents,
// and a ticket pack's bundled currencies.
// The price that the client states is recorded, never used. Each purchase is an order of the
// player, read back by GetPurchase.

#include "server/functions.h"

namespace server {

Json ValidateIOSReceipt(Context& ctx, const Json& body);
Json ValidateGooglePlayPurchase(Context& ctx, const Json& body);
// The caller's own order by OrderId.
Json GetPurchase(Context& ctx, const Json& body);

// {"data": {"ItemID", "FigureId", "OtherId", "LastId"}}: the caller holds two instances of
// FigureId from one grant of the bundle ItemID. One of them (not one in escrow) is replaced, in
// the same transaction, by a figure drawn from the bundle's pool other than FigureId, OtherId,
// LastId and the grant's other figures. Answers {"Id": "<figure id>"}. "ShopDuplicateFix" is the
// same without OtherId and LastId.
Json ShopDuplicateFixV2(Context& ctx, const Json& argument, ScriptLog& log);
Json ShopDuplicateFix(Context& ctx, const Json& argument, ScriptLog& log);

}  // namespace server
