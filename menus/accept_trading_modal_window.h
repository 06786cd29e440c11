#pragma once
// The window of the trades other players accepted: it shows each trade in turn, the figure
// given and the figure received with the trade's message, and closes after the last one.

#include <vector>

#include "backend/play_fab_manager_trading.h"
#include "framework/ui/modal_window.h"

class AcceptTradingModalWindow : public MirellFramework::UI::ModalWindow {
 public:
  // The two figures' names (in place of mini cards) and the message.
  engine::Ref<engine::Text> firstFigure;
  engine::Ref<engine::Text> secondFigure;
  engine::Ref<engine::Text> _message;
  engine::Ref<engine::Button> _button;
  // The entries still to show.
  std::vector<AcceptTradingSettings> AcceptedTrades;

  // The settings' parameter is the list of entries: the first is shown at once.
  void InitModalWindow(const MirellFramework::UI::ModalWindowSettings& settings) override;
  void SetAcceptedTrade(const AcceptTradingSettings& entry);
  // The OK button: the next entry, or the window closes after the last one.
  void ShowMoreOrClose();
  const char* TypeName() const override { return "AcceptTradingModalWindow"; }
};

// Our template "AcceptTradingModalWindow".
engine::TemplateRef MakeAcceptTradingModalWindowTemplate();
