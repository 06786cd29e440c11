#pragma once
// The lobby's shop page: the store and catalogue turned into entries, in four lists (featured
// packs, figure packs, ticket packs, today's specials), each row drawing its entry's art, title
// and price; a tap on an available row asks for the purchase window.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/event_dispatcher.h"
#include "framework/events/application_events.h"
#include "framework/ui/lists.h"
#include "framework/ui/panel.h"
#include "menus/shop_manager.h"
#include "platform/ui/text.h"

class ShopEntryUIListElement : public MirellFramework::UI::BaseListElement<ShopItem>,
                               public MirellFramework::IEventHandler<MirellFramework::OnLanguageChanged> {
 public:
  engine::Ref<engine::Text> _name, _priceTickets, _priceMoney;
  engine::Ref<engine::GameObject> _priceTicketsPanel, _shade, _regularHeader;
  engine::Ref<engine::Image> _teamLogo, _detailImage, _item, _background;
  // A copy of the row shown inside the purchase window.
  bool modal = false;

  const char* TypeName() const override { return "ShopEntryUIListElement"; }
  void Awake() override;
  void OnDestroy() override;
  void UpdateElement() override;
  void Handle(MirellFramework::OnLanguageChanged&) override { UpdateElement(); }
  // The shade shows when state is false.
  void SetActive(bool state);
  void DisableInteractive();
  void HideBorders(bool toggleBorders);
  void ShopEntryUIListElement_OnElementClicked();
};

// The art a row shows for the entry's pack (its own art for the entries without a pack form).
std::string ShopPackArt(const ShopItem& entry);
// A shop row of this size (the page's lists and the purchase window use it).
engine::TemplateRef MakeShopEntryTemplate(engine::Vector2 size);

class ShopEntryUIList : public MirellFramework::UI::BaseList<ShopItem> {
 public:
  const char* TypeName() const override { return "ShopEntryUIList"; }
};

class ShopPanel : public MirellFramework::UI::Panel {
 public:
  const char* TypeName() const override { return "ShopPanel"; }

  engine::Ref<ShopEntryUIList> _featuredPacks, _figurePacks, _ticketpacks, _teamlogos, _todaySpecial;
  engine::Ref<engine::GameObject> _featuredHeader, _figuresHeader, _ticketHeader, _todaySpecialHeader;
  engine::Ref<engine::GameObject> _loadingfeatured, _loadingFigures, _loadingTickets, _loadingLogos;
  // Shown in place of the loading indicators when the store could not be loaded.
  engine::Ref<engine::Text> _unavailableText;

  // Builds the page's layout under this object, once (when it wakes, or before).
  void BuildLayout();
  void Awake() override;
  void Start() override;
  // Loads the shop; ShopReady follows.
  void StartLoadShop();
  void ShopReady(bool loaded);
  bool IsUnavailableShown() const;

  std::vector<ShopItem> BuildShop();
  std::optional<ShopItem> ConvertStore(const nlohmann::json& storeItem, int itemID);
  ShopItem ConvertStoreDailyPackage(const nlohmann::json& catalogItem, const nlohmann::json& storeItem);
  void SetList(const std::vector<ShopItem>& items);
  static int PredicateSortFigurePack(const ShopItem& x, const ShopItem& y);
  void UpdateElement(const ShopItem& item);
  void RemovePanel(const std::string& id);
  void ClearShop();
  void ResolutionSwitch();

  // 1..10, turning at the device's local midnight: whole days since 1970 in local time, mod 10, + 1.
  static int DayIndex(int64_t utcMilliseconds, int64_t localOffsetMilliseconds);
  // The device clock's day index, in the machine's local time.
  static int DayIndex();

  // The shop page of the current scene's interface manager; none when there is none.
  static ShopPanel* Find();
};
