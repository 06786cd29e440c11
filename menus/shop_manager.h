#pragma once
// The shop. This holds what the sign-in and the purchases hand over so far: the team-logo
// rotator restored from the player data, the single-purchase packs, and the granting of the
// backend items a purchase delivered (figures, logos, tickets, the pack record of the opening);
// the store screens come with the rest of the menus.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/shop_events.h"
#include "framework/core/event_dispatcher.h"
#include "framework/services/music_manager.h"
#include "platform/engine/task.h"
#include "platform/services/backend_client.h"
#include "platform/services/purchase_store.h"

// One entry of the shop as the screens show it.
struct ShopItem {
  enum class ItemType { FIGUREPACKS = 0, TICKETPACKS = 1, TEAMLOGOS = 2, TODAYSPECIAL = 3, REEDEM = 4, FEATURED = 5 };
  enum class FigurePackType {
    REGULAR_S7 = 0, PREMIUM_S6 = 1, X3PREMIUM_S6 = 2, REGULAR_S6 = 3, PREMIUM_S5 = 4, X3PREMIUM_S5 = 5,
    REGULAR_S5 = 6, PREMIUM_D1 = 7, X3PREMIUM_D1 = 8, REGULAR_D1 = 9, PREMIUM_S3 = 10, X3PREMIUM_S3 = 11,
    REGULAR_S3 = 12, PREMIUM = 13, X3PREMIUM = 14, REGULAR = 15, TEAM = 16,
  };
  ItemType itemType = ItemType::FIGUREPACKS;
  FigurePackType figurePackType = FigurePackType::REGULAR_S7;
  std::string title;
  std::string price;
  bool questionMark = true;
  // Resource path of the entry's art.
  std::string item = "Shop/shop_produit";
  std::string itemId;
  // Paid in tickets (true) or with real money.
  bool virtualCurrency = true;
  bool isAvailable = true;
  // Featured packs: {"en": ..., "fr": ...}.
  std::string description;
  // The price in tickets; for a ticket pack the tickets it holds.
  uint32_t virtualCurrencyValue = 0;

  static const char* NameOf(FigurePackType type);
  // The pack type a catalogue class names, exactly or ignoring case; none for another name.
  static std::optional<FigurePackType> PackTypeNamed(const std::string& name, bool ignoreCase);
  // The class's pack type; REGULAR, with a warning, for a class that names none.
  static FigurePackType PackTypeOrRegular(const std::string& itemClass, bool ignoreCase);
  bool operator==(const ShopItem&) const = default;
};

// What a catalogue item id is to the shop.
enum class ShopItemIdClass {
  None,           // 900, 30000 and above, texts that name nothing
  Figure,         // 1 .. 899
  FigurePack,     // 901 .. 2999 (1000 is the starter bundle)
  StarterBundle,  // 1000
  FeaturedPack,   // 3000 .. 9999 (single-buy when in SingleBuyPacksList)
  TeamLogo,       // 10000 .. 19999
  TicketPack,     // 20000 .. 29999
  DayBundle,      // "day" + 1..10
  TeamPackDay,    // "teampackday" + N + a, b or c
};
ShopItemIdClass ClassOfItemId(const std::string& itemId);

class ShopManager : public MirellFramework::IEventHandler<MirellFramework::ConnectionLostEvent>,
                    public MirellFramework::IEventHandler<OnShopEvent> {
 public:
  static ShopManager& Instance();
  ShopManager();
  ~ShopManager() override;
  ShopManager(const ShopManager&) = delete;
  ShopManager& operator=(const ShopManager&) = delete;

  static constexpr const char* CatalogVersion = "JEKFIG";
  static constexpr const char* StoreID = "";
  // Waits of the catalogue and store requests after each failure; five tries in all.
  static constexpr double kRetryDelays[] = {1, 2, 4, 8};

  bool isStoreLoaded = false;
  bool isStoreRequested = false;
  float secondsBetweenTry = 1;
  // The last load gave up after its fifth failed try (cleared when a load starts).
  bool storeUnavailable = false;

  // Starts the load routine; the callback learns whether a store is there.
  void LoadShop(std::function<void(bool)> callback);
  engine::Task LoadStore(std::function<void(bool)> callback);
  // The catalogue, then the store, each tried again after a failure.
  void GetShopOnPlayFab();

  // Ids of the single-purchase packs already bought ("SingleBuyPacks") and of every single-buy
  // pack of the store (title data "SingleBuyPacksList").
  std::vector<int> SingleBuyPacks;
  std::vector<int> SingleBuyPacksList;
  // The logos offered on one day: the server day of the year they were drawn on and their
  // store item ids in draw order (player data "shoprotatorLogos").
  struct Rotator {
    int day = 0;
    std::vector<std::string> rotatorLogos;
  };
  Rotator rotator;
  // Logo store ids and their weights, in the configuration's order: 0 or less never offered,
  // 10 offered every day, any other w gives w tickets in the daily draw.
  std::vector<std::pair<std::string, int>> ShopRotatorConfig;
  // Logos offered per day; 0 turns the rotator off.
  int ShopRotatorDisplay = 0;
  // Figure ids of the last grant of the starter bundle, which the welcome window opens (each
  // other grant keeps its own list and hands it to the opening).
  std::vector<uint32_t> itemToAdd;
  // A purchase window is busy.
  bool currentTransaction = false;
  // Ticket packs offered when the player lacks tickets (filled by the shop page).
  std::vector<ShopItem> outOfCurrencyOffers;

  // The remote configuration's "LogoShopRotatorConfig"; broken text leaves the rotator as it was.
  void SetShopRotatorConfig(const std::string& JsonData);
  bool IsRotatorLogo() const { return ShopRotatorDisplay > 0; }
  // A text that is not {day, rotatorLogos} leaves the rotator as it was.
  void SetRotatorJson(const std::string& json);
  void SaveRotatorJson();
  static nlohmann::json RotatorToJson(const Rotator& rotator);
  // Today's logos as store items: the saved ones on the day they were drawn, else a new draw
  // (weight-10 logos first, in configuration order, then the drawn ones), which is saved.
  std::vector<nlohmann::json> GetLogos();
  // The server time's day of the year, 1..366.
  static int DayOfYear(std::chrono::system_clock::time_point time);

  // Connects the device's purchase store once.
  void InitShopWithRealMoney();
  void OnConnectFinished(bool ok, const std::string& message);
  // The localised price of the in-app product with this id, "N/D" without one.
  std::string GetInAppProductsPrice(const std::string& itemId);
  // Logs the in-app products (a diagnostic).
  void ShowShopAvailable();

  // Real money: the device's store sells the product; its result is checked by the backend
  // (receipt, then the items granted), then the product is consumed. A check refused as a
  // replayed transaction consumes it too; any other failure keeps it pending for the next
  // start. The manager keeps the store's callback, so a result after the window closed counts.
  void BuyWithRealMoney(const std::string& productId);
  void OnPurchaseFlowFinishedAction(const engine::services::StorePurchaseResult& result);
  // Checks again every purchase the store still holds (once connected).
  void RecoverPendingPurchases();
  // Called with each purchase result after it was handed to the backend (or refused at once).
  std::function<void(const engine::services::StorePurchaseResult&)> purchaseFinished;
  // The entry of the last purchase (the opening's pack art).
  std::optional<ShopItem> lastBoughtItem;

  void Handle(MirellFramework::ConnectionLostEvent& event) override;
  void Handle(OnShopEvent& event) override;

  // The purchase with tickets: an order of one request per id, paid in "tc", then confirmed; the
  // confirmed items join the inventory and are granted. Failures go to the error handler.
  void StartPurchase(int item);
  void StartPurchase(const std::string& itemString);
  void StartPurchase(const std::vector<int>& items);
  void StartPurchase(const std::vector<std::string>& items);
  void StartItemPurchaseRequest(const std::vector<engine::services::ItemPurchaseRequest>& items);
  // Pays and confirms the oldest started order.
  void ConfirmPurchase();

  // Grants backend items on the device: the single-buy marks, then the grant routine (one per
  // call, stepped once per frame); an empty list starts nothing.
  void AddItemsLocally(const std::vector<engine::services::ItemInstance>& items);
  engine::Task ItemToAddRoutine(std::vector<engine::services::ItemInstance> items);
  // The item and its class exist and the class names a pack of three ("X3").
  static bool FindBundle(const engine::services::ItemInstance* item);

 private:
  void RequestCatalog(int attempt);
  void RequestStore(int attempt);
  // A failed try of a load: the next one after its delay, or the load gives up.
  void RetryOrGiveUp(int attempt, std::function<void(int)> again);
  bool storeFetching_ = false;
  bool _isInited = false;
  // Transactions being checked now, so a recovery does not check one twice at once.
  std::vector<std::string> validating_;
  void Validate(const engine::services::StorePurchaseResult& result);
  MirellFramework::EventDispatcher* events_ = nullptr;
};
