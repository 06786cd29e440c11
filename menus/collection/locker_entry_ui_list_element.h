#pragma once
// The collection's mini figure card, a row of its figure lists: the figure's name, picture,
// points and team logo on a background of its quality and season, with the copy counter and the
// favourite and wish marks. The full fill runs whenever the row's figure is set; the detail-free
// fill (the trade windows, the result panel's most valuable figure) shows the figure alone.

#include <array>
#include <memory>

#include "framework/ui/lists.h"
#include "match/model/figure.h"

class LockerEntryUIListElement : public MirellFramework::UI::BaseListElement<FigurePtr> {
 public:
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Image> _figure;
  // May be absent.
  engine::Ref<engine::Text> _points;
  engine::Ref<engine::Image> _logo;
  engine::Ref<engine::Image> _bg;
  // One name colour per quality: common, uncommon, rare, special edition.
  std::array<engine::Color, 4> _bgNameColorsPerQuality{};
  engine::Ref<engine::Image> _quantityBg;
  engine::Ref<engine::Text> _quantity;
  engine::Ref<engine::GameObject> favoriteImage, _wishImage;
  // May be absent.
  engine::Ref<engine::GameObject> _aroundbg;
  bool isOffer = false;
  bool isBgAround = false;

  // The full fill, for the local player's collection.
  void UpdateElement() override;
  // Name, picture, points and team logo, the picture untinted; no counter, marks or background.
  void UpdateElementWithoutDetails();

  // A mini card (hidden widgets included) under `parent`, 200 x 290 units.
  static LockerEntryUIListElement* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "LockerEntryUIListElement"; }

 private:
  // Step 2 of both fills: name, picture, points and team logo.
  void ShowFigure();
  void hideCardInformation();
};
