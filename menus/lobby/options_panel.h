#pragma once
// The options screen, opened by the top bar's gear: the interface language, music and sound,
// the platform game service's and the social network's sign-in, credits, support, the privacy
// and terms pages, code redemption and the hold-to-delete account. It stores nothing itself:
// each choice goes to the service that owns it.

#include <optional>
#include <string>

#include "backend/jek_social.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/ui/panel.h"

class OptionsPanel : public MirellFramework::UI::Panel,
                     public MirellFramework::IEventHandler<OnSocialEvent>,
                     public MirellFramework::IEventHandler<MirellFramework::OnLanguageChanged> {
 public:
  engine::Ref<engine::Button> _buttonSound;
  engine::Ref<engine::GameObject> _soundOnVisual;
  engine::Ref<engine::GameObject> _soundOffVisual;
  engine::Ref<engine::Button> _buttonMusic;
  engine::Ref<engine::GameObject> _musicOnVisual;
  engine::Ref<engine::GameObject> _musicOffVisual;
  engine::Ref<engine::Dropdown> _languageDropDownList;
  engine::Ref<engine::Button> _connectGameCenter;
  engine::Ref<engine::Image> _connectGameCenterImage;
  engine::Ref<engine::Text> _connectGameCenterText;
  engine::Ref<engine::Button> _disconnectGameCenter;
  engine::Ref<engine::Image> _disconnectGameCenterImage;
  std::shared_ptr<engine::Sprite> _connectGameCenterAndroidSprite;
  engine::Ref<engine::Button> _connectFacebook;
  engine::Ref<engine::Button> _disconnectFacebook;
  engine::Ref<engine::Text> _facebookName;
  engine::Ref<engine::Button> _creditsButton;
  engine::Ref<engine::Button> _faqButton;
  engine::Ref<engine::Button> _helpButton;
  engine::Ref<engine::Button> _parentsGuide;
  engine::Ref<engine::Button> _termsButton;
  engine::Ref<engine::Button> _privacyButton;
  engine::Ref<engine::Button> _redeemButton;
  engine::Ref<engine::Button> _resetAccount;
  engine::Ref<engine::Button> _close;

  // Refreshes the platform and social buttons; LogoutFacebook shows the social connect button
  // whatever the social client reports.
  void SetSocial(bool LogoutFacebook);
  void OnFacebookName(const std::string& name);
  void OnLanguageSelected(int index);
  void Handle(OnSocialEvent& e) override;
  // Refreshes the platform buttons, the connected text whole.
  void Handle(MirellFramework::OnLanguageChanged& e) override;

  void onToggleMusicChecked();
  void onToggleSoundChecked();
  void onClose();
  void onHelp();
  void onFAQ();
  void onParentsGuide();
  void onCredits();
  void onPrivacy();
  void onTerms();
  void OnRedeemButtonClicked();
  void onLinkFacebookConnect();
  void LogOutFacebook();
  void OnButtonSignup();
  void OnButtonSignOut();

  const char* TypeName() const override { return "OptionsPanel"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 public:
  // What the panel does when created, once the builder has set every reference: connects the
  // buttons, the first-name callback and the events, and shows the music and sound visuals.
  void Created();

 private:
  // One entry per language, in the texts of the current language; the selected entry is the
  // current language unless told.
  void FillLanguages(std::optional<int> selected = std::nullopt);
  void ShowMusicAndSound();
  // Step 2 of SetSocial: the platform buttons and their connected text, cut or whole.
  void RefreshPlatform(bool cut);
  // Marks this panel's first-name subscriber, to detach it.
  std::shared_ptr<bool> listenerMark_ = std::make_shared<bool>(true);
  MirellFramework::Subscriptions subscriptions_;
};

// The options screen over the lobby, closed; its parent is the menu's canvas.
OptionsPanel* CreateOptionsPanel(engine::GameObject* parent);
