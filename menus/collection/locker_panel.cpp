/*
 * Keeps six grids of figure cards in step with the local player's collection and the catalogue. A
 * rebuild is a chain: UpdateNeeded fills the offers and wishes, UpdateNeededSorting the three
 * groups of owned figures, and UpdateNotOwnedSorted whatever remains. Loading a scene, closing the
 * shop or a figure event starts the whole chain, while the sort button enters at the second step.
 * The grids are cleared and refilled rather than patched. The chosen order lives in `sortKind`, is
 * stored in the device settings when it changes and is read back in Awake.
 */
#include "menus/collection/locker_panel.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "backend/play_fab_manager.h"
#include "backend/play_fab_manager_trading.h"
#include "backend/shop_events.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/services/text_translator.h"
#include "framework/ui/scroll_view.h"
#include "match/model/game_configuration.h"
#include "match/model/user.h"
#include "menus/bottom_menu.h"
#include "menus/collection/locker_entry_ui_list_element.h"
#include "menus/collection/most_wanted_panel.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/lobby/main_lobby_panel.h"
#include "menus/redeem_panel.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

namespace {

const engine::Color kSortTint = engine::Color::FromRGBA8(94, 169, 226, 255);
const engine::Color kHeader = engine::Color::FromRGBA8(242, 193, 78);

// Null while no user is registered; callers check for it and then treat the collection as empty.
UserPtr Owner() { return MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER"); }

bool Has(const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Text of blanks only has to leave here, because `substr` throws when it is given npos as its
  // start.
  if (first == std::string::npos) return "";
  // Both ends are inclusive, hence the + 1: in " ab " the first letter is at 1 and the last at 2,
  // which gives a length of 2.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Letters compared without their case, so that the catalogue's names and logo texts come in
// dictionary order.
bool TextBefore(const std::string& a, const std::string& b) {
  // The bytes are taken as unsigned char because `tolower` is undefined for negative values, which
  // bytes of accented letters can have in a plain char. "bear" and "Bear" come out equal, so
  // neither is before the other.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) < std::tolower(y);
  });
}

// The group of a figure: forward before defender before goalie; -1 for none of them.
int Group(const Figure& f) {
  // The first matching type decides, so a figure lands in one group at most. Callers leave out a
  // figure with -1, which then appears in none of the three grids.
  if (f.IsOfType(FigureType::FORWARD)) return 0;
  if (f.IsOfType(FigureType::DEFENDER)) return 1;
  if (f.IsOfType(FigureType::GOALER)) return 2;
  return -1;
}

void Fill(LockerEntryUIList* grid, const std::vector<FigurePtr>& figures) {
  if (!grid) return;
  // Clearing first makes a refill replace the old cards; the new ones follow the order of the
  // list.
  grid->Clear();
  for (const FigurePtr& f : figures) grid->Add(f);
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, int size, engine::Vector2 box) {
  engine::Text* text = engine::ui::CreateText(name, parent, "", size, {0, 0}, box);
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  // The column's layout group controls the heights of its children, so the label states the height
  // it wants.
  text->gameObject()->AddComponent<engine::LayoutElement>()->preferredHeightValue = box.y;
  return text;
}

engine::Button* IconButton(const std::string& name, engine::GameObject* parent, const char* labelKey,
                           engine::Vector2 at, engine::Vector2 size, const char* icon) {
  engine::Button* button = engine::ui::CreateButton(name, parent, "", at, size);
  if (auto* image = button->GetComponent<engine::Image>()) image->color = engine::Color::FromRGBA8(30, 74, 120);
  if (engine::GameObject* text = button->gameObject()->Find("Text")) {
    auto* t = text->GetComponent<engine::Text>();
    t->color = engine::Color::White();
    t->resizeTextForBestFit = true;
    t->fontSize = t->resizeTextMaxSize = 30;
    // The sort button passes no key, because its caption changes with the order and is set by
    // UpdateSortButton.
    if (labelKey) MirellFramework::TextExtensions::Translate(t, labelKey);
    if (icon) {
      // Makes room for the icon on the left. On a button of 310 x 110 the text is 214 wide and
      // centred at 36, so it starts at -71; the icon, 60 wide and centred at -111, ends at -81,
      // which leaves a gap of 10.
      text->rectTransform().anchorMin = text->rectTransform().anchorMax = {0.5f, 0.5f};
      text->rectTransform().sizeDelta = {size.x - 96, size.y - 30};
      text->rectTransform().anchoredPosition = {36, 0};
    }
  }
  if (icon) {
    auto* picture = engine::ui::CreateImage("Icon", button->gameObject(), engine::Color::White(),
                                            {-size.x / 2 + 44, 0}, {60, 60});
    picture->sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>(icon);
    picture->preserveAspect = true;
    picture->raycastTarget = false;
  }
  return button;
}

}  // namespace

// ---------------------------------------------------------------- orders

const char* LockerPanel::SortKindName(SortKind kind) {
  switch (kind) {
    case SortKind::Team: return "Team";
    case SortKind::Name: return "Name";
    case SortKind::Point: return "Point";
    case SortKind::Season: return "Season";
    case SortKind::Quality: return "Quality";
  }
  // Reached when the value read from the settings is none of the kinds.
  return "";
}

// Picks the word a figure is sorted by: the last word of a name of one or two words, the last but
// one of a longer name. "Ice Bear" and "Ice Bear Two" both sort under "Bear".
std::string LockerPanel::NameKey(const std::string& name) {
  const std::string trimmed = Trim(name);
  std::vector<std::string> words;
  size_t start = 0;
  while (true) {
    const size_t space = trimmed.find(' ', start);
    words.push_back(trimmed.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  const std::string key = Trim(words.size() > 2 ? words[words.size() - 2] : words.back());
  // Two blanks in a row make an empty word: "Ice  Bear" splits into three words with an empty one
  // in the middle, which would be the key. The whole name is used instead.
  return key.empty() ? name : key;
}

// Texts ascend while points, season and quality descend, so the highest come first. The
// comparisons are strict: for equal figures both directions give false, which the sort requires.
bool LockerPanel::Before(SortKind kind, const Figure& a, const Figure& b) {
  switch (kind) {
    case SortKind::Team: return TextBefore(a.logo, b.logo);
    case SortKind::Name: return TextBefore(NameKey(a.name), NameKey(b.name));
    case SortKind::Point: return a.points > b.points;
    case SortKind::Season: return a.season > b.season;
    case SortKind::Quality: return a.quality > b.quality;
  }
  return false;
}

void LockerPanel::SortFigures(std::vector<FigurePtr>& list, SortKind kind) {
  // A kind outside the known ones, possible with a stored number, leaves the list in the order it
  // came in.
  if (static_cast<int>(kind) < 0 || static_cast<int>(kind) >= kSortKinds) return;
  // The sort is stable, so figures that compare equal, such as those of one team, keep their
  // previous order. The comparison dereferences both pointers, so the list must hold no null.
  std::stable_sort(list.begin(), list.end(),
                   [kind](const FigurePtr& a, const FigurePtr& b) { return Before(kind, *a, *b); });
}

// ---------------------------------------------------------------- grids

void LockerPanel::UpdateNeeded() {
  ++rebuilds;
  UserPtr owner = Owner();
  const FigureDictionary& catalogue = GameConfiguration::figuresInfos();
  std::vector<FigurePtr> offers, wishes;
  if (owner) {
    // Ids missing from the catalogue are dropped, so the list can be shorter than the user's
    // offers.
    for (uint32_t id : owner->TradingOffers)
      if (FigurePtr f = catalogue.Find(id)) offers.push_back(f);
    for (uint32_t id : owner->TradingWishes)
      if (FigurePtr f = catalogue.Find(id)) wishes.push_back(f);
  }
  Fill(_onTrade.Get(), offers);
  // The hint shows exactly when the grid has no cards, which is also the case without a user.
  if (_trade_description) _trade_description->SetActive(offers.empty());
  Fill(_wishList.Get(), wishes);
  if (_wishlist_description) _wishlist_description->SetActive(wishes.empty());
  UpdateNeededSorting();
}

void LockerPanel::UpdateNeededSorting() {
  // A call that arrives while the grids are being filled returns at once, so it cannot clear a
  // grid that the outer call is still working on.
  if (updatingFigures) return;
  updatingFigures = true;
  UserPtr owner = Owner();
  std::vector<FigurePtr> groups[3];
  if (owner) {
    const std::vector<uint32_t>& favourites = owner->favoriteFigures();
    std::vector<uint32_t> seen;
    for (const FigurePtr& f : owner->ownedFigures) {
      // Several copies of a figure make one card; the card itself counts the copies.
      if (!f || Has(seen, f->id)) continue;
      seen.push_back(f->id);
      // Favourites are put in separately below and would otherwise appear twice.
      if (Has(favourites, f->id)) continue;
      if (int g = Group(*f); g >= 0) groups[g].push_back(f);
    }
    for (auto& group : groups) SortFigures(group);
    // Favourites first, and only while owned.
    std::vector<FigurePtr> favouriteFigures;
    for (const FigurePtr& f : owner->favoriteFiguresList())
      if (f && ContainsFigureId(owner->ownedFigures, f->id)) favouriteFigures.push_back(f);
    SortFigures(favouriteFigures);
    // Each favourite goes to the front of its group, so the walk runs backwards to keep their
    // order. With sorted favourites A, B and a group holding C, inserting B gives B, C and then A
    // gives A, B, C.
    for (auto it = favouriteFigures.rbegin(); it != favouriteFigures.rend(); ++it)
      if (int g = Group(**it); g >= 0) groups[g].insert(groups[g].begin(), *it);
  }
  Fill(_forward.Get(), groups[0]);
  Fill(_defense.Get(), groups[1]);
  Fill(_goaly.Get(), groups[2]);
  // The missing figures follow the same order, so a change of sort kind has to refill them as
  // well.
  UpdateNotOwnedSorted();
  updatingFigures = false;
}

void LockerPanel::UpdateNotOwnedSorted() {
  UserPtr owner = Owner();
  std::vector<FigurePtr> missing;
  for (const FigurePtr& f : GameConfiguration::figuresInfos().Values()) {
    if (!f) continue;
    // Offered and wished figures have grids of their own and are not repeated among the missing.
    // Without a user the whole catalogue counts as missing.
    if (owner && (ContainsFigureId(owner->ownedFigures, f->id) || Has(owner->TradingOffers, f->id) ||
                  Has(owner->TradingWishes, f->id)))
      continue;
    missing.push_back(f);
  }
  SortFigures(missing);
  Fill(_notOwned.Get(), missing);
}

// ---------------------------------------------------------------- sort button

void LockerPanel::UpdateSortButton(bool rotate) {
  // With `rotate` false only the caption is refreshed, as Awake needs after reading the stored
  // order.
  if (rotate) {
    engine::LogInfo(std::string("index:") + SortKindName(sortKind));
    // The remainder brings the order back to 0 after the last kind of the rotation.
    sortKind = static_cast<SortKind>((static_cast<int>(sortKind) + 1) % CountSortKind);
    engine::LogInfo(std::string("sortKind index:") + SortKindName(sortKind));
    auto& settings = engine::Device::Current().settings();
    settings.SetInt(kSortingKey, static_cast<int>(sortKind));
    settings.Save();
  }
  // Indexed by the value of the sort kind, so the keys must stay in the order of the enum.
  static constexpr const char* kLabels[kSortKinds] = {"locker_btn_sort_team", "locker_btn_sort_name",
                                                      "locker_btn_sort_point", "locker_btn_sort_season",
                                                      "locker_btn_sort_quality"};
  const int kind = static_cast<int>(sortKind);
  if (kind >= 0 && kind < kSortKinds && _btn_sort_text)
    MirellFramework::TextExtensions::Translate(_btn_sort_text.Get(), kLabels[kind]);
}

void LockerPanel::OnSort() {
  engine::LogInfo("Sort season");
  // The order has to advance before the refill below, which sorts by `sortKind`.
  UpdateSortButton(true);
  if (_btn_sort)
    if (auto* image = _btn_sort->GetComponent<engine::Image>()) image->color = kSortTint;
  // The offers and wishes are not sorted by this order, so their grids are left alone.
  UpdateNeededSorting();
}

// ---------------------------------------------------------------- touches

void LockerPanel::OnFigureClicked(LockerEntryUIListElement* element) {
  if (!element || !element->Data()) return;
  // Held in a variable of its own, so that the steps below do not read it from the row again.
  const FigurePtr figure = element->Data();
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::CardSlide1, 1, 1);
  UserPtr owner = Owner();
  if (FigureStatsCardPanel* card = FigureStatsCardPanel::CurrentOrNull()) {
    card->Open();
    card->InitPanel(owner, figure);
  }
  // The figure is marked as seen before the bottom bar is told to refresh its badge. The card's
  // own badge is switched off directly, without waiting for the grid to be refilled.
  if (owner) owner->SetFigureAsSeen(figure->id);
  if (Notif* badge = element->_newPlayerNotif.Get()) badge->SetNotifBoolean(false);
  if (auto* bar = MirellFramework::ApplicationController::Registry().Resolve<BottomMenu>("BottomMenu"))
    bar->RefreshNewPlayerNotif();
}

void LockerPanel::MostWantedButtonClicked() {
  engine::LogInfo("MostWantedButtonClicked");
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1);
  if (auto* ui = MirellFramework::UI::UIManager::Current())
    if (MostWantedPanel* panel = ui->GetPanel<MostWantedPanel>()) panel->Open();
}

void LockerPanel::OnRedeemButtonClicked() {
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1);
  if (auto* ui = MirellFramework::UI::UIManager::Current())
    if (RedeemPanel* panel = ui->GetPanel<RedeemPanel>()) panel->Open();
}

void LockerPanel::GetTrade() {
  UserPtr owner = Owner();
  // Without any offers there is nothing to ask the server about.
  if (!owner || owner->TradingOffers.empty()) return;
  engine::LogInfo("GetTrade:" + std::to_string(owner->TradingOffers.size()));
  // TradeShow runs when the answer arrives, whatever the value of the flag that comes with it.
  PlayFabManager::Instance().getDataTrade([](bool) { PlayFabManagerTrading::Instance().TradeShow(true); });
}

// ---------------------------------------------------------------- events

void LockerPanel::Handle(MirellFramework::OnSceneLoaded&) {
  // The grids are filled before the announcement, so its handlers find the cards in place.
  UpdateNeeded();
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnLockerPanelInitialized>());
}

void LockerPanel::Handle(OnShopEvent& e) {
  // Other states of the shop's bundle cause no rebuild.
  if (e.BundleState == ShopBundleState::close) UpdateNeeded();
}

void LockerPanel::Handle(MirellFramework::OnFigureEvent&) { UpdateNeeded(); }

void LockerPanel::Handle(MainPanelChangedEvent& e) {
  // The event is sent for every page; only a switch to this one asks for the trade data.
  if (e.panel.Get() == this) GetTrade();
}

// ---------------------------------------------------------------- life

void LockerPanel::Awake() {
  Panel::Awake();
  // The layout comes before the listeners, because the grids and buttons are used below without
  // null checks.
  BuildLayout();
  subscriptions_.Subscribe<MirellFramework::OnSceneLoaded>(this);
  subscriptions_.Subscribe<OnShopEvent>(this);
  subscriptions_.Subscribe<MirellFramework::OnFigureEvent>(this);
  subscriptions_.Subscribe<MainPanelChangedEvent>(this);
  // The listeners hold a Ref and test it on each call, so a click that comes after the panel is
  // gone does nothing.
  engine::Ref<LockerPanel> self(this);
  for (LockerEntryUIList* grid : {_forward.Get(), _defense.Get(), _goaly.Get(), _notOwned.Get(), _wishList.Get(), _onTrade.Get()})
    grid->OnElementClicked.AddListener([self](MirellFramework::UI::BaseListElement<FigurePtr>* row) {
      if (self) self->OnFigureClicked(dynamic_cast<LockerEntryUIListElement*>(row));
    });
  _btn_sort->onClick.AddListener([self] {
    if (self) self->OnSort();
  });
  _redeemButton->onClick.AddListener([self] {
    if (self) self->OnRedeemButtonClicked();
  });
  _mostWantedButton->onClick.AddListener([self] {
    if (self) self->MostWantedButtonClicked();
  });
  if (auto* image = _btn_sort->GetComponent<engine::Image>()) image->color = kSortTint;
  auto& settings = engine::Device::Current().settings();
  // Without a stored order `sortKind` keeps its initial value. It is read before UpdateSortButton
  // so that the caption matches it.
  if (settings.HasKey(kSortingKey)) sortKind = static_cast<SortKind>(settings.GetInt(kSortingKey));
  UpdateSortButton(false);
}

void LockerPanel::OnDestroy() {
  subscriptions_.Clear();
  if (_redeemButton) _redeemButton->onClick.RemoveAllListeners();
  if (_mostWantedButton) _mostWantedButton->onClick.RemoveAllListeners();
}

void LockerPanel::BuildLayout() {
  // `_forward` is set with the rest of the layout, so a second call builds nothing.
  if (_forward) return;
  engine::GameObject* view = engine::ui::CreateRect("Scroll", gameObject());
  view->rectTransform().Stretch();
  // Clear, so that a drag between the cards scrolls too.
  view->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0);
  // A vertical view: a sideways drag goes on to the lobby's strip.
  engine::GameObject* column = MirellFramework::UI::MakeVerticalScrollView(view).content;
  auto* rows = column->AddComponent<engine::VerticalLayoutGroup>();
  rows->spacing = 20;
  rows->childForceExpandHeight = false;
  // The group sets the height of its children from what they ask for, which is why the button bar
  // and each label carry a LayoutElement.
  rows->childControlHeight = true;
  rows->childAlignment = engine::TextAnchor::UpperCenter;
  rows->padding = {40, 40, 210, 280};

  engine::GameObject* bar = engine::ui::CreateRect("Buttons", column, {0, 0}, {1000, 120});
  bar->AddComponent<engine::LayoutElement>()->preferredHeightValue = 120;
  // The three buttons, 310 wide and 340 apart, leave gaps of 30 and span -495 to 495 within the
  // bar's 1000 units.
  _btn_sort = engine::Ref<engine::Button>(IconButton("SortButton", bar, nullptr, {-340, 0}, {310, 110}, "Locker/sort"));
  _btn_sort_text = engine::Ref<engine::Text>(_btn_sort->gameObject()->Find("Text")->GetComponent<engine::Text>());
  _mostWantedButton = engine::Ref<engine::Button>(IconButton("MostWantedButton", bar, "locker_btn_mostWanted",
                                                             {0, 0}, {310, 110}, "Locker/mostWanted"));
  _redeemButton = engine::Ref<engine::Button>(
      IconButton("RedeemButton", bar, "locker_btn_redeem", {340, 0}, {310, 110}, nullptr));

  // Adds a header, an optional hint and a grid to the column, in that order; the sections
  // therefore appear on the screen in the order of the calls below. `empty` and `emptyKey` go
  // together: pass both or neither.
  auto section = [&](const char* name, const char* titleKey, engine::Ref<engine::GameObject>* empty, const char* emptyKey) {
    engine::Text* header = Label(std::string(name) + "Header", column, 46, {1000, 74});
    header->color = kHeader;
    MirellFramework::TextExtensions::Translate(header, titleKey);
    if (empty) {
      engine::Text* text = Label(std::string(name) + "Description", column, 32, {960, 110});
      MirellFramework::TextExtensions::Translate(text, emptyKey);
      text->color = engine::Color::FromRGBA8(200, 214, 232);
      *empty = engine::Ref<engine::GameObject>(text->gameObject());
    }
    return engine::Ref<LockerEntryUIList>(LockerEntryUIList::Create(name, column, 4));
  };
  _forward = section("Forwards", "locker_title_forwards", nullptr, nullptr);
  _defense = section("Defenders", "locker_title_defenders", nullptr, nullptr);
  _goaly = section("Goalies", "locker_title_goalies", nullptr, nullptr);
  _onTrade = section("OnTrade", "locker_title_onTrade", &_trade_description, "locker_onTrade_description");
  // Set before any card is added, because a row takes the flag when it is initialized; it hides
  // the copy counter on the offered figures.
  _onTrade->_isOffer = true;
  _wishList = section("WishList", "locker_title_wishList", &_wishlist_description, "locker_wishList_description");
  _notOwned = section("NotOwned", "locker_title_notOwned", nullptr, nullptr);
}
