#pragma once
// The redeem panel: a promotional code is checked by the backend's redemption service (the
// reward number), confirmed by the player, then validated by the service, which marks the code
// and grants the reward itself; the device adds what the answer says it granted. The session
// ticket travels in a header, never in the address; a log line never shows a whole code.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/ui/panel.h"
#include "platform/services/backend_client.h"

class RedeemPanel : public MirellFramework::UI::Panel {
 public:
  // What the validation answered it granted.
  struct Grant {
    uint32_t figureId = 0;  // 0: no figure
    int tickets = 0;
    std::optional<engine::services::ItemInstance> item;
  };

  engine::Ref<engine::InputField> _inputField;
  engine::Ref<engine::Button> _redeemButton;
  engine::Ref<engine::Image> _InputFieldBg;
  engine::Ref<engine::Text> _InputFieldPlaceholder;
  engine::Color _colorEmptyRedeemCode = engine::Color::FromRGBA8(60, 70, 90);
  engine::Color _colorNotEmptyRedeemCode = engine::Color::FromRGBA8(235, 240, 250);

  std::string _validCode;
  uint32_t _id = 0;
  int ticketsAmountToGive = 0;
  int ticketsAmount = 0;
  bool isFigure = false;
  bool isReedemGloballyUsed = false;

  void Open() override;
  void Close() override;
  void OnRedeemCode(const std::string& text);
  void OnRedeemCodeButton();
  // The check: the reward number; across frames while the request is under way.
  void GetUrl(const std::string& code);
  void ValidateRedeemCodeLocally();
  void LastConfirmation();
  // Confirmed: the validation of every code, single-use and multi-use alike.
  void GoodRedeemCode();
  void ValidateUrl(const std::string& code);
  void handleRedeem(const Grant& grant);
  void GiveTickets();
  void WarningGettingURL();
  void WarningRedeemCodeError();

  // XXXX-XXXX-XXXX for an input of exactly twelve characters, else the input as typed.
  static std::string ShownCode(const std::string& input);
  // The input without its dashes, as the requests carry it.
  static std::string SentCode(const std::string& input);
  // "..." and the last four characters: all a log line shows of a code.
  static std::string Masked(const std::string& code);
  // The service's address with the code (dashes removed, percent-encoded), "&used=false" when
  // the configuration says so, and "&validated=true" for the validation.
  static std::string RequestUrl(const std::string& code, bool validation);
  // The validation's answer; none for anything but a grant.
  static std::optional<Grant> ReadGrant(const std::string& body);

  const char* TypeName() const override { return "RedeemPanel"; }

 protected:
  void Start() override;
};

// The panel over the lobby, closed; its parent is the menu's canvas.
RedeemPanel* CreateRedeemPanel(engine::GameObject* parent);
