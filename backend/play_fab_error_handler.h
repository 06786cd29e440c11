#pragma once
// The one end of every failed backend request, the backend layer's two events, and the store of
// the shop's backend lists.

#include <any>
#include <deque>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/event_dispatcher.h"
#include "platform/services/backend_client.h"

// Published after every backend failure, for the screens that show them.
class OnPlayFabError : public MirellFramework::Event {
 public:
  explicit OnPlayFabError(engine::services::PlayFabError error) : Error(std::move(error)) {}
  engine::services::PlayFabError Error;
};

// Posted when a sign-in has completed; Connected: whether the backend manager counts as
// connected at that moment.
class PlayFabConnectionEvent : public MirellFramework::Event {
 public:
  explicit PlayFabConnectionEvent(bool state) : Connected(state) {}
  bool Connected;
};

// Published when a request that the sign-in waits on failed (a sign-in, the combined
// information, the statistics read, the inventory read again), before the error handler runs.
class SignInFailedEvent : public MirellFramework::Event {
 public:
  explicit SignInFailedEvent(engine::services::PlayFabError error) : Error(std::move(error)) {}
  engine::services::PlayFabError Error;
};

class PlayFabErrorHandler {
 public:
  // Logs the failure and its details; on HTTP 503 publishes ConnectionLostEvent; on HTTP 401
  // drops the expired ticket, keeps the owner's pending statistic changes in "StatsChange" and
  // asks the backend manager to sign in again; in every case publishes OnPlayFabError.
  static void HandlePlayFabError(const engine::services::PlayFabError& error);
  // The same; the error callback of the player-data reads.
  static void HandlePlayFabErrorMenu(const engine::services::PlayFabError& error) { HandlePlayFabError(error); }
};

// The shop's backend lists, one store per device; only the shop changes them.
struct PlayFabDataStore {
  bool CatalogLoaded = false;
  bool StoreLoaded = false;
  bool ShopLoaded = false;
  // The backend's catalog and store items as they came.
  std::optional<std::vector<nlohmann::json>> Catalog;
  std::optional<std::vector<nlohmann::json>> Store;
  // The shop's entries as the shop builds them (its ShopItem records).
  std::optional<std::vector<std::any>> Shop;
  // Purchases started (the backend's StartPurchase results) and not yet confirmed.
  std::deque<nlohmann::json> Orders;

  static PlayFabDataStore& Instance();
};
