#pragma once
// The collection's mini figure card, a row of its figure lists: the figure's name, picture,
// points and team logo on a background of its quality and season, with the copy counter and the
// favourite and wish marks and the new-figure badge. The full fill runs whenever the row's figure
// is set; the detail-free fill (the trade windows, the result panel's most valuable figure) shows
// the figure alone. LockerEntryUIList is the grid of such rows.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/lists.h"
#include "match/model/figure.h"

class Notif;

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
  // "NEW" while the figure's id is among the stored unseen figures.
  engine::Ref<Notif> _newPlayerNotif;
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
  // The mini card's widgets and component on `root` (a row template's root).
  static LockerEntryUIListElement* Build(engine::GameObject& root);
  const char* TypeName() const override { return "LockerEntryUIListElement"; }

 private:
  // Step 2 of both fills: name, picture, points and team logo.
  void ShowFigure();
  void hideCardInformation();
};

// The stored unseen figure ids ("NewFigures", pieces between "_"; pieces that are no number mark
// nothing) hold this id.
bool IsNewFigure(uint32_t id);

// A grid of mini cards; its two flags go to every row it makes or takes back from its pool.
class LockerEntryUIList : public MirellFramework::UI::BaseList<FigurePtr> {
 public:
  bool _isOffer = false;
  bool _isBgAround = false;

  void InitializeElement(Element* element) override;
  // The rows in grid order.
  std::vector<uint32_t> Ids() const;
  const char* TypeName() const override { return "LockerEntryUIList"; }

  // A grid of `columns` mini cards (200 x 290) under `parent`, its height following its rows.
  static LockerEntryUIList* Create(const std::string& name, engine::GameObject* parent, int columns);
};
