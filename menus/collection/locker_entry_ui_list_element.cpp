#include "menus/collection/locker_entry_ui_list_element.h"

#include <algorithm>
#include <string>

#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "framework/core/application_controller.h"
#include "match/model/user.h"
#include "match/scene/figure_selection_panel.h"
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
  if (!f) return;
  if (_name) _name->text = f->name;
  if (_figure) _figure->sprite = ResourcesCache::Load<engine::Sprite>("FigureTextures/front_outgame/" + std::to_string(f->id));
  if (_points) _points->text = std::to_string(f->points) + " PTS";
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
  if (_name && f->quality >= 0 && f->quality < static_cast<int>(_bgNameColorsPerQuality.size()))
    _name->color = _bgNameColorsPerQuality[static_cast<size_t>(f->quality)];
  if (_bg) {
    const std::string base = "Locker/MiniCards/" + MiniCardQualityName(f->quality);
    if (f->season >= 0)
      _bg->sprite = ResourcesCache::Load<engine::Sprite>(base + "_s" + std::to_string(f->season));
    else if (!f->edition.empty())
      _bg->sprite = ResourcesCache::Load<engine::Sprite>(base + "_" + f->edition);
    if (f->id == 44) _bg->sprite = ResourcesCache::Load<engine::Sprite>(base + "_exclusive");
  }
  if (isBgAround) {
    if (_quantityBg) _quantityBg->gameObject()->SetActive(false);
    return;
  }
  User* owner = MirellFramework::ApplicationController::Registry().Resolve<User>("OWNER");
  int copies = 0;
  if (owner)
    for (const FigurePtr& mine : owner->ownedFigures) copies += mine && mine->id == f->id;
  // A figure neither owned nor offered for trade is drawn dimmed.
  if (owner && copies == 0 && !Has(owner->TradingOffers, f->id)) {
    if (_figure) _figure->color = engine::Color(0.2f, 0.2f, 0.2f, 1);
    if (_points) _points->color = engine::Color(0.8f, 0.8f, 0.8f, 1);
    if (_bg) _bg->color = Has(owner->TradingWishes, f->id) ? engine::Color::FromRGBA8(255, 255, 255) : engine::Color::FromRGBA8(200, 200, 200);
  }
  if (_quantityBg) _quantityBg->gameObject()->SetActive(copies > 1 && !isOffer);
  if (_quantity && copies > 1) _quantity->text = "x" + std::to_string(copies);
  Show(favoriteImage, owner && Has(owner->favoriteFigures(), f->id));
  Show(_wishImage, owner && Has(owner->TradingWishes, f->id));
}

void LockerEntryUIListElement::UpdateElementWithoutDetails() {
  if (_aroundbg) _aroundbg->SetActive(false);
  ShowFigure();
  if (_figure) _figure->color = engine::Color(1, 1, 1, 1);
  hideCardInformation();
}

LockerEntryUIListElement* LockerEntryUIListElement::Create(engine::GameObject* parent) {
  using engine::Color;
  auto image = [](const char* name, engine::GameObject* in, engine::Vector2 at, engine::Vector2 size, const char* sprite) {
    auto* i = engine::ui::CreateImage(name, in, Color::White(), at, size);
    if (sprite) i->sprite = ResourcesCache::Load<engine::Sprite>(sprite);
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
  engine::GameObject* card = engine::ui::CreateRect("LockerEntryUIListElement", parent, {}, {200, 290});
  card->SetActive(false);
  auto* bg = image("bg", card, {}, {200, 290}, "Locker/MiniCards/COMMON_s1");
  bg->preserveAspect = false;
  bg->rectTransform().Stretch();
  auto* around = image("aroundbg", card, {}, {214, 304}, nullptr);
  around->color = Color::FromRGBA8(242, 193, 78);
  around->gameObject()->SetActive(false);
  auto* figure = image("Figure", card, {0, 20}, {170, 170}, nullptr);
  auto* logo = image("Logo", card, {-66, -58}, {56, 56}, nullptr);
  auto* points = text("Points", card, 30, {0, 122}, {190, 40});
  points->color = Color::White();
  auto* band = image("bgname", card, {0, -110}, {190, 46}, "Chooser/nameBand");
  band->preserveAspect = false;

  auto* name = text("Name", band->gameObject(), 22, {}, {186, 44});
  auto* quantityBg = engine::ui::CreateImage("QuantityBg", card, Color::FromRGBA8(14, 32, 58), {66, 108}, {64, 40});
  quantityBg->raycastTarget = false;
  auto* quantity = text("Quantity", quantityBg->gameObject(), 26, {}, {60, 36});
  quantityBg->gameObject()->SetActive(false);
  auto* favourite = image("Favorite", card, {76, 108}, {44, 44}, "Board/favorite");
  favourite->gameObject()->SetActive(false);
  auto* wish = image("Wish", card, {-76, 108}, {44, 44}, "Board/favorite");
  wish->color = Color::FromRGBA8(94, 169, 226);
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
  // Dark on the light name band.
  element->_bgNameColorsPerQuality = {Color::FromRGBA8(14, 32, 58), Color::FromRGBA8(70, 80, 96),
                                      Color::FromRGBA8(140, 100, 30), Color::FromRGBA8(30, 80, 140)};
  card->SetActive(true);
  return element;
}
