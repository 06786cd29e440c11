/*
 * Turns the store and catalogue JSON held by PlayFabDataStore into ShopItem entries and shows them
 * as rows grouped in sections. ShopPanel builds its lists once in Awake, then fills them through
 * SetList, either from the entries kept from an earlier build or from BuildShop when a load
 * reports back. BuildShop reads Store and Catalog together and leaves its result in the shared
 * data store, where Start finds it again. A row draws itself from its entry in UpdateElement, and
 * a tap on it opens the purchase window. ClearShop empties the lists and resets the loaded flags,
 * and has to come before a refill because SetList only appends.
 */
#include "menus/shop/shop_panel.h"

#include <algorithm>
#include <ctime>

#include "backend/play_fab_error_handler.h"
#include "backend/shop_events.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/scroll_view.h"
#include "framework/ui/ui_manager.h"
#include "match/model/figure.h"
#include "match/model/game_configuration.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "platform/ui/ui.h"

using nlohmann::json;
using MirellFramework::LanguageManager;

namespace {

std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) {
  return MirellFramework::ResourcesCache::Load<engine::Sprite>(path);
}

std::string Text(const std::string& key) { return LanguageManager::Text(key); }

// The catalogue item with this id, or none.
const json* CatalogItem(const std::string& id) {
  // The returned pointer points into the data store's own JSON, so it must not be kept once
  // Catalog is replaced. The is_object test has to come first, since value() throws on a JSON
  // value that is not an object. With duplicate ids the first one wins.
  const auto& catalog = PlayFabDataStore::Instance().Catalog;
  if (!catalog) return nullptr;
  for (const json& item : *catalog)
    if (item.is_object() && item.value("ItemId", json()) == id) return &item;
  return nullptr;
}

// Same lookup and same pointer lifetime as CatalogItem, but over the store, which holds the
// prices; the catalogue holds the names, classes and bundles.
const json* StoreItem(const std::string& id) {
  const auto& store = PlayFabDataStore::Instance().Store;
  if (!store) return nullptr;
  for (const json& item : *store)
    if (item.is_object() && item.value("ItemId", json()) == id) return &item;
  return nullptr;
}

// A missing member and one that is not a string both give an empty string, so callers test for
// empty instead of handling JSON type errors.
std::string TextOf(const json& object, const char* member) {
  auto it = object.find(member);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// No value means "not sold in this currency", which differs from a price of 0. A price stored as a
// fraction or as text also counts as no price.
std::optional<int64_t> PriceIn(const json& storeItem, const char* currency) {
  auto prices = storeItem.find("VirtualCurrencyPrices");
  if (prices == storeItem.end() || !prices->is_object()) return std::nullopt;
  auto price = prices->find(currency);
  if (price == prices->end() || !price->is_number_integer()) return std::nullopt;
  return price->get<int64_t>();
}

// An id that reads as an int; 0 for anything else.
int IdNumber(const std::string& id) {
  // The ceiling is the largest int, so the cast cannot overflow: "2147483647" passes and
  // "2147483648" gives 0. BuildShop's main loop skips 0 together with the other low ids.
  const auto n = MirellFramework::ParseDecimalId(id);
  return n && *n <= 0x7FFFFFFFu ? static_cast<int>(*n) : 0;
}

// Spaces become underscores because titles are used inside text keys and sprite paths: "A B" gives
// "A_B".
std::string Underscored(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '_');
  return text;
}

// Steps 2 and 3 of an entry: prices and title from the store item and the catalogue item.
void PriceAndTitle(ShopItem& entry, const json& storeItem, const json& catalogItem) {
  // A "tc" price makes this a ticket entry, and that flag later decides which price plate the row
  // shows. The number is raised to at least 0 before the cast, because a negative value would wrap
  // to a huge unsigned one.
  const auto tickets = PriceIn(storeItem, "tc");
  entry.virtualCurrency = tickets.has_value();
  if (tickets) entry.virtualCurrencyValue = static_cast<uint32_t>(std::max<int64_t>(0, *tickets));
  // An empty name leaves the title as it was. The price text is picked in a fixed order: the
  // catalogue description if there is one, then the in-app price when an "RM" price exists, then
  // the ticket count. A description therefore hides a numeric price.
  if (const std::string name = TextOf(catalogItem, "DisplayName"); !name.empty()) entry.title = name;
  if (const std::string description = TextOf(catalogItem, "Description"); !description.empty())
    entry.price = description;
  else if (PriceIn(storeItem, "RM"))
    entry.price = ShopManager::Instance().GetInAppProductsPrice(entry.itemId);
  else if (tickets)
    entry.price = std::to_string(*tickets);
}

// Covers the single and the X3 form of each premium pack. A type added to the enum but not here
// falls to false, and UpdateElement then draws it as a one-figure or team pack.
bool IsPremium(ShopItem::FigurePackType t) {
  using T = ShopItem::FigurePackType;
  switch (t) {
    case T::PREMIUM_S6: case T::X3PREMIUM_S6: case T::PREMIUM_S5: case T::X3PREMIUM_S5: case T::PREMIUM_D1:
    case T::X3PREMIUM_D1: case T::PREMIUM_S3: case T::X3PREMIUM_S3: case T::PREMIUM: case T::X3PREMIUM:
      return true;
    default:
      return false;
  }
}

// The art of a figure-pack row by pack type.
std::string PackArt(ShopItem::FigurePackType t) {
  using T = ShopItem::FigurePackType;
  // An X3 pack shares the picture of its single pack. The default also takes REGULAR and would
  // take REGULAR_S7, so both callers handle S7 themselves before they get here.
  switch (t) {
    case T::PREMIUM_S6: case T::X3PREMIUM_S6: return "Shop/shop_players_PremiumPack_Full_S6";
    case T::REGULAR_S6: return "Shop/shop_players_StandardPack_Full_S6";
    case T::PREMIUM_S5: case T::X3PREMIUM_S5: return "Shop/shop_players_PremiumPack_Full_S5";
    case T::REGULAR_S5: return "Shop/shop_players_StandardPack_Full_S5";
    case T::PREMIUM_D1: case T::X3PREMIUM_D1: return "Shop/shop_players_PremiumPack_Full_D1";
    case T::REGULAR_D1: return "Shop/shop_players_StandardPack_Full_D1";
    case T::PREMIUM_S3: case T::X3PREMIUM_S3: return "Shop/shop_players_PremiumPack_Full_S3";
    case T::REGULAR_S3: return "Shop/shop_players_StandardPack_Full_S3";
    case T::PREMIUM: case T::X3PREMIUM: return "Shop/shop_players_PremiumPack_Full";
    default: return "Shop/shop_players_StandardPack_Full";
  }
}

}  // namespace

// ---------------------------------------------------------------- rows

void ShopEntryUIListElement::Awake() {
  if (!_background) _background = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
  MirellFramework::ApplicationController::Events().Subscribe<MirellFramework::OnLanguageChanged>(this);
  // The listener holds a Ref and tests it before use, so a click that arrives after the row is
  // gone does nothing.
  engine::Ref<ShopEntryUIListElement> self(this);
  OnElementClicked.AddListener([self](auto*) {
    if (self) self->ShopEntryUIListElement_OnElementClicked();
  });
}

void ShopEntryUIListElement::OnDestroy() {
  MirellFramework::ApplicationController::Events().Unsubscribe<MirellFramework::OnLanguageChanged>(this);
  // The flag belongs to the whole shop, not to this row. Clearing it here keeps a page torn down
  // in mid-transaction from leaving later clicks blocked.
  ShopManager::Instance().currentTransaction = false;
}

void ShopEntryUIListElement::ShopEntryUIListElement_OnElementClicked() {
  ShopManager& shop = ShopManager::Instance();
  engine::LogInfo(std::string("call modal windows ShopEntryUIListElement_OnElementClicked:") +
                  (shop.currentTransaction ? "true" : "false"));
  // The transaction flag is only read here, not set, so opening the window does not by itself
  // block further clicks. An entry that is not available is refused here too, whatever the state
  // of the button.
  if (!_elementData.isAvailable || shop.currentTransaction) return;
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1);
  if (ModalWindowManager* windows = ModalWindowManager::Instance()) {
    auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
    settings->parameter = _elementData;
    windows->PushModalWindow(settings, "ShopModalWindow");
  }
  // Published after the window request, and also when there is no window manager.
  MirellFramework::ApplicationController::Events().Publish(
      std::make_shared<OnCheckShopItem>(_elementData.itemId, _elementData.virtualCurrency));
}

// The shade is the inverse of the state: an active row hides it, an inactive one is darkened.
void ShopEntryUIListElement::SetActive(bool state) {
  if (_shade) _shade->SetActive(!state);
}

void ShopEntryUIListElement::DisableInteractive() { SetInteractable(false); }

// True hides the header and the money plate, false shows them. The plate is the parent of the
// price text, so hiding the parent removes background and text together.
void ShopEntryUIListElement::HideBorders(bool toggleBorders) {
  if (_regularHeader) _regularHeader->SetActive(!toggleBorders);
  if (_priceMoney && _priceMoney->gameObject()->parent()) _priceMoney->gameObject()->parent()->SetActive(!toggleBorders);
}

void ShopEntryUIListElement::UpdateElement() {
  const ShopItem& e = _elementData;
  // Without a name label nothing at all is drawn, so a row must have _name set before its first
  // update.
  if (!_name) return;
  using T = ShopItem::ItemType;
  std::string name = e.title;
  // The money price shows with its parent plate.
  engine::GameObject* money = _priceMoney ? _priceMoney->gameObject()->parent() : nullptr;
  // Both branches set both plates. A row that showed a ticket entry before would otherwise keep
  // its ticket plate next to the money price.
  if (e.virtualCurrency) {
    if (_priceTickets) _priceTickets->text = e.price;
    if (_priceTicketsPanel) _priceTicketsPanel->SetActive(true);
    if (money) money->SetActive(false);
  } else {
    if (_priceMoney) _priceMoney->text = e.price;
    if (money) money->SetActive(true);
    if (_priceTicketsPanel) _priceTicketsPanel->SetActive(false);
  }
  // Undoes what a team pack does further down, where this image is switched off, in case the row
  // now shows another entry.
  if (_item) _item->SetEnabled(true);
  // Sets the sprite and switches on both the component and its object, since either one being off
  // would keep the picture hidden.
  auto show = [](const engine::Ref<engine::Image>& image, const std::string& path) {
    if (!image) return;
    image->sprite = SpriteAt(path);
    image->SetEnabled(true);
    image->gameObject()->SetActive(true);
  };
  switch (e.itemType) {
    case T::FIGUREPACKS: {
      if (_regularHeader) _regularHeader->SetActive(true);
      if (e.figurePackType == ShopItem::FigurePackType::REGULAR_S7) {
        // No pack form for this type: the entry's own art.
        show(_item, e.item);
      } else if (IsPremium(e.figurePackType)) {
        if (_detailImage) _detailImage->SetEnabled(false);
        // The text key is built from the title, so a renamed catalogue item needs a matching key:
        // "3x PACK" looks up "shop_figurepack_3x_PACK".
        name = Text("shop_figurepack_" + Underscored(e.title));
        show(_item, PackArt(e.figurePackType));
      } else {
        using P = ShopItem::FigurePackType;
        // S6 and D1 regular packs are one-figure packs by type alone. The other regular types
        // count as one only when the title matches exactly; with any other title they are drawn as
        // team packs, and the title is then used as the team name.
        const bool onePack = e.figurePackType == P::REGULAR_S6 || e.figurePackType == P::REGULAR_D1 ||
                             e.title == "1x FIGURE PACK";
        if (onePack) {
          name = Text("shop_figurepack_onefigurine_pack");
          if (_detailImage) _detailImage->SetEnabled(false);
          show(_item, PackArt(e.figurePackType));
        } else {
          name = Text("shop_figurepack_team");
          if (_background)
            _background->sprite =
                SpriteAt(e.figurePackType == P::REGULAR_S5 ? "Shop/shop_figure_bg_S5" : "Shop/shop_figure_bg_S3");
          // This shield stays when the title is not a key of teamLogos, so an unknown team still
          // gets a picture and leaves a warning in the log.
          std::string shield = "iconTeamLogo/partner19";
          const auto& logos = GameConfiguration::teamLogos();
          if (auto it = logos.find(e.title); it != logos.end())
            shield = "Shop/Shields/" + it->second;
          else
            engine::LogWarning("ERROR : COULD NOT FIND TEAM LOGO FOR TEAM : " + e.title);
          show(_detailImage, shield);
          // The shield takes the place of the pack art, so only the image component is switched
          // off while its object stays active.
          if (_item) {
            _item->SetEnabled(false);
            _item->gameObject()->SetActive(true);
          }
        }
      }
      break;
    }
    case T::TICKETPACKS:
      // The currency name is appended without a space, unlike the logo title below, so any gap has
      // to come from the translated text or the title.
      name += Text("shop_txt_softCurrencyName");
      show(_item, e.item);
      break;
    case T::TEAMLOGOS:
      if (_item) _item->gameObject()->SetActive(true);
      break;
    case T::TODAYSPECIAL:
      name = e.title + " " + Text("shop_title_logo");
      if (_item) _item->gameObject()->SetActive(true);
      show(_teamLogo, e.item);
      break;
    case T::REEDEM:
      break;
    case T::FEATURED: {
      if (_detailImage) _detailImage->SetEnabled(false);
      const std::string title = Underscored(e.title);
      // In the purchase window the art is tested first and falls back to a general picture. In the
      // list no such test is made, and a missing sprite ends with the image switched off below.
      if (modal) {
        auto art = SpriteAt("Shop/shop_players_" + title);
        show(_item, art ? "Shop/shop_players_" + title : "Shop/FEATURED");
      } else {
        show(_item, "Shop/" + title + "_full");
      }
      if (_regularHeader) _regularHeader->SetActive(true);
      break;
    }
  }
  // An art image without a picture would draw a blank plate.
  if (_item && !_item->sprite) _item->SetEnabled(false);
  _name->text = name;
  // Availability drives both calls: the first stops the clicks, the second shows or hides the
  // shade.
  SetInteractable(e.isAvailable);
  SetActive(e.isAvailable);
}

// ---------------------------------------------------------------- page

ShopPanel* ShopPanel::Find() {
  MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current();
  return ui ? ui->GetPanel<ShopPanel>() : nullptr;
}

// Gives a number from 1 to 10 that moves on at local midnight and repeats every ten days.
int ShopPanel::DayIndex(int64_t utcMilliseconds, int64_t localOffsetMilliseconds) {
  constexpr int64_t kDay = 86400000;
  const int64_t local = utcMilliseconds + localOffsetMilliseconds;
  // Plain division rounds towards zero, which would merge the days on either side of the epoch.
  // The negative branch rounds down instead: local = -1 gives -((1 + 86399999) / 86400000) = -1.
  const int64_t days = local >= 0 ? local / kDay : -((-local + kDay - 1) / kDay);
  // The remainder of a negative number is negative in C++, hence the added 10: day -1 gives (-1 +
  // 10) % 10 + 1 = 10, day 0 gives 1 and day 9 gives 10.
  return static_cast<int>(((days % 10) + 10) % 10) + 1;
}

int ShopPanel::DayIndex() {
  const int64_t now = engine::Device::Current().time().UtcNowMilliseconds();
  const std::time_t seconds = static_cast<std::time_t>(now / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_gmtoff is in seconds and includes daylight saving, so it is scaled to milliseconds. At
  // UTC+2 it is 7200, which becomes 7200000.
  return DayIndex(now, static_cast<int64_t>(local.tm_gmtoff) * 1000);
}

void ShopPanel::Start() {
  Panel::Start();
  engine::LogInfo("Start shop Panel");
  if (_ticketHeader) _ticketHeader->SetActive(false);
  if (_loadingTickets) _loadingTickets->SetActive(false);
  if (_ticketpacks) _ticketpacks->gameObject()->SetActive(false);
  // A shop built earlier is shown again from the stored entries without a new request. They are
  // kept as std::any, so each one is cast back and anything that is not a ShopItem is passed over.
  if (PlayFabDataStore::Instance().ShopLoaded) {
    engine::LogInfo("Start shop Panel ShopLoaded");
    std::vector<ShopItem> items;
    if (const auto& shop = PlayFabDataStore::Instance().Shop)
      for (const std::any& e : *shop)
        if (const ShopItem* item = std::any_cast<ShopItem>(&e)) items.push_back(*item);
    SetList(items);
  } else {
    engine::LogInfo("Start shop Panel ShopLoaded ShopReady");
    ShopManager::Instance().InitShopWithRealMoney();
  }
}

void ShopPanel::StartLoadShop() {
  engine::LogInfo("StartLoadShop shop Panel ShopLoaded ShopReady");
  // The answer can come after the page is destroyed, so the callback checks its Ref before it
  // touches the panel.
  engine::Ref<ShopPanel> self(this);
  ShopManager::Instance().LoadShop([self](bool loaded) {
    if (self) self->ShopReady(loaded);
  });
}

void ShopPanel::ShopReady(bool loaded) {
  // Signed out, the page keeps what it has; the text is for a store that failed every try.
  if (!loaded && ShopManager::Instance().storeUnavailable) {
    for (auto* indicator : {&_loadingfeatured, &_loadingFigures, &_loadingTickets, &_loadingLogos})
      if (*indicator) (*indicator)->SetActive(false);
    // The label is created on the first failure and reused afterwards. Its text is set on each
    // failure, so it follows the language in use at that time.
    if (!_unavailableText) {
      engine::Text* text = engine::ui::CreateText("ShopUnavailable", gameObject(), "", 44, {0, 0}, {900, 300});
      text->alignment = engine::TextAnchor::MiddleCenter;
      text->color = engine::Color::FromRGBA8(235, 240, 250);
      _unavailableText = engine::Ref<engine::Text>(text);
    }
    _unavailableText->text = Text("shop_unavailable");
    _unavailableText->gameObject()->SetActive(true);
    return;
  }
  // Also reached with loaded false when the store is not marked unavailable. If there is no Store
  // then, BuildShop returns an empty list, SetList adds nothing, and rows already shown remain.
  if (_unavailableText) _unavailableText->gameObject()->SetActive(false);
  SetList(BuildShop());
}

bool ShopPanel::IsUnavailableShown() const { return _unavailableText && _unavailableText->gameObject()->activeSelf(); }

// The numeric id alone decides the kind of entry: 900 to 2999 figure packs, 3000 to 9999 featured,
// 10000 to 19999 logos, 20000 to 29999 ticket packs. An id outside these ranges still returns an
// entry, with its item type left at the default. No value means the entry must not be listed.
std::optional<ShopItem> ShopPanel::ConvertStore(const json& storeItem, int itemID) {
  ShopItem entry;
  entry.itemId = TextOf(storeItem, "ItemId");
  const json* catalogItem = CatalogItem(entry.itemId);
  // A store item without a catalogue item has no name or class to show, so it is dropped.
  if (!catalogItem) return std::nullopt;
  PriceAndTitle(entry, storeItem, *catalogItem);
  const std::string itemClass = TextOf(*catalogItem, "ItemClass");
  using T = ShopItem::ItemType;
  if (itemID >= 900 && itemID <= 2999) {
    entry.itemType = T::FIGUREPACKS;
    entry.figurePackType =
        itemClass.empty() ? ShopItem::FigurePackType::REGULAR : ShopItem::PackTypeOrRegular(itemClass, true);
    entry.item = std::string("Shop/") + ShopItem::NameOf(entry.figurePackType);
  } else if (itemID >= 3000 && itemID <= 9999) {
    const auto& bought = ShopManager::Instance().SingleBuyPacks;
    // A featured pack whose id is in SingleBuyPacks is left out of the shop altogether, not shown
    // greyed out as an owned logo is.
    if (std::find(bought.begin(), bought.end(), itemID) != bought.end()) return std::nullopt;
    entry.itemType = T::FEATURED;
    entry.item = "Shop/" + itemClass;
    entry.description = TextOf(*catalogItem, "CustomData");
  } else if (itemID >= 10000 && itemID <= 19999) {
    entry.itemType = T::TEAMLOGOS;
    // The offset turns the id into a Logo value: 10005 is logo 5. The bound check must come before
    // the cast; an id past the last logo keeps its type but gets no art and no ownership check.
    const int logo = itemID - 10000;
    if (logo < kLogoCount) {
      entry.isAvailable = !UserDataManager::IsUserHasLogo(static_cast<Logo>(logo));
      entry.item = "iconTeamLogo/" + ToString(static_cast<Logo>(logo));
    }
  } else if (itemID >= 20000 && itemID <= 29999) {
    entry.itemType = T::TICKETPACKS;
    entry.title = TextOf(*catalogItem, "DisplayName");
    // For a ticket pack this field holds the amount of tickets, read from the title, and replaces
    // the price PriceAndTitle may have put there. It is left alone when the title is not a plain
    // number.
    if (auto n = MirellFramework::ParseDecimalId(entry.title)) entry.virtualCurrencyValue = *n;
    // Replaces whatever price text PriceAndTitle chose, the description included. Clearing
    // virtualCurrency then puts the row on its money plate, even if the store item has a "tc"
    // price.
    entry.price = ShopManager::Instance().GetInAppProductsPrice(entry.itemId);
    entry.virtualCurrency = false;
    const auto rm = PriceIn(*catalogItem, "RM");
    // The picture follows the catalogue's "RM" price: 299 is small, 300 to 999 medium, 1000 and
    // above large. Without such a price it is medium.
    entry.item = !rm ? "Shop/ticketsMedium" : *rm < 300 ? "Shop/ticketsSmall" : *rm >= 1000 ? "Shop/ticketsLarge"
                                                                                              : "Shop/ticketsMedium";
  }
  return entry;
}

// Takes the catalogue item first, while PriceAndTitle takes the store item first; both are plain
// JSON, so the compiler will not notice a swap. The entry is made a figure pack without looking at
// its id.
ShopItem ShopPanel::ConvertStoreDailyPackage(const json& catalogItem, const json& storeItem) {
  ShopItem entry;
  entry.itemId = TextOf(storeItem, "ItemId");
  PriceAndTitle(entry, storeItem, catalogItem);
  entry.itemType = ShopItem::ItemType::FIGUREPACKS;
  const std::string itemClass = TextOf(catalogItem, "ItemClass");
  entry.figurePackType =
      itemClass.empty() ? ShopItem::FigurePackType::REGULAR : ShopItem::PackTypeOrRegular(itemClass, true);
  entry.item = "Shop/" + itemClass;
  return entry;
}

std::vector<ShopItem> ShopPanel::BuildShop() {
  std::vector<ShopItem> items;
  PlayFabDataStore& data = PlayFabDataStore::Instance();
  // Leaving here keeps ShopLoaded and the ticket offers untouched, so a missing store is not
  // recorded as a finished, empty shop.
  if (!data.Store) return items;
  ShopManager& shop = ShopManager::Instance();
  for (const json& storeItem : *data.Store) {
    const int id = IdNumber(TextOf(storeItem, "ItemId"));
    // Ids up to 900 are skipped, and so are ids that are not numbers, as they read as 0. 1000 is
    // left out by itself, although ConvertStore would accept it.
    if (id <= 900 || id == 1000) continue;
    if (auto entry = ConvertStore(storeItem, id)) items.push_back(std::move(*entry));
  }
  // Emptied before each fill, so a rebuilt shop offers its own ticket packs only.
  shop.outOfCurrencyOffers.clear();
  // The offers follow the order of this list, not that of the store. A pack that is not in the
  // store is simply left out.
  for (const char* offer : {"20003", "20004"}) {
    auto it = std::find_if(items.begin(), items.end(), [&](const ShopItem& e) { return e.itemId == offer; });
    if (it != items.end()) shop.outOfCurrencyOffers.push_back(*it);
  }
  const int day = DayIndex();
  // Converts the item as usual and then overrides its type, which is what moves it into the daily
  // section. A logo can therefore be in the result twice, once as TEAMLOGOS and once as
  // TODAYSPECIAL.
  auto special = [&](const json& storeItem, int id) {
    if (auto entry = ConvertStore(storeItem, id)) {
      entry->itemType = ShopItem::ItemType::TODAYSPECIAL;
      items.push_back(std::move(*entry));
    }
  };
  // The rotating logos replace the daily bundle when they are on. Otherwise the bundle "day1" to
  // "day10" lists ids, and those not in the store are skipped.
  if (shop.IsRotatorLogo()) {
    for (const json& logo : shop.GetLogos()) special(logo, IdNumber(TextOf(logo, "ItemId")));
  } else if (const json* bundle = CatalogItem("day" + std::to_string(day)); bundle && bundle->contains("Bundle")) {
    const json contained = (*bundle)["Bundle"].value("BundledItems", json::array());
    for (const json& id : contained)
      if (id.is_string())
        if (const json* storeItem = StoreItem(id.get<std::string>())) special(*storeItem, IdNumber(id.get<std::string>()));
  }
  std::vector<const json*> teamPacks;
  for (const char* letter : {"a", "b", "c"})
    if (const json* pack = CatalogItem("teampackday" + std::to_string(day) + letter)) teamPacks.push_back(pack);
  // The "c" pack decides for the whole day: unless it exists and has a Bundle, the "a" and "b"
  // packs are not added either.
  const json* last = CatalogItem("teampackday" + std::to_string(day) + "c");
  if (!teamPacks.empty() && last && last->contains("Bundle"))
    for (const json* pack : teamPacks)
      if (const json* storeItem = StoreItem(TextOf(*pack, "ItemId")))
        items.push_back(ConvertStoreDailyPackage(*pack, *storeItem));
  // Stored before the flag is set, because Start relies on ShopLoaded to mean that Shop can be
  // shown.
  data.Shop.emplace(items.begin(), items.end());
  data.ShopLoaded = true;
  return items;
}

// The order is that of the enumerators in FigurePackType, so moving one there reorders the packs
// on the page.
int ShopPanel::PredicateSortFigurePack(const ShopItem& x, const ShopItem& y) {
  return x.figurePackType < y.figurePackType ? -1 : x.figurePackType > y.figurePackType ? 1 : 0;
}

void ShopPanel::SetList(const std::vector<ShopItem>& items) {
  // The four lists that get filled must exist; before BuildLayout has run the call does nothing.
  if (!_featuredPacks || !_figurePacks || !_ticketpacks || !_todaySpecial) return;
  using T = ShopItem::ItemType;
  // Packs are copied out so they can be sorted, while the other kinds keep the order in which they
  // were built. TEAMLOGOS entries go into no list here; a logo appears through its TODAYSPECIAL
  // copy.
  std::vector<ShopItem> packs;
  for (const ShopItem& e : items)
    if (e.itemType == T::FIGUREPACKS) packs.push_back(e);
  // Packs of one type keep the catalogue's order.
  std::stable_sort(packs.begin(), packs.end(),
                   [](const ShopItem& x, const ShopItem& y) { return PredicateSortFigurePack(x, y) < 0; });
  for (ShopItem& e : packs) _figurePacks->Add(std::move(e));
  for (const ShopItem& e : items) {
    if (e.itemType == T::TICKETPACKS) _ticketpacks->Add(e);
    if (e.itemType == T::TODAYSPECIAL) _todaySpecial->Add(e);
    if (e.itemType == T::FEATURED) _featuredPacks->Add(e);
  }
  auto showIfAny = [](const engine::Ref<engine::GameObject>& header, ShopEntryUIList* list) {
    // The list's own count is tested, not the items passed in, so a section that already had rows
    // stays visible after an empty update.
    const bool any = list->Count() > 0;
    if (header) header->SetActive(any);
    list->gameObject()->SetActive(any);
  };
  showIfAny(_featuredHeader, _featuredPacks.Get());
  showIfAny(_figuresHeader, _figurePacks.Get());
  showIfAny(_ticketHeader, _ticketpacks.Get());
  showIfAny(_todaySpecialHeader, _todaySpecial.Get());
  for (auto* indicator : {&_loadingfeatured, &_loadingFigures, &_loadingTickets, &_loadingLogos})
    if (*indicator) (*indicator)->SetActive(false);
}

// Replaces the first row with the same id, in the list for the item's type. Featured and redeemed
// items have no list here, so for them the call does nothing.
void ShopPanel::UpdateElement(const ShopItem& item) {
  using T = ShopItem::ItemType;
  ShopEntryUIList* list = item.itemType == T::FIGUREPACKS    ? _figurePacks.Get()
                          : item.itemType == T::TICKETPACKS  ? _ticketpacks.Get()
                          : item.itemType == T::TEAMLOGOS    ? _teamlogos.Get()
                          : item.itemType == T::TODAYSPECIAL ? _todaySpecial.Get()
                                                             : nullptr;
  if (!list) return;
  for (int i = 0; i < list->Count(); ++i)
    if ((*list)[i].itemId == item.itemId) {
      // Removing and inserting at the same index keeps the row's place in the grid.
      list->RemoveAt(i);
      list->Insert(i, item);
      return;
    }
}

void ShopPanel::RemovePanel(const std::string& id) {
  if (!_featuredPacks) return;
  for (int i = 0; i < _featuredPacks->Count(); ++i)
    if ((*_featuredPacks)[i].itemId == id) {
      _featuredPacks->RemoveAt(i);
      // Has to stop here, as the removal shifts the indexes the loop runs on.
      return;
    }
}

void ShopPanel::ClearShop() {
  // All five lists are needed. If one is missing, the rows, the stored shop and the flags all stay
  // as they are.
  if (!_featuredPacks || !_figurePacks || !_ticketpacks || !_teamlogos || !_todaySpecial) {
    engine::LogWarning("Shop not built yet");
    return;
  }
  for (ShopEntryUIList* list :
       {_featuredPacks.Get(), _figurePacks.Get(), _ticketpacks.Get(), _teamlogos.Get(), _todaySpecial.Get()})
    list->Clear();
  PlayFabDataStore& data = PlayFabDataStore::Instance();
  // Shop and its flag go together, so that Start does not take the emptied page for a finished
  // one.
  data.Shop.reset();
  data.StoreLoaded = data.ShopLoaded = data.CatalogLoaded = false;
  if (_loadingFigures) _loadingFigures->SetActive(true);
  if (_loadingLogos) _loadingLogos->SetActive(true);
}

// ---------------------------------------------------------------- layout

namespace {

const engine::Color kRow = engine::Color::FromRGBA8(30, 52, 86);
const engine::Color kHeader = engine::Color::FromRGBA8(242, 193, 78);

engine::Text* Label(const std::string& name, engine::GameObject* parent, int size, engine::Vector2 position,
                    engine::Vector2 box, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
  engine::Text* text = engine::ui::CreateText(name, parent, "", size, position, box);
  text->alignment = anchor;
  text->raycastTarget = false;
  return text;
}

engine::Image* Picture(const std::string& name, engine::GameObject* parent, engine::Vector2 position, engine::Vector2 size) {
  engine::Image* image = engine::ui::CreateImage(name, parent, engine::Color::White(), position, size);
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}

engine::TemplateRef RowTemplate(engine::Vector2 size) {
  return engine::MakeTemplate("ShopEntry", [size](engine::GameObject& row) {
    row.rectTransform().sizeDelta = size;
    auto* back = row.AddComponent<engine::Image>();
    back->color = kRow;
    row.AddComponent<engine::Button>();
    auto* element = row.AddComponent<ShopEntryUIListElement>();
    const float w = size.x, h = size.y;
    // Positions are measured from the row's centre. For a 560 high row the header is centred at
    // 244 and spans 208 to 280, the art spans -160 to 180 and the price plate -268 to -192, so
    // they do not overlap.
    auto* header = engine::ui::CreateImage("Header", &row, engine::Color::FromRGBA8(20, 36, 62), {0, h / 2 - 36}, {w, 72});
    header->raycastTarget = false;
    element->_regularHeader = engine::Ref<engine::GameObject>(header->gameObject());
    element->_name = engine::Ref<engine::Text>(Label("Name", header->gameObject(), 34, {0, 0}, {w - 20, 64}));
    element->_item = engine::Ref<engine::Image>(Picture("Item", &row, {0, 10}, {w - 60, h - 220}));
    element->_detailImage = engine::Ref<engine::Image>(Picture("Detail", &row, {0, 10}, {h * 0.4f, h * 0.4f}));
    element->_detailImage->SetEnabled(false);
    element->_teamLogo = engine::Ref<engine::Image>(Picture("TeamLogo", &row, {0, 10}, {h * 0.45f, h * 0.45f}));
    element->_teamLogo->SetEnabled(false);
    auto* ticketsPanel = engine::ui::CreateImage("PriceTickets", &row, kHeader, {0, -h / 2 + 50}, {w - 60, 76});
    ticketsPanel->raycastTarget = false;
    element->_priceTicketsPanel = engine::Ref<engine::GameObject>(ticketsPanel->gameObject());
    element->_priceTickets = engine::Ref<engine::Text>(Label("Text", ticketsPanel->gameObject(), 40, {0, 0}, {w - 80, 70}));
    element->_priceTickets->color = engine::Color::FromRGBA8(14, 32, 58);
    // The price text must remain a direct child of this plate, because UpdateElement and
    // HideBorders reach the plate through the text's parent.
    engine::GameObject* moneyParent = engine::ui::CreateRect("PriceMoneyParent", &row, {0, -h / 2 + 50}, {w - 60, 76});
    auto* moneyBack = moneyParent->AddComponent<engine::Image>();
    moneyBack->color = engine::Color::FromRGBA8(66, 203, 245);
    moneyBack->raycastTarget = false;
    element->_priceMoney = engine::Ref<engine::Text>(Label("PriceMoney", moneyParent, 40, {0, 0}, {w - 80, 70}));
    element->_priceMoney->color = engine::Color::FromRGBA8(14, 32, 58);
    // Created last so that it draws over the rest of the row. It takes no raycasts and starts
    // hidden.
    auto* shade = engine::ui::CreateImage("Shade", &row, engine::Color{0, 0, 0, 0.55f}, {0, 0}, size);
    shade->raycastTarget = false;
    shade->gameObject()->SetActive(false);
    element->_shade = engine::Ref<engine::GameObject>(shade->gameObject());
  });
}

}  // namespace

engine::TemplateRef MakeShopEntryTemplate(engine::Vector2 size) { return RowTemplate(size); }

std::string ShopPackArt(const ShopItem& entry) {
  if (entry.itemType == ShopItem::ItemType::FEATURED) {
    const std::string full = "Shop/" + Underscored(entry.title) + "_full";
    // The sprite is looked up first so that a featured pack without a "_full" picture falls back
    // to the entry's own art.
    return SpriteAt(full) ? full : entry.item;
  }
  if (entry.itemType != ShopItem::ItemType::FIGUREPACKS || entry.figurePackType == ShopItem::FigurePackType::REGULAR_S7)
    return entry.item;
  return PackArt(entry.figurePackType);
}

namespace {

// A titled section with a grid list and its loading indicator, laid out by the page's column.
ShopEntryUIList* Section(engine::GameObject* column, const std::string& name, const std::string& titleKey,
                         engine::Vector2 cell, int columns, engine::Ref<engine::GameObject>* header,
                         engine::Ref<engine::GameObject>* loading) {
  if (header) {
    engine::Text* title = Label(name + "Header", column, 48, {0, 0}, {1000, 80});
    title->text = Text(titleKey);
    title->color = kHeader;
    title->gameObject()->AddComponent<engine::LayoutElement>()->preferredHeightValue = 80;
    *header = engine::Ref<engine::GameObject>(title->gameObject());
  }
  if (loading) {
    engine::Text* wait = Label(name + "Loading", column, 36, {0, 0}, {1000, 60});
    wait->text = "...";
    wait->gameObject()->AddComponent<engine::LayoutElement>()->preferredHeightValue = 60;
    *loading = engine::Ref<engine::GameObject>(wait->gameObject());
  }
  // The grid is 1000 wide and has to hold its columns and gaps: two cells of 480 with one gap of
  // 20 take 980, three of 313 with two gaps take 979.
  engine::GameObject* grid = engine::ui::CreateRect(name, column, {0, 0}, {1000, cell.y});
  auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
  layout->cellSize = cell;
  layout->spacing = {20, 20};
  layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = columns;
  layout->childAlignment = engine::TextAnchor::UpperCenter;
  // Lets the grid grow with its rows, so the column places the next section below the last row.
  grid->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  grid->SetActive(false);
  auto* list = grid->AddComponent<ShopEntryUIList>();
  list->listElementTemplate = RowTemplate(cell);
  return list;
}

}  // namespace

void ShopPanel::Awake() {
  Panel::Awake();
  BuildLayout();
}

void ShopPanel::BuildLayout() {
  // A layout that already exists is kept, so a second call does not create the sections twice.
  if (_featuredPacks) return;
  engine::GameObject* root = gameObject();
  engine::GameObject* view = engine::ui::CreateRect("Scroll", root);
  view->rectTransform().Stretch();
  engine::GameObject* column = MirellFramework::UI::MakeVerticalScrollView(view).content;
  auto* rows = column->AddComponent<engine::VerticalLayoutGroup>();
  rows->spacing = 24;
  rows->childForceExpandHeight = false;
  // With the height controlled by the column, the preferred heights set on the titles and
  // indicators take effect; without forced expansion, spare space is not shared out among the
  // sections.
  rows->childControlHeight = true;
  rows->childAlignment = engine::TextAnchor::UpperCenter;
  rows->padding = {40, 40, 200, 260};

  _featuredPacks = engine::Ref<ShopEntryUIList>(
      Section(column, "FeaturedPacks", "shop_title_featured", {980, 420}, 1, &_featuredHeader, &_loadingfeatured));
  _figurePacks = engine::Ref<ShopEntryUIList>(
      Section(column, "FigurePacks", "shop_title_figurePacks", {480, 560}, 2, &_figuresHeader, &_loadingFigures));
  _todaySpecial = engine::Ref<ShopEntryUIList>(
      Section(column, "TodaySpecial", "shop_title_todaySpecial", {313, 440}, 3, &_todaySpecialHeader, &_loadingLogos));
  _ticketpacks = engine::Ref<ShopEntryUIList>(
      Section(column, "TicketPacks", "shop_title_tickets", {480, 440}, 2, &_ticketHeader, &_loadingTickets));
  _teamlogos = engine::Ref<ShopEntryUIList>(Section(column, "TeamLogos", "", {313, 440}, 3, nullptr, nullptr));
  for (ShopEntryUIList* list :
       {_featuredPacks.Get(), _figurePacks.Get(), _todaySpecial.Get(), _ticketpacks.Get(), _teamlogos.Get()}) {
    // Each list is active while its pool is set up and hidden again afterwards, since SetList
    // shows only the lists that have rows.
    list->gameObject()->SetActive(true);
    // The list's pool of spare rows takes no cell of the grid.
    MirellFramework::UI::InitializeWithPoolOutOfLayout(*list);
    list->gameObject()->SetActive(false);
  }
}

// Assigns fixed sizes instead of scaling the current ones, so repeated calls give the same layout.
// Featured cells go from 420 to 460 high, and the other lists here get wider gaps.
void ShopPanel::ResolutionSwitch() {
  if (_featuredPacks)
    if (auto* grid = _featuredPacks->gameObject()->GetComponent<engine::GridLayoutGroup>()) grid->cellSize = {980, 460};
  for (ShopEntryUIList* list : {_figurePacks.Get(), _ticketpacks.Get(), _todaySpecial.Get()})
    if (list)
      if (auto* grid = list->gameObject()->GetComponent<engine::GridLayoutGroup>()) grid->spacing = {40, 40};
}
