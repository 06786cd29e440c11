#pragma once
// The two trade windows. "AcceptTradingModalWindow" shows the trades other players accepted, each
// in turn, the figure given and the figure received as mini cards with the trade's message, and
// closes after the last one. "TradingModalWindow" is the yes/no window of a trade over the mini
// card of its figure.

#include <vector>

#include "backend/play_fab_manager_trading.h"
#include "framework/ui/modal_window.h"

class LockerEntryUIListElement;

class AcceptTradingModalWindow : public MirellFramework::UI::ModalWindow {
 public:
  engine::Ref<LockerEntryUIListElement> firstFigure;
  engine::Ref<LockerEntryUIListElement> secondFigure;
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

class TradingModalWindow : public MirellFramework::UI::ModalWindow {
 public:
  engine::Ref<LockerEntryUIListElement> figurine;

  // The base window, then the settings' parameter (a FigurePtr) on the mini card.
  void InitModalWindow(const MirellFramework::UI::ModalWindowSettings& settings) override;
  const char* TypeName() const override { return "TradingModalWindow"; }
};

// Our templates "AcceptTradingModalWindow" and "TradingModalWindow".
engine::TemplateRef MakeAcceptTradingModalWindowTemplate();
engine::TemplateRef MakeTradingModalWindowTemplate();
