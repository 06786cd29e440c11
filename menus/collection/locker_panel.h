#pragma once
// The lobby's locker page: the local player's collection in six grids of mini cards (owned
// forwards, defenders and goalies with the favourites first, the figures on the market, the
// wishes, the catalogue figures not owned), a sort button cycling five orders kept in the stored
// setting "SortingLocker", and the most-wanted and code buttons. A touched card opens the figure
// card; when the page is shown, the accepted trades of a player with offers on the market are read.

#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/ui/panel.h"
#include "framework/ui/ui_manager.h"
#include "match/model/figure.h"
#include "platform/ui/ui.h"

class LockerEntryUIList;
class LockerEntryUIListElement;
class MainPanelChangedEvent;
class OnShopEvent;

class LockerPanel : public MirellFramework::UI::Panel,
                    public MirellFramework::IEventHandler<MirellFramework::OnSceneLoaded>,
                    public MirellFramework::IEventHandler<OnShopEvent>,
                    public MirellFramework::IEventHandler<MirellFramework::OnFigureEvent>,
                    public MirellFramework::IEventHandler<MainPanelChangedEvent> {
 public:
  enum class SortKind : int { Team = 0, Name = 1, Point = 2, Season = 3, Quality = 4 };
  static constexpr int kSortKinds = 5;
  static constexpr const char* kSortingKey = "SortingLocker";

  engine::Ref<LockerEntryUIList> _forward, _defense, _goaly, _notOwned, _wishList, _onTrade;
  engine::Ref<engine::Button> _redeemButton, _mostWantedButton, _btn_sort;
  engine::Ref<engine::Text> _btn_sort_text;
  // Shown only while the on-trade grid, respectively the wish grid, is empty.
  engine::Ref<engine::GameObject> _trade_description, _wishlist_description;

  SortKind sortKind = SortKind::Team;
  int CountSortKind = kSortKinds;
  bool updatingFigures = false;
  // Full rebuilds so far.
  int rebuilds = 0;

  // Rebuilds the six grids (after a favourite change, a pack opening or a change of the collection).
  void UpdateNeeded();
  // Rebuilds the owned and not-owned grids in the current order.
  void UpdateNeededSorting();
  void UpdateNotOwnedSorted();
  // With `rotate`, moves to the next order and stores it; then labels the button.
  void UpdateSortButton(bool rotate);
  void OnSort();
  void OnFigureClicked(LockerEntryUIListElement* element);
  void MostWantedButtonClicked();
  void OnRedeemButtonClicked();
  // The trades check of a shown locker page.
  void GetTrade();

  // Sorts in place in this order; equal keys keep their order. A kind outside the five leaves
  // the list as it is.
  void SortFigures(std::vector<FigurePtr>& list) const { SortFigures(list, sortKind); }
  static void SortFigures(std::vector<FigurePtr>& list, SortKind kind);
  // The strict order of a kind: whether a comes before b.
  static bool Before(SortKind kind, const Figure& a, const Figure& b);
  // The word of a name that the name order reads (the full name when it has none).
  static std::string NameKey(const std::string& name);
  static const char* SortKindName(SortKind kind);

  void Handle(MirellFramework::OnSceneLoaded&) override;
  void Handle(OnShopEvent& e) override;
  void Handle(MirellFramework::OnFigureEvent&) override;
  void Handle(MainPanelChangedEvent& e) override;

  // Builds the page's layout under this object, once.
  void BuildLayout();

  // The locker of the current menu, or none.
  static LockerPanel* CurrentOrNull() {
    MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current();
    return ui ? ui->GetPanel<LockerPanel>() : nullptr;
  }
  const char* TypeName() const override { return "LockerPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
};
