#pragma once
// The purchase window: it describes one shop entry, takes the confirmation, starts the purchase
// (tickets or real money), offers a ticket pack when tickets are short, and once the figures are
// granted turns into the pack opening, one tap per figure. It also opens the starter figures and
// a redeemed figure.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/play_fab_error_handler.h"
#include "backend/shop_events.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/services/music_manager.h"
#include "framework/ui/modal_window.h"
#include "menus/shop_manager.h"
#include "platform/services/purchase_store.h"
#include "progression/logo_event.h"

class ShopEntryUIListElement;

class ShopModalWindow : public MirellFramework::UI::ModalWindow,
                        public MirellFramework::IEventHandler<OnShopEvent>,
                        public MirellFramework::IEventHandler<MirellFramework::OnInAppError>,
                        public MirellFramework::IEventHandler<OnPlayFabError>,
                        public MirellFramework::IEventHandler<MirellFramework::ConnectionLostEvent>,
                        public MirellFramework::IEventHandler<LogoEvent> {
 public:
  // Seconds a busy window waits for the backend before it gives up and closes.
  static constexpr double kAnswerWaitSeconds = 30;
  // The logos that can be collected (the last six values are not offered).
  static constexpr int kMaxLogo = kLogoCount - 6;

  engine::Ref<engine::Image> _line, _centralImage, _packFigure, _ticketPriceImage;
  engine::Ref<engine::Text> _upperText, _mainText, _packText, _detailText, _buttonPrice;
  engine::Ref<ShopEntryUIListElement> _purchasePackImage, _purchaseTicketsImage;
  engine::Ref<engine::GameObject> panel, _loading;
  engine::Ref<engine::Button> _buttonConfirm, _closeButton, _interruptButton, _tapToOpen, _tapToClosePanel;

  std::optional<ShopItem> item;
  bool isClosable = true;
  // Figure ids still to open.
  std::vector<uint32_t> figures;
  // The in-app product being bought.
  std::string idToBuy;
  int itemId = -1;
  // The confirm button only closes.
  bool buyButtonOK = false;

  // Parameter: a ShopItem (a shop row, an offer of tickets, a redeemed figure), a list of figure
  // ids to open (the starter figures), or none (the starter figures of ShopManager.itemToAdd).
  void InitModalWindow(const MirellFramework::UI::ModalWindowSettings& settings) override;
  void OnClickButtonConfirm();
  void TapToOpen();
  void TapToClosePanel();
  void CloseButton();
  void Close();
  void OnPurchaseFlowFinishedAction(const engine::services::StorePurchaseResult& result);
  // The window shown once a bought logo is granted.
  void DoPopup(const std::string& title, const std::string& message, const std::string& name);

  void Handle(OnShopEvent& event) override;
  void Handle(MirellFramework::OnInAppError& event) override;
  void Handle(OnPlayFabError& event) override;
  void Handle(MirellFramework::ConnectionLostEvent& event) override;
  void Handle(LogoEvent& event) override;

  // After the confirmation, until an opening starts or the window closes.
  bool busy() const { return busy_; }
  const char* TypeName() const override { return "ShopModalWindow"; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void ShowOpeningForm();
  void ShowPackForm(const ShopItem& entry);
  void SetConfirmText();
  void SetBusy(bool busy);
  // Waits for the backend's answer; past the wait the window closes.
  void StartAnswerWait();
  void ErrorClose();
  void ReleaseSaves();
  std::string message_;
  // The art of the logo the logo window shows.
  std::string logoArt_;
  bool holdingSaves_ = false;
  bool busy_ = false;
  // A bought logo waiting for its grant, which shows the logo window.
  std::optional<ShopItem> pendingLogo_;
  MirellFramework::Subscriptions subscriptions_;
};

// Our template "ShopModalWindow".
engine::TemplateRef MakeShopModalWindowTemplate();
