/*
 * Builds the mini card's widgets and fills them with a figure. Build runs once per card and stores
 * every widget in the component; the fills only change those widgets, so each fill has to undo
 * what an earlier figure left on a reused row. Ownership, offers, favourites and wishes are read
 * from the registered "OWNER" during the fill, so a card shows a change there only after it is
 * filled again. The grid hands its flags to a row in InitializeElement, and they must be on the
 * row before UpdateElement reads them.
 */
#include "menus/collection/locker_entry_ui_list_element.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "framework/core/application_controller.h"
#include "match/model/user.h"
#include "match/scene/figure_selection_panel.h"
#include "menus/bottom_menu.h"
#include "platform/engine/device.h"
#include "platform/ui/ui.h"

namespace {

using MirellFramework::ResourcesCache;

bool Has(const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void LockerEntryUIListElement::ShowFigure() {
  const FigurePtr& f = _elementData;
  // Without a figure the widgets keep what they showed before.
  if (!f) return;
  if (_name) _name->text = f->name;
  if (_figure) _figure->sprite = ResourcesCache::Load<engine::Sprite>("FigureTextures/front_outgame/" + std::to_string(f->id));
  if (_points) _points->text = std::to_string(f->points) + " PTS";
  // The two parts are joined without a separator: logo "abc" with altlogo "_2" loads
  // "iconTeamLogo/abc_2".
  if (_logo) _logo->sprite = ResourcesCache::Load<engine::Sprite>("iconTeamLogo/" + f->logo + f->altlogo);
}

void LockerEntryUIListElement::hideCardInformation() {
  if (_quantityBg) _quantityBg->gameObject()->SetActive(false);
  Show(favoriteImage, false);
  Show(_wishImage, false);
}

void LockerEntryUIListElement::UpdateElement() {
  const FigurePtr& f = _elementData;
  if (!f) return;
  if (_aroundbg) {
    _aroundbg->SetActive(isBgAround);
    hideCardInformation();
  }
  ShowFigure();
  // The quality comes from the figure's data and indexes a table of four colours, hence the check:
  // a quality of 4 or -1 leaves the name's colour as it is.
  if (_name && f->quality >= 0 && f->quality < static_cast<int>(_bgNameColorsPerQuality.size()))
    _name->color = _bgNameColorsPerQuality[static_cast<size_t>(f->quality)];
  if (_bg) {
    const std::string base = "Locker/MiniCards/" + MiniCardQualityName(f->quality);
    // The season wins over the edition: a base of "Locker/MiniCards/COMMON" with season 1 loads
    // "Locker/MiniCards/COMMON_s1". The edition counts only when the season is negative, and with
    // neither the background keeps its sprite.
    if (f->season >= 0)
      _bg->sprite = ResourcesCache::Load<engine::Sprite>(base + "_s" + std::to_string(f->season));
    else if (!f->edition.empty())
      _bg->sprite = ResourcesCache::Load<engine::Sprite>(base + "_" + f->edition);
    // Tested last, so that this figure gets its own background whatever its season or edition
    // chose above.
    if (f->id == 44) _bg->sprite = ResourcesCache::Load<engine::Sprite>(base + "_exclusive");
  }
  // A card with the surround shows no collection state: the counter stays hidden and the owner is
  // not consulted.
  if (isBgAround) {
    if (_quantityBg) _quantityBg->gameObject()->SetActive(false);
    return;
  }
  User* owner = MirellFramework::ApplicationController::Registry().Resolve<User>("OWNER");
  // `ownedFigures` may hold a figure several times, and each entry with this id counts as one
  // copy. Three entries show "x3"; a single one shows no counter.
  int copies = 0;
  if (owner)
    for (const FigurePtr& mine : owner->ownedFigures) copies += mine && mine->id == f->id;
  // A figure neither owned nor offered for trade is drawn dimmed; a row taken back from its
  // grid's pool loses the dimming of the figure it showed before.
  if (owner && copies == 0 && !Has(owner->TradingOffers, f->id)) {
    // The picture drops to a fifth of its brightness but the points only to 0.8, so they stay
    // readable. The background of a wished figure keeps full white, while that of other missing
    // figures turns slightly grey.
    if (_figure) _figure->color = engine::Color(0.2f, 0.2f, 0.2f, 1);
    if (_points) _points->color = engine::Color(0.8f, 0.8f, 0.8f, 1);
    if (_bg) _bg->color = Has(owner->TradingWishes, f->id) ? engine::Color::FromRGBA8(255, 255, 255) : engine::Color::FromRGBA8(200, 200, 200);
  } else {
    if (_figure) _figure->color = engine::Color(1, 1, 1, 1);
    if (_points) _points->color = engine::Color::White();
    if (_bg) _bg->color = engine::Color::White();
  }
  // Rows of an offers grid hide the counter even when several copies are owned.
  if (_quantityBg) _quantityBg->gameObject()->SetActive(copies > 1 && !isOffer);
  if (_quantity && copies > 1) _quantity->text = "x" + std::to_string(copies);
  Show(favoriteImage, owner && Has(owner->favoriteFigures(), f->id));
  Show(_wishImage, owner && Has(owner->TradingWishes, f->id));
  if (Notif* badge = _newPlayerNotif.Get()) badge->SetNotifBoolean(IsNewFigure(f->id));
}

bool IsNewFigure(uint32_t id) {
  const std::string stored = engine::Device::Current().settings().GetString("NewFigures");
  size_t start = 0;
  while (start <= stored.size()) {
    // For the last piece `find` returns npos, which `min` turns into the end of the string;
    // `start` then becomes size + 1 and the loop ends.
    const size_t end = std::min(stored.find('_', start), stored.size());
    const std::string piece = stored.substr(start, end - start);
    uint32_t n = 0;
    const char* last = piece.data() + piece.size();
    // The number must fill the whole piece. In "12_7x_30" the pieces 12 and 30 count, but parsing
    // "7x" stops at the x, so it does not match 7. An empty piece, or a number too large for 32
    // bits, matches nothing either.
    if (!piece.empty())
      if (auto [at, ec] = std::from_chars(piece.data(), last, n); ec == std::errc() && at == last && n == id) return true;
    start = end + 1;
  }
  return false;
}

void LockerEntryUIList::InitializeElement(Element* element) {
  // Both flags are written on every call, so a row coming back from the pool cannot keep old
  // values.
  if (auto* row = dynamic_cast<LockerEntryUIListElement*>(element)) {
    row->isOffer = _isOffer;
    row->isBgAround = _isBgAround;
  }
}

std::vector<uint32_t> LockerEntryUIList::Ids() const {
  std::vector<uint32_t> ids;
  // A null figure gives 0 rather than being left out, so that positions in the result match
  // positions in the grid.
  for (const FigurePtr& f : items()) ids.push_back(f ? f->id : 0);
  return ids;
}

LockerEntryUIList* LockerEntryUIList::Create(const std::string& name, engine::GameObject* parent, int columns) {
  engine::GameObject* grid = engine::ui::CreateRect(name, parent, {0, 0}, {1000, 290});
  auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
  layout->cellSize = {200, 290};
  layout->spacing = {24, 24};
  layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // Four columns take 4 x 200 + 3 x 24 = 872 units, which fits the grid's width of 1000; a fifth
  // would need 1096.
  layout->constraintCount = columns;
  layout->childAlignment = engine::TextAnchor::UpperCenter;
  grid->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  auto* list = grid->AddComponent<LockerEntryUIList>();
  // The template makes its rows with the same Build as a single card, so both have the same
  // widgets.
  list->listElementTemplate =
      engine::MakeTemplate("LockerEntryUIListElement", [](engine::GameObject& row) { LockerEntryUIListElement::Build(row); });
  // The pool of spare rows takes no cell of the grid.
  MirellFramework::UI::InitializeWithPoolOutOfLayout(*list);
  return list;
}

void LockerEntryUIListElement::UpdateElementWithoutDetails() {
  if (_aroundbg) _aroundbg->SetActive(false);
  ShowFigure();
  // An earlier full fill may have dimmed the picture of a missing figure; this fill shows it
  // untinted whether the figure is owned or not.
  if (_figure) _figure->color = engine::Color(1, 1, 1, 1);
  hideCardInformation();
}

LockerEntryUIListElement* LockerEntryUIListElement::Create(engine::GameObject* parent) {
  engine::GameObject* card = engine::ui::CreateRect("LockerEntryUIListElement", parent, {}, {200, 290});
  // The card stays inactive until Build has set all its references.
  card->SetActive(false);
  LockerEntryUIListElement* element = Build(*card);
  card->SetActive(true);
  return element;
}

LockerEntryUIListElement* LockerEntryUIListElement::Build(engine::GameObject& root) {
  using engine::Color;
  auto image = [](const char* name, engine::GameObject* in, engine::Vector2 at, engine::Vector2 size, const char* sprite) {
    auto* i = engine::ui::CreateImage(name, in, Color::White(), at, size);
    if (sprite) i->sprite = ResourcesCache::Load<engine::Sprite>(sprite);
    // The pictures let touches through, so that they reach the background, which turns its own
    // target on again below.
    i->raycastTarget = false;
    i->preserveAspect = true;
    return i;
  };
  auto text = [](const char* name, engine::GameObject* in, int size, engine::Vector2 at, engine::Vector2 box) {
    auto* t = engine::ui::CreateText(name, in, "", size, at, box);
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->color = Color::FromRGBA8(14, 32, 58);
    t->raycastTarget = false;
    t->richText = false;
    t->resizeTextForBestFit = true;
    return t;
  };
  engine::GameObject* card = &root;
  card->rectTransform().sizeDelta = {200, 290};
  auto* bg = image("bg", card, {}, {200, 290}, "Locker/MiniCards/COMMON_s1");
  bg->preserveAspect = false;
  // The card takes the touches of its grid.
  bg->raycastTarget = true;
  bg->rectTransform().Stretch();
  // At 214 x 304 the surround reaches 7 units past the card on each side.
  auto* around = image("aroundbg", card, {}, {214, 304}, nullptr);
  around->color = Color::FromRGBA8(242, 193, 78);
  around->gameObject()->SetActive(false);
  auto* figure = image("Figure", card, {0, 20}, {170, 170}, nullptr);
  auto* logo = image("Logo", card, {-66, -58}, {56, 56}, nullptr);
  auto* points = text("Points", card, 30, {0, 122}, {190, 40});
  points->color = Color::White();
  auto* band = image("bgname", card, {0, -110}, {190, 46}, "Chooser/nameBand");
  band->preserveAspect = false;

  // The name is a child of its band, so its position is relative to the band and it moves along
  // with it.
  auto* name = text("Name", band->gameObject(), 22, {}, {186, 44});
  // Short names no larger than long ones need.
  name->resizeTextMaxSize = 24;
  auto* quantityBg = engine::ui::CreateImage("QuantityBg", card, Color::FromRGBA8(14, 32, 58), {62, -58}, {64, 40});
  quantityBg->raycastTarget = false;
  auto* quantity = text("Quantity", quantityBg->gameObject(), 26, {}, {60, 36});
  quantity->color = Color::White();
  quantityBg->gameObject()->SetActive(false);
  auto* favourite = image("Favorite", card, {80, 112}, {42, 42}, "Locker/favoriteStar");
  favourite->gameObject()->SetActive(false);
  auto* wish = image("Wish", card, {-80, 112}, {42, 42}, "Locker/wish");
  wish->gameObject()->SetActive(false);

  auto* element = card->AddComponent<LockerEntryUIListElement>();
  element->_bg = bg;
  element->_aroundbg = around->gameObject();
  element->_figure = figure;
  element->_logo = logo;
  element->_points = points;
  element->_name = name;
  element->_quantityBg = quantityBg;
  element->_quantity = quantity;
  element->favoriteImage = favourite->gameObject();
  element->_wishImage = wish->gameObject();
  // Readable on each quality's card colour, also when a missing figure dims it: dark on the
  // light common, uncommon and rare cards, white on the purple edition card.
  element->_bgNameColorsPerQuality = {Color::FromRGBA8(14, 32, 58), Color::FromRGBA8(30, 38, 50),
                                      Color::FromRGBA8(70, 44, 0), Color::White()};
  Notif* badge = CreateNotif(card, Notif::NotifType::BOOLEAN, Notif::NotifShape::SQUARE);
  // The badge and its text get the same size, so that the text's box covers the whole badge.
  badge->gameObject()->rectTransform().sizeDelta = {84, 40};
  badge->gameObject()->rectTransform().anchoredPosition = {-20, -62};
  if (badge->_notifText) {
    badge->_notifText->gameObject()->rectTransform().sizeDelta = {84, 40};
    badge->_notifText->fontSize = 26;
  }
  element->_newPlayerNotif = engine::Ref<Notif>(badge);
  return element;
}
