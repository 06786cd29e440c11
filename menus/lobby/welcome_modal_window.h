#pragma once
// The first window a new account sees in the menu: it waits for the starter figures, then its
// one button opens them as the starter pack in the shop's pack-opening window. The writes of
// player data held back since sign-in are released once the figures are known and again when
// the window closes, whichever way.

#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/ui/modal_window.h"

class WelcomeModalWindow : public MirellFramework::UI::ModalWindow,
                           public MirellFramework::IEventHandler<MirellFramework::OnFigureEvent> {
 public:
  engine::Ref<engine::GameObject> _loading;
  engine::Ref<engine::Button> _bottomButton;
  std::vector<uint32_t> figuresId;

  // The parameter, when present, is the list of starter figure ids.
  void InitModalWindow(const MirellFramework::UI::ModalWindowSettings& settings) override;
  // The owned figures changed: the starter figures have arrived.
  void Handle(MirellFramework::OnFigureEvent& event) override;
  void OnBottomButton();
  const char* TypeName() const override { return "WelcomeModalWindow"; }

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowReady();
  MirellFramework::Subscriptions subscriptions_;
  bool opened_ = false;
};

// Our template "WelcomeModalWindow".
engine::TemplateRef MakeWelcomeModalWindowTemplate();
