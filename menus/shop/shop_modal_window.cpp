/*
 * Runs the shop's purchase window, from the offer and its confirmation to the one-by-one opening
 * of figures. InitModalWindow picks a layout from the parameter it gets: an item to buy, or
 * figures to open. Confirming hides the panel, holds back saves to the backend and starts a store
 * or ticket purchase, whose outcome comes back later through events or the store's callback. Close
 * does nothing unless isClosable is set first; it ends the transaction and releases the saves. The
 * code at the end builds the window's object tree and hands its parts to the component.
 */
#include "menus/shop/shop_modal_window.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/extensions.h"
#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "framework/events/languages.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "match/model/user.h"
#include "menus/shop/shop_panel.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

namespace UI = MirellFramework::UI;
using MirellFramework::LanguageManager;

namespace {

// The name under which the answer timer is both started and cancelled; the two must match, or a
// finished purchase would leave its timer running.
constexpr const char* kAnswerWait = "AnswerWait";
// These two keys are texts and also signals: sent as the settings' message, they tell
// InitModalWindow to lay the window out for a player short of tickets, with or without a pack to
// offer.
constexpr const char* kNoFunds = "shop_txt_nofunds";
constexpr const char* kNoFundsNoOffer = "shop_txt_nofunds_without_outOfCurrencyOffers";
// The detail text's height above or below its place in our layout.
constexpr float kDetailTicketsY = -100, kDetailY = -240, kDetailShift = 10;
// The main text under the pack, or under the ticket pack of an offer.
constexpr engine::Vector2 kMainAt{0, -100}, kMainTicketsAt{0, 20};
// The central picture, and its smaller form in a window that offers no tickets.
constexpr engine::Vector2 kCentralAt{0, 250}, kCentralSize{560, 560}, kCentralTicketsAt{0, 300}, kCentralTicketsSize{440, 440};

void Place(engine::Component* component, engine::Vector2 at) {
  if (component) component->gameObject()->rectTransform().anchoredPosition = at;
}

std::string Text(const std::string& key, const MirellFramework::TextParameters& parameters = {}) {
  return LanguageManager::Text(key, parameters);
}

std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) {
  return MirellFramework::ResourcesCache::Load<engine::Sprite>(path);
}

// Changes the first occurrence only, and returns the text as it was when from is absent. With
// "iconTeamLogo" and "iconTeamLogoBlack", "iconTeamLogo_07" becomes "iconTeamLogoBlack_07". A
// second pass would add "Black" again, so callers start from the item's unchanged path.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  if (auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string Underscored(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '_');
  return text;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
// Switches the whole object that carries the component, children included, and not just the
// component. A Ref to a GameObject picks the plain overload above.
template <class T>
void Show(const engine::Ref<T>& component, bool shown) {
  if (component) component->gameObject()->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// The featured description {"en": ..., "fr": ...}: the current language, then English, then any.
std::string FeaturedDetail(const std::string& description) {
  // With exceptions turned off, malformed text gives a discarded value, which is no object and so
  // ends as an empty description.
  const auto json = nlohmann::json::parse(description, nullptr, false);
  if (!json.is_object()) return "";
  LanguageManager* languages = LanguageManager::instance();
  const std::string current = LanguageName(languages ? languages->currentLanguage() : Languages::en);
  // A key that is missing or holds something other than a string is passed over. French is the
  // last one tried: a description with none of these three keys gives an empty text.
  for (const std::string& name : {current, std::string("en"), std::string("fr")})
    if (auto it = json.find(name); it != json.end() && it->is_string()) return it->get<std::string>();
  return "";
}

// The number of the item's id, or -1 (with a line naming the id) for an id that is no number.
int ItemNumber(const std::optional<ShopItem>& item) {
  if (!item) return -1;
  const auto number = MirellFramework::ParseDecimalId(item->itemId);
  // The id must fit a signed int, since -1 is the mark for "no number": 2147483647 passes,
  // 2147483648 is refused.
  if (!number || *number > 0x7FFFFFFFu) {
    engine::LogInfo("The opened item " + item->itemId + " has no number");
    return -1;
  }
  return static_cast<int>(*number);
}

// Both kinds are bought without an opening sequence: OnClickButtonConfirm closes the window at
// once for them and leaves the rest to the LogoEvent handler.
bool IsLogo(const ShopItem& entry) {
  return entry.itemType == ShopItem::ItemType::TEAMLOGOS || entry.itemType == ShopItem::ItemType::TODAYSPECIAL;
}

// The text of the tap-to-close button.
void SetButtonText(const engine::Ref<engine::Button>& button, const std::string& key) {
  if (!button) return;
  if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true)) label->text = Text(key);
}

// The old listeners go first because OnEnable binds the buttons on every enabling; without that,
// one tap could run the action several times.
void Listen(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

}  // namespace

// The subscriptions last from here to OnDestroy, not just while the window is enabled. A logo's
// window closes before its grant arrives, so the LogoEvent must still reach a closed window;
// handlers that need an open one check isOpen themselves.
void ShopModalWindow::Awake() {
  ModalWindow::Awake();
  subscriptions_.Subscribe<OnShopEvent>(this);
  subscriptions_.Subscribe<MirellFramework::OnInAppError>(this);
  subscriptions_.Subscribe<OnPlayFabError>(this);
  subscriptions_.Subscribe<MirellFramework::ConnectionLostEvent>(this);
  subscriptions_.Subscribe<LogoEvent>(this);
}

void ShopModalWindow::OnDestroy() {
  subscriptions_.Clear();
  // At the device's end the shop may be gone already: none is made for this.
  if (ShopManager* shop = engine::Device::Current().Find<ShopManager>()) shop->purchaseFinished = nullptr;
}

// Binds the buttons and the store's callback anew on each enabling, since OnDisable takes them
// away. The actions hold a Ref and look the window up when they run, so a late call finds null
// instead of a destroyed window.
void ShopModalWindow::OnEnable() {
  Show(_loading, false);
  Show(_interruptButton, false);
  engine::Ref<ShopModalWindow> self(this);
  auto call = [self](void (ShopModalWindow::*method)()) {
    return [self, method] {
      if (ShopModalWindow* w = self.Get()) (w->*method)();
    };
  };
  Listen(_tapToClosePanel, call(&ShopModalWindow::TapToClosePanel));
  Listen(_tapToOpen, call(&ShopModalWindow::TapToOpen));
  Listen(_buttonConfirm, call(&ShopModalWindow::OnClickButtonConfirm));
  Listen(_closeButton, call(&ShopModalWindow::CloseButton));
  Listen(_interruptButton, call(&ShopModalWindow::CloseButton));
  ShopManager::Instance().purchaseFinished = [self](const engine::services::StorePurchaseResult& result) {
    if (ShopModalWindow* w = self.Get()) w->OnPurchaseFlowFinishedAction(result);
  };
}

// Undoes what OnEnable bound and stops the answer timer. It can run without Close having been
// called, so it also clears busy_ and, while saves are still held, lets them go.
void ShopModalWindow::OnDisable() {
  ModalWindow::OnDisable();
  for (const auto* button : {&_tapToClosePanel, &_tapToOpen, &_buttonConfirm, &_closeButton})
    if (*button) (*button)->onClick.RemoveAllListeners();
  if (ShopManager* shop = engine::Device::Current().Find<ShopManager>()) shop->purchaseFinished = nullptr;
  CancelInvoke(kAnswerWait);
  busy_ = false;
  // Closed by another window or by the scene: the held saves go out all the same.
  if (holdingSaves_) ReleaseSaves();
}

// Allows saving again and then saves, in that order, as the flag was lowered when the purchase was
// confirmed. The backend is looked up with Find, so nothing is created for this at shutdown; if it
// is gone, only the hold is forgotten.
void ShopModalWindow::ReleaseSaves() {
  holdingSaves_ = false;
  PlayFabManager* backend = engine::Device::Current().Find<PlayFabManager>();
  if (!backend) return;
  backend->dataTobeSavedOK = true;
  backend->SaveDataToPlayFab();
}

// Looks the label up again on every frame the panel is visible, so a text that changes while the
// window is open still reaches the button.
void ShopModalWindow::Update() {
  if (item && panel && panel->activeSelf()) SetConfirmText();
}

// buyButtonOK turns the purchase button into a plain OK; OnClickButtonConfirm tests the same flag,
// so label and action agree. Otherwise the item's currency picks the text, with its price put in
// place of #PRICE.
void ShopModalWindow::SetConfirmText() {
  if (!_buttonPrice || !item) return;
  if (buyButtonOK)
    _buttonPrice->text = Text("global_upperCase_ok");
  else
    _buttonPrice->text = Text(item->virtualCurrency ? "shop_txt_virtualbuy" : "shop_txt_buy", {{"#PRICE", item->price}});
}

// Prepares the window for one use and clears what an earlier use left behind. A ShopItem as
// parameter gives a purchase form (or the opening form for REEDEM), a list of ids gives the
// opening form, and anything else falls back to the shop's itemToAdd.
void ShopModalWindow::InitModalWindow(const UI::ModalWindowSettings& settings) {
  ModalWindow::InitModalWindow(settings);
  ShopManager::Instance().InitShopWithRealMoney();
  // The pointer form of any_cast gives null for another type or an empty parameter instead of
  // throwing, so at most one of these two pointers is set.
  const ShopItem* entry = std::any_cast<ShopItem>(&settings.parameter);
  const auto* figureIds = std::any_cast<std::vector<uint32_t>>(&settings.parameter);
  engine::LogInfo("InitModalWindow SHOPMODAL:" + (entry ? entry->itemId : figureIds ? std::string("figures") : "null"));
  item.reset();
  figures.clear();
  itemId = -1;
  isClosable = false;
  buyButtonOK = false;
  idToBuy.clear();
  message_ = settings.message;
  // Also cancels an answer timer still pending, which could otherwise close the window in its new
  // use.
  SetBusy(false);
  Show(_tapToClosePanel, false);

  if (!entry) {
    engine::LogInfo("Init windows");
    ShowOpeningForm();
    // The figures come as the parameter; without one, the starter bundle's of the last grant.
    const std::vector<uint32_t>& ids = figureIds ? *figureIds : ShopManager::Instance().itemToAdd;
    if (!ids.empty()) {
      // Here the list of figures was just emptied, and the ids come into it through
      // Handle(OnShopEvent), which ignores the event while the window is not open.
      auto event = std::make_shared<OnShopEvent>(ShopBundleState::bundleGlow);
      event->ids.assign(ids.begin(), ids.end());
      event->sender = this;
      MirellFramework::ApplicationController::Events().Publish(event);
    }
    return;
  }
  Show(panel, true);
  Show(_buttonPrice, true);
  // The window keeps its own copy: the changes made to item below and on confirming do not touch
  // the caller's settings, and entry still shows the values as they were passed.
  item = *entry;
  // The no-funds layout further down moves and shrinks these same parts, so each use starts again
  // from the normal places and size.
  Place(_mainText.Get(), kMainAt);
  Place(_centralImage.Get(), kCentralAt);
  if (_centralImage) _centralImage->gameObject()->rectTransform().sizeDelta = kCentralSize;
  using T = ShopItem::ItemType;
  switch (entry->itemType) {
    case T::TODAYSPECIAL:
      engine::LogInfo("TEAMLOGO");
      Show(_mainText, true);
      Show(_packFigure, false);
      Show(_purchaseTicketsImage, false);
      Show(_purchasePackImage, false);
      Show(_detailText, false);
      Show(_centralImage, true);
      // Only the sprite uses the black variant of the path. The item keeps its own path, which
      // DoPopup later converts in the same way.
      if (_centralImage) _centralImage->sprite = SpriteAt(Replaced(entry->item, "iconTeamLogo", "iconTeamLogoBlack"));
      SetText(_mainText, entry->title + " " + Text("shop_title_logo"));
      SetText(_upperText, entry->title);
      break;
    case T::FEATURED:
      engine::LogInfo("FEATURED PACK");
      item->item = "Shop/shop_produit_FEATURED";
      ShowPackForm(*entry);
      SetText(_mainText, entry->title);
      SetText(_packText, "1x");
      SetText(_detailText, FeaturedDetail(entry->description));
      break;
    case T::REEDEM: {
      engine::LogInfo("shopmodalWindow Reedem");
      // An id that is no number leaves the list empty, and the event then goes out without ids.
      if (auto id = MirellFramework::ParseDecimalId(entry->itemId)) figures = {*id};
      ShowOpeningForm();
      auto event = std::make_shared<OnShopEvent>(ShopBundleState::bundleGlow);
      event->ids.assign(figures.begin(), figures.end());
      event->sender = this;
      MirellFramework::ApplicationController::Events().Publish(event);
      // Leaves before the price and no-funds steps below, which belong to a purchase form; this
      // item is already the player's to open.
      return;
    }
    case T::TICKETPACKS:
    case T::TEAMLOGOS:
      engine::LogInfo("Ticket PACK");
      Show(_mainText, true);
      SetText(_mainText, entry->title + Text("shop_txt_softCurrencyName"));
      SetText(_upperText, Text("shop_title_tickets"));
      Show(_packFigure, false);
      Show(_purchasePackImage, false);
      Show(_purchaseTicketsImage, false);
      Show(_centralImage, true);
      if (_centralImage) _centralImage->sprite = SpriteAt(entry->item);
      Show(_detailText, false);
      break;
    case T::FIGUREPACKS: {
      ShowPackForm(*entry);
      using P = ShopItem::FigurePackType;
      const P type = entry->figurePackType;
      // The title doubles as the team's name in the texts that contain #TEAMNAME.
      const MirellFramework::TextParameters team{{"#TEAMNAME", entry->title}};
      const bool regular = type == P::REGULAR || type == P::REGULAR_S3 || type == P::REGULAR_S5 ||
                           type == P::REGULAR_S6 || type == P::REGULAR_D1;
      const bool premium = type == P::PREMIUM || type == P::PREMIUM_S3 || type == P::PREMIUM_S5 ||
                           type == P::PREMIUM_D1 || type == P::PREMIUM_S6;
      const bool premium3 = type == P::X3PREMIUM || type == P::X3PREMIUM_S3 || type == P::X3PREMIUM_S5 ||
                            type == P::X3PREMIUM_D1 || type == P::X3PREMIUM_S6;
      // The shop's rows name the one-figure pack "1x FIGURE PACK"; the window knows both titles.
      if (regular && (entry->title == "One Figurine Pack" || entry->title == "1x FIGURE PACK")) {
        SetText(_mainText, Text("shop_figurepack_onefigurine_pack"));
        SetText(_detailText, Text("shop_txt_regularPack"));
        SetText(_packText, "1x");
      } else if (regular) {
        SetText(_mainText, Text("shop_figurepack_teamName", team));
        SetText(_detailText, Text("shop_txt_regularPack", team));
        SetText(_packText, "1x");
      } else if (type == P::TEAM) {
        SetText(_mainText, Text("shop_figurepack_teamName", team));
        SetText(_detailText, Text("shop_txt_teamPack", team));
        SetText(_packText, "1x");
      } else if (premium || premium3) {
        // The title becomes part of the text key, with spaces turned into underscores: "Gold Pack"
        // looks up "shop_figurepack_Gold_Pack". A new premium title therefore needs a text under
        // the matching key.
        SetText(_mainText, Text("shop_figurepack_" + Underscored(entry->title)));
        SetText(_detailText, Text("shop_txt_premiumPack"));
        SetText(_packText, premium3 ? "3x" : "1x");
      } else if (type == P::REGULAR_S7) {
        SetText(_mainText, Text("shop_figurepack_season7"));
        SetText(_detailText, Text("shop_txt_seasonPack"));
        SetText(_packText, "1x");
      }
      break;
    }
  }
  // The confirm button's text, then the texts of a window that offers tickets.
  buyButtonOK = message_ == kNoFundsNoOffer;
  // Must follow the assignment of buyButtonOK, which decides between OK and the price.
  SetConfirmText();
  Show(_ticketPriceImage, false);
  // Runs after the switch on purpose, because it overrides what the item's own case has just
  // shown, placed and written.
  if (message_ == kNoFunds || message_ == kNoFundsNoOffer) {
    Show(_detailText, true);
    // The height works out to -100 + 10 = -90 here, against -240 + 10 = -230 in the ordinary
    // layout below.
    if (_detailText) _detailText->gameObject()->rectTransform().anchoredPosition = {0, kDetailTicketsY + kDetailShift};
    // Without an offer the middle would stay empty: the entry's ticket art fills it.
    Show(_centralImage, buyButtonOK);
    // Exactly one of the two pictures shows: the row with the offered pack, or the large central
    // art when there is nothing to offer.
    Show(_purchaseTicketsImage, !buyButtonOK);
    if (ShopEntryUIListElement* row = _purchaseTicketsImage.Get(); row && !buyButtonOK) {
      row->SetData(*entry);
      row->DisableInteractive();
    }
    SetText(_detailText, message_ == kNoFunds ? Text(kNoFunds, {{"#PACK", entry->title}}) : Text(kNoFundsNoOffer));
    Show(_mainText, true);
    Place(_mainText.Get(), kMainTicketsAt);
    Place(_centralImage.Get(), kCentralTicketsAt);
    if (_centralImage) _centralImage->gameObject()->rectTransform().sizeDelta = kCentralTicketsSize;
    SetText(_mainText, Text("shop_title_nofunds"));
    SetText(_upperText, Text("shop_title_tickets"));
  } else if (_detailText) {
    _detailText->gameObject()->rectTransform().anchoredPosition = {0, kDetailY + kDetailShift};
  }
}

// The bare form before a pack is opened: the panel is hidden and the tap area shown. Handle puts
// the panel and the tap area in the same state when a bundleGlow event arrives.
void ShopModalWindow::ShowOpeningForm() {
  for (const auto* text : {&_mainText, &_upperText, &_buttonPrice}) Show(*text, false);
  Show(_packFigure, false);
  Show(_tapToOpen, true);
  SetButtonText(_tapToOpen, "shop_sequence_open");
  Show(panel, false);
}

// Shared by featured and figure packs. It draws the pack with a shop row that takes no taps and
// hides the central picture; the callers then replace the general texts with their own.
void ShopModalWindow::ShowPackForm(const ShopItem& entry) {
  for (const auto* text : {&_mainText, &_detailText, &_upperText}) Show(*text, true);
  Show(_packFigure, true);
  Show(_purchasePackImage, true);
  Show(_centralImage, false);
  Show(_purchaseTicketsImage, false);
  if (ShopEntryUIListElement* row = _purchasePackImage.Get()) {
    row->modal = entry.itemType == ShopItem::ItemType::FEATURED;
    row->SetData(entry);
    row->DisableInteractive();
    row->HideBorders(true);
  }
  SetText(_upperText, entry.title);
}

// Marks a purchase as under way. Leaving the busy state stops the answer timer but does not bring
// the panel back: the caller either shows a form or closes the window.
void ShopModalWindow::SetBusy(bool busy) {
  busy_ = busy;
  Show(_loading, busy);
  if (busy) {
    Show(_interruptButton, false);
    Show(panel, false);
  } else {
    CancelInvoke(kAnswerWait);
  }
}

// Limits how long the window waits for the backend after a purchase has been sent. The earlier
// timer is cancelled first, so only one runs. When it fires, it checks again that the window
// exists and is still busy, then closes it; the purchase itself is not cancelled.
void ShopModalWindow::StartAnswerWait() {
  engine::Ref<ShopModalWindow> self(this);
  CancelInvoke(kAnswerWait);
  Invoke(kAnswerWait, kAnswerWaitSeconds, [self] {
    ShopModalWindow* w = self.Get();
    if (!w || !w->busy_) return;
    engine::LogWarning("No answer of the backend for the purchase after " + std::to_string(int(kAnswerWaitSeconds)) +
                       " s; the window closes");
    w->isClosable = true;
    w->Close();
  });
}

// Acts as OK in the window without an offer; otherwise it starts the purchase. The window turns
// busy and saves are held before anything is checked, so each early exit below must go through
// Close, which undoes both.
void ShopModalWindow::OnClickButtonConfirm() {
  engine::LogInfo("OnClickButtonConfirm called:");
  if (buyButtonOK) {
    isClosable = true;
    Close();
    return;
  }
  ShopManager& shop = ShopManager::Instance();
  shop.currentTransaction = true;
  isClosable = false;
  SetBusy(true);
  PlayFabManager::Instance().dataTobeSavedOK = false;
  holdingSaves_ = true;
  if (!item) {
    engine::LogInfo("Item Null :");
    isClosable = true;
    Close();
    return;
  }
  // Real money: the window stays busy after this branch, and OnPurchaseFlowFinishedAction needs
  // that to accept the store's result.
  if (!item->virtualCurrency) {
    item->isAvailable = true;
    idToBuy = item->itemId;
    shop.lastBoughtItem = *item;
    // The store's own dialog waits on the player: no wait runs until its result.
    shop.BuyWithRealMoney(idToBuy);
    return;
  }
  UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  // A missing owner counts as having no tickets, so a priced item then leads to the no-funds
  // window.
  const int tickets = owner ? owner->tickets() : 0;
  if (tickets < static_cast<int64_t>(item->virtualCurrencyValue)) {
    isClosable = true;
    Close();
    // The 64-bit casts keep the comparison and the subtraction signed. With 30 tickets and a price
    // of 100, 70 are missing; from offers of 50 and 120 the loop takes 120. It stops at the first
    // pack that is large enough, so the list's order decides between several.
    const int64_t missing = static_cast<int64_t>(item->virtualCurrencyValue) - tickets;
    auto settings = std::make_shared<UI::ModalWindowSettings>();
    const ShopItem* offer = nullptr;
    for (const ShopItem& pack : shop.outOfCurrencyOffers)
      if (static_cast<int64_t>(pack.virtualCurrencyValue) > missing) {
        offer = &pack;
        break;
      }
    if (offer) {
      settings->parameter = *offer;
      settings->message = kNoFunds;
    } else {
      ShopItem none;
      none.itemType = ShopItem::ItemType::TICKETPACKS;
      none.item = "Shop/ticketsMedium";
      none.title = kNoFunds;
      none.virtualCurrency = false;
      settings->parameter = none;
      settings->message = kNoFundsNoOffer;
    }
    // The short window was closed above before this one is pushed, so its transaction flag and
    // held saves are already settled.
    if (ModalWindowManager* windows = ModalWindowManager::Instance()) windows->PushModalWindow(settings, "ShopModalWindow");
    return;
  }
  if (!item->isAvailable) {
    isClosable = true;
    Close();
    return;
  }
  engine::LogInfo("Buy item :" + item->itemId);
  shop.StartPurchase(item->itemId);
  shop.lastBoughtItem = *item;
  if (IsLogo(*item)) {
    // The logo window and the shaded row wait for the grant's LogoEvent.
    engine::LogInfo("logo buy :" + item->itemId);
    // Kept in the window past its closing. Handle(LogoEvent) compares it with the granted logos,
    // and a backend error drops it.
    pendingLogo_ = *item;
    isClosable = true;
    Close();
    return;
  }
  StartAnswerWait();
}

// The store's result only moves the purchase on to its next stage. A failure, or a success with
// neither an ios nor a google part, closes the window; otherwise the wait for the backend begins.
// Results that come when the window is closed or not busy are ignored.
void ShopModalWindow::OnPurchaseFlowFinishedAction(const engine::services::StorePurchaseResult& result) {
  if (!isOpen() || !busy_) return;
  if (!result.success || (!result.ios && !result.google)) {
    isClosable = true;
    Close();
    return;
  }
  // The backend checks the receipt now.
  StartAnswerWait();
}

// Opens the next figure in the list. With figures 12 and 40, the first tap announces 12 and labels
// the button "next"; the second announces 40 and labels it "close". The label is chosen before the
// erase, so a size of 1 means this is the last one.
void ShopModalWindow::TapToOpen() {
  engine::LogInfo("tap to open:" + std::to_string(figures.size()));
  if (!figures.empty()) {
    auto event = std::make_shared<OnShopEvent>(ShopBundleState::tapToOpen, static_cast<int>(figures.front()));
    if (item) event->shopItem = *item;
    event->sender = this;
    SetButtonText(_tapToClosePanel, figures.size() == 1 ? "shop_sequence_close" : "shop_sequence_next");
    figures.erase(figures.begin());
    MirellFramework::ApplicationController::Events().Publish(event);
  }
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::VORA_OpenPack, 1, 1);
  if (_tapToOpen) {
    // The full-screen area serves only the first tap, and later figures come through
    // TapToClosePanel. OnEnable binds it again for the next use.
    _tapToOpen->onClick.RemoveAllListeners();
    _tapToOpen->gameObject()->SetActive(false);
  }
}

// While figures remain, this button opens the next one. After the last it publishes a close event,
// and the window closes itself on receiving it in Handle; other listeners get the item's number,
// or -1 without one.
void ShopModalWindow::TapToClosePanel() {
  engine::LogInfo("CloseFigure to open:" + std::to_string(figures.size()));
  if (!figures.empty()) {
    TapToOpen();
    return;
  }
  isClosable = true;
  auto event = std::make_shared<OnShopEvent>(ShopBundleState::close, ItemNumber(item));
  event->sender = this;
  MirellFramework::ApplicationController::Events().Publish(event);
}

void ShopModalWindow::CloseButton() {
  engine::LogInfo("Closed called");
  isClosable = true;
  Close();
}

// Callers set isClosable first, or nothing happens. Whether the window was open is read before
// CloseModalWindow changes it. The busy state and the transaction flag are cleared in either case,
// but saves go out and the sound plays only if a window was really open.
void ShopModalWindow::Close() {
  engine::LogInfo("Close called");
  if (!isClosable) return;
  const bool wasOpen = isOpen();
  SetBusy(false);
  CloseModalWindow();
  ShopManager::Instance().currentTransaction = false;
  if (!wasOpen) return;
  ReleaseSaves();
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1);
}

void ShopModalWindow::ErrorClose() {
  if (!isOpen()) return;
  isClosable = true;
  Close();
}

void ShopModalWindow::Handle(MirellFramework::OnInAppError&) { ErrorClose(); }

void ShopModalWindow::Handle(OnPlayFabError&) {
  // A failed purchase leaves the logo's row buyable.
  pendingLogo_.reset();
  ErrorClose();
}

// A lost connection matters only during a purchase; a player who is just looking at the offer
// keeps the window.
void ShopModalWindow::Handle(MirellFramework::ConnectionLostEvent&) {
  if (busy_) ErrorClose();
}

// Finishes a logo purchase, usually with the window already closed. Only an event sent by the shop
// that contains the awaited logo counts; any other leaves the wait in place.
void ShopModalWindow::Handle(LogoEvent& event) {
  if (!pendingLogo_ || !event.SentBy(&ShopManager::Instance())) return;
  const auto number = MirellFramework::ParseDecimalId(pendingLogo_->itemId);
  if (!number || *number < 10000) return;
  // Logo item ids start at 10000, so "10007" stands for the Logo with value 7. Smaller ids were
  // refused above, which keeps the subtraction from going below zero.
  const Logo bought = static_cast<Logo>(*number - 10000);
  if (std::find(event.icons.begin(), event.icons.end(), bought) == event.icons.end()) return;
  ShopItem entry = *pendingLogo_;
  // Cleared before the popup, so a repeated event cannot announce the same logo twice; entry is
  // the copy used from here on.
  pendingLogo_.reset();
  logoArt_ = entry.item;
  // The shop's row is redrawn from this copy as no longer available.
  entry.isAvailable = false;
  if (ShopPanel* page = ShopPanel::Find()) page->UpdateElement(entry);
  DoPopup(entry.title, "shop_txt_logo", entry.title);
}

// The counts are filled in only when a name is given. The picture comes from logoArt_, which the
// caller must set beforehand; without a sprite the popup simply has no image.
void ShopModalWindow::DoPopup(const std::string& title, const std::string& message, const std::string& name) {
  auto settings = std::make_shared<UI::ModalWindowSettings>();
  settings->buttons = std::vector<UI::ModalWindowButton>{{Text("global_upperCase_ok"), nullptr}};
  MirellFramework::TextParameters parameters;
  if (!name.empty()) {
    // Called after the grant: the owned logos already count the bought one.
    UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
    parameters = {{"#COUNT", std::to_string(owner ? owner->logos.size() : 0)}, {"#MAXLOGO", std::to_string(kMaxLogo)}};
  }
  settings->message = Text(message, parameters);
  settings->title = Text(title);
  settings->imagePreferredHeight = 360;
  if (auto sprite = SpriteAt(Replaced(logoArt_, "iconTeamLogo", "iconTeamLogoBlack"))) settings->image = sprite->texture();
  if (ModalWindowManager* windows = ModalWindowManager::Instance())
    windows->PushModalWindow(settings, "BuyLogoModalWindow", &(*settings->buttons)[0]);
}

// Follows the opening sequence, including the events this window publishes itself, since the
// sender is not checked. The button for the next figure is hidden while a figure is being revealed
// and returns at figurineGlow, so a tap cannot skip ahead.
void ShopModalWindow::Handle(OnShopEvent& event) {
  if (!isOpen()) return;
  engine::LogInfo(std::string("Handle called:") + ToString(event.BundleState));
  Show(_loading, false);
  Show(_interruptButton, false);
  switch (event.BundleState) {
    case ShopBundleState::bundleGlow:
      // The grant has arrived: this also stops the answer timer, which would otherwise close the
      // window in the middle of the opening.
      SetBusy(false);
      Show(panel, false);
      Show(_tapToOpen, true);
      SetButtonText(_tapToOpen, "shop_sequence_open");
      SetButtonText(_tapToClosePanel, "shop_sequence_next");
      engine::LogInfo("Handle called:figures" + std::to_string(event.ids.size()));
      isClosable = false;
      figures.assign(event.ids.begin(), event.ids.end());
      break;
    case ShopBundleState::tapToOpen:
    case ShopBundleState::cardGlow:
    case ShopBundleState::idle:
      Show(_tapToClosePanel, false);
      break;
    case ShopBundleState::figurineGlow:
      Show(_tapToClosePanel, true);
      break;
    case ShopBundleState::close:
      engine::LogInfo("close");
      Show(_tapToClosePanel, false);
      isClosable = true;
      Close();
      break;
  }
}

// ---------------------------------------------------------------- template

namespace {

const engine::Color kCard = engine::Color::FromRGBA8(16, 36, 66);
const engine::Color kAccent = UI::ModalWindowAccentColor();
const engine::Color kInk = engine::Color::FromRGBA8(10, 24, 44);

engine::Text* Label(const char* name, engine::GameObject* parent, int size, engine::Vector2 at, engine::Vector2 box,
                    engine::Color color = UI::ModalWindowTextColor()) {
  engine::Text* text = engine::ui::CreateText(name, parent, "", size, at, box);
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = color;
  // Texts let taps through, so a label lying on a button does not take the tap meant for it.
  text->raycastTarget = false;
  return text;
}

engine::Image* Picture(const char* name, engine::GameObject* parent, engine::Vector2 at, engine::Vector2 size) {
  engine::Image* image = engine::ui::CreateImage(name, parent, engine::Color::White(), at, size);
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

// Builds a button with a bold label 30 narrower and 10 lower than its plate: 700 by 150 gives a
// text box of 670 by 140. The label is handed back only if the caller passes a place for it.
engine::Button* PlateButton(const char* name, engine::GameObject* parent, engine::Vector2 at, engine::Vector2 size,
                            engine::Color color, engine::Text** label) {
  engine::GameObject* object = engine::ui::CreateRect(name, parent, at, size);
  auto* image = object->AddComponent<engine::Image>();
  image->color = color;
  // Without the panel sprite the plate stays a plain rectangle in its colour.
  if (!image->SetSprite("UI/panel")) image->sprite.reset();
  image->type = engine::ImageType::Sliced;
  auto* button = object->AddComponent<engine::Button>();
  button->targetGraphic = engine::Ref<engine::Graphic>(image);
  engine::Text* text = Label("Text", object, 48, {0, 0}, {size.x - 30, size.y - 10}, kInk);
  text->fontStyle = engine::FontStyle::Bold;
  if (label) *label = text;
  return button;
}

// Makes a shop row that serves as a picture: it takes no taps and stays hidden until
// InitModalWindow fills and shows it.
ShopEntryUIListElement* Row(const char* name, engine::GameObject* parent, engine::Vector2 at, engine::Vector2 size) {
  engine::GameObject* row = engine::Instantiate(*MakeShopEntryTemplate(size), parent);
  row->SetName(name);
  row->rectTransform().anchoredPosition = at;
  auto* element = row->GetComponent<ShopEntryUIListElement>();
  element->DisableInteractive();
  row->SetActive(false);
  return element;
}

}  // namespace

// Describes the window once, as a template; the function runs for the root of each window made
// from it. Parts that belong to one stage only, such as the loading plate and the tap areas, start
// switched off.
engine::TemplateRef MakeShopModalWindowTemplate() {
  return engine::MakeTemplate("ShopModalWindow", [](engine::GameObject& root) {
    root.rectTransform().Stretch();
    auto* dim = root.AddComponent<engine::Image>();
    dim->color = engine::Color(0, 0, 0, 0.75f);

    engine::GameObject* body = engine::ui::CreateRect("Panel", &root, {0, 0}, {960, 1480});
    auto* card = body->AddComponent<engine::Image>();
    card->color = kCard;
    if (!card->SetSprite("UI/panel")) card->sprite.reset();
    card->type = engine::ImageType::Sliced;
    // Clear of the close button: long titles shrink to fit.
    engine::Text* upper = Label("UpperText", body, 58, {0, 640}, {620, 100}, kAccent);
    upper->fontStyle = engine::FontStyle::Bold;
    upper->resizeTextForBestFit = true;
    upper->resizeTextMinSize = 36;
    upper->resizeTextMaxSize = 58;
    upper->richText = false;
    auto* line = engine::ui::CreateImage("Line", body, kAccent, {0, 580}, {820, 6});
    line->raycastTarget = false;
    engine::Image* central = Picture("CentralImage", body, kCentralAt, kCentralSize);
    ShopEntryUIListElement* packRow = Row("PurchasePack", body, {0, 250}, {480, 560});
    ShopEntryUIListElement* ticketsRow = Row("PurchaseTickets", body, {0, 300}, {480, 440});
    engine::Image* packFigure = Picture("PackFigure", body, {330, 460}, {150, 150});
    packFigure->preserveAspect = false;
    packFigure->color = kAccent;
    if (!packFigure->SetSprite("UI/panel")) packFigure->sprite.reset();
    packFigure->type = engine::ImageType::Sliced;
    engine::Text* packText = Label("PackText", packFigure->gameObject(), 64, {0, 0}, {140, 120}, kInk);
    packText->fontStyle = engine::FontStyle::Bold;
    engine::Text* main = Label("MainText", body, 54, kMainAt, {880, 110});
    main->fontStyle = engine::FontStyle::Bold;
    engine::Text* detail = Label("DetailText", body, 40, {0, kDetailY + kDetailShift}, {860, 180});
    engine::Text* price = nullptr;
    // The label returned in price becomes _buttonPrice, the text that SetConfirmText rewrites.
    engine::Button* confirm = PlateButton("ButtonConfirm", body, {0, -580}, {700, 150}, kAccent, &price);
    engine::Image* ticketPrice = Picture("TicketPrice", confirm->gameObject(), {-290, 0}, {90, 90});
    ticketPrice->sprite = SpriteAt("Shop/ticketsSmall");
    ticketPrice->gameObject()->SetActive(false);
    engine::Text* cross = nullptr;
    engine::Button* close = PlateButton("CloseButton", body, {400, 660}, {110, 110}, engine::Color::FromRGBA8(70, 92, 128), &cross);
    cross->text = "X";
    cross->color = engine::Color::White();

    engine::GameObject* loading = engine::ui::CreateRect("Loading", &root, {0, 0}, {520, 280});
    auto* plate = loading->AddComponent<engine::Image>();
    plate->color = kCard;
    if (!plate->SetSprite("UI/panel")) plate->sprite.reset();
    plate->type = engine::ImageType::Sliced;
    plate->raycastTarget = false;
    Label("Dots", loading, 140, {0, 20}, {480, 200}, kAccent)->text = "...";
    loading->SetActive(false);
    engine::Text* stop = nullptr;
    engine::Button* interrupt = PlateButton("InterruptButton", &root, {0, -300}, {140, 140}, engine::Color::FromRGBA8(70, 92, 128), &stop);
    stop->text = "X";
    interrupt->gameObject()->SetActive(false);
    // Anywhere on the screen opens the pack.
    engine::GameObject* open = engine::ui::CreateRect("TapToOpen", &root);
    open->rectTransform().Stretch();
    auto* openImage = open->AddComponent<engine::Image>();
    // Fully transparent: the image is there to give the screen-wide button a graphic to be tapped
    // on.
    openImage->color = engine::Color(0, 0, 0, 0);
    auto* tapToOpen = open->AddComponent<engine::Button>();
    tapToOpen->targetGraphic = engine::Ref<engine::Graphic>(openImage);
    engine::Text* hint = Label("Text", open, 52, {0, -560}, {800, 100}, kAccent);
    hint->fontStyle = engine::FontStyle::Bold;
    open->SetActive(false);
    // No label is asked for, because SetButtonText finds the text among the button's children when
    // the wording changes.
    engine::Button* next = PlateButton("TapToClosePanel", &root, {0, -820}, {620, 140}, kAccent, nullptr);
    next->gameObject()->SetActive(false);

    // The component is added once all the parts exist, and the Refs below are its only link to
    // them. The helpers skip a Ref that is empty, so a part left out here would stay unchanged
    // without any error.
    auto* window = root.AddComponent<ShopModalWindow>();
    window->panel = engine::Ref<engine::GameObject>(body);
    window->_line = engine::Ref<engine::Image>(line);
    window->_upperText = engine::Ref<engine::Text>(upper);
    window->_centralImage = engine::Ref<engine::Image>(central);
    window->_purchasePackImage = engine::Ref<ShopEntryUIListElement>(packRow);
    window->_purchaseTicketsImage = engine::Ref<ShopEntryUIListElement>(ticketsRow);
    window->_packFigure = engine::Ref<engine::Image>(packFigure);
    window->_packText = engine::Ref<engine::Text>(packText);
    window->_mainText = engine::Ref<engine::Text>(main);
    window->_detailText = engine::Ref<engine::Text>(detail);
    window->_buttonConfirm = engine::Ref<engine::Button>(confirm);
    window->_buttonPrice = engine::Ref<engine::Text>(price);
    window->_ticketPriceImage = engine::Ref<engine::Image>(ticketPrice);
    window->_closeButton = engine::Ref<engine::Button>(close);
    window->_loading = engine::Ref<engine::GameObject>(loading);
    window->_interruptButton = engine::Ref<engine::Button>(interrupt);
    window->_tapToOpen = engine::Ref<engine::Button>(tapToOpen);
    window->_tapToClosePanel = engine::Ref<engine::Button>(next);
  });
}
