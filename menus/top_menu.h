#pragma once
// The top bar of the menu scene: the player's name, league, tickets, cups (a slider through the
// league's thresholds) and team logo, kept current through the profile's change callbacks; its
// buttons open the options, the profile and the shop.

#include <memory>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/ui/modal_window.h"
#include "match/model/user.h"
#include "platform/ui/ui.h"

class StatsPlayerPanel;

class TopMenu : public engine::Behaviour,
                public MirellFramework::IEventHandler<MirellFramework::OnSceneLoaded>,
                public MirellFramework::IEventHandler<MirellFramework::OnLeagueChangeEvent> {
 public:
  struct CupsRange {
    float minValue = 0, maxValue = 0, value = 0;
  };
  // The slider of league L (1 top .. 8 lowest) over the descending thresholds: the lowest
  // league from 0 to its upper threshold, or to the cups above it; another league between its
  // own threshold and the next one up, the value kept within.
  static CupsRange CupsSlider(const std::vector<int>& stepCups, int league, int cups);

  engine::Ref<engine::Button> _optionButton;
  engine::Ref<engine::Button> _moreTicketsButton;
  engine::Ref<engine::Button> _moreTicketsImageButton;
  engine::Ref<engine::Button> _statsButton;
  engine::Ref<engine::Text> _username;
  engine::Ref<engine::Text> _league;
  engine::Ref<engine::Text> _tickets;
  engine::Ref<engine::Text> _ratioCups;
  engine::Ref<engine::Slider> _sliderCups;
  engine::Ref<engine::Image> _teamFlag;
  UserPtr _user;
  engine::Ref<engine::Button> selectedButton;

  void Handle(MirellFramework::OnSceneLoaded& e) override;
  void Handle(MirellFramework::OnLeagueChangeEvent& e) override;
  void GoToShop();
  void GoToStats(bool fromTutorial);
  void GoToOptionboard();
  // Waits, then offers the profile's name change (nothing starts it).
  void DisplayChangeUsernameWindow(StatsPlayerPanel* panel, float delay);
  void UpdateDataUser();
  void OnLeagueChange(int league);

  const char* TypeName() const override { return "TopMenu"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Attach();
  void Detach();
  void ShowTickets(int tickets);
  void ShowFlag();
  MirellFramework::Subscriptions subscriptions_;
  std::shared_ptr<MirellFramework::UI::ModalWindowSettings> usernameWindow_;
};

// The bar along the top of the menu's canvas.
TopMenu* CreateTopMenu(engine::GameObject* parent);
