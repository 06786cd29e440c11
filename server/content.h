#pragma once
// Read-only content (title data, news, download addresses) and the push registration.

#include "server/context.h"

namespace server {

Json GetTitleData(Context& ctx, const Json& body);
// The catalogue of a version (only "JEKFIG" exists) and the items of a store with their prices.
Json GetCatalogItems(Context& ctx, const Json& body);
Json GetStoreItems(Context& ctx, const Json& body);
Json GetTitleNews(Context& ctx, const Json& body);
// Answers only the keys of the configured list; no address is built from a key.
Json GetContentDownloadUrl(Context& ctx, const Json& body);
Json GetCloudScriptUrl(Context& ctx, const Json& body);
// Keeps the device token; nothing is sent to the device.
Json RegisterForIOSPushNotification(Context& ctx, const Json& body);

}  // namespace server
