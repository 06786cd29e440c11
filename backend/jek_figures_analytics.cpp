/*
 * Forwards game events to the analytics service while the component lives. Awake subscribes to the
 * event types, a Handle overload turns each into one custom event, and OnDestroy drops the
 * subscriptions together. Two handlers filter what they receive; the others report every event.
 */
#include "backend/jek_figures_analytics.h"

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "platform/services/analytics.h"

namespace {

using namespace MirellFramework;

// Sends one custom event with a single entry: opening a panel "Shop" gives the event "GotoPanel"
// with {"PanelName": "Shop"}.
void Send(const std::string& name, const std::string& entry, nlohmann::json value) {
  engine::services::Analytics::Current().CustomEvent(name, {{entry, std::move(value)}});
}

}  // namespace

template <class E>
void JekFiguresAnalytics::SubscribeOne(bool on) {
  if (on) subscriptions_.Subscribe<E>(this);
}

void JekFiguresAnalytics::SubscribeAll(bool on) {
  // One Clear removes the subscriptions held by this object, so a type added to the list below
  // needs no line of its own here.
  if (!on) {
    subscriptions_.Clear();
    return;
  }
  SubscribeOne<OnGotoPanel>(on);
  SubscribeOne<OnCheckShopItem>(on);
  SubscribeOne<OnIncompleteShop>(on);
  SubscribeOne<OnShopEvent>(on);
  SubscribeOne<OnFirstTimePlaying>(on);
  SubscribeOne<OnOpenStarterPack>(on);
  SubscribeOne<OnStarterPackFinish>(on);
  SubscribeOne<OnFirstGameLaunched>(on);
  SubscribeOne<OnPlaceFirstFigure>(on);
  SubscribeOne<OnFirstMatchStart>(on);
  SubscribeOne<OnFirstGoal>(on);
  SubscribeOne<OnFirstGoalTaken>(on);
  SubscribeOne<OnFirstTimeSwap>(on);
  SubscribeOne<OnEndedTutorial>(on);
  SubscribeOne<ErrorEvents>(on);
}

void JekFiguresAnalytics::Awake() { SubscribeAll(true); }
void JekFiguresAnalytics::OnDestroy() { SubscribeAll(false); }

void JekFiguresAnalytics::Handle(OnGotoPanel& e) { Send("GotoPanel", "PanelName", e.PanelName); }

void JekFiguresAnalytics::Handle(OnCheckShopItem& e) {
  // Items marked as virtual currency are not reported.
  if (!e.virtualCurrency) Send("OnCheckShopItem", "ItemId", e.itemId);
}

void JekFiguresAnalytics::Handle(OnIncompleteShop& e) { Send("OnIncompleteShop", "ItemId", e.itemId); }

void JekFiguresAnalytics::Handle(OnShopEvent& e) {
  // The shop event covers several bundle states; only close is sent, under the name
  // "OnCompleteShop".
  if (e.BundleState == ShopBundleState::close) Send("OnCompleteShop", "ItemId", e.id);
}

// The milestone events from here to OnEndedTutorial carry no data of their own, so a constant 1
// serves as the value. Nothing here limits them to one report: an event raised twice is sent
// twice.
void JekFiguresAnalytics::Handle(OnFirstTimePlaying&) { Send("OnFirstTimePlaying", "FirstTimePlaying", 1); }
void JekFiguresAnalytics::Handle(OnOpenStarterPack&) { Send("OnOpenStarterPack", "OpenStarterPack", 1); }
void JekFiguresAnalytics::Handle(OnStarterPackFinish&) { Send("OnStarterPackFinish", "FinishStarterPack", 1); }
void JekFiguresAnalytics::Handle(OnFirstGameLaunched&) { Send("OnFirstGameLaunched", "FirstGameLaunched", 1); }
void JekFiguresAnalytics::Handle(OnPlaceFirstFigure&) { Send("OnPlaceFirstFigure", "PlaceFirstFigure", 1); }
void JekFiguresAnalytics::Handle(OnFirstMatchStart&) { Send("OnFirstMatchStart", "FirstMatchStart", 1); }
void JekFiguresAnalytics::Handle(OnFirstGoal&) { Send("OnFirstGoal", "FirstGoal", 1); }
void JekFiguresAnalytics::Handle(OnFirstGoalTaken&) { Send("OnFirstGoalTaken", "FirstGoalTaken", 1); }
void JekFiguresAnalytics::Handle(OnFirstTimeSwap&) { Send("OnFirstTimeSwap", "FirstTimeSwap", 1); }
void JekFiguresAnalytics::Handle(OnEndedTutorial&) { Send("OnEndedTutorial", "EndedTutorial", 1); }

// The cast stores the code as a plain number in the JSON value, so renumbering the codes would
// change what the reports mean.
void JekFiguresAnalytics::Handle(ErrorEvents& e) { Send("OnErrorEvent", "ErrorEvent", static_cast<int>(e.Code)); }
